#include <gtest/gtest.h>

#include "core/episode_env.h"
#include "core/level_records.h"
#include "files/settings.h"
#include "level/controller_state.h"
#include "level/level_census.h"
#include "level/movement_queries.h"
#include "platform/system/system_record.h"
#include "tests/level/level_scene.h"

namespace {

using test_support::draw_terrain;
using test_support::LevelTest;

class QueryTest : public LevelTest {
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        level::terrain_block_flag = 0;
        files::push_needs_ctrl = 0;
    }
    void open_edges(bool open) { level::episode_env.level_edges_open = open ? 1 : 0; }
};

struct support_case {
    int x, y, state;
    bool expected;
};

TEST_F(QueryTest, StandingOnEachKindOfTerrain)
{
    draw_terrain({"##H|~.72#3"}, 0, 5);
    const support_case cases[] = {
        {0, 5, 1, true},    // solid
        {2, 5, 2, true},    // ladder, walking onto it
        {2, 5, 6, true},    // ladder, jumping onto it
        {2, 5, 3, false},   // ladder, climbing onto it
        {3, 5, 10, true},   // rope, walking
        {3, 5, 3, false},   // rope, climbing
        {4, 5, 2, false},   // water
        {5, 5, 2, false},   // empty
        {6, 5, 1, true},    // second-layer solid
        {7, 5, 1, true},    // crumbling
        {9, 5, 1, true},    // crumbling, other kind
        {-1, 5, 2, true},   // the border is ground
        {64, 5, 2, true},
        {5, 36, 2, true},   // closed bottom edge
    };
    for (const support_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " state " << c.state);
        EXPECT_EQ(level::cell_supports_character(c.x, c.y, c.state), c.expected);
    }
    open_edges(true);
    EXPECT_FALSE(level::cell_supports_character(5, 36, 2));
    EXPECT_TRUE(level::cell_supports_character(64, 5, 2));
}

TEST_F(QueryTest, LadderUnderAnotherCharacterBlocksTheWalk)
{
    draw_terrain({"H"}, 4, 6);
    level::active_character = 0;
    place_character(1, 4, 4);
    EXPECT_FALSE(level::cell_supports_character(4, 6, 2));
    EXPECT_EQ(level::terrain_block_flag, 1);
    EXPECT_FALSE(level::column_passable(10, 10, 1, level::move_walk));  // nothing passes while it is set
}

struct fall_case {
    int x, y, state;
    bool expected;
};

TEST_F(QueryTest, FallingThroughTerrain)
{
    draw_terrain({"##H|~."}, 0, 5);
    place_character(0, 0, 0);
    const fall_case cases[] = {
        {0, 5, 18, false},   // solid holds
        {2, 5, 1, false},    // a standing character holds on a ladder
        {2, 5, 2, false},
        {2, 5, 18, true},    // a falling one falls through it
        {2, 5, 26, true},    // and so does a landing one
        {3, 5, 18, false},   // rope holds
        {4, 5, 18, true},    // water does not
        {5, 5, 1, true},
        {5, 5, 107, false},  // teleport-blocked death never falls
        {5, 36, 18, false},  // closed bottom edge
        {64, 5, 18, false},
    };
    for (const fall_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " state " << c.state);
        EXPECT_EQ(level::falls_into_cell(c.x, c.y, c.state, 0), c.expected);
    }
    open_edges(true);
    EXPECT_TRUE(level::falls_into_cell(5, 36, 18, 0));
}

TEST_F(QueryTest, DeadBodyOnALadder)
{
    draw_terrain({"H"}, 2, 5);
    level::character& ch = place_character(0, 2, 3, 104);
    ch.dead = 1;
    ch.anim_picture_count = 20;
    ch.anim_picture = 5;
    ch.anim_strip_y = 620;
    EXPECT_FALSE(level::falls_into_cell(2, 5, 104, 0));
    ch.anim_picture = 19;
    EXPECT_TRUE(level::falls_into_cell(2, 5, 104, 0));
    ch.anim_strip_y = 0;
    EXPECT_FALSE(level::falls_into_cell(2, 5, 104, 0));
    EXPECT_TRUE(level::falls_into_cell(2, 5, 106, 0));  // any finished death animation
    ch.anim_picture = 3;
    EXPECT_TRUE(level::falls_into_cell(2, 5, 101, 0));
    EXPECT_FALSE(level::falls_into_cell(2, 5, 106, 0));
}

