// The block passes on hand-made level tables, frame by frame: the edges of
// crushing, pushing, the passages through machines, generators and the links
// read from level files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "audio/sound_bank.h"
#include "files/settings.h"
#include "files/statistics.h"
#include "level/level_census.h"
#include "level/block_reactions.h"
#include "level/blocks.h"
#include "core/current_level.h"
#include "core/episode_env.h"
#include "level/object_links.h"
#include "level/sound_events.h"
#include "platform/record/record_log.h"
#include "platform/sound/sound_record.h"
#include "tests/level/level_scene.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::draw_terrain;
using test_support::LevelTest;

// The fixture resets level globals that live outside the level tables and that an earlier test may
// have left set, so each test starts from the same push, bridge and reaction state.
class BlockTest : public LevelTest {
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        level::level_index = 0;
        level::reaction_sync_frame = -1;
        level::bridge_push_forced = 0;
        level::bridge_collecting = 0;
        files::push_needs_ctrl = 0;
    }
    static level::level_object& obj(uint32_t i) { return level::level_objects[i]; }
    static void cells_and_falls(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            level::update_object_cells();
            level::update_falling_blocks();
        }
    }
    // The passage steps, as the drawing pass runs them once a frame.
    static void passage_frames(uint32_t block, int frames)
    {
        // Cells are brought up to date before each step, the same order as the frame loop, because
        // the passage reads the grid the cell pass writes.
        for (int i = 0; i < frames; ++i) {
            level::update_object_cells();
            level::passage_step(block);
        }
    }
    // A solid terrain row across the full 64-column width by default, giving blocks and characters
    // a floor.
    static void floor_row(int y, int x0 = 0, int x1 = 63)
    {
        for (int x = x0; x <= x1; ++x) level::set_terrain(x, y, level::terrain_solid);
    }
};

TEST_F(BlockTest, ACharacterLeavingFromUnderAFallingBlockLivesOnlyWithLittleOfItsStepLeft)
{
    struct leave_case {
        const char* what;
        int32_t state;  // walking left or right
        int32_t frames_left;
        bool dies;
    };
    // The boundary lies between 9 and 10 frames left of the step, and it is the same walking in
    // either direction.
    const leave_case cases[] = {
        {"left, 9 frames left", level::state_walk_left, 9, false},
        {"left, 10 frames left", level::state_walk_left, 10, true},
        {"right, 9 frames left", level::state_walk_right, 9, false},
        {"right, 10 frames left", level::state_walk_right, 10, true},
    };
    for (const leave_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Tables and the object counter are reset for each case, so the block and the character
        // get the same indexes every time.
        level::clear_level_tables();
        next_object = 1;
        floor_row(12);
        // The block falls in columns 10 and 11, aligned on rows 9 and 10.
        const uint32_t b = add_block(10, 9);
        // State and previous state are both falling, so this pass treats the block as already in
        // its fall rather than just starting one.
        obj(b).state = level::block_falling;
        obj(b).prev_state = level::block_falling;
        obj(b).vy = 5;
        census();
        // Half a cell out of the block's column on the side it walks to.
        const int dir = c.state == level::state_walk_left ? -1 : 1;
        // Walking left, the character's cell is column 9, just left of the block's columns 10 and
        // 11. Walking right, it is column 12, just right of them.
        level::character& ch = place_character(0, dir < 0 ? 9 : 12, 10, c.state);
        ch.prev_x = dir < 0 ? 10 : 11;
        // Cells are 30 px, so the character stands 16 px out of the column it left: 10*30-16 = 284
        // walking left and 11*30+16 = 346 walking right.
        ch.px_x = (dir < 0 ? 10 : 11) * 30 + dir * 16;
        ch.frames_left = c.frames_left;
        // A single falling pass decides whether the block lands on the character.
        level::update_falling_blocks();
        EXPECT_EQ(ch.dead, c.dies ? 1 : 0);
        EXPECT_EQ(ch.state, c.dies ? level::state_crushed_by_block : c.state);
    }
}

