/*
 * Checks font creation through the recording gfx back end, which logs each call as a text line.
 * The tests compare the font_create and register_font lines with the expected face, height, width,
 * weight and quality. They also check the error texts chosen by result code, and that private
 * fonts are registered only on the first call.
 */
#include "core/fonts.h"

#include <gtest/gtest.h>

#include <string>

#include "core/drawing_objects.h"
#include "core/sprite_scale.h"
#include "shell/device.h"
#include "tests/support/game_fixture.h"

namespace {

class Fonts : public test_support::GameTest {};

// rfind(prefix, 0) == 0 is a starts-with test. The lines keep their recorded order.
std::vector<std::string> lines_starting(const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& l : record::lines())
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

TEST_F(Fonts, TheFourFontsAndTheMainFontAtOtherHeights)
{
    // Creates four faces. ZELFONT_01 is made here at height 50 with width 0 and quality 0.
    shell::create_fonts();
    std::vector<std::string> expected = {
        "gfx.font_create face=ZELFONT_01 height=50 width=0 weight=400 quality=0",
        "gfx.font_create face=ZELFONT_02 height=40 width=12 weight=400 quality=0",
        "gfx.font_create face=ZELFONT_03 height=22 width=0 weight=400 quality=0",
        "gfx.font_create face=ZELFONT_04 height=20 width=0 weight=400 quality=0",
    };
    EXPECT_EQ(lines_starting("gfx.font_create"), expected);
    EXPECT_NE(shell::small_font, nullptr);

    // Cleared so that only the three create_main_font calls are compared.
    record::clear();
    // Each height is given its own width (50 to 22, 20 to 9, 31 to 13), with quality 4 rather than
    // the 0 used by create_fonts.
    shell::create_main_font(50);
    shell::create_main_font(20);
    shell::create_main_font(31);
    expected = {
        "gfx.font_create face=ZELFONT_01 height=50 width=22 weight=400 quality=4",
        "gfx.font_create face=ZELFONT_01 height=20 width=9 weight=400 quality=4",
        "gfx.font_create face=ZELFONT_01 height=31 width=13 weight=400 quality=4",
    };
    EXPECT_EQ(lines_starting("gfx.font_create"), expected);
}

TEST_F(Fonts, ErrorTextsByResult)
{
    struct {
        int32_t result;
        const char* text;
    } const cases[] = {
        {static_cast<int32_t>(0x8007000Eu),
         "Volani funkce D3DXCreateFont pro font 'ZELFONT_01' skoncilo chybou > E_OUTOFMEMORY"},
        {static_cast<int32_t>(0x8876086Cu),
         "Volani funkce D3DXCreateFont pro font 'ZELFONT_01' skoncilo chybou > D3DERR_INVALIDCALL"},
        {static_cast<int32_t>(0x88760B59u),
         "Volani funkce D3DXCreateFont pro font 'ZELFONT_01' skoncilo chybou > D3DXERR_INVALIDDATA"},
        {-1, "Volani funkce D3DXCreateFont pro font 'ZELFONT_01' skoncilo chybou > UNKNOWN"},
    };
    // 256 bytes hold every expected line in full.
    char line[256];
    for (const auto& c : cases) {
        ASSERT_TRUE(shell::font_error_text(c.result, "ZELFONT_01", line, sizeof line));
        EXPECT_STREQ(line, c.text);
    }
    // A result of 0 yields no text and returns false.
    EXPECT_FALSE(shell::font_error_text(0, "ZELFONT_01", line, sizeof line));
    // A line that does not fit is cut.
    char small[16];
    // A 16-byte buffer keeps the first 15 characters plus the terminator.
    ASSERT_TRUE(shell::font_error_text(-1, "ZELFONT_01", small, sizeof small));
    EXPECT_STREQ(small, "Volani funkce D");
}

TEST_F(Fonts, PrivateFontsAreRegisteredOncePerRun)
{
    // Both sprites must exist so that load_private_fonts can apply the display scale to their
    // transforms.
    shell::main_sprite = gfx::sprite_create();
    shell::video_sprite = gfx::sprite_create();
    shell::display_scale = 0.5f;
    // Cleared so that this first call does the registering.
    shell::private_fonts_loaded = 0;
    shell::load_private_fonts();
    std::vector<std::string> expected = {
        "gfx.register_font path=data\\graphic\\pack6.vkd",
        "gfx.register_font path=data\\graphic\\pack7.vkd",
        "gfx.register_font path=data\\graphic\\pack8.vkd",
        "gfx.register_font path=data\\graphic\\pack9.vkd",
    };
    EXPECT_EQ(lines_starting("gfx.register_font"), expected);
    // Registering the four packs is followed by four font creations.
    EXPECT_EQ(record::count("gfx.font_create"), 4);
    // The 0.5 scale lands on the transform's diagonal: m11 here and m22 on the video sprite.
    EXPECT_FLOAT_EQ(gfx::sprite_transform(shell::main_sprite).m11, 0.5f);
    EXPECT_FLOAT_EQ(gfx::sprite_transform(shell::video_sprite).m22, 0.5f);
    EXPECT_FLOAT_EQ(shell::sprite_scale.x, 0.5f);

    record::clear();
    // The flag is now set, so a second call records nothing.
    shell::load_private_fonts();
    EXPECT_TRUE(record::lines().empty());
    // display_scale is global; it is put back to 1.0 for the tests that follow.
    shell::display_scale = 1.0f;
}

}  // namespace