// A shaft: the character at (1, 0) stands on row 2 and falls down the
// column while the cell under its feet lets it through.
TEST_F(QueryTest, FallsOfThreeAndFourCells)
{
    for (int depth : {3, 4}) {
        SCOPED_TRACE(depth);
        level::clear_level_tables();
        draw_terrain({"#.#", "#.#", "#.#", "#.#", "#.#", "#.#", "#.#", "###"});
        level::set_terrain(1, 2 + depth, level::terrain_solid);
        int fallen = 0;
        for (int feet = 2; level::falls_into_cell(1, feet, 18, 0); ++feet) ++fallen;
        EXPECT_EQ(fallen, depth);
    }
}

TEST_F(QueryTest, WalkingIntoAColumn)
{
    draw_terrain({
                     "..........",
                     "...#......",
                     "..........",
                     "##########",
                 },
                 0, 0);
    EXPECT_TRUE(level::column_passable(2, 1, 1, level::move_walk));
    EXPECT_FALSE(level::column_passable(3, 1, 1, level::move_walk));  // wall at head height
    EXPECT_FALSE(level::column_passable(3, 0, 1, level::move_walk));  // wall at foot height
    EXPECT_FALSE(level::column_passable(64, 1, 1, level::move_walk));
    EXPECT_FALSE(level::column_passable(-1, 1, -1, level::move_walk));
    EXPECT_FALSE(level::column_passable(5, -1, 1, level::move_walk));
    EXPECT_FALSE(level::column_passable(5, 35, 1, level::move_walk));

    uint32_t block = add_block(6, 1);
    EXPECT_FALSE(level::column_passable(6, 1, 1, level::move_walk));
    // A block already moving on to the right lets the walker follow.
    level::level_objects[block].vx = 1;
    level::level_objects[block].px_x = 6 * 30 + 4;
    EXPECT_TRUE(level::column_passable(6, 1, 1, level::move_walk));
    EXPECT_FALSE(level::column_passable(6, 1, -1, level::move_walk));
}

TEST_F(QueryTest, PlantsLetWalkersThroughButNotJumpers)
{
    uint32_t plant = add_object(level::kind_plant, 4, 2);
    level::set_object_at_cell(4, 2, plant);
    EXPECT_TRUE(level::column_passable(4, 2, 1, level::move_walk));
    EXPECT_TRUE(level::column_passable(4, 2, 1, level::move_climb));
    EXPECT_FALSE(level::column_passable(4, 2, 1, level::move_jump));
    EXPECT_TRUE(level::cell_walkable(4, 2));
    EXPECT_FALSE(level::cell_supports_character(4, 2, 2));
    EXPECT_TRUE(level::falls_into_cell(4, 2, 18, 0));
}

TEST_F(QueryTest, OneWayGateStopsTheOtherDirection)
{
    uint32_t gate = add_static(level::kind_one_way_gate, 5, 3, 1);
    level::level_objects[gate].on = 1;
    census();
    EXPECT_TRUE(level::gate_blocks(5, 3, -1));
    EXPECT_FALSE(level::gate_blocks(5, 3, 1));
    EXPECT_FALSE(level::column_passable(5, 3, -1, level::move_walk));
    EXPECT_TRUE(level::column_passable(5, 3, 1, level::move_walk));
    level::level_objects[gate].on = 0;
    EXPECT_FALSE(level::gate_blocks(5, 3, -1));
}

