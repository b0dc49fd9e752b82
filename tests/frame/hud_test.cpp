// The HUD and the pictures that fly to it, on the recording back end.
#include "frame/hud.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/display.h"
#include "core/drawing_objects.h"
#include "core/language.h"
#include "core/level_panels.h"
#include "core/level_phase.h"
#include "core/level_records.h"
#include "core/zoom_effects.h"
#include "files/settings.h"
#include "level/controller_state.h"
#include "platform/record/record_log.h"
#include "tests/support/game_fixture.h"

namespace {

using namespace frame;

class HudTest : public test_support::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        shell::main_sprite = gfx::sprite_create();
        shell::card_sprite = gfx::sprite_create();
        shell::letterbox_offset = 0;
        shell::display_scale = 1.0f;
        scene_alpha = 255;
        std::memset(level::characters, 0, sizeof level::characters);
        level::characters[0].present = 1;
        level::active_character = 0;
        level::character_dead = 0;
        level::character_pair_mode = 0;
        files::push_needs_ctrl = 0;
        files::language = 0;
        level::level_objects[0] = {};
        level::level_objects[0].anim[2] = 60;  // as a level load leaves it
        level::level_objects[0].anim[5] = 8;
        show_steps = show_best = show_time = 0;
        step_count = 0;
        best_steps = 0;
        time_ms = best_time = 0;
        reset_zoom_effects();
    }
    void TearDown() override
    {
        shell::letterbox_offset = 60.0f;
        GameTest::TearDown();
    }
    static int drawn(const std::string& what)
    {
        int n = 0;
        for (const std::string& l : record::lines())
            if ((l.rfind("gfx.draw ", 0) == 0 || l.rfind("gfx.font_draw ", 0) == 0) && l.find(what) != std::string::npos)
                ++n;
        return n;
    }
    // Steps the first picture until no picture flies; its last place before
    // it left goes to *last.
    static int fly(zoom_effect* last)
    {
        int frames = 0;
        while (zoom_effects_running && frames < 1000) {
            *last = zoom_effects[0];
            zoom_effects_step();
            ++frames;
        }
        return frames;
    }
    static int draws() { return record::count("gfx.draw ") + record::count("gfx.font_draw "); }
    static void indicator()
    {
        record::clear();
        draw_character_indicator();
    }
    static void texts()
    {
        record::clear();
        draw_hud_texts();
    }
};

TEST_F(HudTest, TheIndicatorShowsTheCharacterPairAndPushMarksOrOnlyTheDeathMark)
{
    level::active_character = 2;
    level::characters[2].present = 1;
    level::character_pair_mode = 2;
    files::push_needs_ctrl = 1;
    indicator();
    EXPECT_EQ(drawn("src=1500,720,1560,780 centre=0,0 pos=1860,1020 colour=E6FFFFFF"), 1);
    EXPECT_EQ(drawn("src=1620,784,1680,800 centre=0,0 pos=1860,1005 colour=E6FFFFFF"), 1);
    EXPECT_EQ(drawn("src=1500,786,1560,796 centre=0,0 pos=1860,1068 colour=E6FFFFFF"), 1);

    // A fall-proof character has its own picture and the lower pair row.
    level::characters[2].fall_proof = 1;
    scene_alpha = 100;
    indicator();
    EXPECT_EQ(drawn("src=1500,810,1560,870 centre=0,0 pos=1860,1020 colour=E6646464"), 1);
    EXPECT_EQ(drawn("src=1620,814,1680,830"), 1);

    // A death shows the mark alone, opaque.
    level::character_dead = 1;
    indicator();
    EXPECT_EQ(draws(), 1);
    EXPECT_EQ(drawn("src=1290,390,1350,450 centre=0,0 pos=1860,1015 colour=FF646464"), 1);

    // Nobody present: only the push mark.
    level::character_dead = 0;
    std::memset(level::characters, 0, sizeof level::characters);
    indicator();
    EXPECT_EQ(draws(), 1);
    EXPECT_EQ(drawn("src=1500,786,1560,796"), 1);
}

TEST_F(HudTest, TheIndicatorHoldsItsFirstFrameSixtyFramesAfterALoadThenTwentyFive)
{
    // Which strip frame each HUD frame shows: the 60th tick after the load
    // already turns it to frame 1.
    std::string seen;
    for (int i = 0; i < 59 + 6 * 5 + 25 + 1; ++i) {
        indicator();
        for (int f = 0; f < 7; ++f)
            if (drawn("src=" + std::to_string((f + 25) * 60) + ",600,")) seen += static_cast<char>('0' + f);
    }
    std::string expected(59, '0');
    for (char f = '1'; f <= '6'; ++f) expected.append(5, f);
    expected.append(25, '0').append("1");
    EXPECT_EQ(seen, expected);
}