TEST_F(BlockTest, AConveyorPushAgainstTheRollingDirectionHoldsThenMovesAtHalfSpeed)
{
    floor_row(12);
    // The third argument of add_block sets the block's material (subtype), here 9.
    const uint32_t b = add_block(10, 10, 9);
    obj(b).target_count = -1;  // rolling left
    census();
    // Pushing right against a block rolling left does not move it. The block is held at px 300,
    // which is still column 10.
    EXPECT_TRUE(level::push_block(b, 1, true, true, true, false, false));
    EXPECT_EQ(obj(b).state, level::block_held);
    EXPECT_EQ(obj(b).px_x, 300);
    // The next push, by a character, is slow.
    EXPECT_TRUE(level::push_block_plain(b, 1, true, true, false, false));
    EXPECT_EQ(obj(b).state, level::block_pushed_slow);
    int frames = 0;
    // The loop is capped at 200 frames, so a block that never comes to rest fails the checks
    // rather than hanging the test.
    while (obj(b).state != level::block_at_rest && frames < 200) {
        level::update_object_cells();
        ++frames;
    }
    // At half speed one 30-px cell takes 60 frames: the push itself moved the first pixel, and 59
    // frames follow.
    EXPECT_EQ(frames, 59);  // the first pixel came with the push
    EXPECT_EQ(obj(b).cell_x, 11);
    // A push that has run its course also ends the rolling, leaving target_count at 0.
    EXPECT_EQ(obj(b).target_count, 0);
}

TEST_F(BlockTest, AHeavyBlockPushesOneHeavyBlockAlongButNotASecond)
{
    struct chain_case {
        const char* what;
        int front_y;  // the front block's row; the pusher stands on row 10
        bool second_behind;
        bool moves;
    };
    // Blocks are two cells wide: the pusher holds columns 10–11, the front block 12–13 and a third
    // block 14–15.
    const chain_case cases[] = {
        {"same row", 10, false, true},
        {"one row lower, upper front cell free", 11, false, true},
        {"one row higher", 9, false, true},
        {"a third block behind the front one", 10, true, false},
    };
    for (const chain_case& c : cases) {
        SCOPED_TRACE(c.what);
        level::clear_level_tables();
        next_object = 1;
        floor_row(12);
        // For the lower case, the floor under the front block's path is taken out of row 12 and a
        // floor is laid on row 13, so it rests one row lower than the pusher.
        if (c.front_y == 11) {
            for (int x = 12; x <= 20; ++x) level::set_terrain(x, 12, level::terrain_empty);
            floor_row(13);
        }
        // Held up by its right column only, so the cell under its left one is open.
        if (c.front_y == 9) level::set_terrain(13, 11, level::terrain_solid);
        const uint32_t pusher = add_block(10, 10, 8);
        const uint32_t front = add_block(12, c.front_y, 14);
        // 0 stands for no third block, and the extra check below is skipped.
        const uint32_t third = c.second_behind ? add_block(14, 10, 14) : 0;
        census();
        // The push succeeds or fails for the whole chain. On success both blocks move one column,
        // and on failure neither moves.
        EXPECT_EQ(level::push_block_plain(pusher, 1, true, true, false, false), c.moves);
        EXPECT_EQ(obj(pusher).cell_x, c.moves ? 11 : 10);
        EXPECT_EQ(obj(front).cell_x, c.moves ? 13 : 12);
        if (third) {
            EXPECT_EQ(obj(third).cell_x, 14);
        }
    }
}

