/*
 * Tests for the episode select screen, driven one frame at a time through the screen fixture's
 * fake mouse, keys and recorded draws and sounds. make_game writes the episode and help files,
 * then logs in an account with the given progress and campaign position. enter runs the screen's
 * entry step, and the helpers then move the mouse onto buttons, click, or press keys. The tests
 * check button layout, locks, captions, tooltips, level choice, paging and row dimming against
 * that state and the account file on disk.
 */
#include "screens/episode_select.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/current_level.h"
#include "core/screen_state.h"
#include "files/help_text.h"
#include "files/level_files.h"
#include "files/user_fields.h"
#include "screens/book_screen.h"
#include "tests/screens/screen_fixture.h"

namespace {

using namespace screens;

// Each test starts with init_episode_select already run on top of the base fixture's setup, so the
// button rectangles exist before the first frame.
class EpisodeSelectTest : public test_support::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        init_episode_select();
    }

    // `count` episodes with names "Name N"/"Jméno N" and help titles; then an
    // account, logged in, with the given progress and position.
    void make_game(int count, int progress, int position)
    {
        first_start(count);
        for (int e = 1; e <= count; ++e) write_episode_record(e, ("Name " + std::to_string(e)).c_str());
        // The account must exist before its progress and position fields can be written; a failed
        // create stops the test here.
        ASSERT_TRUE(create("PLAYER1"));
        // Both the in-memory values and the stored fields are set, so tests that read the screen's
        // state and tests that read the file agree from the start.
        files::account_progress = progress;
        files::campaign_position = position;
        files::save_account_number(files::account_progress_field, static_cast<uint32_t>(progress));
        files::save_account_number(files::campaign_position_field, static_cast<uint32_t>(position));
    }

    // name_size lets a caller copy exactly that many bytes, for example all 64 with no terminator;
    // zero means copy up to the string's end, without the terminator, into the zeroed record.
    static void write_episode_record(int episode, const char* name_en, size_t name_size = 0)
    {
        add_episode(episode);
        level::episode_record record{};
        std::memcpy(record.episode_name_en, name_en, name_size ? name_size : std::strlen(name_en));
        std::memcpy(record.episode_name_cz, "Jm\xE9no", 5);
        std::vector<uint8_t> bytes = files::make_episode_file(record);
        char path[64];
        files::episode_file_path(episode, "edata.vkd", path, sizeof path);
        write_file(path, std::string(bytes.begin(), bytes.end()));
        std::vector<files::help_section> sections;
        // Ten help sections per episode, titled "Title E.L" with L from 0, give each level button
        // a tooltip title to look for.
        for (int l = 0; l < 10; ++l) sections.push_back({l, "Title " + std::to_string(episode) + "." + std::to_string(l), {}});
        std::vector<uint8_t> help = files::make_help_file(sections, 0x21);
        files::help_file_path(episode, 0, path, sizeof path);
        write_file(path, std::string(help.begin(), help.end()));
    }

    // The campaign position in the account's record on disk.
    static uint32_t stored_position()
    {
        // Reads the field straight from the accounts file, so it shows what was saved and not just
        // the in-memory campaign_position.
        int fd = sys::file_open(files::accounts_path, sys::open_read);
        uint32_t value = 0;
        files::read_number_at(fd, files::account_offset + files::campaign_position_field, &value);
        sys::file_close(fd);
        return value;
    }

    static void enter()
    {
        shell::game_state = shell::state_episode_select;
        // state_entered makes the next call run the screen's entry step (page choice, captions,
        // locks) before drawing.
        shell::state_entered = 1;
        episode_select_screen();
    }
    static void frame() { episode_select_screen(); }
    static void frames(int n)
    {
        for (int i = 0; i < n; ++i) episode_select_screen();
    }
    static void over_level(int row, int level)
    {
        const gfx::rect& b = episode_rows[row].button[level];
        move_mouse((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    }
    // Only one frame runs with the button down; the release is not followed by a frame, so the
    // next frame sees it up.
    static void click()
    {
        press_left(true);
        frame();
        press_left(false);
    }
    // The frame after the release lets the screen see the key up, so the next key() counts as a
    // new press.
    static void key(int vk)
    {
        sys::record_window::set_key(vk, true);
        frame();
        sys::record_window::set_key(vk, false);
        frame();
    }
};

TEST_F(EpisodeSelectTest, ButtonsAreLaidOutForFourRows)
{
    // Buttons are 160 wide and 90 tall, 185 apart across and 240 down; for example row 3, button 9
    // spans x 47+1665 to 207+1665 and y 881 to 971.
    EXPECT_EQ(episode_rows[0].button[0].left, 47);
    EXPECT_EQ(episode_rows[0].button[0].top, 161);
    EXPECT_EQ(episode_rows[3].button[9].left, 47 + 185 * 9);
    EXPECT_EQ(episode_rows[3].button[9].right, 207 + 185 * 9);
    EXPECT_EQ(episode_rows[3].button[9].top, 161 + 240 * 3);
    EXPECT_EQ(episode_rows[3].button[9].bottom, 251 + 240 * 3);
}

TEST_F(EpisodeSelectTest, LocksFollowTheAccountsProgress)
{
    struct progress_case {
        int progress;
        int unlocked_rows[3];  // levels unlocked in rows 0, 1, 2
    };
    // Levels are numbered across the rows, 10 per episode, and a level is open when its number is
    // at most the progress: progress 13 opens all of row 0 and levels 11 to 13 of row 1.
    const progress_case cases[] = {{1, {1, 0, 0}}, {13, {10, 3, 0}}, {30, {10, 10, 10}}};
    make_game(3, 1, 1);
    for (const progress_case& c : cases) {
        SCOPED_TRACE(c.progress);
        files::account_progress = c.progress;
        record::clear();
        enter();
        for (int k = 0; k < 3; ++k) {
            int open = 0;
            for (int i = 0; i < 10; ++i) open += episode_rows[k].unlocked[i];
            EXPECT_EQ(open, c.unlocked_rows[k]) << "row " << k;
        }
        // That source rectangle is drawn once per locked button over the three filled rows, for
        // example 30 - 13 = 17 times at progress 13.
        EXPECT_EQ(draws_of("1480,970,1640,1060"), 30 - c.unlocked_rows[0] - c.unlocked_rows[1] - c.unlocked_rows[2]);
        // Row 3 has no episode: nothing unlocked there, nothing drawn.
        EXPECT_EQ(episode_rows[3].unlocked[0], 0);
        EXPECT_STREQ(episode_captions[3], "");
    }
    // The English caption format is "Episode N - name"; language 1 switches to the Czech format
    // and the Czech name from the record.
    EXPECT_STREQ(episode_captions[1], "Episode 2 - Name 2");
    files::language = 1;
    enter();
    EXPECT_STREQ(episode_captions[0], "Epizoda 1 - Jm\xE9no");
}

TEST_F(EpisodeSelectTest, CaptionsAreBoundedAndAMissingRecordGivesAnEmptyName)
{
    make_game(2, 1, 1);
    // A name filling all 64 bytes, with no end inside them.
    write_episode_record(1, std::string(64, 'N').c_str(), 64);
    char path[64];
    files::episode_file_path(2, "edata.vkd", path, sizeof path);
    sys::remove_file(path);
    enter();
    // The caption holds all 64 name bytes and nothing after them, even though the record gave no
    // end inside the field.
    EXPECT_EQ(std::string(episode_captions[0]), "Episode 1 - " + std::string(64, 'N'));
    // Episode 2's record file was removed, so its caption keeps the prefix with an empty name.
    EXPECT_STREQ(episode_captions[1], "Episode 2 - ");
}

TEST_F(EpisodeSelectTest, TheTooltipShowsTheLevelsNumberAndTitleOrLocked)
{
    make_game(2, 12, 1);
    enter();
    // Row 1, button 1 is level 10*1 + 1 + 1 = 12, open because the progress is 12; its tooltip
    // title is help section 1 of episode 2.
    over_level(1, 1);  // global level 12, open
    record::clear();
    frame();
    std::vector<std::string> shown = texts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Level 12"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Title 2.1"), shown.end());
    // The hover sound plays when the pointer first lands on an open level, not on each frame it
    // stays there.
    EXPECT_EQ(plays(118), 1) << "hovering an open level sounds once";
    frame();
    EXPECT_EQ(plays(118), 1);

    // Row 1, button 9 is level 20, above the progress of 12.
    over_level(1, 9);
    record::clear();
    frame();
    shown = texts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "(Locked)"), shown.end());
    EXPECT_EQ(plays(118), 0) << "a locked level makes no hover sound";
}

