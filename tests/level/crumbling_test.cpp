// Crumbling floors: the crack timer, what starts a cell crumbling and the
// limits of the crumble list.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/level_records.h"
#include "level/crumbling.h"
#include "level/sound_events.h"
#include "tests/level/level_scene.h"

namespace {

using test_support::LevelTest;

class CrumblingTest : public LevelTest {
protected:
    // Each test starts from an empty crumble list and no recorded loudness. That way the sound
    // check and the entry counts see only what the test itself starts.
    void SetUp() override
    {
        LevelTest::SetUp();
        level::clear_frame_loudness();
        clear_list();
    }
    // The level start clears the list; the tests start each case the same way.
    static void clear_list() { std::memset(level::crumble_list, 0, sizeof level::crumble_list); }
    // An entry counts as in use while its timer is above zero; an expired entry is free for a
    // later request.
    static int entries_in_use()
    {
        int n = 0;
        for (const level::crumble_entry& e : level::crumble_list) n += e.timer > 0;
        return n;
    }
};

TEST_F(CrumblingTest, AStartedCellFallsAwayInItsSixtyFirstFrame)
{
    level::set_terrain(10, 20, level::terrain_crumble_under);
    level::start_crumble(10, 20);
    EXPECT_GT(level::sound_event_volumes[level::event_crumble], 0);
    std::vector<int32_t> timers;
    // The terrain is checked before each of the 61 ticks and stays crumble_under throughout. The
    // 61st tick is the one that empties the cell.
    for (int f = 0; f < 61; ++f) {
        EXPECT_EQ(level::terrain_at(10, 20), level::terrain_crumble_under) << "frame " << f;
        level::crumble_tick();
        timers.push_back(level::crumble_list[0].timer);
    }
    // The timer drops by 3 for the first four ticks and by 2 after that. It reaches 1 after 60
    // ticks and 0 after 61.
    const std::vector<int32_t> head{87, 84, 81, 78, 75, 73, 71};
    EXPECT_EQ(std::vector<int32_t>(timers.begin(), timers.begin() + 7), head);
    EXPECT_EQ(timers[59], 1);
    EXPECT_EQ(timers[60], 0);
    EXPECT_EQ(level::terrain_at(10, 20), level::terrain_empty);
    EXPECT_EQ(level::crack_at(10, 20), 61) << "the crack stays after the cell is gone";
    EXPECT_EQ(entries_in_use(), 0);
}

TEST_F(CrumblingTest, ASecondStartKeepsTheFirstTimerAndTheFortyFirstIsDropped)
{
    // start_crumble adds entries whatever terrain the cell holds; no terrain is set for these
    // cells.
    level::start_crumble(1, 1);
    for (int f = 0; f < 5; ++f) level::crumble_tick();
    const int32_t timer = level::crumble_list[0].timer;
    level::start_crumble(1, 1);
    EXPECT_EQ(level::crumble_list[0].timer, timer);
    EXPECT_EQ(entries_in_use(), 1);

    // Cells 1 to 39 of row 5 fill the rest of the list. The 41st request, at (50, 5), then finds
    // no free entry and is dropped.
    for (int i = 1; i < level::crumble_entries; ++i) level::start_crumble(i, 5);
    EXPECT_EQ(entries_in_use(), 40);
    level::set_terrain(50, 5, level::terrain_crumble_over);
    level::start_crumble(50, 5);
    EXPECT_EQ(entries_in_use(), 40);
    for (int f = 0; f < 61; ++f) level::crumble_tick();
    EXPECT_EQ(level::terrain_at(50, 5), level::terrain_crumble_over) << "never started";
    level::start_crumble(50, 5);
    EXPECT_EQ(entries_in_use(), 1) << "a later request finds a free entry";
}

TEST_F(CrumblingTest, ACharacterAtRestStartsTheCellsUnderItsFeetAndAboveItsHead)
{
    // The character stands at column 7 with its upper half at row y.
    struct crumble_case {
        const char* what;
        int y;
        int cell_x, cell_y;  // the crumbling cell
        bool moving;
        bool starts;
    };
    // The cell under its feet is two rows below the upper half, and the cell above its head is one
    // row above it. A character whose frames_left is above zero starts neither.
    const crumble_case cases[] = {
        {"under its feet", 10, 7, 12, false, true},
        {"above its head", 10, 7, 9, false, true},
        {"during a move", 10, 7, 12, true, false},
        {"under the bottom row", 33, 7, 35, false, false},
        {"diagonally below", 10, 8, 12, false, false},
    };
    for (const crumble_case& c : cases) {
        SCOPED_TRACE(c.what);
        level::clear_level_tables();
        clear_list();
        level::set_terrain(c.cell_x, c.cell_y, level::terrain_crumble_over);
        level::character& ch = place_character(0, 7, c.y);
        ch.frames_left = c.moving ? 5 : 0;
        level::crumble_under_characters();
        EXPECT_EQ(entries_in_use(), c.starts ? 1 : 0);
    }
}

TEST_F(CrumblingTest, CellsOutsideTheLevelTouchNoGrid)
{
    // Column 64, row 36 and negative coordinates lie outside the grid, and start_crumble adds no
    // entry for them.
    for (auto [x, y] : {std::pair{64, 0}, std::pair{0, 36}, std::pair{-1, 3}, std::pair{3, -1}})
        level::start_crumble(x, y);
    EXPECT_EQ(entries_in_use(), 0);

    // An entry from a saved position with a column past the level: its timer
    // runs out and no cell changes.
    level::set_terrain(8, 3, level::terrain_solid);
    level::crumble_list[0] = {200, 0, {0, 0}, 90};
    level::crumble_list[1] = {5, 250, {0, 0}, 90};
    for (int f = 0; f < 61; ++f) level::crumble_tick();
    EXPECT_EQ(entries_in_use(), 0);
    // Scanning the whole crack grid shows the out-of-range entries wrote no crack anywhere as
    // their timers ran out.
    for (int i = 0; i < level::crack_grid_size; ++i) ASSERT_EQ(level::crack_grid[i], 0) << i;
    EXPECT_EQ(level::terrain_at(8, 3), level::terrain_solid);
}

}  // namespace