TEST_F(QueryTest, ClimbingOneAndTwoCellsOntoBlocks)
{
    // Climb one onto a block whose top is at the character's feet minus one
    // row; a block that still rolls or is out of line gives no hold.
    uint32_t b = add_block(3, 4);
    EXPECT_TRUE(level::cell_supports_character(3, 4, 3));
    EXPECT_TRUE(level::cell_supports_character(3, 4, 12));
    level::level_objects[b].target_count = 1;
    EXPECT_FALSE(level::cell_supports_character(3, 4, 3));
    EXPECT_TRUE(level::cell_supports_character(3, 4, 2));  // walking does not care
    level::level_objects[b].target_count = 0;
    level::level_objects[b].px_x += 4;
    EXPECT_FALSE(level::cell_supports_character(3, 4, 4));
    level::level_objects[b].px_x -= 4;
    level::level_objects[b].state = 18;
    EXPECT_FALSE(level::cell_supports_character(3, 4, 2));

    uint32_t bridge = add_object(level::kind_bridge, 8, 4, 1);
    level::set_object_at_cell(8, 4, bridge);
    EXPECT_FALSE(level::cell_supports_character(8, 4, 11));
    EXPECT_TRUE(level::cell_supports_character(8, 4, 10));
    level::level_objects[bridge].flag_a = 1;
    EXPECT_TRUE(level::cell_supports_character(8, 4, 11));
}

TEST_F(QueryTest, StepDownAndUShapes)
{
    draw_terrain({"....", "....", ".H..", "#.##"}, 0, 0);
    EXPECT_FALSE(level::may_step_down(1, 0));  // a ladder below
    EXPECT_TRUE(level::may_step_down(2, 0));
    level::set_terrain(2, 0, level::terrain_solid);
    EXPECT_FALSE(level::may_step_down(2, 0));
    sys::record_window::set_key('S', true);
    EXPECT_TRUE(level::may_step_down(2, 0));
    sys::record_window::set_key('S', false);

    EXPECT_FALSE(level::u_shape_allows(1, 2, 8));  // pushing from a ladder
    EXPECT_TRUE(level::u_shape_allows(1, 36, 8));
    uint32_t u = add_object(level::kind_u_catcher, 10, 5);
    level::level_objects[u].state = 1;
    level::set_object_at_cell(11, 7, u);
    EXPECT_FALSE(level::u_shape_allows(11, 7, 8));
    EXPECT_FALSE(level::u_shape_allows(11, 7, 16));
    level::level_objects[u].state = 0;
    EXPECT_TRUE(level::u_shape_allows(11, 7, 8));
}

TEST_F(QueryTest, RopesUpDownAndAtTheTop)
{
    draw_terrain({".", "|", "|", "|", "|", "|", "#"}, 5, 2);
    // Rope cells are rows 3..7.
    EXPECT_TRUE(level::rope_climb_possible(5, 4, -1));
    EXPECT_FALSE(level::rope_climb_possible(5, 3, -1));  // no rope above the top
    EXPECT_TRUE(level::rope_climb_possible(5, 3, 1));
    EXPECT_TRUE(level::rope_climb_possible(5, 5, 1));
    EXPECT_FALSE(level::rope_climb_possible(5, 6, 1));  // the floor
    EXPECT_TRUE(level::rope_top_free(5, 3));
    EXPECT_FALSE(level::rope_top_free(5, 4));

    // Another character idling on the rope just below blocks the way down.
    level::active_character = 0;
    place_character(1, 5, 6, 23);
    EXPECT_FALSE(level::rope_climb_possible(5, 4, 1));
    EXPECT_TRUE(level::rope_climb_possible(5, 4, -1));
    level::characters[1].cell_y = 7;
    EXPECT_TRUE(level::rope_clear_near(5, 4, -1));
    EXPECT_FALSE(level::rope_clear_near(5, 5, 1));

    uint32_t b = add_block(5, 0);
    (void)b;
    EXPECT_FALSE(level::rope_top_free(5, 2));
}

