/*
 * Tests loading the key file into key_table and level_key_starts, and the helpers that mask
 * buffers with it. For PNG, BMP, shader and text buffers, byte zero holds the start position in
 * the key. The helpers write a fixed head over the first bytes and XOR the rest with consecutive
 * key bytes, wrapping after position 1023. Terrain cells are XORed in their own order. Layer
 * directory values have key products subtracted or added. Each fixture test writes the test key
 * file into a temporary folder and loads it first.
 */
#include "files/key_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "core/level_records.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::test_key;

class KeyStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_support::write_key_file();
        // A failed ASSERT in SetUp stops the test before its body runs.
        ASSERT_TRUE(files::load_key_stream());
    }
    test_support::temp_folder folder;
};

TEST_F(KeyStreamTest, ReadsTheTablesAtTheirOffsets)
{
    EXPECT_EQ(files::key_table[0], 11);
    EXPECT_EQ(files::key_table[1023], 187);
    EXPECT_EQ(files::level_key_starts[0], 0);
    // Level starts are kept as one byte each, so level 99's start of 297 becomes 41.
    EXPECT_EQ(files::level_key_starts[99], 297 & 0xFF);
}

TEST(KeyStreamFile, MissingOrShortFileIsRefused)
{
    test_support::temp_folder folder;
    EXPECT_FALSE(files::load_key_stream());
    // Size 5923 is refused and 5924 accepted, so 5924 is the smallest accepted size.
    test_support::write_key_file(5923);
    EXPECT_FALSE(files::load_key_stream());
    EXPECT_EQ(files::key_table[5], 0) << "a refused file leaves no partial stream";
    test_support::write_key_file(5924);
    EXPECT_TRUE(files::load_key_stream());
}

TEST_F(KeyStreamTest, PngHeadAndXorFromByteFour)
{
    // Byte zero gives start 2. Bytes 0 to 3 become the PNG signature, byte 4 takes key[2] and byte
    // 5 takes key[3].
    std::vector<uint8_t> blob = {2, 0xAA, 0xBB, 0xCC, 0x00, 0xFF};
    ASSERT_TRUE(files::unscramble_png(blob.data(), blob.size()));
    // key[2] = 85, key[3] = 122.
    EXPECT_EQ(blob, (std::vector<uint8_t>{0x89, 0x50, 0x4E, 0x47, 85, 0xFF ^ 122}));

    // A blob of exactly four bytes gets only the signature.
    std::vector<uint8_t> four = {9, 1, 2, 3};
    ASSERT_TRUE(files::unscramble_png(four.data(), four.size()));
    EXPECT_EQ(four, (std::vector<uint8_t>{0x89, 0x50, 0x4E, 0x47}));

    std::vector<uint8_t> three = {9, 1, 2};
    EXPECT_FALSE(files::unscramble_png(three.data(), three.size()));
    EXPECT_EQ(three, (std::vector<uint8_t>{9, 1, 2})) << "a blob shorter than its head is left alone";
}

TEST_F(KeyStreamTest, BmpShaderAndTextHeads)
{
    std::vector<uint8_t> bmp = {0, 0, 0, 0};
    // With start 0, bytes 0 and 1 become the BMP head, and bytes 2 and 3 take key[0] and key[1].
    ASSERT_TRUE(files::unscramble_bmp(bmp.data(), bmp.size()));
    EXPECT_EQ(bmp, (std::vector<uint8_t>{0x42, 0x4D, 11, 48}));

    std::vector<uint8_t> shader = {1, 0, 0};
    ASSERT_TRUE(files::unscramble_shader(shader.data(), shader.size()));
    // The shader helper zeroes byte zero and XORs from byte 1, starting at key[1].
    EXPECT_EQ(shader, (std::vector<uint8_t>{0, 48, 85}));

    std::vector<uint8_t> empty;
    EXPECT_FALSE(files::unscramble_buffer(empty.data(), 0, '/'));
    std::vector<uint8_t> one = {1};
    EXPECT_FALSE(files::unscramble_bmp(one.data(), one.size()));
}

