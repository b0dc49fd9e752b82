/*
 * Tests for the level results screen: the pure completion_record comparison, then the screen run
 * frame by frame inside the game fixture. The fixture sets up a completed third level of episode 1
 * with 40 steps in 61000 ms. stats fills in the stored bests for that level and the previous best
 * kept at play time. Tests read the drawn texts as "y text" pairs from the record, press Enter or
 * Esc, and check where the screen leaves to and which campaign fields change.
 */
#include "screens/level_results.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/music.h"
#include "audio/sound_bank.h"
#include "core/current_level.h"
#include "core/drawing_objects.h"
#include "core/fonts.h"
#include "core/level_phase.h"
#include "core/screen_state.h"
#include "files/accounts.h"
#include "files/episode_scan.h"
#include "files/help_text.h"
#include "files/settings.h"
#include "files/statistics.h"
#include "platform/system/system_record.h"
#include "shell/device.h"
#include "shell/frame_dispatch.h"
#include "shell/program.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace screens;

TEST(LevelResultsRecord, TheRecordLineComparesWithThePreviousBest)
{
    struct record_case {
        uint32_t best_steps, best_time;
        int32_t previous_steps;
        uint32_t previous_time;
        record_kind kind;
    };
    // A previous step count of 0 stands for no earlier completion. Otherwise fewer steps give
    // new_best_steps, equal steps in less time give new_best_time, and anything else is
    // not_improved.
    const record_case cases[] = {
        {40, 9000, 0, 0, record_kind::first_completion},
        {35, 9500, 40, 9000, record_kind::new_best_steps},
        {40, 8000, 40, 9000, record_kind::new_best_time},
        {40, 9000, 40, 9000, record_kind::not_improved},  // same steps, same time
        {40, 9000, 40, 9000, record_kind::not_improved},  // a slower attempt leaves the best
    };
    for (const record_case& c : cases)
        EXPECT_EQ(completion_record(c.best_steps, c.best_time, c.previous_steps, c.previous_time), c.kind);
}

class LevelResults : public test_support::GameTest {
protected:
    test_support::temp_folder folder;

    void SetUp() override
    {
        GameTest::SetUp();
        shell::main_sprite = gfx::sprite_create();
        shell::create_fonts();
        // The letterbox offset is zero here so the y values the tests compare are unshifted;
        // TearDown puts back 60.
        shell::letterbox_offset = 0;
        audio::init_audio();
        files::language = 0;
        files::logged_in = 0;
        files::episode_count = 2;
        files::total_levels = 20;
        files::campaign_position = 3;
        level::selected_episode = level::level_episode = 1;
        level::level_index = 2;
        level::level_load_pending = 0;
        // Level titles are indexed as episode * 10 + level index; index 2 is the level shown as
        // "level 3".
        std::strcpy(files::level_titles[1 * 10 + 2], "The Third");
        frame::step_count = 40;
        // 61000 ms is shown as 1:01.000.
        frame::time_ms = 61000;
        final_level_flag = 0;
        shell::mouse_left_down = shell::mouse_right_down = 0;
        mouse_latch = key_latch = 0;
        shell::game_state = shell::state_level_results;
        shell::state_entered = 1;
    }
    void TearDown() override
    {
        shell::letterbox_offset = 60.0f;
        GameTest::TearDown();
    }
    static void stats(uint32_t best_steps, uint32_t best_time, int32_t previous_steps, uint32_t previous_time)
    {
        files::best_steps_per_level[2] = best_steps;
        files::best_time_per_level[2] = best_time;
        frame::previous_best_steps = previous_steps;
        frame::previous_best_time = previous_time;
        files::first_completion_steps[2] = 40;
        files::first_completion_time[2] = 61000;
    }
    static void frames(int n)
    {
        // The loop stops once the screen has left its state, so extra counts never run the results
        // screen after it hands over.
        for (int i = 0; i < n && shell::game_state == shell::state_level_results; ++i) level_results_screen();
    }
    // "y text" of every text drawn in one frame.
    static std::vector<std::string> texts()
    {
        record::clear();
        frames(1);
        std::vector<std::string> out;
        for (const std::string& l : record::lines()) {
            if (l.rfind("gfx.font_draw", 0) != 0) continue;
            size_t pos = l.find("pos=") + 4;
            size_t comma = l.find(',', pos);
            // The y is the part of "pos=x,y" between the comma and the next space.
            std::string y = l.substr(comma + 1, l.find(' ', comma) - comma - 1);
            out.push_back(y + " " + l.substr(l.find("text=") + 5));
        }
        return out;
    }
    static bool has(const std::vector<std::string>& drawn, const std::string& line)
    {
        for (const std::string& d : drawn)
            if (d == line) return true;
        return false;
    }
    static void press_enter()
    {
        sys::record_window::set_key(sys::vk_return, true);
        frames(1);
        sys::record_window::set_key(sys::vk_return, false);
    }
};