TEST_F(QueryTest, FindingTheBlockToPush)
{
    draw_terrain({"##########"}, 0, 7);
    uint32_t b = add_block(4, 4);
    EXPECT_EQ(level::find_pushable_block(4, 4, 1, false), b);
    EXPECT_EQ(level::find_pushable_block(4, 3, 1, false), 0u);   // the block starts below the head
    EXPECT_EQ(level::find_pushable_block(4, 3, 1, true), b);     // allowed with the lower row
    EXPECT_EQ(level::find_pushable_block(4, 5, 1, false), b);    // against its lower half
    level::set_terrain(4, 6, level::terrain_solid);
    EXPECT_EQ(level::find_pushable_block(4, 5, 1, false), 0u);   // only with room for the legs
    level::level_objects[b].state = 18;
    EXPECT_EQ(level::find_pushable_block(4, 4, 1, false), 0u);
    level::level_objects[b].state = 1;

    files::push_needs_ctrl = 1;
    EXPECT_EQ(level::find_pushable_block(4, 4, 1, true), 0u);
    sys::record_window::set_key(sys::vk_rcontrol, true);
    EXPECT_EQ(level::find_pushable_block(4, 4, 1, true), b);
    sys::record_window::set_key(sys::vk_rcontrol, false);
}

TEST_F(QueryTest, PushingIntoAColumn)
{
    draw_terrain({"......#...", "......#...", "##########"}, 0, 4);
    EXPECT_TRUE(level::column_free_for_push(5, 4, 1));
    EXPECT_FALSE(level::column_free_for_push(6, 4, 1));
    add_block(8, 4);
    EXPECT_FALSE(level::column_free_for_push(8, 4, 1));

    // A character in the way, and one walking away ahead of the block.
    level::character& ch = place_character(0, 5, 4);
    EXPECT_FALSE(level::column_free_for_push(5, 4, 1));
    ch.cell_x = 4;
    ch.state = 2;  // walking right, left (5, 4) behind
    ch.prev_x = 5;
    ch.hit_x = 4;
    EXPECT_TRUE(level::column_free_for_push(5, 4, 1));
    EXPECT_FALSE(level::column_free_for_push(5, 4, -1));
    ch.state = 19;  // in a teleport
    EXPECT_TRUE(level::column_free_for_push(5, 4, -1));

    // The level's sides.
    EXPECT_FALSE(level::column_free_for_push(64, 4, 1));
    EXPECT_FALSE(level::cell_free_for_push(-1, 4, -1));
    open_edges(true);
    EXPECT_TRUE(level::column_free_for_push(64, 4, 1));
    EXPECT_TRUE(level::cell_free_for_push(-1, 4, -1));
}

TEST_F(QueryTest, ALoadOnTopHoldsAPushedBlock)
{
    draw_terrain({"##########"}, 0, 6);
    uint32_t lower = add_block(3, 4);
    EXPECT_FALSE(level::block_move_blocked(lower, false, 1, false));
    uint32_t upper = add_block(3, 2);
    EXPECT_TRUE(level::block_move_blocked(lower, false, 1, false));
    level::level_objects[upper].subtype = 5;  // buoyant loads do not count
    EXPECT_FALSE(level::block_move_blocked(lower, false, 1, false));
    level::level_objects[upper].subtype = 0;

    // A character overlapping the block's path holds it; one beside it not.
    level::grid_clear_block(3, 2, upper);
    level::level_objects[upper].kind = 0;
    level::character& ch = place_character(0, 5, 4);
    EXPECT_FALSE(level::block_move_blocked(lower, false, 1, false));
    ch.px_x -= 1;
    EXPECT_TRUE(level::block_move_blocked(lower, false, 1, false));
    ch.state = 23;  // on a rope
    EXPECT_FALSE(level::block_move_blocked(lower, false, 1, false));
}

