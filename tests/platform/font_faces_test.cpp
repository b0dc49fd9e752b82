/*
 * Tests the font-face registry. TrueType files are copied under pack-style names and registered,
 * then atlases are acquired by family name, height, width, weight and flags, measured and
 * released. SetUp copies three DejaVu files into a per-process temporary folder; TearDown calls
 * shutdown before it removes that folder. The tests cover choosing a face by family and weight,
 * substituting an unknown face with one that has the Czech letters, code page 1250 text, line
 * measuring, sizes that are refused, and a bounded atlas cache.
 */
#include "platform/gfx/font_faces.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/system/system.h"

namespace fs = std::filesystem;
namespace ff = gfx::font_faces;

namespace {

// The fixture's copy_file calls throw if these system font files are not installed.
const char* dejavu = "/usr/share/fonts/truetype/dejavu/";

// "Příliš žluťoučký kůň" as the game stores it.
const char czech_1250[] = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2";

// Converts game text with sys::to_wide_text into a 256-unit buffer; n is the number of UTF-16
// units written.
std::u16string wide(const char* text)
{
    char16_t buffer[256];
    size_t n = sys::to_wide_text(text, buffer, 256);
    return std::u16string(buffer, n);
}

// DejaVu faces registered under the game's kind of file names.
class FontFaces : public ::testing::Test {
protected:
    fs::path folder;
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("font_faces_" + std::to_string(getpid()));
        fs::create_directories(folder);
        fs::copy_file(fs::path(dejavu) / "DejaVuSans.ttf", folder / "pack6.vkd");
        fs::copy_file(fs::path(dejavu) / "DejaVuSans-Bold.ttf", folder / "pack7.vkd");
        fs::copy_file(fs::path(dejavu) / "DejaVuSerif.ttf", folder / "pack8.vkd");
        // Registration goes by the file's contents, so the .vkd names are accepted.
        ASSERT_TRUE(ff::register_file((folder / "pack6.vkd").c_str()));
        ASSERT_TRUE(ff::register_file((folder / "pack7.vkd").c_str()));
        ASSERT_TRUE(ff::register_file((folder / "pack8.vkd").c_str()));
    }
    void TearDown() override
    {
        ff::shutdown();
        fs::remove_all(folder);
    }
};

TEST_F(FontFaces, FaceFoundByFamilyNameAmongRegisteredFiles)
{
    // The arguments are family, height 50, width 0 (the natural width, as the average-width test
    // shows), weight 400 and flags. The lower-case serif request still finds DejaVu Serif.
    ff::atlas* sans = ff::acquire("DejaVu Sans", 50, 0, 400, gfx::font_default);
    ff::atlas* serif = ff::acquire("dejavu serif", 50, 0, 400, gfx::font_default);
    ASSERT_NE(sans, nullptr);
    ASSERT_NE(serif, nullptr);
    EXPECT_STREQ(ff::family_name(sans), "DejaVu Sans");
    EXPECT_STREQ(ff::family_name(serif), "DejaVu Serif");
    // Weight 400 takes the regular face of the family, 700 the bold one.
    ff::atlas* bold = ff::acquire("DejaVu Sans", 50, 0, 700, gfx::font_default);
    // The same four letters measure wider in the 700 atlas, showing the bold file was chosen.
    EXPECT_GT(ff::measure(bold, u"mmmm", -1).right, ff::measure(sans, u"mmmm", -1).right);
    ff::release(sans);
    ff::release(serif);
    ff::release(bold);

    // A second registration of a file adds nothing; a file that is no font is refused.
    EXPECT_TRUE(ff::register_file((folder / "pack6.vkd").c_str()));
    // The file's contents are not a font, so registering it must fail, just as a missing path
    // fails.
    sys::write_file_atomic((folder / "pack9.vkd").c_str(), "not a font", 10);
    EXPECT_FALSE(ff::register_file((folder / "pack9.vkd").c_str()));
    EXPECT_FALSE(ff::register_file((folder / "missing.vkd").c_str()));
}

TEST_F(FontFaces, UnknownFaceIsSubstitutedWithTheCzechLetters)
{
    // No registered family has this name, yet acquire still returns an atlas whose substitute face
    // must cover every Czech letter.
    ff::atlas* a = ff::acquire("NO_SUCH_FACE_01", 40, 12, 400, gfx::font_antialiased);
    ASSERT_NE(a, nullptr);
    for (char16_t c : wide(czech_1250)) EXPECT_TRUE(ff::face_has_char(a, c)) << "U+" << std::hex << int(c);
    ff::release(a);
}