// Texts are drawn with a shadow 3 units lower first: the text itself is the
// second of each pair.
TEST_F(LevelResults, AFirstCompletionShowsNoComparison)
{
    stats(40, 61000, 0, 0);
    // The screen fades in by 15 a frame from 0: 240 after 16 frames, 255 on the 17th.
    frames(16);
    EXPECT_EQ(results_alpha, 240);
    std::vector<std::string> drawn = texts();
    EXPECT_EQ(results_alpha, 255);
    EXPECT_TRUE(has(drawn, "80 Results for level 3"));
    EXPECT_TRUE(has(drawn, "190 The Third"));
    EXPECT_TRUE(has(drawn, "350 Level completed by 40 steps at time 1:01.000"));
    EXPECT_TRUE(has(drawn, "460 First completion of this level!"));
    EXPECT_TRUE(has(drawn, "760 The first completion was 40 steps at time 1:01.000"));
    // A first completion has nothing to compare, so no text is drawn at y 570.
    for (const std::string& d : drawn) EXPECT_NE(d.rfind("570 ", 0), 0u) << d;
}

TEST_F(LevelResults, ANewRecordAndAWorseAttempt)
{
    stats(35, 50000, 40, 61000);
    frame::step_count = 35;
    std::vector<std::string> drawn = texts();
    EXPECT_TRUE(has(drawn, "460 New best steps in this level!"));
    EXPECT_TRUE(has(drawn, "570 The previous best solution was 40 steps at time 1:01.000"));

    // state_entered makes the screen start again, reading the new stats. With 50 steps against a
    // best of 35, the comparison line moves to y 470 and the best is shown as current.
    shell::state_entered = 1;
    stats(35, 50000, 35, 50000);
    frame::step_count = 50;
    drawn = texts();
    EXPECT_TRUE(has(drawn, "470 Wasn't improved steps from the previous solution."));
    EXPECT_TRUE(has(drawn, "570 The current best solution is 35 steps at time 0:50.000"));
}

TEST_F(LevelResults, EnterAfterAnEpisodesLastLevelOpensTheNextEpisodesBook)
{
    stats(40, 61000, 0, 0);
    level::level_index = 9;
    files::campaign_position = 10;
    // Level index 9 is the last of episode 1, so the prompt offers both continuing and returning.
    frames(17);
    std::vector<std::string> drawn = texts();
    EXPECT_TRUE(has(drawn, "1000 Press ENTER or left mouse button to continue, ESC or right mouse button to return to "
                           "the main menu"));
    press_enter();
    // After Enter the fade runs down from 250, stays 49 more frames, and hands over on the 50th.
    EXPECT_EQ(results_alpha, 250);
    frames(49);
    EXPECT_EQ(shell::game_state, shell::state_level_results);
    frames(1);
    EXPECT_EQ(shell::game_state, shell::state_book);
    EXPECT_EQ(book_return_state, 1);
    EXPECT_EQ(level::selected_episode, 2);
    EXPECT_EQ(level::level_index, 0);
    // Continuing moves to episode 2, level 0 and position 11 without requesting a music change.
    EXPECT_EQ(files::campaign_position, 11);
    EXPECT_EQ(audio::music_pending, -1);  // continuing leaves the music alone
}

TEST_F(LevelResults, TheLastLevelReturnsToTheMenuAndEscFadesTheMusic)
{
    stats(40, 61000, 0, 0);
    level::selected_episode = level::level_episode = 2;
    level::level_index = 9;
    // Position 20 equals total_levels, so Enter has nowhere to continue and both choices lead to
    // the menu, leaving the position at 20.
    files::campaign_position = 20;
    frames(17);
    std::vector<std::string> drawn = texts();
    EXPECT_TRUE(has(drawn, "1000 Press ENTER or left mouse button or ESC or right mouse button to return to the main "
                           "menu"));
    press_enter();
    frames(50);
    EXPECT_EQ(shell::game_state, shell::state_main_menu);
    EXPECT_EQ(menu_cover_alpha, 255);
    EXPECT_EQ(files::campaign_position, 20);

    // Esc from an ordinary level: back to the menu with the music fading.
    shell::game_state = shell::state_level_results;
    shell::state_entered = 1;
    level::selected_episode = level::level_episode = 1;
    level::level_index = 2;
    audio::music_fade_level = 5000.0f;
    frames(17);
    sys::record_window::set_key(sys::vk_escape, true);
    frames(1);
    sys::record_window::set_key(sys::vk_escape, false);
    // The music fades over 50 frames: 5000 / -50 = -100 a frame. The level index is kept at 2 when
    // returning to the menu.
    EXPECT_FLOAT_EQ(audio::music_fade_step, -100.0f);
    frames(50);
    EXPECT_EQ(shell::game_state, shell::state_main_menu);
    EXPECT_EQ(level::level_index, 2);
}

}  // namespace