TEST_F(EpisodeSelectTest, AClickOnALockedLevelOnlyPlaysTheRefusal)
{
    make_game(2, 3, 2);
    std::string accounts_before = read_file(files::accounts_path);
    enter();
    // Row 0, button 5 is level 6, above the progress of 3.
    over_level(0, 5);
    frame();
    record::clear();
    click();
    EXPECT_EQ(plays(35), 1);
    EXPECT_EQ(plays(1), 0);
    // The fade stays at 255, the position and the whole accounts file are unchanged, and no level
    // load is requested even 60 frames later.
    EXPECT_EQ(episode_fade, 255);
    EXPECT_EQ(files::campaign_position, 2);
    EXPECT_EQ(read_file(files::accounts_path), accounts_before);
    frames(60);
    EXPECT_EQ(shell::game_state, shell::state_episode_select);
    EXPECT_EQ(level::level_load_pending, 0);
}

TEST_F(EpisodeSelectTest, AnEpisodesFirstLevelGoesThroughTheBookOthersStraightToPlay)
{
    struct choice_case {
        int row, level;
        uint8_t state;
    };
    // Button 0 of row 1 is the first level of episode 2 and leads to the book; row 0, button 3
    // leads straight to play. A progress of 20 opens both.
    for (const choice_case& c : {choice_case{1, 0, shell::state_book}, choice_case{0, 3, shell::state_play}}) {
        SCOPED_TRACE(c.level);
        make_game(2, 20, 1);
        level::level_load_pending = 0;
        enter();
        over_level(c.row, c.level);
        frame();
        record::clear();
        click();
        EXPECT_EQ(plays(1), 1);
        EXPECT_EQ(episode_fade, 245);
        // The position is saved at the click, before the fade.
        const int position = 10 * c.row + c.level + 1;
        EXPECT_EQ(files::campaign_position, position);
        EXPECT_EQ(stored_position(), static_cast<uint32_t>(position));
        // The screen stays for 48 more frames after the click and leaves on the 49th.
        frames(48);
        EXPECT_EQ(shell::game_state, shell::state_episode_select);
        frame();
        EXPECT_EQ(shell::game_state, c.state);
        EXPECT_EQ(level::selected_episode, c.row + 1);
        EXPECT_EQ(level::level_index, c.level);
        EXPECT_EQ(level::level_load_pending, 1);
        EXPECT_FALSE(episode_pictures[0].loaded) << "the pictures are released on leaving";
        if (c.state == shell::state_book) {
            EXPECT_EQ(book_return_state, 1);
        } else {
            EXPECT_EQ(shell::loading_request, shell::loading_request_wait_sign);
        }
        // Logging out leaves no account logged in before the next case builds its game again.
        files::log_out();
    }
}