TEST_F(FontFaces, CzechTextFromCodePage1250HasEveryGlyph)
{
    std::u16string text = wide(czech_1250);
    EXPECT_EQ(text, u"Příliš žluťoučký kůň");
    // missing_glyph_count is cumulative, so the test compares against its value before these
    // lookups.
    int missing = ff::missing_glyph_count();
    ff::atlas* a = ff::acquire("DejaVu Sans", 50, 0, 400, gfx::font_default);
    for (char16_t c : text) {
        const ff::glyph* g = ff::find_glyph(a, c);
        if (c == u' ') continue;
        // Inside the cell: the height is ascent plus descent.
        EXPECT_GE(g->page, 0);
        EXPECT_GE(g->top, 0);
        // Each glyph must fit in a 50-unit cell: its top plus its source height may not pass the
        // requested height.
        EXPECT_LE(g->top + (g->source.bottom - g->source.top), 50);
    }
    EXPECT_EQ(ff::missing_glyph_count(), missing);
    // This single lookup must raise the missing count by exactly one.
    ff::find_glyph(a, 0xE000);  // a private-use character the face lacks
    EXPECT_EQ(ff::missing_glyph_count(), missing + 1);
    ff::release(a);
}

TEST_F(FontFaces, MeasuringGrowsWithTheTextAndCountsLines)
{
    ff::atlas* a = ff::acquire("DejaVu Sans", 22, 0, 400, gfx::font_default);
    gfx::rect one = ff::measure(a, u"A", -1);
    gfx::rect two = ff::measure(a, u"AB", -1);
    EXPECT_GT(one.right, 0);
    EXPECT_GT(two.right, one.right);
    // One line is as tall as the requested 22; "\r\n" and "\n" both break lines, so three lines
    // give 66, and the widest line sets the width.
    EXPECT_EQ(one.bottom, 22);
    gfx::rect lines = ff::measure(a, u"AB\r\nA\nA", -1);
    EXPECT_EQ(lines.right, two.right);
    EXPECT_EQ(lines.bottom, 3 * 22);
    // A count of 2 measures only "AB"; -1 measures the whole string.
    EXPECT_EQ(ff::measure(a, u"ABAB", 2).right, two.right);
    EXPECT_EQ(ff::measure(a, u"", -1).right, 0);
    ff::release(a);
}

TEST_F(FontFaces, WidthIsTheAverageCharacterWidth)
{
    const char16_t* letters = u"abcdefghijklmnopqrstuvwxyz";
    ff::atlas* natural = ff::acquire("DejaVu Sans", 40, 0, 400, gfx::font_default);
    ff::atlas* narrow = ff::acquire("DejaVu Sans", 40, 12, 400, gfx::font_default);
    int natural_w = ff::measure(natural, letters, -1).right;
    int narrow_w = ff::measure(narrow, letters, -1).right;
    EXPECT_LT(narrow_w, natural_w);
    // With width 12, the 26 letters should average 12 units within 3, so the total lies between
    // 234 and 390.
    EXPECT_NEAR(narrow_w / 26.0, 12.0, 3.0);
    EXPECT_EQ(ff::measure(narrow, letters, -1).bottom, 40);
    ff::release(natural);
    ff::release(narrow);
}

TEST_F(FontFaces, SizesNoFontUsesAreRefused)
{
    // Zero, negative and very large heights and a negative width all return null.
    EXPECT_EQ(ff::acquire("DejaVu Sans", 0, 0, 400, gfx::font_default), nullptr);
    EXPECT_EQ(ff::acquire("DejaVu Sans", -20, 0, 400, gfx::font_default), nullptr);
    EXPECT_EQ(ff::acquire("DejaVu Sans", 100000, 0, 400, gfx::font_default), nullptr);
    EXPECT_EQ(ff::acquire("DejaVu Sans", 20, -1, 400, gfx::font_default), nullptr);
}

TEST_F(FontFaces, RemakingAFontEveryFrameKeepsTheCacheBounded)
{
    ff::atlas* kept = ff::acquire("DejaVu Sans", 50, 0, 400, gfx::font_default);
    // A thousand acquire and release pairs cycle through heights 20 to 119 while one atlas stays
    // held; the cache must never hold more than 10 atlases.
    for (int frame = 0; frame < 1000; frame++) {
        ff::atlas* a = ff::acquire("DejaVu Sans", 20 + frame % 100, 0, 400, gfx::font_antialiased);
        ASSERT_NE(a, nullptr);
        ff::measure(a, u"Příliš", -1);
        ff::release(a);
        ASSERT_LE(ff::cached_atlas_count(), 10);
    }
    // The same size again shares the atlas.
    ff::atlas* again = ff::acquire("DejaVu Sans", 50, 0, 400, gfx::font_default);
    // Asking again with the held atlas's exact parameters returns the same pointer.
    EXPECT_EQ(again, kept);
    ff::release(again);
    ff::release(kept);
}

}  // namespace
