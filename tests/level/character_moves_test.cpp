/*
 * Checks character moves at two levels: the step tables that a move's track is built from, and
 * level::start_move with level::step_track, which set a character's state, destination cell, hit
 * cell and animation and then walk the track one step a frame. Each fixture case places a
 * character with place_character, starts a move and runs it to the end. The final pixel position
 * is then compared with the destination cell at 30 pixels a cell.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "level/character_moves.h"
#include "level/controller_state.h"
#include "tests/level/level_scene.h"

namespace {

using level::move;
using test_support::LevelTest;

struct table_sum_case {
    const level::track_step* table;
    int used;
    int dx, dy;
};

TEST(MotionTables, UsedStepsMoveWholeCells)
{
    // Each table's used steps add up to one cell of 30 pixels across and a whole number of cells
    // up or down, for example 30, -60 for climbing two cells.
    const table_sum_case cases[] = {
        {level::climb_one_table, 58, 30, -30},  {level::climb_two_table, 100, 30, -60},
        {level::jump_one_table, 40, 30, 30},    {level::jump_two_table, 69, 30, 60},
        {level::jump_three_table, 90, 30, 90},
    };
    for (const table_sum_case& c : cases) {
        int dx = 0, dy = 0;
        // Only the used entries are summed, because entries past them are not zero: the entry
        // after climb_one's 58 used steps holds dx 1.
        for (int i = 0; i < c.used; ++i) {
            dx += c.table[i].dx;
            dy += c.table[i].dy;
        }
        EXPECT_EQ(dx, c.dx);
        EXPECT_EQ(dy, c.dy);
    }
    EXPECT_EQ(level::climb_one_table[58].dx, 1);
    EXPECT_EQ(level::jump_two_table[68].dx, -3);

    // The rope tables hold floats and do not add up to a whole cell: up gives -29.05 and down 30.4
    // pixels.
    float up = 0, down = 0;
    for (float s : level::rope_up_table) up += s;
    for (float s : level::rope_down_table) down += s;
    EXPECT_NEAR(up, -29.05f, 1e-3);
    EXPECT_NEAR(down, 30.4f, 1e-3);
}

TEST(MotionTables, KeptOneAfterAnotherWithTheirGaps)
{
    // The tables share one array. climb_two_table starts 73 entries after climb_one_table, and
    // jump_three_table starts 75 after jump_two_table. jump_one_table and jump_two_table start
    // right after the 100 and 40 used steps before them.
    EXPECT_EQ(level::climb_two_table, level::climb_one_table + 60 + 13);
    EXPECT_EQ(level::jump_one_table, level::climb_two_table + 100);
    EXPECT_EQ(level::jump_two_table, level::jump_one_table + 40);
    EXPECT_EQ(level::jump_three_table, level::jump_two_table + 74 + 1);
}

class MoveTest : public LevelTest {
protected:
    // Runs the move to its end, one track step a frame.
    void run(int c)
    {
        level::character& ch = level::characters[c];
        // The frame count is copied into f once, so the loop makes as many steps as frames_left
        // held when it started.
        for (int f = ch.frames_left; f > 0; --f) level::step_track(ch);
    }
};

struct move_case {
    move m;
    int cells_dx, cells_dy;
    // In every case below, the left state is the right state plus 8.
    int state_right, state_left;
    int frames;
    int hit_dx, hit_dy;  // from the start cell, for a move to the right
};

TEST_F(MoveTest, EachMoveEndsOnItsDestinationCell)
{
    const move_case cases[] = {
        {move::walk, 1, 0, 2, 10, 30, 1, 0},          {move::climb_one, 1, -1, 3, 11, 58, 1, -1},
        {move::climb_two, 1, -2, 4, 12, 100, 0, -1},  {move::jump_down_one, 1, 1, 5, 13, 40, 1, 1},
        {move::jump_down_two, 1, 2, 6, 14, 69, 1, 1}, {move::jump_down_three, 1, 3, 7, 15, 90, 1, 1},
        {move::push, 1, 0, 8, 16, 30, 1, 0},
    };
    for (const move_case& c : cases) {
        for (int dir : {1, -1}) {
            SCOPED_TRACE(testing::Message() << "move " << static_cast<int>(c.m) << " dir " << dir);
            // Each pass starts from cell (20, 10). climb_one to the right ends on (21, 9) after 58
            // frames, at pixel position (630, 270).
            level::character& ch = place_character(0, 20, 10);
            level::start_move(0, c.m, dir);
            EXPECT_EQ(ch.state, dir > 0 ? c.state_right : c.state_left);
            EXPECT_EQ(ch.frames_left, c.frames);
            EXPECT_EQ(ch.cell_x, 20 + dir * c.cells_dx);
            EXPECT_EQ(ch.cell_y, 10 + c.cells_dy);
            EXPECT_EQ(ch.prev_x, 20);
            EXPECT_EQ(ch.prev_y, 10);
            EXPECT_EQ(ch.hit_x, 20 + dir * c.hit_dx);
            EXPECT_EQ(ch.hit_y, 10 + c.hit_dy);
            run(0);
            EXPECT_EQ(ch.px_x, ch.cell_x * 30);
            EXPECT_EQ(ch.px_y, ch.cell_y * 30);
        }
    }
}

TEST_F(MoveTest, FallsTakeTheControllersSpeed)
{
    for (int under_water : {0, 1}) {
        // Both settings give 30 pixels a cell: 5 × 6 on land and 3 × 10 under water. Either way
        // the fall ends one row lower, at 150 pixels.
        level::fall_px_per_frame = under_water ? 3 : 5;
        level::fall_frames_per_cell = under_water ? 10 : 6;
        level::character& ch = place_character(0, 4, 4);
        level::start_move(0, move::fall, 1);
        EXPECT_EQ(ch.state, 18);
        EXPECT_EQ(ch.frames_left, under_water ? 10 : 6);
        run(0);
        EXPECT_EQ(ch.px_y, 5 * 30);
        EXPECT_EQ(ch.cell_y, 5);
    }
}

TEST_F(MoveTest, RopeMovesRunOnTheFloatTrack)
{
    level::character& ch = place_character(0, 4, 10);
    level::start_move(0, move::rope_up, 1);
    EXPECT_EQ(ch.state, 21);
    EXPECT_EQ(ch.use_float_track, 1);
    EXPECT_EQ(ch.cell_y, 9);
    run(0);
    // 29.05 pixels, truncated: off the cell, which the controller snaps to.
    EXPECT_EQ(ch.px_y, 270);
    // The start row 10 is at 300 pixels. The float track ends at 270.95, which px_y truncates to
    // 270.
    EXPECT_NEAR(ch.fpx_y, 300 - 29.05f, 1e-3);
}

TEST_F(MoveTest, WalkAndPushPictures)
{
    level::character& ch = place_character(0, 4, 4);
    level::start_move(0, move::walk, 1);
    EXPECT_EQ(ch.anim_picture, 35);
    EXPECT_EQ(ch.anim_picture_count, 50);
    EXPECT_EQ(ch.anim_width, 34);
    EXPECT_EQ(ch.draw_dx, -2);
    EXPECT_EQ(ch.anim_on, 1);
    EXPECT_EQ(ch.anim_once, 0);
    EXPECT_EQ(ch.anim_rect.bottom, 60);
    ch.anim_picture = 41;  // the animation went on while walking
    run(0);
    // With the last argument true, the walk keeps the running picture 41 instead of resetting it
    // to 35, and goes on from cell 5 to cell 6.
    level::start_move(0, move::walk, 1, true);
    EXPECT_EQ(ch.anim_picture, 41);
    EXPECT_EQ(ch.frames_left, 30);
    EXPECT_EQ(ch.cell_x, 6);

    level::start_move(0, move::push, 1);
    EXPECT_EQ(ch.anim_width, 38);
    EXPECT_EQ(ch.draw_dx, -8);
    EXPECT_EQ(ch.anim_picture, 36);
    level::start_move(0, move::push, -1);
    EXPECT_EQ(ch.draw_dx, 0);
    EXPECT_EQ(ch.anim_strip_y, 744);
}

TEST_F(MoveTest, EventAnimationsAndStills)
{
    level::character& ch = place_character(0, 4, 4);
    level::start_move(0, move::crushed, 1);
    EXPECT_EQ(ch.state, 107);
    EXPECT_EQ(ch.anim_height, 124);
    EXPECT_EQ(ch.draw_dy, -30);
    EXPECT_EQ(ch.anim_strip_x, 1050);
    EXPECT_EQ(ch.anim_once, 1);

    level::start_move(0, move::teleport_b, 1);
    EXPECT_EQ(ch.anim_tick, 2);
    EXPECT_EQ(ch.frames_left, 200);

    // For exit_animation to the left, the x steps of the first 100 track entries add up to -12
    // pixels.
    level::start_move(0, move::exit_animation, -1);
    int moved = 0;
    for (int i = 0; i < 100; ++i) moved += ch.track[i][0];
    EXPECT_EQ(moved, -12);

    level::start_event_animation(0, level::event_animation::falling_asleep);
    ch.anim_picture = 20;
    level::start_event_animation(0, level::event_animation::waking_up);
    EXPECT_EQ(ch.anim_picture, 3);  // shows 14 - 20 / 2 first
    EXPECT_EQ(ch.anim_strip_x, 1560);
    EXPECT_EQ(ch.anim_picture_count, 15);

    // Still picture 25 stops the animation and shows a picture rectangle 30 pixels wide.
    level::set_still_picture(0, 25);
    EXPECT_EQ(ch.anim_on, 0);
    EXPECT_EQ(ch.anim_rect.left, 1860);
    EXPECT_EQ(ch.anim_rect.right, 1890);
    EXPECT_EQ(ch.draw_dx, 0);
}

TEST_F(MoveTest, TrackWrapsAfterItsLastStep)
{
    level::character& ch = place_character(0, 4, 4);
    // The track holds 240 steps. A step at the last index, 239, moves px_x from 120 to 122 and
    // sends track_index back to 0.
    ch.track[239][0] = 2;
    ch.track[0][1] = 9;
    ch.track_index = 239;
    level::step_track(ch);
    EXPECT_EQ(ch.px_x, 122);
    EXPECT_EQ(ch.track_index, 0);
    EXPECT_EQ(ch.track[0][1], 0);
}

}  // namespace
