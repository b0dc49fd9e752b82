// Shooters and their shots on hand-made level tables: what stops a shot,
// what it sets off and whom it kills, pass by pass.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/level_records.h"
#include "level/blocks.h"
#include "level/lifts.h"
#include "level/shooters.h"
#include "platform/record/record_log.h"
#include "tests/level/level_scene.h"
#include "tests/support/sample_files.h"

namespace {

using level::level_object;
using level::projectiles;

level_object& obj(uint32_t i) { return level::level_objects[i]; }

class ShooterTest : public test_support::LevelTest {
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        std::memset(projectiles, 0, sizeof projectiles);
        test_support::start_test_audio({47, 49, 50, 66, 67, 68, 75, 76});
    }
    void TearDown() override
    {
        test_support::stop_test_audio();
        LevelTest::TearDown();
    }
    uint32_t add_shooter(int32_t kind, int x, int y, int dir)
    {
        return add_static(kind, x, y, dir);
    }
    // Fires the shooter and runs passes until its shot is gone (at most
    // `limit`); the number of passes.
    int fire_and_fly(uint32_t shooter, int limit = 200)
    {
        census();
        obj(shooter).triggered = 1;
        int passes = 0;
        do {
            level::update_shooters_and_projectiles();
            ++passes;
        } while (projectiles[0].active && passes < limit);
        return passes;
    }
    // A new empty level for the next case of a table.
    void fresh()
    {
        TearDown();
        SetUp();
    }
    static int shots_in_flight()
    {
        int n = 0;
        for (const level::projectile& p : projectiles) n += p.active;
        return n;
    }
};

TEST_F(ShooterTest, ShotStopsAtSolidTerrainWithAHit)
{
    const uint32_t s = add_shooter(level::kind_shooter_open, 10, 5, 1);
    level::set_terrain(15, 5, level::terrain_solid);
    record::clear();
    EXPECT_EQ(fire_and_fly(s), 10);  // 300 + 10 x 15 reaches the wall's column
    EXPECT_FALSE(projectiles[0].active);
    EXPECT_EQ(projectiles[0].px_x, 450);
    EXPECT_EQ(test_support::plays_of(49), 1);  // the shot
    EXPECT_EQ(test_support::plays_of(50), 1);  // the hit
    EXPECT_FALSE(obj(s).triggered);

    // To the left the cell is taken from the shot's middle.
    std::memset(projectiles, 0, sizeof projectiles);
    const uint32_t left = add_shooter(level::kind_shooter_open, 20, 8, -1);
    level::set_terrain(17, 8, level::terrain_solid);
    fire_and_fly(left);
    EXPECT_EQ(projectiles[0].px_x, 510);  // (510 + 15) / 30: column 17
}

TEST_F(ShooterTest, ShotIntoABlockExplodesOnlyAnExplosiveOne)
{
    struct block_case {
        int32_t material;
        int32_t effect_after;
    };
    bool first = true;
    for (const block_case c : {block_case{0, level::effect_none}, block_case{level::material_explosive, level::effect_exploding}}) {
        if (!first) fresh();
        first = false;
        const uint32_t b = add_block(14, 4, c.material);
        const uint32_t s = add_shooter(level::kind_shooter_open, 5, 5, 1);
        fire_and_fly(s);
        EXPECT_FALSE(projectiles[0].active);
        EXPECT_EQ(projectiles[0].px_x, 420) << c.material;  // stopped at the block's first column
        EXPECT_EQ(obj(b).effect, c.effect_after) << c.material;
    }
}

TEST_F(ShooterTest, ShotIntoATargetFiresItsListAndStops)
{
    const uint32_t s = add_shooter(level::kind_shooter_open, 5, 5, 1);
    const uint32_t target = add_static(level::kind_target, 12, 5);
    const uint32_t receiver = add_static(level::kind_toggle_wall, 30, 20);
    obj(target).targets[0] = static_cast<uint8_t>(receiver);
    obj(target).target_count = 1;
    fire_and_fly(s);
    EXPECT_FALSE(projectiles[0].active);
    EXPECT_EQ(projectiles[0].px_x, 360);
    EXPECT_EQ(obj(receiver).triggered, 1);
    fire_and_fly(s);
    EXPECT_EQ(obj(receiver).triggered, 0);  // a second shot toggles it back
}

TEST_F(ShooterTest, ShotKillsAStandingCharacterAndMarksAFallingOne)
{
    const uint32_t s = add_shooter(level::kind_shooter_open, 5, 5, 1);
    level::character& standing = place_character(0, 12, 4);
    fire_and_fly(s);
    EXPECT_FALSE(projectiles[0].active);
    EXPECT_EQ(standing.state, level::state_shot);
    EXPECT_TRUE(standing.dead);
    EXPECT_TRUE(standing.die_on_landing);
    EXPECT_EQ(standing.anim_strip_y, 558);
    EXPECT_EQ(standing.anim_picture_count, 68);
    EXPECT_EQ(standing.cell_x, 12);
    EXPECT_EQ(standing.cell_y, 4);

    fresh();
    const uint32_t s2 = add_shooter(level::kind_shooter_open, 5, 5, 1);
    level::character& falling = place_character(1, 12, 4, level::state_falling);
    falling.px_y = 130;  // between rows, on its way down
    fire_and_fly(s2);
    EXPECT_FALSE(projectiles[0].active);
    EXPECT_EQ(falling.state, level::state_falling);  // the landing kills it
    EXPECT_FALSE(falling.dead);
    EXPECT_TRUE(falling.die_on_landing);

    fresh();
    const uint32_t s3 = add_shooter(level::kind_shooter_open, 5, 5, 1);
    level::character& proof = place_character(2, 12, 4);
    proof.fall_proof = 1;  // shots pass it
    level::set_terrain(20, 5, level::terrain_solid);
    fire_and_fly(s3);
    EXPECT_FALSE(proof.dead);
    EXPECT_EQ(projectiles[0].px_x, 600);
}

