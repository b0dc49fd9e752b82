// Blocks played through the game's own dispatcher: pushes, falls, crushes,
// rises, rolls, pair reactions, explosions and the passages through a U
// catcher and a toggle wall, on small drawn levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/loop_sounds.h"
#include "core/level_phase.h"
#include "level/blocks.h"
#include "core/level_records.h"
#include "tests/support/game_fixture.h"
#include "tests/support/headless_player.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::level_plan;

// A level from rows of terrain art (row 0 first), each padded to 64 columns.
level_plan art(std::initializer_list<const char*> rows)
{
    level_plan p;
    for (const char* r : rows) {
        std::string row(r);
        row.resize(64, '.');
        p.rows.push_back(row);
    }
    return p;
}

class BlockPlayTest : public test_support::GameTest {
protected:
    test_support::temp_folder folder;
    test_support::headless_player player;

    static const level::character& ch(int c) { return level::characters[c]; }
    static const level::level_object& obj(int i) { return level::level_objects[i]; }
    static uint32_t grid(int x, int y) { return level::object_at_cell(x, y); }

    void begin(const level_plan& p) { begin_all({p}); }
    // The plans as the levels of episode 1; the first is entered.
    void begin_all(const std::vector<level_plan>& plans)
    {
        test_support::write_episode(1, plans);
        player.start();
        enter(0);
    }
    void enter(int level)
    {
        player.release_keys();
        player.enter_level(1, level);
        player.frame();
    }
    template <class F>
    bool frames_until(F done, int limit, std::initializer_list<int> keys = {})
    {
        for (int i = 0; i < limit && !done(); ++i) player.frame(keys);
        return done();
    }
    // Holds the key until block i starts moving, then lets go.
    void push_once(int i, int vk)
    {
        ASSERT_TRUE(frames_until([i] { return obj(i).vx != 0; }, 60, {vk}));
        player.release_keys();
    }
    // Whether the 2 x 2 cells from (x, y) all hold index.
    static bool holds(int x, int y, uint32_t index)
    {
        return grid(x, y) == index && grid(x + 1, y) == index && grid(x, y + 1) == index && grid(x + 1, y + 1) == index;
    }
};

TEST_F(BlockPlayTest, APushMovesTheBlockOneCellInThirtyFramesAndItsCellsFollow)
{
    level_plan p = art({"", "", "", "", "", "", "", "", "", "", "", "", std::string(64, '#').c_str()});
    p.character(0, 5, 10);
    p.block(6, 10);
    begin(p);

    push_once(1, sys::vk_right);
    const int started = player.frames;
    EXPECT_EQ(obj(1).state, level::block_pushed);
    EXPECT_EQ(obj(1).cell_x, 7);
    // During the step both cell pairs hold it.
    EXPECT_EQ(grid(6, 10), 1u);
    EXPECT_TRUE(holds(7, 10, 1));
    ASSERT_TRUE(frames_until([] { return obj(1).state == level::block_at_rest; }, 100));
    // The frame that started the push moved it its first pixel; it rests
    // again 30 frames later.
    EXPECT_EQ(player.frames - started, 30);
    EXPECT_EQ(obj(1).px_x, 7 * 30);
    EXPECT_EQ(grid(6, 10), 0u);
    EXPECT_EQ(grid(6, 11), 0u);
    EXPECT_TRUE(holds(7, 10, 1));
    EXPECT_EQ(frame::step_count, 1);
}

TEST_F(BlockPlayTest, ABlockPushedOverAGapFallsAndLandsOnTheFloorBelow)
{
    level_plan p = art({"", "", "", "", "", "", "", "", "", "", "", "", "#########......#################", "",
                        "", "", std::string(64, '#').c_str()});
    p.character(0, 7, 10);
    p.block(8, 10);  // held up by its left column
    begin(p);

    push_once(1, sys::vk_right);
    player.hold({}, 80);
    EXPECT_EQ(obj(1).state, level::block_at_rest);
    EXPECT_EQ(obj(1).cell_x, 9);
    EXPECT_EQ(obj(1).cell_y, 14);
    EXPECT_EQ(obj(1).px_y, 14 * 30);
    EXPECT_TRUE(holds(9, 14, 1));
    for (int y = 10; y < 14; ++y) EXPECT_EQ(grid(9, y), 0u) << y;
}