TEST_F(QueryTest, BlockOnTopNeedsToBeAbleToFall)
{
    draw_terrain({"##########"}, 0, 8);
    // A block at (4, 2) rests on the pushed block's column at rows 4..5.
    uint32_t top = add_block(4, 2);
    EXPECT_TRUE(level::block_on_top(4, 4, 1));
    EXPECT_TRUE(level::block_on_top(5, 4, -1));
    level::level_objects[top].effect = 3;
    EXPECT_FALSE(level::block_on_top(4, 4, 1));
}

struct free_case {
    int x, y;
    bool for_block, can_fall_into, for_character;
};

TEST_F(QueryTest, BlocksEnteringCells)
{
    draw_terrain({"#237.~H"}, 0, 10);
    uint32_t falling = add_block(10, 10);
    level::level_objects[falling].state = 18;
    uint32_t bomb = add_block(14, 10, 3);
    (void)bomb;
    add_block(18, 10);
    const free_case cases[] = {
        {0, 10, false, false, false},  // solid
        {1, 10, false, false, false},  // crumbling under
        {2, 10, false, true, true},    // crumbling over: only the falling block passes
        {3, 10, false, true, true},    // second-layer solid
        {4, 10, true, true, true},
        {5, 10, true, true, true},     // water
        {6, 10, true, true, true},     // ladder
        {10, 10, true, true, true},    // a falling block makes way
        {14, 10, false, false, true},  // an explosive block never crushes
        {18, 10, false, false, false},
        {64, 10, true, true, true},    // beyond the sides
        {-1, 10, true, true, true},
        {4, 36, false, false, false},  // closed bottom
    };
    for (const free_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(level::cell_free_for_block(c.x, c.y), c.for_block);
        EXPECT_EQ(level::block_can_fall_into(c.x, c.y), c.can_fall_into);
        EXPECT_EQ(level::cell_free_for_character(c.x, c.y), c.for_character);
    }
    open_edges(true);
    EXPECT_TRUE(level::cell_free_for_block(4, 36));
}

TEST_F(QueryTest, BridgesAsBlockObstacles)
{
    uint32_t bridge = add_object(level::kind_bridge, 5, 5, 3);
    level::set_object_at_cell(5, 5, bridge);
    level::level_objects[bridge].part_rect.top = 5 * 30 + 7;
    EXPECT_TRUE(level::cell_free_for_block(5, 5));
    EXPECT_FALSE(level::cell_free_for_block_except(5, 5, bridge));
    level::level_objects[bridge].part_rect.top = 5 * 30;
    EXPECT_FALSE(level::cell_free_for_block(5, 5));
    level::level_objects[bridge].subtype = 1;
    level::level_objects[bridge].part_rect.top = 0;
    EXPECT_FALSE(level::cell_free_for_block(5, 5));
}

TEST_F(QueryTest, TwoWideObjectsAndCharacters)
{
    draw_terrain({"..B.#"}, 0, 8);
    EXPECT_TRUE(level::two_wide_free(0, 8));
    EXPECT_FALSE(level::two_wide_free(1, 8));  // a block barrier
    EXPECT_FALSE(level::two_wide_free(3, 8));
    EXPECT_FALSE(level::two_wide_free(0, 36));
    level::character& ch = place_character(0, 1, 7);
    EXPECT_FALSE(level::two_wide_free(0, 8));  // its lower half at row 8

    // A block leaving upwards is tolerated by a lift going up, not down.
    ch.present = 0;
    uint32_t b = add_block(10, 8);
    level::level_objects[b].vy = -2;
    EXPECT_FALSE(level::two_wide_free(10, 8));
    EXPECT_TRUE(level::two_wide_free_for_falling(10, 8));
    EXPECT_FALSE(level::two_wide_free_crush_check(10, 8));
    level::level_objects[b].vy = 2;
    EXPECT_TRUE(level::two_wide_free_crush_check(10, 8));

    // The crush check warns the character it would crush.
    level::crush_warning[2] = 0;
    place_character(2, 20, 9);
    EXPECT_FALSE(level::two_wide_free_crush_check(20, 9));
    EXPECT_EQ(level::crush_warning[2], 1);
}

