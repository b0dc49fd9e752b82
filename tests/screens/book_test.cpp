/*
 * Tests for the book: how the raw text is cut into lines, spreads and chapters, and how the book
 * screen draws, turns pages, keeps closed chapters shut and leaves. The BookText tests work on the
 * globals book_text, book_read_pos and book_line directly. read_book_line advances the position
 * and fills book_line, and paginate_book fills book_chapters and spread_starts from it. The
 * BookScreen fixture writes the book file, sets the global game state before each test, steps
 * book_screen frame by frame, and reads drawn texts and played sounds from the record.
 */
#include "screens/book_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sound_bank.h"
#include "core/current_level.h"
#include "core/drawing_objects.h"
#include "core/fonts.h"
#include "core/screen_state.h"
#include "files/accounts.h"
#include "files/episode_scan.h"
#include "files/settings.h"
#include "platform/system/system_record.h"
#include "screens/book_text.h"
#include "screens/level_results.h"
#include "shell/device.h"
#include "shell/frame_dispatch.h"
#include "shell/program.h"
#include "tests/support/game_fixture.h"
#include "tests/support/masked_files.h"
#include "tests/support/sample_files.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace screens;

// Builds count lines "prefix1", "prefix2", … each ended by CR LF, for filling spreads of known
// length.
std::string lines(int count, const char* prefix)
{
    std::string s;
    for (int i = 1; i <= count; ++i) s += std::string(prefix) + std::to_string(i) + "\r\n";
    return s;
}

void use_text(const std::string& text) { book_text.assign(text.begin(), text.end()); }

std::vector<std::string> read_all()
{
    std::vector<std::string> out;
    // Rewinds to the text's start, then reads until read_book_line returns 0.
    book_read_pos = 0;
    while (read_book_line()) out.push_back(book_line);
    return out;
}

TEST(BookText, LinesAreCutAtSixtyAndTheBookEndsAtItsMarkOrItsEnd)
{
    std::string long_line(61, 'x');
    use_text("#one\r\n" + long_line + "\r\n" + std::string(60, 'y') + "\r\nlast\r\n##\r\nnever\r\n");
    std::vector<std::string> expected = {"#one", std::string(60, 'x'), "x", std::string(60, 'y'), "last"};
    EXPECT_EQ(read_all(), expected);
    // The end mark leaves "#" in book_line. Later calls return 0 and do not move book_read_pos.
    EXPECT_STREQ(book_line, "#");
    int32_t at_end = book_read_pos;
    EXPECT_EQ(read_book_line(), 0);
    EXPECT_EQ(book_read_pos, at_end);

    // Without "##" the text's end ends the book; a last line without CR LF
    // and a lone CR at the very end are read without passing the end.
    for (const char* text : {"#one\r\nlast", "#one\r\nlast\r", "#", "#one\r\n#"}) {
        SCOPED_TRACE(text);
        use_text(text);
        std::vector<std::string> got = read_all();
        EXPECT_LE(book_read_pos, static_cast<int32_t>(book_text.size()));
        EXPECT_FALSE(got.empty());
    }
    use_text("");
    EXPECT_TRUE(read_all().empty());
}

TEST(BookText, ChaptersStartSpreadsOfFortyLines)
{
    // Chapter 0: 45 lines (two spreads); chapter 1: exactly 40 (its second
    // spread is empty); chapter 2 after it; nothing after "##" counts.
    std::string text = "#c0\r\n" + lines(45, "a") + "#c1\r\n" + lines(40, "b") + "#c2\r\nc1\r\n##\r\n#c3\r\nd\r\n";
    use_text(text);
    paginate_book();
    ASSERT_EQ(book_chapter_count, 3);
    EXPECT_EQ(book_chapters[0].first_spread, 0);
    EXPECT_EQ(book_chapters[1].first_spread, 2);
    EXPECT_EQ(book_chapters[2].first_spread, 4);
    // "#c0\r\n" is 5 bytes long.
    EXPECT_EQ(spread_starts[0], 5);  // just after "#c0\r\n"
    book_read_pos = spread_starts[1];
    read_book_line();
    EXPECT_STREQ(book_line, "a41");
    book_read_pos = spread_starts[3];  // chapter 1's empty second spread
    read_book_line();
    EXPECT_STREQ(book_line, "#c2");
    // No sixth spread, so its start stays 0.
    EXPECT_EQ(spread_starts[5], 0);
}