TEST_F(BlockPlayTest, AFallingBlockCrushesTheCharacterUnderIt)
{
    struct crush_case {
        int character_x;  // the block falls in columns 10 and 11
        bool dies;
    };
    const crush_case cases[] = {{9, false}, {10, true}, {11, true}, {12, false}};
    std::vector<level_plan> plans;
    for (const crush_case& c : cases) {
        level_plan p = art({"", "", "", "", "", "", "", "", "", "", "", "", std::string(64, '#').c_str()});
        p.character(0, c.character_x, 10);
        p.block(10, 1);
        plans.push_back(p);
    }
    begin_all(plans);
    for (size_t l = 0; l < plans.size(); ++l) {
        const crush_case& c = cases[l];
        SCOPED_TRACE(c.character_x);
        if (l > 0) enter(static_cast<int>(l));
        player.hold({}, 80);
        EXPECT_EQ(ch(0).dead, c.dies ? 1 : 0);
        EXPECT_EQ(ch(0).state, c.dies ? level::state_crushed_by_block : level::state_idle_front);
        // Characters do not hold blocks up: it lands on the floor.
        EXPECT_EQ(obj(1).state, level::block_at_rest);
        EXPECT_EQ(obj(1).cell_y, 10);
    }
}

TEST_F(BlockPlayTest, ABuoyantBlockRisesUntilTheCeilingOrARestingLiftStopsIt)
{
    level_plan p = art({"", "", "", "################", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                        "", "", std::string(64, '#').c_str()});
    p.character(0, 2, 20);
    p.block(5, 20, 5);
    p.block(10, 20, 14);
    // A lift cage standing still over the second block.
    level::level_object& lift = p.object(level::kind_lift, 10, 8);
    lift.width = 60;
    lift.height = 120;
    begin(p);
    player.hold({}, 200);

    EXPECT_EQ(obj(1).cell_y, 4);  // under the ceiling on row 3
    EXPECT_EQ(obj(1).px_y, 4 * 30);
    EXPECT_EQ(obj(1).state, level::block_at_rest);
    EXPECT_TRUE(holds(5, 4, 1));
    EXPECT_EQ(obj(2).px_y, obj(3).px_y + 120);  // 120 px below the cage's top
    EXPECT_EQ(obj(2).state, level::block_at_rest);
    EXPECT_TRUE(holds(10, 12, 2));
    for (int y = 14; y <= 21; ++y) EXPECT_EQ(grid(5, y), 0u) << y;
}

TEST_F(BlockPlayTest, ARollingBlockKeepsRollingOverGapsUntilAPushIsRefused)
{
    level_plan p = art({"", "", "", "", "", "", "", "", "", "", "..............................#", "..............................#",
                        "####################..##########", "", "", "", "", "", std::string(64, '#').c_str()});
    p.character(0, 5, 10);
    p.block(6, 10, 4);
    begin(p);
    push_once(1, sys::vk_right);
    player.hold({}, 800);
    EXPECT_EQ(obj(1).cell_x, 28);
    EXPECT_EQ(obj(1).cell_y, 10);
    EXPECT_EQ(obj(1).state, level::block_at_rest);
    EXPECT_EQ(obj(1).target_count, 0);
    EXPECT_TRUE(holds(28, 10, 1));
    EXPECT_EQ(frame::step_count, 1);
}

TEST_F(BlockPlayTest, TwoBlocksOfMaterialTwoPushedTogetherBothVanish)
{
    level_plan p = art({"", "", "", "", "", "", "", "", "", "", "", "", std::string(64, '#').c_str()});
    p.character(0, 5, 10);
    p.block(6, 10, 2);
    p.block(9, 10, 2);
    p.block(20, 10, 2);  // far away: stays
    begin(p);
    player.hold({}, 10);
    EXPECT_EQ(obj(1).kind, level::kind_block);
    push_once(1, sys::vk_right);
    player.hold({}, 100);
    EXPECT_EQ(obj(1).kind, 0);
    EXPECT_EQ(obj(2).kind, 0);
    EXPECT_EQ(obj(3).kind, level::kind_block);
    for (int x = 6; x <= 10; ++x) EXPECT_EQ(grid(x, 10), 0u) << x;
    EXPECT_EQ(level::level_has_kind[level::has_block], 1);
}

