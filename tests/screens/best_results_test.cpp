/*
 * Tests for the best-results screen: seeded level statistics are written through the account
 * files, the screen is entered or stepped a frame at a time, and its recorded draw calls are
 * searched for texts, colours and pop-up frames. Each test first builds an account with
 * first_start and create and seeds levels with set_level. It then calls enter() once, so the
 * screen runs its entry pass, which fills game_totals and page_stats and asks for music. Later
 * frames move the mouse or press keys and read the result from the record. Paging state lives in
 * the global results_page_first, so SetUp puts it back to 1 before each test.
 */
#include "screens/best_results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/formatters.h"
#include "core/screen_state.h"
#include "files/statistics.h"
#include "screens/main_menu.h"
#include "tests/screens/screen_fixture.h"
#include "tests/support/pictures.h"

namespace {

using namespace screens;

// Figures of one level, in the order set_level copies them into the files arrays, so brace lists
// in the tests read field by field.
struct level_figures {
    uint32_t best_steps, best_time, first_steps, first_time, steps_to_first;
    uint64_t time_to_first;
    uint32_t total_steps;
    uint64_t total_time;
    uint32_t launches_to_first, launches, deaths;
};

class BestResultsTest : public test_support::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // results_page_first outlives a test; without this a test would start on the page an
        // earlier one left.
        results_page_first = 1;
    }

    // Writes one level's record of the logged-in account.
    static void set_level(int episode, int level, const level_figures& f)
    {
        // The episode's arrays are loaded first so only the given level index changes. The index
        // counts from 0 within the episode, so episode 3 index 9 shows as Lev.30.
        ASSERT_TRUE(files::load_episode_stats(episode));
        files::best_steps_per_level[level] = f.best_steps;
        files::best_time_per_level[level] = f.best_time;
        files::first_completion_steps[level] = f.first_steps;
        files::first_completion_time[level] = f.first_time;
        files::steps_to_first_completion[level] = f.steps_to_first;
        files::time_to_first_completion[level] = f.time_to_first;
        files::total_steps[level] = f.total_steps;
        files::total_time[level] = f.total_time;
        files::launches_to_first_completion[level] = f.launches_to_first;
        files::launches[level] = f.launches;
        files::deaths_per_level[level] = f.deaths;
        files::write_level_stats(episode, level, true);
    }

    // state_entered = 1 makes the screen run its entry pass again, so totals are recomputed from
    // the files written since the last enter.
    static void enter()
    {
        shell::game_state = shell::state_best_results;
        shell::state_entered = 1;
        best_results_screen();
    }
    static void frame() { best_results_screen(); }
    static bool shown(const std::string& text)
    {
        std::vector<std::string> t = texts();
        return std::find(t.begin(), t.end(), text) != t.end();
    }
    static bool shown_starting(const std::string& prefix)
    {
        for (const std::string& t : texts())
            if (t.rfind(prefix, 0) == 0) return true;
        return false;
    }
    // Held down for one frame and released on the next, so the screen sees a press followed by a
    // release.
    static void key(int vk)
    {
        sys::record_window::set_key(vk, true);
        frame();
        sys::record_window::set_key(vk, false);
        frame();
    }
};

TEST(BestResultsDistance, OnePointOneMetresAStepRoundedInSinglePrecision)
{
    struct distance_case {
        uint32_t steps;
        uint64_t metres;
    };
    // Single-precision products, not exact ones: 15000000 steps give 16500001 rather than
    // 16500000, and 4294967295 rounds up to 4294967296 before the 1.1 factor, giving 4724464128.
    const distance_case cases[] = {
        {0, 0}, {1, 1}, {5, 6}, {1000, 1100}, {15000000, 16500001}, {4294967295u, 4724464128u},
    };
    for (const distance_case& c : cases) EXPECT_EQ(distance_in_metres(c.steps), c.metres) << c.steps;
}