TEST(BookText, PictureLinesTakeExactlyThreeDigits)
{
    EXPECT_EQ(book_picture_line_number("<I>007"), 7);
    EXPECT_EQ(book_picture_line_number("<I>123 and more"), 123);
    EXPECT_EQ(book_picture_line_number("<I>12"), -1);
    EXPECT_EQ(book_picture_line_number("<I>1x3"), -1);
    // Only an upper-case "<I>" followed by three digits counts. Anything else gives -1.
    EXPECT_EQ(book_picture_line_number("<i>123"), -1);
}

class BookScreen : public test_support::GameTest {
protected:
    test_support::temp_folder folder;

    void SetUp() override
    {
        GameTest::SetUp();
        test_support::use_test_key_stream();
        shell::main_sprite = gfx::sprite_create();
        shell::create_fonts();
        // Zeroed so the recorded positions carry no letterbox shift. TearDown puts 60 back.
        shell::letterbox_offset = 0;
        // Sounds 1 and 21 exist, so their plays can be counted; a page turn plays 21.
        test_support::write_sample_files({1, 21});
        audio::init_audio();
        files::language = 0;
        files::sound_volume = 200;
        files::logged_in = 0;
        files::episode_count = 3;
        files::total_levels = 30;
        level::selected_episode = 1;
        level::level_index = 0;
        level::level_load_pending = 0;
        shell::mouse_left_down = shell::mouse_right_down = 0;
        shell::mouse_x = shell::mouse_y = 500;
        final_level_flag = 0;
        // Return state 2 makes Esc lead to the main menu;
        // ReturnStateOneShowsTheIntroThenStartsTheLevel sets 1.
        book_return_state = 2;
        mouse_latch = key_latch = 0;
        shell::game_state = shell::state_book;
        shell::state_entered = 1;
    }
    void TearDown() override
    {
        free_book_text();
        audio::shutdown_audio();
        audio::audio_ok = 0;
        shell::letterbox_offset = 60.0f;
        GameTest::TearDown();
    }
    static void write_book(const std::string& text)
    {
        test_support::write_file("data/opdata/stdpqy.vkd", make_book_file(text, 77));
    }
    static void frames(int n)
    {
        // Stops early once the book screen has left its state, so no frame runs in a state it did
        // not set.
        for (int i = 0; i < n && shell::game_state == shell::state_book; ++i) book_screen();
    }
    static void tap(int vk)
    {
        sys::record_window::set_key(vk, true);
        frames(1);
        sys::record_window::set_key(vk, false);
        frames(1);
    }
    // The texts drawn in the last frame, as "x,y text".
    static std::vector<std::string> texts()
    {
        record::clear();
        frames(1);
        std::vector<std::string> out;
        for (const std::string& l : record::lines()) {
            if (l.rfind("gfx.font_draw", 0) != 0) continue;
            size_t pos = l.find("pos=") + 4;
            // Cuts each font_draw line down to its position and text, as in "400,108 a1".
            out.push_back(l.substr(pos, l.find(' ', pos) - pos) + " " + l.substr(l.find("text=") + 5));
        }
        return out;
    }
};

TEST_F(BookScreen, SpreadsFillTwoPagesAndClosedChaptersCannotBeEntered)
{
    write_book("#c0\r\n" + lines(45, "a") + "#c1\r\nsecret\r\n##\r\n");
    std::vector<std::string> first = texts();
    ASSERT_GE(first.size(), 42u);
    // The two page numbers come first, then the lines. Lines run 38 units apart: 108 + 19 × 38 =
    // 830 for a20, and the 21st line starts the right page at x 1030.
    EXPECT_EQ(first[0], "400,890 1");
    EXPECT_EQ(first[1], "1540,890 2");
    EXPECT_EQ(first[2], "400,108 a1");
    EXPECT_EQ(first[21], "400,830 a20");
    EXPECT_EQ(first[22], "1030,108 a21");

    record::clear();
    tap(sys::vk_right);
    EXPECT_EQ(book_spread, 1);
    EXPECT_EQ(test_support::plays_of(21), 1);
    std::vector<std::string> second = texts();
    EXPECT_EQ(second[1], "1540,890 4");
    // The second spread holds page numbers 3 and 4 and only lines a41 to a45.
    EXPECT_EQ(second.size(), 2u + 5u);

    // Not logged in: chapter 1 is closed to Right and to Ctrl+Right.
    record::clear();
    tap(sys::vk_right);
    sys::record_window::set_key(sys::vk_control, true);
    tap(sys::vk_right);
    sys::record_window::set_key(sys::vk_control, false);
    EXPECT_EQ(book_spread, 1);
    // A blocked turn plays no page sound.
    EXPECT_EQ(test_support::plays_of(21), 0);

    // Left twice: back to 0, then silently nowhere.
    tap(sys::vk_left);
    tap(sys::vk_left);
    EXPECT_EQ(book_spread, 0);
    // Only the first Left turns a page and plays the sound. The second, at spread 0, is silent.
    EXPECT_EQ(test_support::plays_of(21), 1);
}