// The last blocks of a level leave, and what they started still ends: the
// vanishing puff runs its course once, and the rolling sound fades out.
TEST_F(BlockPlayTest, TheLastBlocksEffectsEndAfterItIsGone)
{
    level_plan vanish = art({"", "", "", "", "", "", "", "", "", "", "", "", std::string(64, '#').c_str()});
    vanish.character(0, 5, 10);
    vanish.block(6, 10, 2);
    vanish.block(9, 10, 2);
    level_plan roll = art({"", "", "", "", "", "", "", "", "", "", "", "", std::string(64, '#').c_str()});
    roll.character(0, 56, 10);
    roll.block(57, 10, 4);
    test_support::write_episode(1, {vanish, roll}, 2, [](level::episode_record& e) { e.level_edges_open = 1; });
    test_support::write_file("data/sounds/w055.wav", {0});
    player.start();
    enter(0);

    push_once(1, sys::vk_right);
    ASSERT_TRUE(frames_until([] { return obj(1).kind == 0 && obj(2).kind == 0; }, 100));
    EXPECT_EQ(level::level_has_kind[level::has_block], 0);
    player.hold({}, 60);
    EXPECT_EQ(obj(1).effect, level::effect_none);
    EXPECT_EQ(obj(2).effect, level::effect_none);

    enter(1);
    push_once(1, sys::vk_right);
    ASSERT_TRUE(frames_until([] { return audio::loop_55.channel != 0; }, 10));
    ASSERT_TRUE(frames_until([] { return obj(1).kind == 0; }, 300));
    player.hold({}, 60);
    EXPECT_EQ(audio::loop_55.channel, 0u);
}

TEST_F(BlockPlayTest, TwoBlocksOfMaterialSixFreezeTogetherInStep)
{
    level_plan p = art({"", "", "", "", "", "", "", "", "", "", "", "", std::string(64, '#').c_str()});
    p.character(0, 5, 10);
    p.block(6, 10, 6);
    p.block(6, 3, 6);  // falls onto the first
    p.block(20, 10, 6);
    p.block(20, 5, 6);  // a later pair
    begin(p);
    player.hold({}, 60);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(obj(i).effect, level::effect_pair_reaction) << i;
    player.hold({}, 7);
    for (int i = 2; i <= 4; ++i) EXPECT_EQ(obj(i).anim[level::anim_frame], obj(1).anim[level::anim_frame]) << i;
    // A frozen block cannot be pushed: the character strains.
    player.hold({sys::vk_right}, 5);
    EXPECT_EQ(ch(0).state, level::state_strain_right);
    EXPECT_EQ(obj(1).cell_x, 6);
}

TEST_F(BlockPlayTest, AnExplosiveBlockExplodesWhereItLandsAndIsGone)
{
    level_plan p = art({"", "", "", "", "", "", "", "", "", "", "", "", std::string(64, '#').c_str()});
    p.character(0, 2, 10);
    p.block(10, 4, level::material_explosive);
    begin(p);
    ASSERT_TRUE(frames_until([] { return obj(1).effect == level::effect_exploding; }, 60));
    EXPECT_TRUE(holds(10, 10, 1));
    ASSERT_TRUE(frames_until([] { return obj(1).anim[level::anim_frame] == 11; }, 200));
    player.frame();
    // The upper half is gone first, then the block.
    EXPECT_EQ(grid(10, 10), 0u);
    EXPECT_EQ(grid(11, 10), 0u);
    EXPECT_EQ(grid(10, 11), 1u);
    ASSERT_TRUE(frames_until([] { return obj(1).kind == 0; }, 200));
    EXPECT_EQ(grid(10, 11), 0u);
    EXPECT_EQ(grid(11, 11), 0u);
    EXPECT_EQ(level::level_has_kind[level::has_block], 0);
}