TEST_F(EpisodeSelectTest, PagingStaysWithinTheEpisodes)
{
    // Nine episodes at four per page give pages starting at episodes 1, 5 and 9.
    make_game(9, 90, 1);
    enter();
    EXPECT_EQ(episode_page_first, 1);
    key(sys::vk_left);
    EXPECT_EQ(episode_page_first, 1) << "no page before the first";
    key(sys::vk_right);
    EXPECT_EQ(episode_page_first, 5);
    // A held key turns one page only.
    sys::record_window::set_key(sys::vk_right, true);
    frames(5);
    sys::record_window::set_key(sys::vk_right, false);
    frame();
    EXPECT_EQ(episode_page_first, 9);
    key(sys::vk_right);
    // The last page holds only episode 9, so slot 1 has no picture loaded.
    EXPECT_EQ(episode_page_first, 9) << "9 + 4 passes the last episode";
    EXPECT_STREQ(episode_captions[0], "Episode 9 - Name 9");
    EXPECT_FALSE(episode_pictures[1].loaded);
    // The mouse on the top left pages back.
    move_mouse(100, 20);
    record::clear();
    click();
    EXPECT_EQ(episode_page_first, 5);
    EXPECT_EQ(plays(1), 1);
}

TEST_F(EpisodeSelectTest, WithFourEpisodesThereIsNothingToPageTo)
{
    // With exactly four episodes, neither the right key nor a click near the top right moves past
    // page 1.
    make_game(4, 1, 1);
    enter();
    key(sys::vk_right);
    EXPECT_EQ(episode_page_first, 1);
    move_mouse(1700, 20);
    click();
    EXPECT_EQ(episode_page_first, 1);
}

