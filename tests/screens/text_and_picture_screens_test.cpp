/*
 * Checks the scroll-text parser on raw strings, then drives the text-scroll, picture-help and
 * display-test screens through their state handlers. scroll_of feeds a string to read_scroll_text
 * and flattens the global scroll_lines, marking each heading with "H:". The fixture writes masked
 * scroll text under the file name that files::language selects, enters a state by setting
 * game_state and state_entered and calling its handler once, and finds the colour that a drawn
 * text was given in the record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/screen_state.h"
#include "files/masked_text.h"
#include "screens/picture_screens.h"
#include "screens/text_scroll.h"
#include "tests/screens/screen_fixture.h"
#include "tests/support/pictures.h"

namespace {

using namespace screens;

// Each call replaces the lines of the one before, as the exact expected lists in the cases below
// show.
std::vector<std::string> scroll_of(const std::string& text)
{
    read_scroll_text(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    std::vector<std::string> out;
    for (const scroll_line& l : scroll_lines) out.push_back((l.heading ? "H:" : "") + l.text);
    return out;
}

TEST(ScrollText, LinesHeadingsAndTheLimits)
{
    struct scroll_case {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    };
    // A '^' anywhere in a line makes it a heading and is itself dropped, as in "mid^dle"; a '#'
    // ends the whole text even in mid-line; a lone CR stays part of its line.
    const scroll_case cases[] = {
        {"headings anywhere, empty lines, '#' ends", "^Title\r\nplain\r\n\r\nmid^dle\r\n#after\r\n",
         {"H:Title", "plain", "", "H:middle"}},
        {"no '#': the file's end", "^A\r\nb\r\n", {"H:A", "b"}},
        {"a last line without CR LF", "^A\r\nb#", {"H:A", "b"}},
        {"a lone CR stays in its line", "^A\rB\r\n#", {"H:A\rB"}},
        {"a '#' in a line ends the text there", "^A\r\nbe#fore\r\nnever\r\n#", {"H:A", "be"}},
        {"nothing", "", {}},
        {"only the end mark", "#", {}},
    };
    for (const scroll_case& c : cases) EXPECT_EQ(scroll_of(c.text), c.lines) << c.what;

    // 255 characters a line, a '^' counted; what lies beyond is dropped.
    std::string long_line = std::string("^").append(300, 'x').append("^\r\nnext\r\n#");
    std::vector<std::string> got = scroll_of(long_line);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::string("H:").append(254, 'x'));
    EXPECT_EQ(got[1], "next");

    // At most 4096 lines.
    std::string many;
    // 5000 three-byte lines: only the first 4096 are kept.
    for (int i = 0; i < 5000; ++i) many += "l\r\n";
    EXPECT_EQ(scroll_of(many + "#").size(), 4096u);
}

class TextAndPictureScreens : public test_support::ScreenTest {
protected:
    void write_scroll_text(const std::string& plain)
    {
        // The key 0x33 is passed to make_masked_text unchanged; language 1 reads one file name and
        // every other language the other.
        std::vector<uint8_t> stored = files::make_masked_text(plain, 0x33);
        write_file(files::language == 1 ? "data\\opdata\\stdqqx.vkd" : "data\\opdata\\stdqqy.vkd",
                   std::string(stored.begin(), stored.end()));
    }
    static void enter(uint8_t state)
    {
        shell::game_state = state;
        // The first handler call sees state_entered set and runs the screen's entry work.
        shell::state_entered = 1;
        shell::handler_of(state)();
    }
    static void frame() { shell::handler_of(shell::game_state)(); }
    static std::string drawn_with_colour(const std::string& text)
    {
        // Offset 7 past "colour=" gives the eight hex digits; offset 9 skips the first two, so
        // lines whose last six digits are 000000 are passed over and the first other one is
        // returned.
        for (const std::string& l : record::lines())
            if (l.rfind("gfx.font_draw", 0) == 0 && l.find(" text=" + text) != std::string::npos &&
                l.substr(l.find("colour=") + 9, 6) != "000000")
                return l.substr(l.find("colour=") + 7, 8);
        return "";
    }
};

TEST_F(TextAndPictureScreens, TheScrollRisesAndStartsAgainAfterItsLastLine)
{
    // The first byte becomes '^': the first line is a heading without one.
    write_scroll_text("xFirst\r\nsecond\r\n#");
    enter(shell::state_text_scroll);
    ASSERT_EQ(scroll_lines.size(), 2u);
    EXPECT_EQ(scroll_lines[0].heading, 1);
    EXPECT_EQ(scroll_top, 1079);
    // At y 1079 the first line is still transparent; at 768 it is fully
    // there, in the heading's colour, and the second, 50 lower, fades in.
    for (int i = 0; i < 310; ++i) frame();
    record::clear();
    frame();
    EXPECT_EQ(scroll_top, 768);
    EXPECT_EQ(drawn_with_colour("First"), "FFF56857");
    EXPECT_EQ(drawn_with_colour("second"), "D4DEAE9D");
    // The last line (50 below the first) passes 50 units above the top when
    // the first is at -101: then the scroll starts from the bottom.
    while (scroll_top > -100) frame();
    EXPECT_EQ(scroll_top, -100);
    frame();
    EXPECT_EQ(scroll_top, 1080);
}

TEST_F(TextAndPictureScreens, AMissingTextScrollsNothingAndEscLeaves)
{
    // No scroll file is written, so the text is missing and no lines are read.
    enter(shell::state_text_scroll);
    EXPECT_TRUE(scroll_lines.empty());
    frame();
    sys::record_window::set_key(sys::vk_escape, true);
    frame();
    sys::record_window::set_key(sys::vk_escape, false);
    EXPECT_EQ(shell::game_state, shell::state_main_menu);
    // Esc also leaves key_latch set.
    EXPECT_EQ(key_latch, 1);
}

TEST_F(TextAndPictureScreens, EscHeldOnEntryLeavesInTheSameFrame)
{
    struct leave_case {
        uint8_t state, back_to;
    };
    for (const leave_case& c : {leave_case{shell::state_text_scroll, shell::state_main_menu},
                                leave_case{shell::state_picture_help, shell::state_main_menu},
                                leave_case{shell::state_display_test, shell::state_settings}}) {
        // Esc is held while key_latch is set and still leaves during the entry frame.
        key_latch = 1;  // the press that opened the screen
        sys::record_window::set_key(sys::vk_escape, true);
        enter(c.state);
        sys::record_window::set_key(sys::vk_escape, false);
        EXPECT_EQ(shell::game_state, c.back_to) << int(c.state);

        // The right button only while mouse_latch is clear.
        enter(c.state);
        // While mouse_latch is set, the held right button is ignored; one frame with it up lets
        // the next press count.
        mouse_latch = 1;
        shell::mouse_right_down = 1;
        frame();
        EXPECT_EQ(shell::game_state, c.state);
        shell::mouse_right_down = 0;
        frame();
        shell::mouse_right_down = 1;
        frame();
        shell::mouse_right_down = 0;
        EXPECT_EQ(shell::game_state, c.back_to) << int(c.state);
        EXPECT_EQ(mouse_latch, 1);
    }
}

TEST_F(TextAndPictureScreens, PictureHelpAndDisplayTestShowTheirPicturesAndTexts)
{
    // All three pictures are written as 8 x 8 PNGs under their vkg names; language 1 chooses mh_cz
    // and language 0 mh_en.
    sys::make_directory("data\\graphic");
    for (const char* name : {"mh_cz", "mh_en", "testscrn"})
        test_support::write_file(std::string("data/graphic/") + name + ".vkg", test_support::make_png(8, 8, 0xFF203040));
    files::language = 1;
    enter(shell::state_picture_help);
    EXPECT_STREQ(screen_background.name, "data\\graphic\\mh_cz.vkg");
    files::language = 0;
    enter(shell::state_picture_help);
    EXPECT_STREQ(screen_background.name, "data\\graphic\\mh_en.vkg");

    record::clear();
    enter(shell::state_display_test);
    EXPECT_STREQ(screen_background.name, "data\\graphic\\testscrn.vkg");
    std::vector<std::string> shown = texts();
    // Display test draws eight text lines; the first is drawn in one colour and the last in
    // another.
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown[0], "The gray frame shows the active game window (16:9).");
    EXPECT_EQ(shown[7], "Press ESC or click the right mouse button to return to game setting.");
    EXPECT_EQ(drawn_with_colour("The gray frame"), "FF808080");
    EXPECT_EQ(drawn_with_colour("Press ESC"), "FF557BB9");
}

}  // namespace