TEST_F(BlockPlayTest, ABlockLandingOnAnExplosiveBlockSetsItOffUnlessHalfOfItRestsOnGround)
{
    struct landing_case {
        const char* what;
        int block_x;      // the explosive block stands at 10 on the floor of row 12
        const char* row;  // row 10 and 11 around it
        bool explodes;
    };
    const landing_case cases[] = {
        {"squarely on it", 10, "", true},
        {"half on it, half on a wall", 11, "............##", false},
        {"half on it, half over a hole", 11, "", true},
    };
    std::vector<level_plan> plans;
    for (const landing_case& c : cases) {
        level_plan p = art({"", "", "", "", "", "", "", "", "", "", c.row, c.row, std::string(64, '#').c_str()});
        p.character(0, 2, 10);
        p.block(10, 10, level::material_explosive);
        p.block(c.block_x, 2);
        plans.push_back(p);
    }
    begin_all(plans);
    for (size_t l = 0; l < plans.size(); ++l) {
        const landing_case& c = cases[l];
        SCOPED_TRACE(c.what);
        if (l > 0) enter(static_cast<int>(l));
        player.hold({}, 60);
        EXPECT_EQ(obj(1).effect == level::effect_exploding, c.explodes);
        EXPECT_EQ(obj(2).cell_y, 8);
    }
}

// A box with walls in columns 0 and 63 and the floor on rows 30 to 35.
level_plan box_level()
{
    level_plan p;
    p.rows.assign(level::level_height, std::string(64, '.'));
    for (std::string& r : p.rows) r[0] = r[63] = '#';
    for (int y = 30; y < level::level_height; ++y) p.rows[y] = std::string(64, '#');
    return p;
}

TEST_F(BlockPlayTest, AKeyedLiftFrozenByItsBlocksPairReactionStaysWhereItIs)
{
    // The lift stands in a hole of the floor; a block of material 6 is
    // pushed into it and the lever sends it up past another block of
    // material 6 on a shelf.
    level_plan p = box_level();
    p.rows[30][10] = p.rows[30][11] = '.';
    for (int x = 6; x <= 9; ++x) p.rows[20][x] = '#';
    p.character(0, 15, 28);
    p.block(12, 28, 6);
    p.block(8, 18, 6);
    level::level_object& lift = p.object(level::kind_lift, 10, 27);
    lift.state = 2;  // down, against the floor
    lift.width = 60;
    lift.height = 120;
    level::level_object& lever = p.static_object(level::kind_lever, 18, 29);
    lever.state = -1;
    lever.targets[0] = 3;
    lever.target_count = 1;
    begin(p);

    player.hold({sys::vk_left}, 90);  // a step and two pushes
    ASSERT_EQ(obj(1).px_x, 10 * 30);
    player.hold({sys::vk_right}, 180);
    player.hold({sys::vk_space}, 1);
    ASSERT_TRUE(frames_until([] { return obj(3).reaction_mark == 7; }, 400));
    EXPECT_EQ(obj(3).px_y, 510);
    player.hold({}, 300);
    EXPECT_EQ(obj(3).px_y, 510);
    EXPECT_EQ(obj(3).cell_y, 17);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(obj(i).kind, level::kind_block) << i;
        EXPECT_EQ(obj(i).effect, level::effect_pair_reaction) << i;
        EXPECT_EQ(obj(i).px_y, 540) << i;
    }
}

