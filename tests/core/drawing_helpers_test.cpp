/*
 * Covers the shell's drawing and random helpers against the recorded graphics lines. Lines and
 * draw positions go from design units to the screen: y is shifted by the letterbox offset, and
 * scaling, where applied, multiplies the shifted value. Rectangles come out as four lines, or as
 * one line per row when filled. The alpha-max blend states apply only in certain episodes. Random
 * values come from the runtime generator after a fixed seed.
 */
#include "core/drawing_helpers.h"

#include <gtest/gtest.h>

#include <string>

#include "core/current_level.h"
#include "core/drawing_objects.h"
#include "core/environment.h"
#include "core/level_records.h"
#include "core/random_numbers.h"
#include "shell/device.h"
#include "tests/support/game_fixture.h"

namespace {

class DrawingHelpers : public test_support::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        shell::line_drawer = gfx::line_create();
        shell::display_scale = 1.0f;
        shell::letterbox_offset = 0;
    }
    void TearDown() override
    {
        shell::display_scale = 1.0f;
        // TearDown restores a letterbox offset of 60 rather than the 0 that SetUp used.
        shell::letterbox_offset = 60.0f;
        GameTest::TearDown();
    }
};

TEST_F(DrawingHelpers, LinesMapDesignUnitsThroughScaleAndLetterbox)
{
    shell::display_scale = 0.5f;
    shell::letterbox_offset = 60;
    shell::draw_line(0, 0, 1920, 0, 0xFF102030);
    // Both coordinates are scaled, and y carries the offset first: (0 + 60) x 0.5 = 30 and 1920 x
    // 0.5 = 960.
    EXPECT_EQ(record::find("gfx.line"), "gfx.line colour=FF102030 points=0,30 960,30");
    EXPECT_FLOAT_EQ(shell::line_points[1].x, 960);
}

TEST_F(DrawingHelpers, RectanglesOutlinedOrFilledByRows)
{
    shell::draw_rect(10, 20, 30, 40, 0xFFFFFFFF, 0);
    std::vector<std::string> expected = {
        "gfx.line colour=FFFFFFFF points=10,20 10,40",  // left
        "gfx.line colour=FFFFFFFF points=10,20 30,20",  // top
        "gfx.line colour=FFFFFFFF points=10,40 30,40",  // bottom
        "gfx.line colour=FFFFFFFF points=30,20 30,40",  // right
    };
    EXPECT_EQ(record::lines(), expected);

    record::clear();
    // A filled rectangle draws one horizontal line per row from top to bottom inclusive. Rows 100
    // to 100 give one line, top above bottom gives none, and rows 100 to 104 give five.
    shell::draw_rect(0, 100, 50, 100, 0xFFFFFFFF, 1);
    EXPECT_EQ(record::lines(), std::vector<std::string>{"gfx.line colour=FFFFFFFF points=0,100 50,100"});
    record::clear();
    shell::draw_rect(0, 101, 50, 100, 0xFFFFFFFF, 1);
    EXPECT_TRUE(record::lines().empty());
    shell::draw_rect(0, 100, 50, 104, 0xFFFFFFFF, 1);
    EXPECT_EQ(record::count("gfx.line"), 5);
}

TEST_F(DrawingHelpers, DrawPositionsCarryTheLetterbox)
{
    shell::letterbox_offset = -34;
    shell::display_scale = 0.5f;
    shell::set_draw_pos(100, 200);
    EXPECT_FLOAT_EQ(shell::draw_pos.x, 100);
    // set_draw_pos adds the offset without scaling: 200 - 34 = 166. The scaled origin below gives
    // -34 x 0.5 = -17.
    EXPECT_FLOAT_EQ(shell::draw_pos.y, 166);
    shell::set_draw_pos_f(1.5f, 2.5f);
    EXPECT_FLOAT_EQ(shell::draw_pos.y, -31.5f);
    shell::set_draw_pos_origin();
    EXPECT_FLOAT_EQ(shell::draw_pos.x, 0);
    EXPECT_FLOAT_EQ(shell::draw_pos.y, -34);
    shell::set_draw_pos_scaled_origin();
    EXPECT_FLOAT_EQ(shell::draw_pos.y, -17);
    EXPECT_FLOAT_EQ(shell::draw_pos.z, 0);
}

TEST_F(DrawingHelpers, AlphaMaxBlendOnlyInItsEpisodes)
{
    struct {
        int32_t episode;
        uint8_t backdrop_drawn;
        bool sets;
    } const cases[] = {
        {1, 0, true}, {1, 1, true}, {6, 0, true}, {6, 1, false}, {0, 0, false}, {2, 0, false}, {7, 0, false},
    };
    // Episode 1 always sets the four render states. Episode 6 sets them only when no backdrop has
    // been drawn, and the other episodes never do.
    for (const auto& c : cases) {
        level::level_episode = c.episode;
        frame::backdrop_drawn = c.backdrop_drawn;
        record::clear();
        shell::set_alpha_max_blend();
        if (c.sets) {
            std::vector<std::string> expected = {"gfx.render_state 206=1", "gfx.render_state 207=2",
                                                 "gfx.render_state 208=2", "gfx.render_state 209=5"};
            EXPECT_EQ(record::lines(), expected) << "episode " << c.episode;
        } else {
            EXPECT_TRUE(record::lines().empty()) << "episode " << c.episode;
        }
    }
    // Restores the globals for the tests that follow.
    level::level_episode = 0;
    frame::backdrop_drawn = 0;
}

TEST_F(DrawingHelpers, RandomNumbersComeFromTheRuntimeGenerator)
{
    sys::crt_srand(1);  // draws 41, 18467, 6334, ...
    // Both results fit min + draw % (max - min + 1): 41 % 10 = 1 and 10 + 18467 % 10 = 17.
    EXPECT_EQ(shell::random_between(0, 9), 1);
    EXPECT_EQ(shell::random_between_capped(10, 19), 17);
    for (int i = 0; i < 1000; i++) {
        ASSERT_EQ(shell::random_between(5, 5), 5);
        int32_t v = shell::random_between(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
    }
    sys::crt_srand(1);
    // The first draw after reseeding, 41, leaves character 2's idle timer at 10041.
    shell::reset_idle_timer(2);
    EXPECT_EQ(level::characters[2].idle_timer, 10041);
}

}  // namespace