TEST_F(BestResultsTest, TotalsAndDistanceOfAnAccount)
{
    first_start(3);
    ASSERT_TRUE(create("PLAYER1"));
    // Level 1: solved; level 2: played, never solved; episode 3 level 10: solved.
    set_level(1, 0, {40, 61000, 50, 70000, 120, 200000, 300, 400000, 3, 5, 2});
    set_level(1, 1, {0, 0, 0, 0, 0, 0, 600, 3600000, 4, 4, 1});
    set_level(3, 9, {60, 5000, 60, 5000, 60, 5000, 100, 9000, 1, 1, 0});
    record::clear();
    enter();
    // Sums over the three levels: 40 + 0 + 60 = 100. The best time is 61000 + 0 + 5000, and the
    // deaths are 2 + 1 + 0.
    EXPECT_EQ(game_totals.best_steps, 100u);
    EXPECT_EQ(game_totals.best_time, 66000u);
    EXPECT_EQ(game_totals.first_completion_steps, 110u);
    // 120 + 60. Level 2 was never solved, so its 600 steps of play are not counted among the steps
    // to a first completion here.
    EXPECT_EQ(game_totals.steps_to_first_completion, 180u);
    EXPECT_EQ(game_totals.time_to_first_completion, 205000u);
    EXPECT_EQ(game_totals.total_steps, 1000u);
    EXPECT_EQ(game_totals.total_time, 4009000u);
    EXPECT_EQ(game_totals.deaths, 3u);
    EXPECT_TRUE(shown("Best results for account PLAYER1"));
    EXPECT_EQ(audio::music_pending, 3);
    // 1000 steps times 1.1 is 1100 metres, shown as one kilometre and 100 metres.
    EXPECT_TRUE(shown("Total distance walked virtually in the game: 1 kilometer and 100 meters."));
    EXPECT_TRUE(shown("Total of all deaths \"reach\" in game ;-): 3"));
    EXPECT_TRUE(shown(std::string("Total of all steps/times spent in the whole game: 1000/") + shell::format_duration(4009000)));
    EXPECT_TRUE(shown("Lev.01 - 40"));
    // Level 1's best time of 61000 ms shown as minutes, seconds and milliseconds.
    EXPECT_TRUE(shown("(01:01.000)"));
    EXPECT_TRUE(shown("Lev.30 - 60"));
    EXPECT_TRUE(shown("Episode 3:"));
    // The page copy: entries beyond the three episodes are empty.
    EXPECT_EQ(page_stats.total_steps[1], 600u);
    EXPECT_EQ(page_stats.total_steps[29], 100u);
    EXPECT_EQ(page_stats.total_steps[30], 0u);
    // Colours: solved yellow, played light red, untouched dim.
    auto colour_of = [](const char* text) {
        // Takes the first font_draw line ending in the text whose colour is not FF000000, and
        // returns its eight hex digits.
        for (const std::string& l : record::lines())
            if (l.rfind("gfx.font_draw", 0) == 0 && l.size() > std::strlen(text) &&
                l.compare(l.size() - std::strlen(text), std::string::npos, text) == 0 && l.find("colour=FF000000") == std::string::npos)
                return l.substr(l.find("colour=") + 7, 8);
        return std::string();
    };
    EXPECT_EQ(colour_of("text=Lev.01 - 40"), "FFC8C814");
    EXPECT_EQ(colour_of("text=Lev.02 - 0"), "FFFF7676");
    // The leading byte 50 against FF is the dimming of an untouched level.
    EXPECT_EQ(colour_of("text=Lev.03 - 0"), "50C8C814");

    // An hour or more shows its hours.
    set_level(1, 2, {10, 3723456, 10, 3723456, 10, 3723456, 10, 3723456, 1, 1, 0});
    enter();
    // 3723456 ms is 1 h 2 min 3.456 s.
    EXPECT_TRUE(shown("(1:02:03.456)"));
}

TEST_F(BestResultsTest, TotalsWrapAt32Bits)
{
    first_start(2);
    ASSERT_TRUE(create("PLAYER1"));
    set_level(1, 0, {0, 0, 0, 0, 0, 0, 0xFFFFFFF0u, 100, 1, 1, 0});
    set_level(2, 5, {0, 0, 0, 0, 0, 0, 0x20, 100, 1, 1, 0});
    enter();
    // 0xFFFFFFF0 + 0x20 is 0x100000010, which keeps only the low 32 bits, 0x10.
    EXPECT_EQ(game_totals.total_steps, 0x10u);
}