TEST_F(KeyStreamTest, TextFromStart255WrapsAfter1023)
{
    std::vector<uint8_t> blob(800, 0);
    blob[0] = 255;
    // Byte 769 sits at 255 + 768 = 1023. Byte 770 wraps to position 0, which is 11, and byte 771
    // reaches key[1].
    ASSERT_TRUE(files::unscramble_buffer(blob.data(), blob.size(), '#'));
    EXPECT_EQ(blob[0], '#');
    EXPECT_EQ(blob[1], test_key(255));
    EXPECT_EQ(blob[769], 187);  // position 1023
    EXPECT_EQ(blob[770], 11);   // position 0
    EXPECT_EQ(blob[771], 48);
}

TEST_F(KeyStreamTest, ScrambleIsTheInverseWithTheStartInByteZero)
{
    std::vector<uint8_t> plain(300);
    for (size_t i = 0; i < plain.size(); i++) plain[i] = static_cast<uint8_t>(i * 7);
    plain[0] = 0x89;
    std::vector<uint8_t> blob = plain;
    // Bytes 1 to 3 become the PNG head on unscrambling, so only bytes 4 onward are compared.
    ASSERT_TRUE(files::scramble_png(blob.data(), blob.size(), 200));
    EXPECT_EQ(blob[0], 200);
    EXPECT_EQ(blob[4], plain[4] ^ test_key(200));
    ASSERT_TRUE(files::unscramble_png(blob.data(), blob.size()));
    EXPECT_EQ(std::vector<uint8_t>(blob.begin() + 4, blob.end()), std::vector<uint8_t>(plain.begin() + 4, plain.end()));
}

TEST_F(KeyStreamTest, TerrainCellOrderIsRowsOfColumns)
{
    std::vector<uint8_t> cells(files::terrain_cells, 0);
    // Storage is x*36+y, but the key advances with x first: order index y*64+x, at position 250
    // plus that index, wrapping at 1024.
    files::mask_terrain(cells.data(), 250);
    auto cell = [&](int x, int y) { return cells[static_cast<size_t>(x * 36 + y)]; };
    EXPECT_EQ(cell(0, 0), test_key(250));
    EXPECT_EQ(cell(1, 0), test_key(251));
    EXPECT_EQ(cell(63, 0), test_key(313));
    EXPECT_EQ(cell(0, 1), test_key(314));
    // Order index 773 (x 5, y 12) is position 1023; the next wraps to 0.
    EXPECT_EQ(cell(5, 12), 187);
    EXPECT_EQ(cell(6, 12), 11);
    EXPECT_EQ(cell(63, 35), test_key((250 + 2303) % 1024));
    // XOR with the same start undoes the mask, which leaves all zeros.
    files::mask_terrain(cells.data(), 250);
    EXPECT_EQ(cells, std::vector<uint8_t>(files::terrain_cells, 0));
}

TEST_F(KeyStreamTest, LevelTerrainStartsAtItsEntry)
{
    // The test key file gives level i the start 3 i: level 4 starts at 12.
    std::fill(std::begin(level::terrain), std::end(level::terrain), 0);
    // Cell (1,0) is stored at index 36 and takes the next key byte, 13.
    files::unscramble_terrain(4);
    EXPECT_EQ(level::terrain[0], test_key(12));
    EXPECT_EQ(level::terrain[36], test_key(13));
    files::unscramble_terrain(100);
    EXPECT_EQ(level::terrain[0], test_key(12)) << "an entry past the table changes nothing";
}

TEST_F(KeyStreamTest, LayerDirectoryProduct)
{
    std::vector<uint32_t> values(60, 0);
    values[0] = 1000;
    values[1] = 5;
    values[59] = 77;
    std::vector<uint32_t> stored = values;
    // From 255: value 0 takes key[255..257] = 230, 82, 119; value 1 takes
    // key[258..260] = 156, 193, 230.
    files::unmask_layer_directory(values.data(), 255);
    EXPECT_EQ(values[0], 1000u - 230u * 82u * 119u);
    // 230*82*119 = 2244340, and 1000 minus that wraps to 4294967296 - 2243340.
    EXPECT_EQ(values[0], 4292723956u);
    EXPECT_EQ(values[1], 5u - 156u * 193u * 230u);
    EXPECT_EQ(values[59], 77u - uint32_t(test_key(432)) * test_key(433) * test_key(434));
    // Masking adds the same products back, which restores the stored values.
    files::mask_layer_directory(values.data(), 255);
    EXPECT_EQ(values, stored);
}

}  // namespace