TEST_F(HudTest, TheTopLeftTextsFollowTheSwitchesAndTheBest)
{
    show_best = show_time = 1;
    texts();
    EXPECT_EQ(draws(), 0);  // with the steps off nothing of the bar shows

    struct bar_case {
        uint8_t best, time;
        const char* bar;
        int texts;
    };
    const bar_case bars[] = {
        {0, 0, "src=1125,1802,1325,1842 centre=0,0 pos=5,5", 1},
        {0, 1, "src=1710,1802,2031,1842 centre=0,0 pos=5,5", 2},
        {1, 0, "src=900,1802,1100,1872 centre=0,0 pos=5,5", 2},
        {1, 1, "src=1350,1802,1671,1872 centre=0,0 pos=5,5", 4},
    };
    show_steps = 1;
    for (const bar_case& b : bars) {
        SCOPED_TRACE(b.bar);
        show_best = b.best;
        show_time = b.time;
        texts();
        EXPECT_EQ(drawn(b.bar), 1);
        EXPECT_EQ(record::count("gfx.font_draw "), b.texts);
    }

    step_count = 12;
    best_steps = 12;
    time_ms = 61000;
    best_time = 3600000;
    texts();
    // Equal to the best stays yellow; the best is green.
    EXPECT_EQ(drawn("pos=15,10 colour=FFC8C814 text=Steps:  12"), 1);
    EXPECT_EQ(drawn("pos=15,40 colour=FF14B414 text=Best:    12"), 1);
    EXPECT_EQ(drawn("pos=200,10 colour=FFC8C814 text=/ 01:01"), 1);
    EXPECT_EQ(drawn("pos=200,40 colour=FF14B414 text=/1:00:00"), 1);
    EXPECT_EQ(record::count("gfx.font_create face=ZELFONT_01 height=30"), 1);

    step_count = 13;
    files::language = 1;
    scene_alpha = 128;
    shell::letterbox_offset = 60.5f;
    texts();
    EXPECT_EQ(drawn("pos=15,70 colour=80FA5050 text=Kroků:   13"), 1);
    EXPECT_EQ(drawn("pos=15,100 colour=8014B414 text=Rekord: 12"), 1);

    // Without a best nothing counts as past it.
    best_steps = 0;
    texts();
    EXPECT_EQ(drawn("colour=80C8C814 text=Kroků:   13"), 1);
}

TEST_F(HudTest, TimesBelowAnHourHaveASlashAndABlankFromAnHourOnNoBlank)
{
    EXPECT_STREQ(hud_time_text(0), "/ 00:00");
    EXPECT_STREQ(hud_time_text(59 * 60000 + 59999), "/ 59:59");
    EXPECT_STREQ(hud_time_text(3600000), "/1:00:00");
    EXPECT_STREQ(hud_time_text(10 * 3600000 + 61000), "/10:01:01");
}

TEST_F(HudTest, AFlyingPictureEndsInTheCornerAndASixthDoesNotStart)
{
    // The bottom-right cell: both axes reach the corner together.
    zoom_effect_spawn(63, 35);
    ASSERT_TRUE(zoom_effects_running);
    EXPECT_FLOAT_EQ(zoom_effects[0].x, 1895);
    EXPECT_FLOAT_EQ(zoom_effects[0].y, 1069);
    EXPECT_FLOAT_EQ(zoom_effects[0].step_x, 2);
    zoom_effect last{};
    const int frames = fly(&last);
    // The step grows by 5 % a frame from 2 units: 80 frames from this corner.
    EXPECT_EQ(frames, 80);
    EXPECT_LT(last.x, 5 * last.step_x);
    EXPECT_LT(last.y, 5 * last.step_y);
    EXPECT_GT(last.scale, 0.6f);
    EXPECT_LT(last.alpha, 255 * 0.25f);

    // From the left edge (x 5) it flies up along the edge to the corner.
    zoom_effect_spawn(0, 20);
    EXPECT_FLOAT_EQ(zoom_effects[0].step_y, 2);
    EXPECT_GT(fly(&last), 40);
    EXPECT_GE(last.x, 0);
    EXPECT_LT(last.x, 5);
    EXPECT_LT(last.y, 5 * last.step_y);
    EXPECT_FALSE(zoom_effects_running);

    for (int i = 0; i < zoom_effect_count; ++i) zoom_effect_spawn(10, 10 + i);
    const zoom_effect before = zoom_effects[4];
    zoom_effect_spawn(30, 30);
    EXPECT_EQ(zoom_effects[4].y, before.y);
    reset_zoom_effects();
    EXPECT_FALSE(zoom_effects_running);
    EXPECT_FALSE(zoom_effects[4].active);
}

TEST_F(HudTest, FlyingPicturesDrawScaledSoTheirCornerLandsWhereTheyAre)
{
    shell::display_scale = 0.5f;
    shell::letterbox_offset = 40;
    zoom_effect_spawn(20, 10);  // x 605, y 319
    zoom_effects[0].alpha = 200.7f;
    record::clear();
    gfx::sprite_begin(shell::main_sprite, gfx::sprite_alpha_blend);
    draw_zoom_effects();
    gfx::sprite_end(shell::main_sprite);
    // Drawn at (x, y + letterbox) / scale through a scale of scale x display_scale.
    EXPECT_EQ(drawn("src=1875,915,1975,975 centre=0,0 pos=3025,1795 colour=C8FFFFFF xf=0.1,0,0,0.1,0,0"), 1);
    // main_sprite makes way for card_sprite and comes back.
    const int main_id = gfx::record_gfx::sprite_id(shell::main_sprite);
    const int card_id = gfx::record_gfx::sprite_id(shell::card_sprite);
    std::string order;
    for (const std::string& l : record::lines())
        if (l.rfind("gfx.sprite_", 0) == 0) order += l.substr(0, l.find(" flags")) + ";";
    char expected[256];
    snprintf(expected, sizeof expected,
             "gfx.sprite_begin sprite=%d;gfx.sprite_end sprite=%d;gfx.sprite_begin sprite=%d;gfx.sprite_end "
             "sprite=%d;gfx.sprite_begin sprite=%d;gfx.sprite_end sprite=%d;",
             main_id, main_id, card_id, card_id, main_id, main_id);
    EXPECT_EQ(order, expected);

    // Nothing flying: main_sprite is left alone.
    reset_zoom_effects();
    record::clear();
    draw_zoom_effects();
    EXPECT_EQ(record::lines().size(), 0u);
}

}  // namespace