TEST_F(QueryTest, ObjectAreas)
{
    uint32_t u = add_object(level::kind_frame, 4, 4);
    EXPECT_EQ(level::object_inside_free(u), u);
    EXPECT_EQ(level::object_area_free(u), u);
    level::set_object_at_cell(5, 5, u);
    EXPECT_EQ(level::object_area_free(u), 0u);
    EXPECT_EQ(level::object_inside_free(u), 0u);
    level::set_object_at_cell(5, 5, 0);
    place_character(0, 6, 6);
    EXPECT_EQ(level::object_inside_free(u), 0u);
    EXPECT_EQ(level::object_area_free_if_effect(u, 3), 0u);
    level::level_objects[u].effect = 3;
    EXPECT_EQ(level::object_area_free_if_effect(u, 3), u);
    EXPECT_EQ(level::object_inside_free(0), 0u);

    uint32_t b = add_block(10, 10);
    EXPECT_TRUE(level::can_move_vertically(b, 1));
    add_block(11, 12);
    EXPECT_FALSE(level::can_move_vertically(b, 2));
}

TEST_F(QueryTest, FallSpeeds)
{
    draw_terrain({"....#", "....."}, 0, 20);
    uint32_t b = add_block(0, 10);
    EXPECT_EQ(level::fall_speed(0, 20, b), 5);
    EXPECT_EQ(level::fall_speed(3, 20, b), 0);  // wall under the right column
    EXPECT_EQ(level::fall_speed(63, 20, b), 5);
    EXPECT_EQ(level::fall_speed(0, 36, b), 0);
    level::episode_env.underwater = 1;
    EXPECT_EQ(level::fall_speed(0, 20, b), 3);
    open_edges(true);
    EXPECT_EQ(level::fall_speed(0, 36, b), 100);

    add_block(10, 20);
    EXPECT_EQ(level::fall_speed(10, 20, b), 0);
    EXPECT_EQ(level::fall_speed(9, 20, b), 0);
    uint32_t floating = add_block(20, 21, 14);  // rising through row 21..22
    level::level_objects[floating].px_y = 21 * 30 + 12;
    EXPECT_EQ(level::fall_speed(20, 21, b), 0);
}

// A falling key-2 block beside a key-2 lift: a lift going down at the right
// height slows it, one going up holds it. Both record what they found.
TEST_F(QueryTest, FallSpeedBesideACoupledLift)
{
    uint32_t b = add_block(10, 8, 2);
    level::level_objects[b].state = 18;
    level::level_objects[b].prev_state = 18;
    uint32_t lift = add_object(level::kind_lift, 12, 9);
    level::level_object& l = level::level_objects[lift];
    l.params[0] = 2;
    l.state = 2;
    l.px_y = 30 * (10 - 3) + 5;
    level::set_object_at_cell(12, 9, lift);
    EXPECT_EQ(level::fall_speed(10, 10, b), 2);
    EXPECT_EQ(l.params[1], 1);
    EXPECT_EQ(level::level_objects[b].prev_state, 0);

    l.state = 1;
    EXPECT_EQ(level::fall_speed(10, 10, b), 0);
    l.px_y = 30 * (10 - 2);  // out of the band
    EXPECT_EQ(level::fall_speed(10, 10, b), 5);
    l.params[0] = 6;
    l.px_y = 30 * (10 - 3);
    EXPECT_EQ(level::fall_speed(10, 10, b), 5);
}