TEST_F(BlockTest, WithOpenEdgesABlockLeavesTheLevelAndItsCellsStayInTheGrid)
{
    level::episode_env.level_edges_open = 1;
    floor_row(12);
    // At the right edge only column 63 is written.
    const uint32_t right = add_block(61, 10);
    census();
    ASSERT_TRUE(level::push_block(right, 1, true, false, false, false, false));
    EXPECT_EQ(level::object_at_cell(63, 10), right);
    // Forty cell updates let the block finish its move: it ends in column 62 and its old column 61
    // is cleared.
    for (int i = 0; i < 40; ++i) level::update_object_cells();
    EXPECT_EQ(obj(right).cell_x, 62);
    EXPECT_EQ(level::object_at_cell(61, 10), 0u);
    ASSERT_TRUE(level::push_block(right, 1, true, false, false, false, false));
    // The second push takes it partly past the edge, and its lower row (11) still shows it in
    // column 63, the only column inside.
    EXPECT_EQ(level::object_at_cell(63, 11), right);

    // Pushed off the left edge it is deleted when its column reaches -3.
    const uint32_t left = add_block(0, 4);
    // The block is moved by hand to column -2 (px -60 = -2*30), and its old grid cell is cleared
    // because it no longer stands there.
    obj(left).cell_x = obj(left).cell2_x = -2;
    obj(left).px_x = -60;
    level::grid_clear_block(0, 4, left);
    census();
    // Pushing it left takes its column to -3: the push reports failure and the block is deleted
    // (kind 0).
    EXPECT_FALSE(level::push_block(left, -1, true, false, false, false, false));
    EXPECT_EQ(obj(left).kind, 0);
    EXPECT_EQ(obj(right).kind, level::kind_block);
    // The right block still exists, so the level's block flag stays set after the deletion.
    EXPECT_EQ(level::level_has_kind[level::has_block], 1);

    // A block carried off the top left corner writes only what lies inside.
    obj(right).state = level::block_carried;
    // At px -15,-15 the block straddles the top-left corner. Only its cells at columns 0–1 of row
    // 0 lie inside the grid and get written.
    obj(right).px_x = -15;
    obj(right).px_y = -15;
    obj(right).vy = -2;
    level::update_object_cells();
    EXPECT_EQ(obj(right).cell_x, 0);
    EXPECT_EQ(level::object_at_cell(0, 0), right);
    EXPECT_EQ(level::object_at_cell(1, 0), right);
}

TEST_F(BlockTest, WithOpenEdgesARollerRollsOffEitherSideAndIsDeleted)
{
    struct edge_case {
        const char* what;
        int x;
        int dir;
    };
    const edge_case cases[] = {{"left", 1, -1}, {"right", 61, 1}};
    for (const edge_case& c : cases) {
        SCOPED_TRACE(c.what);
        level::clear_level_tables();
        next_object = 1;
        level::episode_env.level_edges_open = 1;
        floor_row(12);
        const uint32_t b = add_block(c.x, 10, 4);
        // A nonzero target_count makes the block roll, here in the direction of the case's side.
        obj(b).target_count = c.dir;  // rolling
        census();
        // The loop stops as soon as the block is deleted, with a 200-frame cap against a block
        // that never leaves.
        for (int f = 0; f < 200 && obj(b).kind == level::kind_block; ++f) {
            // The passes run in the order of a level frame, with off-screen removal first.
            level::remove_offscreen_blocks();
            level::update_object_cells();
            level::update_falling_blocks();
            level::update_moving_blocks();
        }
        EXPECT_EQ(obj(b).kind, 0);
        // Rows 10 and 11 are the block's rows. No cell anywhere may keep its index after the
        // deletion.
        for (int x = 0; x < level::level_width; ++x)
            for (int y = 10; y <= 11; ++y) EXPECT_EQ(level::object_at_cell(x, y), 0u) << x << "," << y;
    }
}

TEST_F(BlockTest, ABlockTouchingAVanishingBlockVanishesOnlyBeforeItsEighthFrame)
{
    for (int32_t frame : {7, 8}) {
        SCOPED_TRACE(frame);
        level::clear_level_tables();
        next_object = 1;
        floor_row(12);
        const uint32_t vanishing = add_block(10, 10, 2);
        const uint32_t other = add_block(12, 10, 2);
        census();
        level::vanish_block(vanishing);
        // The animation frame is set directly to sit on either side of the eighth-frame boundary.
        obj(vanishing).anim[level::anim_frame] = frame;
        // The pair pass is what spreads the vanishing to a touching block.
        level::pair_reactions();
        EXPECT_EQ(obj(other).effect == level::effect_vanishing, frame < 8);
    }
}