TEST_F(BestResultsTest, PopUpsOfALevelAndOfAnEpisode)
{
    first_start(2);
    ASSERT_TRUE(create("PLAYER1"));
    set_level(1, 0, {40, 61000, 50, 70000, 120, 200000, 300, 400000, 3, 5, 2});
    // Never completed: its whole play stands for the play to its first completion.
    set_level(1, 1, {0, 0, 0, 0, 0, 0, 600, 3600000, 4, 4, 1});
    enter();

    // Level 2 is entry 1: column 0, row 1 (y 155..189).
    move_mouse(100, 170);
    record::clear();
    frame();
    EXPECT_TRUE(shown("Detailed statistics of level nr.: 2"));
    // The never-solved level's whole play, 600 steps in 3600000 ms, stands as its play to the
    // first completion.
    EXPECT_TRUE(shown(std::string("600 / ") + shell::format_duration(3600000)));
    EXPECT_TRUE(shown("4"));
    EXPECT_TRUE(shown("Count of deaths in level: 1"));
    // The frame at the mouse + (40, 30).
    bool framed = false;
    for (const std::string& l : record::lines())
        if (l.rfind("gfx.draw ", 0) == 0 && l.find("pos=140,200 ") != std::string::npos) framed = true;
    EXPECT_TRUE(framed);

    // Episode 1's header (y 80..120): the sums of its levels.
    move_mouse(100, 100);
    record::clear();
    frame();
    EXPECT_TRUE(shown("Overall statistics of episode 1"));
    EXPECT_TRUE(shown(std::string("40 / ") + shell::format_duration(61000)));
    // Unlike game_totals, the episode pop-up counts level 2's 600 steps: 120 + 600 = 720 steps and
    // 200000 + 3600000 ms.
    EXPECT_TRUE(shown(std::string("720 / ") + shell::format_duration(3800000))) << "120 + 600 steps to first completions";
    EXPECT_TRUE(shown("Sum of attempts to the first completion:"));
    // Attempts to the first completion, 3 + 4.
    EXPECT_TRUE(shown("7"));
    EXPECT_TRUE(shown("Count of deaths in episode: 3"));

    // An untouched level shows no pop-up.
    move_mouse(100, 240);
    record::clear();
    frame();
    EXPECT_FALSE(shown_starting("Detailed statistics"));
}

// The band over the second episode's header (y 470..510) is shared by the
// column's rows 9 and 10; all of it means the second episode.
TEST_F(BestResultsTest, TheSecondEpisodesHeaderBandOpensItsOwnPopUp)
{
    first_start(4);
    ASSERT_TRUE(create("PLAYER1"));
    for (int e = 1; e <= 4; ++e) set_level(e, 0, {0, 0, 0, 0, 0, 0, 10, 1000, 1, 1, 0});
    enter();
    // Each case is mouse x, mouse y and the one episode whose pop-up must show. x 500 lies in the
    // second column, which holds episodes 3 and 4.
    const int cases[][3] = {{100, 80, 1},  {100, 120, 1}, {100, 470, 2}, {100, 489, 2},
                            {100, 490, 2}, {100, 510, 2}, {500, 480, 4}, {500, 100, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c[0]) + "," + std::to_string(c[1]));
        move_mouse(c[0], c[1]);
        record::clear();
        frame();
        for (int e = 1; e <= 4; ++e)
            EXPECT_EQ(shown("Overall statistics of episode " + std::to_string(e)), e == c[2]) << e;
        EXPECT_FALSE(shown_starting("Detailed statistics"));
    }
}

