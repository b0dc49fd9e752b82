// Font packs: valid TrueType files that FreeType opens under the game's face
// names and that still draw Czech text.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <iterator>

#include "tools/mkdata/fonts.h"

namespace {

// Checks that each font pack comes out of rename_font as a TrueType file that FreeType opens,
// reports the pack's face name, and renders every letter of a Czech phrase. A second test checks
// the main font after with_average_width and rename_font: the OS/2 average width has been scaled,
// and every checksum is correct. Both tests read the bytes directly with be32 and sum_words.
std::vector<uint8_t> read_all(const char* path)
{
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Reads four bytes as a big-endian word, the byte order TrueType uses; bytes 00 01 00 00 give
// 0x00010000.
uint32_t be32(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

uint32_t sum_words(const uint8_t* p, size_t n)
{
    uint32_t s = 0;
    // Only whole 4-byte words are summed, so any 1 to 3 trailing bytes are ignored; callers pad to
    // a multiple of four first.
    for (size_t i = 0; i + 4 <= n; i += 4) s += be32(p + i);
    return s;
}

TEST(MkdataFonts, PacksCarryTheGameFaceNamesAndDrawCzech)
{
    FT_Library lib;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    for (const mkdata::font_pack& p : mkdata::font_packs) {
        std::vector<uint8_t> font = mkdata::rename_font(read_all(mkdata::face_path(p.source)), p.face_name);
        ASSERT_FALSE(font.empty()) << p.file;
        FT_Face face;
        ASSERT_EQ(FT_New_Memory_Face(lib, font.data(), static_cast<FT_Long>(font.size()), 0, &face), 0) << p.file;
        EXPECT_STREQ(face->family_name, p.face_name);
        ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 24), 0);
        // Each non-space character must map to a glyph and render to a non-empty bitmap at 24
        // pixels; spaces are skipped because they draw nothing.
        for (char32_t ch : std::u32string(U"Příliš žluťoučký kůň")) {
            if (ch == U' ') continue;
            ASSERT_NE(FT_Get_Char_Index(face, ch), 0u) << p.file << " has no glyph for U+" << std::hex << static_cast<int>(ch);
            ASSERT_EQ(FT_Load_Char(face, ch, FT_LOAD_RENDER), 0);
            EXPECT_GT(face->glyph->bitmap.width * face->glyph->bitmap.rows, 0u);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
}

// The OS/2 table's average character width.
int average_width(const std::vector<uint8_t>& font)
{
    // The table count is the big-endian 16-bit value at byte 4; table records start at byte 12 and
    // are 16 bytes each: tag, checksum, offset, length.
    const size_t tables = static_cast<size_t>(font[4] << 8 | font[5]);
    for (size_t i = 0; i < tables; ++i) {
        const uint8_t* rec = &font[12 + 16 * i];
        // The average width sits 2 bytes into the OS/2 table and is read as a signed 16-bit value.
        const uint32_t at = be32(rec + 8) + 2;
        if (be32(rec) == 0x4F532F32) return static_cast<int16_t>(font[at] << 8 | font[at + 1]);
    }
    // Returns -1 if the file has no OS/2 table.
    return -1;
}

// The main font as the generator writes it: renamed, and narrower for its
// average width.
TEST(MkdataFonts, RenamedFileKeepsEveryChecksumRight)
{
    const std::vector<uint8_t> source = read_all(mkdata::face_path(mkdata::face::sans_bold));
    std::vector<uint8_t> font = mkdata::rename_font(mkdata::with_average_width(source, 105), "ZELFONT_01");
    ASSERT_GT(font.size(), 12u);
    // Integer scaling, so a width of 1000 must become 1050.
    EXPECT_EQ(average_width(font), average_width(source) * 105 / 100);
    // The whole file sums to the magic number once checkSumAdjustment is in.
    EXPECT_EQ(sum_words(font.data(), font.size()), 0xB1B0AFBAu);
    size_t tables = static_cast<size_t>(font[4] << 8 | font[5]);
    for (size_t i = 0; i < tables; ++i) {
        const uint8_t* rec = &font[12 + 16 * i];
        uint32_t tag = be32(rec), offset = be32(rec + 8), length = be32(rec + 12);
        ASSERT_LE(offset + length, font.size());
        // Rounds the length up to a multiple of four, so 54 becomes 56, matching the zero padding
        // between tables.
        std::vector<uint8_t> data(font.begin() + offset, font.begin() + offset + ((length + 3) & ~3u));
        // Bytes 8 to 11 of head hold checkSumAdjustment, which the table's recorded checksum
        // leaves out.
        if (tag == 0x68656164) data[8] = data[9] = data[10] = data[11] = 0;  // 'head' sums without the adjustment
        EXPECT_EQ(sum_words(data.data(), data.size()), be32(rec + 4)) << "table " << i;
    }
    // Inputs too short to be fonts yield empty vectors, not a thrown error.
    EXPECT_TRUE(mkdata::rename_font({1, 2, 3}, "X").empty());
    EXPECT_TRUE(mkdata::with_average_width({1, 2, 3}, 105).empty());
}

}  // namespace