TEST_F(BlockTest, AVanishingBlockLeavesAtItsEighthFrameAndItsEffectEndsAtTheFourteenth)
{
    floor_row(12);
    const uint32_t b = add_block(10, 10, 2);
    census();
    level::vanish_block(b);
    EXPECT_EQ(obj(b).sprite_rect.left, 61);
    EXPECT_EQ(obj(b).sprite_rect.top, 976);
    obj(b).anim[level::anim_frame] = 8;
    // At frame 8 the cell pass deletes the block and clears its cells. It was the only block, so
    // the level's block flag drops to 0.
    level::update_object_cells();
    EXPECT_EQ(obj(b).kind, 0);
    EXPECT_EQ(level::object_at_cell(10, 10), 0u);
    EXPECT_EQ(level::level_has_kind[level::has_block], 0);
    // The effect outlives the block's removal and ends only when the animation reaches frame 14.
    obj(b).anim[level::anim_frame] = 14;
    level::update_object_cells();
    EXPECT_EQ(obj(b).effect, level::effect_none);
}

TEST_F(BlockTest, ACaughtBlockWaitsForItsMachinesInsideAndEntersWhenItIsFree)
{
    const uint32_t block = add_block(21, 10);
    // The occupant sits at 41,5, inside the machine's area, so the caught block has to wait until
    // that area is free.
    const uint32_t occupant = add_block(41, 5);
    const uint32_t catcher = add_object(level::kind_u_catcher, 20, 10);
    const uint32_t machine = add_object(level::kind_frame, 40, 4);
    // The catcher's first target byte holds the machine's object index.
    obj(catcher).targets[0] = static_cast<uint8_t>(machine);
    // The catcher's cells on row 12 lie under the block, so the block's fall ends on the catcher.
    for (int x = 20; x <= 23; ++x) level::set_object_at_cell(x, 12, catcher);
    // The previous state is falling, so the falling pass handles a landing.
    obj(block).prev_state = level::block_falling;
    census();

    level::update_falling_blocks();
    EXPECT_EQ(obj(block).state, level::block_caught);
    EXPECT_EQ(obj(block).effect, level::effect_waiting_for_machine);
    // The block records its catcher and its machine in params 0 and 1, for the later passage
    // steps.
    EXPECT_EQ(obj(block).params[0], static_cast<int32_t>(catcher));
    EXPECT_EQ(obj(block).params[1], static_cast<int32_t>(machine));
    level::update_object_cells();
    EXPECT_EQ(obj(block).effect, level::effect_waiting_for_machine);

    // The occupant is removed from both the grid and the object table, freeing the machine's area.
    level::grid_clear_block(41, 5, occupant);
    obj(occupant).kind = 0;
    level::update_object_cells();
    EXPECT_EQ(obj(block).effect, level::effect_sinking);
    // Once it is free, the catcher switches to state 14 and the machine claims the cell the
    // occupant left.
    EXPECT_EQ(obj(catcher).state, 14);
    EXPECT_EQ(level::object_at_cell(41, 5), machine);

    // 61 frames a stage: into the catcher, inside the machine, out of it.
    passage_frames(block, 61);
    EXPECT_EQ(obj(block).effect, level::effect_inside);
    EXPECT_EQ(level::object_at_cell(21, 10), 0u);
    EXPECT_EQ(level::object_at_cell(22, 11), 0u);
    passage_frames(block, 61);
    EXPECT_EQ(obj(block).effect, level::effect_rising);
    // Inside the machine the block is moved to the machine's column 41 (41*30 = 1230 px).
    EXPECT_EQ(obj(block).px_x, 41 * 30);
    passage_frames(block, 61);
    EXPECT_EQ(obj(block).effect, level::effect_none);
    EXPECT_EQ(obj(block).state, level::block_at_rest);
    // The block comes out at rest with its cells around 42,6.
    EXPECT_EQ(level::object_at_cell(42, 6), block);
}