TEST_F(EpisodeSelectTest, TheFirstVisitOpensTheCurrentEpisodesPageLaterVisitsTheLastPage)
{
    // Position 45 lies in levels 41 to 50, episode 5, so the first visit opens the page that
    // starts at episode 5.
    make_game(12, 1, 45);  // episode 5
    enter();
    EXPECT_EQ(episode_page_first, 5);
    key(sys::vk_right);
    EXPECT_EQ(episode_page_first, 9);
    key(sys::vk_escape);
    EXPECT_EQ(shell::game_state, shell::state_main_menu);
    EXPECT_FALSE(episode_pictures[0].loaded);
    // On this second visit the position now points at episode 1, yet the screen reopens page 9,
    // the page it was left on.
    files::campaign_position = 1;
    enter();
    EXPECT_EQ(episode_page_first, 9);
}

TEST_F(EpisodeSelectTest, EscAndTheRightButtonReturnToTheMenu)
{
    make_game(1, 1, 1);
    enter();
    // The right button alone leaves for the menu, and both the mouse and key latches are set on
    // the way out.
    shell::mouse_right_down = 1;
    frame();
    EXPECT_EQ(shell::game_state, shell::state_main_menu);
    EXPECT_EQ(mouse_latch, 1);
    EXPECT_EQ(key_latch, 1);
}

TEST_F(EpisodeSelectTest, AnUnhoveredRowDimsAfterOneSecond)
{
    make_game(2, 1, 1);
    // (960, 700) lies in row 2 (y 641 to 731), which has no episode, so neither filled row is
    // hovered.
    move_mouse(960, 700);  // over row 2, which is empty
    enter();
    // Row 0 keeps full alpha for 59 frames counting enter, drops to 250 on the 60th, then falls by
    // 5 a frame and stops at 64 (250 - 5*38 would pass it).
    frames(58);
    EXPECT_EQ(episode_rows[0].row_alpha, 255);
    frame();
    EXPECT_EQ(episode_rows[0].row_alpha, 250);
    frames(39);
    EXPECT_EQ(episode_rows[0].row_alpha, 64);
    over_level(0, 0);
    // Hovering brightens a row by 10 a frame, 64 to 94 in three frames, while the unhovered row 1
    // stays at 64.
    frames(3);
    EXPECT_EQ(episode_rows[0].row_alpha, 94);
    EXPECT_EQ(episode_rows[1].row_alpha, 64);
}

}  // namespace
