/*
 * Checks text drawing on the recording back end. Text is placed in the shared text_buffer, and
 * draw_text measures it with the current font and places it by alignment and letterbox offset.
 * Each draw records a font_draw line, from which the tests take the position and colour. SetUp
 * creates the sprite and fonts and zeroes the offset; TearDown puts the offset back.
 */
#include "core/text_drawing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/drawing_objects.h"
#include "core/fonts.h"
#include "shell/device.h"
#include "tests/support/game_fixture.h"

namespace {

// The recording fonts are exact: each character is height / 2 wide (or the
// font's width), so main_font's are 25 and small_font's 10.
class TextDrawing : public test_support::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        shell::main_sprite = gfx::sprite_create();
        shell::create_fonts();
        // A zero offset keeps every y at the value passed.
        shell::letterbox_offset = 0;
        // Drops the font_create lines so that find and draws() see only the draws.
        record::clear();
    }
    void TearDown() override
    {
        // Puts back 60 for the tests that follow.
        shell::letterbox_offset = 60.0f;
        GameTest::TearDown();
    }
    // Copies the text into the shared buffer, cut at its size.
    static void text(const char* t) { snprintf(shell::text_buffer, sizeof shell::text_buffer, "%s", t); }
    // The draws' positions and colours, in order.
    static std::vector<std::string> draws()
    {
        std::vector<std::string> out;
        for (const std::string& l : record::lines()) {
            if (l.rfind("gfx.font_draw", 0) != 0) continue;
            // Keeps the part from "pos=" up to " text=", for example "pos=40,20 colour=FF112233".
            size_t pos = l.find("pos=");
            out.push_back(l.substr(pos, l.find(" text=") - pos));
        }
        return out;
    }
};

TEST_F(TextDrawing, AlignmentPlacesTheMeasuredText)
{
    text("Hello");  // 125 wide: odd
    // Centring ignores x and uses 960 - w / 2 in integer division: 960 - 62 = 898.
    shell::draw_text(123, 100, shell::align_centre, 0xFFFFFFFF, 0);
    // Right alignment ends the text at x: 1000 - 125 = 875.
    shell::draw_text(1000, 10, shell::align_right, 0xFF112233, 0);
    shell::draw_text(40, 20, shell::align_left, 0xFF112233, 0);
    // The unlisted alignment 7 is placed like left.
    shell::draw_text(40, 30, 7, 0xFF112233, 0);
    std::vector<std::string> expected = {"pos=898,100 colour=FFFFFFFF", "pos=875,10 colour=FF112233",
                                         "pos=40,20 colour=FF112233", "pos=40,30 colour=FF112233"};
    EXPECT_EQ(draws(), expected);
    EXPECT_NE(record::find("gfx.font_draw face=ZELFONT_01 height=50 sprite=").find("text=Hello"), std::string::npos);

    // An odd width w starts at 960 - (w - 1) / 2.
    shell::create_main_font(20);  // 9 wide characters
    record::clear();
    text("abc");
    shell::draw_text(0, 0, shell::align_centre, 0xFFFFFFFF, 0);
    EXPECT_EQ(draws(), std::vector<std::string>{"pos=947,0 colour=FFFFFFFF"});
}

TEST_F(TextDrawing, LetterboxMovesTheTextDown)
{
    text("x");
    shell::letterbox_offset = 60;
    shell::draw_text(10, 0, 0, 0xFFFFFFFF, 0);
    // A negative offset moves the text up by that amount.
    shell::letterbox_offset = -34;
    shell::draw_text(10, 0, 0, 0xFFFFFFFF, 0);
    EXPECT_EQ(draws(), (std::vector<std::string>{"pos=10,60 colour=FFFFFFFF", "pos=10,-34 colour=FFFFFFFF"}));
}

TEST_F(TextDrawing, ShadowIsDrawnFirstOffsetAndBlack)
{
    text("Hi");
    // A shadow of n is drawn first, in black at x + n, y + n; then the text is drawn at x, y.
    shell::draw_text(100, 200, 0, 0xFFFFFF00, 3);
    shell::draw_text_shadow_alpha(100, 200, 0, 0xFFFFFF00, 2, 0x80);
    shell::draw_text(100, 200, 0, 0xFFFFFF00, -1);
    // Two 10-wide characters make 20, centred at 960 - 10 = 950.
    shell::draw_text_small(100, 200, 1, 0xFF00FF00);
    std::vector<std::string> expected = {
        "pos=103,203 colour=FF000000", "pos=100,200 colour=FFFFFF00",  // shadow of 3
        "pos=102,202 colour=80000000", "pos=100,200 colour=FFFFFF00",  // shadow at alpha 0x80
        "pos=100,200 colour=FFFFFF00",                                 // none below 1
        "pos=950,200 colour=FF00FF00",                                 // small, centred: 20 wide
    };
    EXPECT_EQ(draws(), expected);
    // The small text is drawn with ZELFONT_04.
    EXPECT_NE(record::lines().back().find("face=ZELFONT_04"), std::string::npos);
}

TEST_F(TextDrawing, CodePage1250TextIsDrawnInUnicode)
{
    // The code page 1250 bytes are converted to UTF-16 into wide_text_buffer, which the draw then
    // uses.
    text("P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2");
    shell::draw_text(0, 0, 0, 0xFFFFFFFF, 0);
    EXPECT_NE(record::find("gfx.font_draw").find("text=Příliš žluťoučký kůň"), std::string::npos);
    EXPECT_EQ(std::u16string(shell::wide_text_buffer), u"Příliš žluťoučký kůň");

    // Longer texts than the wide buffer are cut at its size, terminated.
    std::string long_text(3000, 'a');
    // 3000 characters are cut to 2047 plus the terminator.
    EXPECT_EQ(std::u16string(shell::to_wide_text(long_text.c_str())).size(), 2047u);
    // Empty input gives a terminator at index 0.
    EXPECT_EQ(shell::to_wide_text("")[0], 0);
}

}  // namespace