TEST_F(BlockTest, ASwallowedBlockWaitsAtNinetyFiveWhileTheOutputIsTaken)
{
    floor_row(14);
    const uint32_t block = add_block(30, 12);
    const uint32_t occupant = add_block(50, 10);
    // The toggle wall stands on the block's own cell, and its output plant stands where the
    // occupant is.
    const uint32_t wall = add_static(level::kind_toggle_wall, 30, 12);
    const uint32_t output = add_static(level::kind_plant, 50, 10);
    obj(wall).targets[0] = static_cast<uint8_t>(output);
    census();
    // The output's area is taken: nothing to take the block in.
    level::update_object_cells();
    EXPECT_EQ(obj(block).effect, level::effect_none);

    // Taken in while the area is free, then the area is taken again.
    level::grid_clear_block(50, 10, occupant);
    level::update_object_cells();
    ASSERT_EQ(obj(block).effect, level::effect_in_wall);
    // The output records the wall's index while the block is on its way.
    EXPECT_EQ(obj(output).effect, static_cast<int32_t>(wall));
    level::grid_set_block(50, 10, occupant);
    // With the output's area taken again, 120 steps leave the counter stopped at 95 and the output
    // in state 9.
    for (int i = 0; i < 120; ++i) level::passage_step(block);
    EXPECT_EQ(obj(block).counter, 95);
    EXPECT_EQ(obj(output).state, 9);
    EXPECT_EQ(level::object_at_cell(30, 12), 0u);  // gone from the wall at 61

    // This time the occupant is removed for good, so the remaining 73 steps can finish the
    // passage.
    level::grid_clear_block(50, 10, occupant);
    obj(occupant).kind = 0;
    for (int i = 0; i < 73; ++i) level::passage_step(block);
    EXPECT_EQ(obj(block).effect, level::effect_none);
    // The block comes out at the output's column, and its cells include 51,11.
    EXPECT_EQ(obj(block).cell_x, 50);
    EXPECT_EQ(level::object_at_cell(51, 11), block);
    // Both the output and the wall are reset once the passage ends.
    EXPECT_EQ(obj(output).effect, 0);
    EXPECT_EQ(obj(wall).state, 0);
}

// Each generator test starts with a generator at 30,2, already counted by the census.
class GeneratorTest : public BlockTest {
protected:
    uint32_t generator = 0;
    void SetUp() override
    {
        BlockTest::SetUp();
        generator = add_static(level::kind_generator, 30, 2);
        census();
    }
    level::level_object& gen() { return obj(generator); }
};

TEST_F(GeneratorTest, AReverseFiringWhileOffIsDroppedAndWhileOnSkipsToTheNextOfferedOption)
{
    // targets[10 + n] marks option n as offered. Here only options 2 and 7 are offered, and 7 is
    // the current selection.
    gen().targets[10 + 2] = 1;
    gen().targets[10 + 7] = 1;
    gen().params[0] = 7;
    gen().reverse = 1;
    // While the generator is off, a reverse firing is dropped: the selection stays, the reverse
    // flag is cleared and no loop sound starts.
    level::update_generators();
    EXPECT_EQ(gen().params[0], 7);
    EXPECT_EQ(gen().reverse, 0);
    EXPECT_EQ(level::loop_loudness[level::loud_77], 0);

    gen().triggered = 1;  // switched on
    gen().reverse = 1;
    level::update_generators();
    EXPECT_EQ(gen().on, 1);
    EXPECT_EQ(gen().params[0], 2);  // 8 is not offered; wraps to 0, 1, 2
    gen().reverse = 1;
    level::update_generators();
    // From 2 the next offered option going up is 7.
    EXPECT_EQ(gen().params[0], 7);

    // Option 9 is only a first selection: the cycle leaves it.
    gen().params[0] = 9;
    int32_t index = 9;
    // Starting from the first-only option 9, stepping up wraps to the first offered option, 2.
    level::next_enabled_option(&index, 1, generator);
    EXPECT_EQ(index, 2);
    // Nothing offered: the index stays.
    std::fill(gen().targets + 10, gen().targets + 19, 0);
    level::next_enabled_option(&index, 1, generator);
    EXPECT_EQ(index, 2);
}