// The grid is column-major: row 36 of column x would be row 0 of column
// x + 1. A shot below the last row must not see that cell.
TEST_F(ShooterTest, ShotOffTheGridsRowsTouchesNothing)
{
    census();
    level::set_terrain(11, 0, level::terrain_solid);
    level::set_terrain(10, 0, level::terrain_solid);
    for (int32_t y : {level::level_height * 30, -30}) {
        std::memset(projectiles, 0, sizeof projectiles);
        projectiles[0] = {1, {}, 270, y, 1, 0, {}};
        for (int i = 0; i < 6; ++i) level::update_shooters_and_projectiles();
        EXPECT_TRUE(projectiles[0].active) << y;
        EXPECT_EQ(projectiles[0].px_x, 360) << y;
    }
}

TEST_F(ShooterTest, ShotLeavingTheScreenIsFreedPast1920)
{
    census();
    projectiles[0] = {1, {}, 1890, 150, 1, 0, {}};
    level::update_shooters_and_projectiles();
    level::update_shooters_and_projectiles();
    EXPECT_TRUE(projectiles[0].active);
    EXPECT_EQ(projectiles[0].px_x, 1920);
    level::update_shooters_and_projectiles();
    EXPECT_FALSE(projectiles[0].active);
}

TEST_F(ShooterTest, TheTwentyFirstShotIsLost)
{
    const uint32_t s = add_shooter(level::kind_shooter_open, 5, 5, 1);
    census();
    for (level::projectile& p : projectiles) p = {1, {}, 600, 900, -1, 0, {}};
    obj(s).triggered = 1;
    level::update_shooters_and_projectiles();
    EXPECT_EQ(shots_in_flight(), 20);
    EXPECT_FALSE(obj(s).triggered);
    for (const level::projectile& p : projectiles) EXPECT_EQ(p.px_y, 900);
}

TEST_F(ShooterTest, OpenShootersArePassedAndSolidOnesStopAtTheirBoundary)
{
    const uint32_t s = add_shooter(level::kind_shooter_open, 5, 5, 1);
    add_shooter(level::kind_shooter_open, 8, 5, -1);
    add_shooter(level::kind_shooter, 12, 5, -1);
    fire_and_fly(s);
    EXPECT_EQ(projectiles[0].px_x, 360);

    fresh();
    const uint32_t fast = add_shooter(level::kind_fast_shooter, 5, 5, 1);
    add_shooter(level::kind_fast_shooter, 9, 5, 1);
    EXPECT_EQ(fire_and_fly(fast), 4);  // 30 px a pass, stopped in the other's cell
    EXPECT_EQ(projectiles[0].px_x, 270);
}

TEST_F(ShooterTest, ShotThroughALiftsMiddle)
{
    // The cage rows 2..5 at column 14: the roof row 2, the middle 3 and 4,
    // the floor row 5.
    struct lift_case {
        const char* what;
        int row;
        bool carries_explosive;
        bool rider;
        int32_t end_px;  // where the shot stops
    };
    const lift_case cases[] = {
        {"roof", 2, false, false, 420},
        {"floor", 5, false, false, 420},
        {"middle with an explosive block", 3, true, false, 420},
        {"empty middle", 3, false, false, 900},        // on to the wall at column 30
        {"rider in an empty middle", 3, false, true, 405},  // taken a column before the cage
    };
    bool first = true;
    for (const lift_case& c : cases) {
        if (!first) fresh();
        first = false;
        const uint32_t block = c.carries_explosive ? add_object(level::kind_block, 14, 3, level::material_explosive) : 0;
        if (block) obj(block).state = level::block_in_cage;
        const uint32_t lift = add_object(level::kind_lift, 14, 2);
        obj(lift).state = 1;
        obj(lift).targets[3] = static_cast<uint8_t>(block);
        level::grid_place_lift(lift);
        if (c.rider) place_character(0, 14, 3);
        const uint32_t s = add_shooter(level::kind_shooter_open, 5, c.row, 1);
        level::set_terrain(30, c.row, level::terrain_solid);
        fire_and_fly(s);
        EXPECT_EQ(projectiles[0].px_x, c.end_px) << c.what;
        if (block) {
            EXPECT_EQ(obj(block).effect, level::effect_exploding) << c.what;
        }
        if (c.rider) {
            EXPECT_EQ(level::characters[0].state, level::state_shot) << c.what;
        }
    }
}

}  // namespace