TEST_F(QueryTest, RiseSpeeds)
{
    draw_terrain({"...#"}, 0, 5);
    uint32_t b = add_block(0, 7, 5);
    EXPECT_EQ(level::rise_speed(0, 5, b), -3);
    EXPECT_EQ(level::rise_speed(2, 5, b), 0);
    EXPECT_EQ(level::rise_speed(0, -1, b), 0);
    open_edges(true);
    EXPECT_EQ(level::rise_speed(0, -1, b), -3);

    // Another buoyant block rising above: follow it when close, wait when not.
    uint32_t above = add_block(10, 3, 5);
    level::level_object& a = level::level_objects[above];
    a.px_y = 3 * 30 + 10;
    a.vy = -2;
    level::level_object& own = level::level_objects[b];
    own.px_y = a.px_y + 2 * (30 + 2);
    EXPECT_EQ(level::rise_speed(10, 4, b), -2);
    own.px_y += 1;
    EXPECT_EQ(level::rise_speed(10, 4, b), -3);
    own.px_y -= 2;
    EXPECT_EQ(level::rise_speed(10, 4, b), 0);
    a.vy = 0;
    EXPECT_EQ(level::rise_speed(10, 4, b), 0);

    // A character just above stops it.
    place_character(0, 20, 4);
    EXPECT_EQ(level::rise_speed(20, 5, b), 0);
}

TEST_F(QueryTest, LiftSettlesAndTakesItsLoad)
{
    uint32_t lift = add_object(level::kind_lift, 10, 10);
    level::level_object& l = level::level_objects[lift];
    l.state = 1;
    uint32_t block = add_block(10, 11, 6);
    EXPECT_TRUE(level::block_try_settle(lift, false));
    EXPECT_EQ(level::level_objects[block].state, 1);  // nothing taken without commit
    EXPECT_TRUE(level::block_try_settle(lift, true));
    EXPECT_EQ(l.targets[3], block);
    EXPECT_EQ(l.params[0], 6);
    EXPECT_EQ(level::level_objects[block].state, 8);
    EXPECT_EQ(level::level_objects[block].params[0], static_cast<int32_t>(lift));
    EXPECT_EQ(level::object_at_cell(10, 11), 0u);

    // An exploding block marks the lift even without commit.
    uint32_t bomb = add_block(10, 11, 3);
    level::level_objects[bomb].effect = 3;
    EXPECT_FALSE(level::block_try_settle(lift, false));
    EXPECT_EQ(l.reaction_mark, 7);
    level::grid_clear_block(10, 11, bomb);

    // Riders: a character standing inside is taken on; one climbing is not.
    level::character& ch = place_character(1, 11, 11);
    EXPECT_TRUE(level::block_try_settle(lift, true));
    EXPECT_EQ(l.targets[1], 1);
    EXPECT_EQ(ch.riding, static_cast<int32_t>(lift));
    ch.state = 3;
    ch.frames_left = 10;
    EXPECT_FALSE(level::block_try_settle(lift, false));
}

TEST_F(QueryTest, ObjectLookups)
{
    uint32_t lever = add_static(level::kind_lever, 4, 4);
    uint32_t exit = add_object(level::kind_exit, 8, 8);
    level::level_objects[exit].is_static = 1;  // found by the search only
    census();
    EXPECT_EQ(level::find_object(level::kind_lever, 4, 4), lever);
    EXPECT_EQ(level::find_object(level::kind_exit, 8, 8), exit);
    EXPECT_EQ(level::find_object(level::kind_exit, 8, 9), 0u);
    EXPECT_EQ(level::find_object_in_level(level::kind_exit, 64, 8), 0u);
    EXPECT_TRUE(level::lever_at(4, 4));
    EXPECT_FALSE(level::lever_at(4, 5));

    uint32_t b = add_block(20, 20, 3);
    EXPECT_TRUE(level::explosive_block_at(21, 21));
    EXPECT_FALSE(level::clear_or_falling_block_at(20, 19));  // a resting block below
    level::level_objects[b].state = 18;
    EXPECT_TRUE(level::clear_or_falling_block_at(20, 19));
    EXPECT_TRUE(level::clear_or_falling_block_at(30, 19));
    uint32_t bridge = add_object(level::kind_bridge, 30, 30);
    level::set_object_at_cell(30, 31, bridge);
    EXPECT_FALSE(level::no_bridge_at(30, 30));
    EXPECT_TRUE(level::no_bridge_at(30, 28));
}

}  // namespace