TEST_F(GeneratorTest, AGeneratedBlockTakesTheMaterialAndPictureOfTheSelection)
{
    struct kind_case {
        const char* what;
        int32_t option;
        int variant_byte, variant;
        int32_t material, sprite_x, sprite_y, gap, running;
    };
    // Each row gives the selected option, which of variant bytes 0–8 is set and to what, and the
    // expected material, picture origin, frame gap and running flag. A sprite_x of -1 means the x
    // is not checked.
    const kind_case cases[] = {
        {"explosive, variant 1", 2, 2, 1, 3, 931, 528, 2, 0},
        {"material 2, variant 2", 1, 1, 2, 2, 1117, 838, 0, 0},
        {"material 6", 5, 0, 0, 6, 1, 776, 2, 0},
        {"material 7", 6, 0, 0, 7, 1861, 776, 0, 0},
        {"roller", 7, 7, 0, 4, 1, 838, 2, 1},
        {"rolling 9 with byte 4 = 1 becomes 12", 4, 4, 1, 12, 1, 900, 2, 1},
        {"10 with byte 0 = 6", 0, 0, 6, 10, -1, 1195, 0, 0},
        {"the first-only option 9", 9, 8, 1, 14, -1, 94, 0, 0},
    };
    for (const kind_case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint32_t b = add_block(10, 10);
        // Only the variant bytes 0–8 are cleared; the offer flags from 10 up are left alone.
        std::fill(gen().targets, gen().targets + 9, 0);
        gen().targets[c.variant_byte] = static_cast<uint8_t>(c.variant);
        gen().params[0] = c.option;
        gen().on = 1;
        level::set_generated_block_kind(generator, b);
        EXPECT_EQ(obj(b).subtype, c.material);
        if (c.sprite_x >= 0) {
            EXPECT_EQ(obj(b).sprite_x, c.sprite_x);
        }
        EXPECT_EQ(obj(b).sprite_y, c.sprite_y);
        EXPECT_EQ(obj(b).anim[level::anim_gap], c.gap);
        EXPECT_EQ(obj(b).anim[level::anim_run], c.running);
        // Frames lie side by side, 60 px wide plus the gap. For the explosive case a frame f
        // starts at 931 + f*62.
        const int32_t left = obj(b).sprite_x + obj(b).anim[level::anim_frame] * (60 + c.gap);
        EXPECT_EQ(obj(b).sprite_rect.left, left);
        // Every frame is 60 px tall, measured from sprite_y.
        EXPECT_EQ(obj(b).sprite_rect.bottom, c.sprite_y + 60);
    }
    // Off, or with a selection outside the table: the block keeps its material.
    const uint32_t b = add_block(20, 10, 8);
    gen().on = 0;
    level::set_generated_block_kind(generator, b);
    EXPECT_EQ(obj(b).subtype, 8);
    gen().on = 1;
    // 12 is past every selection in the table, so the block keeps its material as it does when the
    // generator is off.
    gen().params[0] = 12;
    level::set_generated_block_kind(generator, b);
    EXPECT_EQ(obj(b).subtype, 8);
}