// A lift frozen by its block's pair reaction while it was still on its way
// stands for every rule: what comes after it stops against its cage, and the
// grid holds the cage, the frozen block and what stopped, each where it is.
TEST_F(BlockPlayTest, ALiftFrozenOnItsWayStopsWhatComesAfterIt)
{
    auto lift = [](level_plan& p, int x, int y, int32_t direction) {
        level::level_object& l = p.object(level::kind_lift, x, y);
        l.state = direction;
        l.width = 60;
        l.height = 120;
    };
    auto shelf_level = [](int shelf_row) {
        level_plan p = box_level();
        for (int x = 6; x <= 9; ++x) p.rows[shelf_row][x] = '#';
        p.character(0, 30, 28);
        return p;
    };
    constexpr int32_t up = 1, down = 2;
    // Going up from row 14, the lift's block meets the one on the shelf with
    // the roof on row 9; an empty lift follows it up.
    level_plan follows_up = shelf_level(12);
    follows_up.block(10, 15, 6);
    follows_up.block(8, 10, 6);
    lift(follows_up, 10, 14, up);
    lift(follows_up, 10, 20, up);
    // The same with a floating block rising after it.
    level_plan floats_up = shelf_level(12);
    floats_up.block(10, 15, 6);
    floats_up.block(8, 10, 6);
    floats_up.block(10, 22, 5);
    lift(floats_up, 10, 14, up);
    // Going down from row 10, the block meets the one on the shelf with the
    // roof on row 19; an empty lift follows it down.
    level_plan follows_down = shelf_level(22);
    follows_down.block(10, 11, 6);
    follows_down.block(8, 20, 6);
    lift(follows_down, 10, 10, down);
    lift(follows_down, 10, 4, down);

    struct frozen_case {
        const char* what;
        uint32_t frozen, after;
        int32_t frozen_row, after_row;  // roof rows (the top row of a block)
        int32_t after_rows;             // rows the follower takes in the grid
    };
    const frozen_case cases[] = {
        {"a lift following it up", 3, 4, 9, 13, 4},
        {"a block floating up after it", 4, 3, 9, 13, 2},
        {"a lift following it down", 3, 4, 19, 15, 4},
    };
    test_support::write_episode(1, {follows_up, floats_up, follows_down});
    player.start();
    for (size_t c = 0; c < std::size(cases); ++c) {
        const frozen_case& k = cases[c];
        SCOPED_TRACE(k.what);
        enter(static_cast<int>(c));
        player.hold({}, 700);

        const level::level_object& l = obj(static_cast<int>(k.frozen));
        EXPECT_EQ(l.reaction_mark, 7);
        EXPECT_EQ(l.px_y, k.frozen_row * 30);
        EXPECT_EQ(obj(1).effect, level::effect_pair_reaction);
        EXPECT_EQ(obj(1).px_y, (k.frozen_row + 1) * 30);
        const level::level_object& a = obj(static_cast<int>(k.after));
        EXPECT_EQ(a.px_y, k.after_row * 30);
        EXPECT_EQ(a.cell_y, k.after_row);
        // Both columns, top to bottom: F the frozen cage, B its block, A what
        // came after it (a cage's middle rows stay empty while it carries
        // nothing), '.' nothing.
        std::string want(level::level_height, '.');
        want[k.frozen_row] = want[k.frozen_row + 3] = 'F';
        want[k.frozen_row + 1] = want[k.frozen_row + 2] = 'B';
        want[k.after_row] = want[k.after_row + k.after_rows - 1] = 'A';
        for (int x = 10; x <= 11; ++x) {
            std::string have;
            for (int y = 0; y < level::level_height; ++y) {
                const uint32_t o = grid(x, y);
                have += o == 0 ? '.' : o == k.frozen ? 'F' : o == 1 ? 'B' : o == k.after ? 'A' : '?';
            }
            EXPECT_EQ(have, want) << "column " << x;
        }
    }
}

// A U catcher in a pit on row 12 (its inside 21..22 x 12..13) and the frame
// it sends blocks to, high up at (40, 4) over the floor of row 12.
level_plan catcher_level()
{
    level_plan p = art({"", "", "", "", "", "", "", "", "", "", "", "", "####################....########################",
                        "####################....####", "####################....####", "############################"});
    p.character(0, 16, 10);
    p.block(17, 10);
    level::level_object& catcher = p.object(level::kind_u_catcher, 20, 12);
    catcher.targets[0] = 3;
    p.object(level::kind_frame, 40, 4);
    return p;
}

TEST_F(BlockPlayTest, ABlockCaughtInAUCatcherComesOutOfItsMachineAndFallsOut)
{
    begin(catcher_level());
    for (int push = 0; push < 4; ++push) {
        push_once(1, sys::vk_right);
        player.hold({}, 30);
    }
    ASSERT_TRUE(frames_until([] { return obj(1).effect == level::effect_sinking; }, 60));
    EXPECT_EQ(obj(1).state, level::block_caught);
    EXPECT_EQ(obj(2).state, 14);
    // Sunk whole, its picture is an empty rectangle, not a negative one.
    ASSERT_TRUE(frames_until([] { return obj(1).effect == level::effect_inside; }, 100));
    EXPECT_EQ(obj(1).sprite_rect.bottom, obj(1).sprite_rect.top);
    ASSERT_TRUE(frames_until([] { return obj(1).effect == level::effect_rising; }, 100));
    EXPECT_EQ(obj(1).cell_x, 41);
    EXPECT_EQ(obj(1).cell_y, 5);
    EXPECT_EQ(obj(2).state, 0);
    // The catcher's inside is free again.
    for (int x = 21; x <= 22; ++x)
        for (int y = 12; y <= 13; ++y) EXPECT_EQ(grid(x, y), 0u);
    player.hold({}, 120);
    EXPECT_EQ(obj(1).effect, level::effect_none);
    EXPECT_EQ(obj(1).state, level::block_at_rest);
    EXPECT_EQ(obj(1).cell_y, 10);  // fell out of the frame onto the floor
    EXPECT_TRUE(holds(41, 10, 1));
}