TEST_F(BookScreen, EveryChapterBeyondTheProgressStaysClosed)
{
    // Thirteen one-spread chapters; the account has reached episode 12.
    std::string text;
    for (int c = 0; c < 13; ++c) text += "#c\r\nline" + std::to_string(c) + "\r\n";
    write_book(text);
    files::episode_count = 20;
    files::total_levels = 200;
    files::logged_in = 1;
    // Position 115 maps to chapter 11, the last open one, and the book opens on it. With one
    // spread per chapter, Ctrl+Left then goes back to spread 10.
    files::campaign_position = 115;  // chapter 11
    files::account_progress = 115;
    frames(1);
    EXPECT_EQ(last_open_chapter, 11);
    EXPECT_EQ(book_spread, 11);
    tap(sys::vk_right);
    EXPECT_EQ(book_spread, 11);
    sys::record_window::set_key(sys::vk_control, true);
    tap(sys::vk_left);
    EXPECT_EQ(book_spread, 10);
    sys::record_window::set_key(sys::vk_control, false);
    // logged_in is a global; reset so later tests start logged out.
    files::logged_in = 0;
}

TEST_F(BookScreen, ReturnStateOneShowsTheIntroThenStartsTheLevel)
{
    write_book("#c0\r\nhello\r\n##\r\n");
    book_return_state = 1;
    frames(1);
    // The fade climbs 5 per frame, so it reaches 255 after 51 frames.
    EXPECT_EQ(book_fade, 5);
    frames(50);
    EXPECT_EQ(book_fade, 255);
    EXPECT_GT(intro_countdown, 255);
    tap(sys::vk_escape);  // only cuts the intro page short
    EXPECT_LE(intro_countdown, 255);
    EXPECT_EQ(book_fade, 255);
    // The second Esc starts the fade out; the state changes only once it has run.
    tap(sys::vk_escape);
    EXPECT_LT(book_fade, 255);
    EXPECT_EQ(shell::game_state, shell::state_book);
    frames(60);
    EXPECT_EQ(shell::game_state, shell::state_play);
    EXPECT_EQ(level::level_load_pending, 1);
    EXPECT_EQ(shell::loading_request, shell::loading_request_wait_sign);
    EXPECT_EQ(shell::play_entered, 1);
    EXPECT_EQ(shell::state_entered, 1u);
    // Leaving for play frees the book text.
    EXPECT_TRUE(book_text.empty());
}

TEST_F(BookScreen, AMissingBookIsEmptyAndEscStillLeaves)
{
    std::vector<std::string> drawn = texts();
    // A missing book file gives an empty book: only the two page numbers draw, and Right cannot
    // turn.
    EXPECT_EQ(drawn.size(), 2u);  // the page numbers only
    tap(sys::vk_right);
    EXPECT_EQ(book_spread, 0);
    sys::record_window::set_key(sys::vk_escape, true);
    frames(1);
    sys::record_window::set_key(sys::vk_escape, false);
    EXPECT_EQ(shell::game_state, shell::state_main_menu);
    EXPECT_EQ(shell::play_entered, 2);
}

TEST_F(BookScreen, PictureLinesLoadFromTheBookPack)
{
    write_book("#c0\r\ntext\r\n<I>007 caption\r\n<I>07\r\n##\r\n");
    std::vector<std::string> drawn = texts();
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[2], "400,108 text");
    // The picture line keeps its slot without being drawn as text, so the next line still falls at
    // 108 + 2 × 38 = 184.
    EXPECT_EQ(drawn[3], "400,184 <I>07");  // no picture without three digits
    EXPECT_EQ(book_picture_number, 7);
    EXPECT_EQ(book_picture_reload, 0);
    std::vector<uint8_t> bytes = test_support::read_file("ERROR_LOG.dta");
    std::string log(bytes.begin(), bytes.end());
    // The picture file was never written; the error log names the path the screen looked for.
    EXPECT_NE(log.find("data\\graphic\\book\\007.vkg"), std::string::npos) << log;
}

}  // namespace