TEST_F(BestResultsTest, TheMouseOnX390OpensTwoPopUps)
{
    first_start(4);
    ASSERT_TRUE(create("PLAYER1"));
    set_level(1, 1, {0, 0, 0, 0, 0, 0, 10, 1000, 1, 1, 0});
    set_level(3, 1, {0, 0, 0, 0, 0, 0, 10, 1000, 1, 1, 0});
    enter();
    // x 390 lies in both columns' hit areas, so level 2 of episode 1 and level 22 of episode 3
    // open together. From 391 on only the right column answers.
    move_mouse(390, 170);
    record::clear();
    frame();
    EXPECT_TRUE(shown("Detailed statistics of level nr.: 2"));
    EXPECT_TRUE(shown("Detailed statistics of level nr.: 22"));
    move_mouse(391, 170);
    record::clear();
    frame();
    EXPECT_FALSE(shown("Detailed statistics of level nr.: 2"));
    EXPECT_TRUE(shown("Detailed statistics of level nr.: 22"));
}

TEST_F(BestResultsTest, PagingRunsPastTheLastEpisodeUpTo1000001)
{
    first_start(2);
    ASSERT_TRUE(create("PLAYER1"));
    set_level(1, 0, {40, 61000, 50, 70000, 120, 200000, 300, 400000, 3, 5, 2});
    enter();
    key(sys::vk_left);
    // Left on the first page stays on page 1.
    EXPECT_EQ(results_page_first, 1);
    record::clear();
    key(sys::vk_right);
    // One page step is 10 episodes, so page 11 shows level 101 and plays sound 1 once.
    EXPECT_EQ(results_page_first, 11);
    EXPECT_EQ(plays(1), 1);
    EXPECT_TRUE(shown("Lev.101 - 0"));
    EXPECT_EQ(page_stats.total_time[0], 0u) << "episodes past the last are untouched";
    EXPECT_EQ(game_totals.total_steps, 300u) << "the totals still count every episode";

    // The page can reach 1000001 but goes no further, by key or by a click near the right edge.
    results_page_first = 999981;
    enter();
    key(sys::vk_right);
    EXPECT_EQ(results_page_first, 999991);
    key(sys::vk_right);
    EXPECT_EQ(results_page_first, 1000001);
    key(sys::vk_right);
    EXPECT_EQ(results_page_first, 1000001);
    move_mouse(1700, 20);
    press_left(true);
    frame();
    press_left(false);
    frame();
    EXPECT_EQ(results_page_first, 1000001);
    // The mouse pages back.
    move_mouse(100, 20);
    press_left(true);
    frame();
    press_left(false);
    EXPECT_EQ(results_page_first, 999991);
}

TEST_F(BestResultsTest, WithoutAnAccountOnlyTheNoticeShows)
{
    first_start(2);
    ASSERT_FALSE(files::logged_in);
    audio::music_pending = 0;
    record::clear();
    enter();
    EXPECT_TRUE(shown("None of user accounts is active!"));
    EXPECT_TRUE(shown("Press ESC or right mouse button"));
    EXPECT_FALSE(shown_starting("Lev."));
    EXPECT_FALSE(shown_starting("Total"));
    EXPECT_NE(audio::music_pending, 3) << "no music is asked for";
    files::language = 1;
    record::clear();
    frame();
    // With language 1 the first drawn text is the notice in that language, as UTF-8 bytes.
    EXPECT_EQ(texts().front(), "\xC5\xBD\xC3\xA1" "dn\xC3\xBD u\xC5\xBEivatelsk\xC3\xBD \xC3\xBA\xC4\x8D" "et nen\xC3\xAD aktivn\xC3\xAD!");
    sys::record_window::set_key(sys::vk_escape, true);
    frame();
    sys::record_window::set_key(sys::vk_escape, false);
    EXPECT_EQ(shell::game_state, shell::state_main_menu);
}

TEST_F(BestResultsTest, TheMainMenuReleasesThePopUpFrame)
{
    first_start(1);
    sys::make_directory("data\\graphic");
    // The pop-up frame picture the screen loads on entry, written as an 8×8 PNG so it can load.
    test_support::write_file("data/graphic/dframe.vkg", test_support::make_png(8, 8, 0xFF203040));
    enter();
    ASSERT_TRUE(detail_frame_picture.loaded);
    shell::change_state(shell::state_main_menu);
    init_menu_layout();
    main_menu_screen();
    EXPECT_FALSE(detail_frame_picture.loaded);
}

}  // namespace