TEST_F(BlockPlayTest, ABlockRisingOutOfTheMachineEndsWithItsOwnPictureNoTaller)
{
    level_plan p = catcher_level();
    p.objects[0].sprite_rect = {1, 32, 61, 92};
    begin(p);
    const level::pixel_rect before = obj(1).sprite_rect;
    ASSERT_EQ(before.bottom - before.top, 60);
    for (int push = 0; push < 4; ++push) {
        push_once(1, sys::vk_right);
        player.hold({}, 30);
    }
    ASSERT_TRUE(frames_until([] { return obj(1).effect == level::effect_rising; }, 250));
    ASSERT_TRUE(frames_until([] { return obj(1).effect == level::effect_none; }, 100));
    player.frame();
    EXPECT_EQ(obj(1).sprite_rect.top, before.top);
    EXPECT_EQ(obj(1).sprite_rect.bottom, before.bottom);
}

// A toggle wall in the floor at (30, 12) whose output (a plant on the floor
// at (50, 10)) takes its material from a generator.
level_plan wall_level(bool generator_on)
{
    level_plan p = art({"", "", "", "", "", "", "", "", "", "", "", "", "##############################..################################",
                        "##############################..################################", std::string(64, '#').c_str()});
    p.character(0, 26, 10);
    p.block(27, 10);
    level::level_object& wall = p.static_object(level::kind_toggle_wall, 30, 12);
    wall.targets[0] = 3;
    level::level_object& output = p.static_object(level::kind_plant, 50, 10);
    output.targets[0] = 4;
    output.anim[level::anim_period] = 3;
    output.anim[level::anim_frame_count] = 12;
    level::level_object& gen = p.static_object(level::kind_generator, 56, 2);
    gen.on = generator_on ? 1 : 0;
    gen.params[0] = 3;  // material 8
    return p;
}

TEST_F(BlockPlayTest, AToggleWallSwallowsARestingBlockAndItsOutputGivesItBackConverted)
{
    struct wall_case {
        bool generator_on;
        int32_t material;
    };
    const wall_case cases[] = {{true, 8}, {false, 0}};
    begin_all({wall_level(true), wall_level(false)});
    for (int l = 0; l < 2; ++l) {
        const wall_case& c = cases[l];
        SCOPED_TRACE(c.generator_on);
        if (l > 0) enter(l);
        for (int push = 0; push < 3; ++push) {
            push_once(1, sys::vk_right);
            player.hold({}, 30);
        }
        ASSERT_TRUE(frames_until([] { return obj(1).effect == level::effect_in_wall; }, 60));
        EXPECT_EQ(obj(1).state, level::block_swallowed);
        EXPECT_EQ(obj(2).state, 18);
        ASSERT_TRUE(frames_until([] { return obj(1).effect == level::effect_none; }, 200));
        EXPECT_EQ(obj(1).cell_x, 50);
        EXPECT_EQ(obj(1).cell_y, 10);
        EXPECT_EQ(obj(1).subtype, c.material);
        EXPECT_EQ(obj(1).state, level::block_at_rest);
        EXPECT_TRUE(holds(50, 10, 1));
        EXPECT_EQ(grid(30, 12), 0u);
        EXPECT_EQ(obj(2).state, 0);
        EXPECT_EQ(obj(3).effect, 0);
    }
}

TEST_F(BlockPlayTest, ABlockComingOutOfAWallOutputCrushesTheCharacterStandingThere)
{
    level_plan p = wall_level(true);
    p.character(1, 50, 10);
    begin(p);
    for (int push = 0; push < 3; ++push) {
        push_once(1, sys::vk_right);
        player.hold({}, 30);
    }
    ASSERT_TRUE(frames_until([] { return obj(1).effect == level::effect_in_wall; }, 60));
    ASSERT_TRUE(frames_until([] { return obj(1).effect == level::effect_none; }, 250));
    EXPECT_EQ(ch(1).state, level::state_crushed_on_arrival);
    EXPECT_EQ(ch(1).dead, 1);
    EXPECT_EQ(ch(0).dead, 0);
}

}  // namespace