TEST_F(BlockTest, LinksFromTheLevelFileAreCheckedBeforeTheyAreFollowed)
{
    // The link check writes its faults to ERROR_LOG.dta, which is read back below by a relative
    // path.
    test_support::temp_folder folder;
    const uint32_t block = add_block(10, 10);
    obj(block).target_count = 5;   // a rolling direction
    // The block's carrier is given as index 200.
    obj(block).params[0] = 200;    // no carrier there
    const uint32_t catcher = add_object(level::kind_u_catcher, 20, 10);
    obj(catcher).targets[0] = static_cast<uint8_t>(block);  // not a frame
    const uint32_t lever = add_static(level::kind_lever, 3, 3);
    // A target count of 40 is out of range; the check brings it down to 20.
    obj(lever).target_count = 40;
    const uint32_t wall = add_static(level::kind_toggle_wall, 30, 12);
    obj(wall).targets[0] = static_cast<uint8_t>(lever);  // not a plant
    const uint32_t gen = add_static(level::kind_generator, 40, 2);
    obj(gen).params[0] = 12;
    obj(gen).on = 1;
    census();
    // A firing object after an empty record is checked too.
    level::level_object& late = level::level_objects[level::max_objects - 1];
    late.kind = level::kind_lever;
    late.target_count = 30;
    level::check_object_links();

    EXPECT_EQ(late.target_count, 20);
    EXPECT_EQ(obj(block).target_count, 0);
    EXPECT_EQ(obj(block).params[0], 0);
    EXPECT_EQ(obj(catcher).targets[0], 0);
    EXPECT_EQ(obj(wall).targets[0], 0);
    EXPECT_EQ(obj(lever).target_count, 20);
    EXPECT_EQ(obj(gen).params[0], 12);  // kept, but converts nothing
    // Up to 2047 bytes are read into a zeroed buffer, so the text always ends with a NUL.
    std::FILE* f = std::fopen("ERROR_LOG.dta", "rb");
    ASSERT_NE(f, nullptr);
    char text[2048] = {};
    std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    const std::string log(text);
    // Each bad link leaves its own line. The catcher's machine reads 1 because the block it
    // pointed at is object 1.
    for (const char* what : {"rolling direction 5", "block's carrier 200", "catcher's machine 1",
                             "toggle wall's output 3", "target count 40", "generator selection 12"})
        EXPECT_NE(log.find(what), std::string::npos) << what;

    // A catcher without its machine is only a floor: nothing is caught.
    obj(block).cell_x = obj(block).cell2_x = 21;
    obj(block).px_x = 21 * 30;
    for (int x = 20; x <= 23; ++x) level::set_object_at_cell(x, 12, catcher);
    level::update_falling_blocks();
    EXPECT_EQ(obj(block).state, level::block_at_rest);
}

class BlockSoundTest : public BlockTest {
protected:
    void SetUp() override
    {
        BlockTest::SetUp();
        // The test bank holds samples 3, 43, 63, 137 and 138, the ones the landing cases can play.
        test_support::start_test_audio({3, 43, 63, 137, 138});
    }
    void TearDown() override
    {
        test_support::stop_test_audio();
        BlockTest::TearDown();
    }
    // A fixture member is constructed before SetUp runs and destroyed after TearDown, so the
    // folder exists for the whole test.
    test_support::temp_folder folder;
};

TEST_F(BlockSoundTest, ALandingSoundsInTheGroupOfItsMaterial)
{
    struct sound_case {
        int episode;
        int32_t material;
        const char* sample;  // null: silent
    };
    // In episode 2, materials 0, 8 and 7 fall in different sound groups. In episode 4 material 0
    // has its own sample, and material 8 makes no sound.
    const sound_case cases[] = {{2, 0, "w003"}, {2, 8, "w063"}, {2, 7, "w043"}, {4, 0, "w137"}, {4, 8, nullptr}};
    for (const sound_case& c : cases) {
        SCOPED_TRACE(c.material);
        level::clear_level_tables();
        next_object = 1;
        level::set_episode(c.episode);
        floor_row(12);
        place_character(0, 5, 10);
        const uint32_t b = add_block(10, 10, c.material);
        obj(b).prev_state = level::block_falling;
        census();
        // The record is cleared so the search below sees only this landing's lines.
        record::clear();
        level::update_falling_blocks();
        EXPECT_EQ(obj(b).prev_state, level::block_at_rest);
        // An empty line means no play was logged, which is what the silent case expects.
        const std::string line = record::find("snd.play ");
        if (!c.sample) {
            EXPECT_EQ(line, "");
            continue;
        }
        EXPECT_NE(line.find(std::string(c.sample) + ".wav"), std::string::npos) << line;
    }
}

}  // namespace
