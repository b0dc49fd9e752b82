// The wall tiles, the decorations of every family, the rotating decorations
// and the passes in front of the objects: what each draws, in which order,
// what it advances and what it plays.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/level_records.h"
#include "core/wall_clock.h"
#include "frame/decoration_drawing.h"
#include "frame/draw_support.h"
#include "frame/front_drawing.h"
#include "frame/object_drawing.h"
#include "level/level_setup.h"
#include "level/nim.h"
#include "level/signals.h"
#include "level/sound_events.h"
#include "tests/frame/look_scene.h"

namespace {

using level::level_object;
using level::pixel_rect;
using test_support::look_names;
using test_support::story_runs;

class Decorations : public test_support::LookScene {
protected:
    void SetUp() override
    {
        LookScene::SetUp();
        frame::animx_slot_count = 2;
        frame::nim_play = nullptr;
        level::level_episode = 2;
        level::light_object = 0;
        level::level_dark = 0;
        level::light_fade_step = 0;
        std::memset(level::projectiles, 0, sizeof level::projectiles);
        std::memset(&level::layer4_rect, 0, sizeof level::layer4_rect);
        shell::clock_hour24 = shell::clock_hour12 = shell::clock_minute = shell::clock_second = 0;
    }
    void TearDown() override
    {
        frame::animx_slot_count = 0;
        frame::nim_play = level::nim_play;
        LookScene::TearDown();
    }
    // A decoration drawn from animation slot 1: a one-row strip of w x h
    // pictures from (sx, sy), still unless it is given a run.
    level_object& decoration(int32_t kind, int x, int y, int sx = 0, int sy = 0, int w = 30, int h = 30)
    {
        const uint32_t i = add_object(kind, x, y);
        level_object& o = with_picture(i, sx, sy, w, h);
        o.interactive = 0;
        o.deco_params[3] = 1;
        return o;
    }
    static void animate(level_object& o, int period, int count, int gap = 2)
    {
        o.anim[frame::anim_run] = 1;
        o.anim[frame::anim_period] = period;
        o.anim[frame::anim_frame_count] = count;
        o.anim[frame::anim_gap] = gap;
    }
    static std::string deco(pixel_rect r, int x, int y, const char* colour = "FF808080")
    {
        return draw(main_id(), files::animx_slots[1].texture, r, x, y, colour);
    }
    static std::string draw(int sprite, gfx::texture* t, pixel_rect r, int x, int y, const char* colour)
    {
        char line[200];
        snprintf(line, sizeof line, "gfx.draw sprite=%d tex=%d src=%d,%d,%d,%d centre=0,0 pos=%d,%d colour=%s", sprite,
                 gfx::record_gfx::texture_id(t), r.left, r.top, r.right, r.bottom, x, y, colour);
        return line;
    }
    using ObjectScene::draw;
    static uint32_t index_of(const level_object& o) { return static_cast<uint32_t>(&o - level::level_objects); }
};

// ---------------------------------------------------------------------------
// A level with one of each: every pass in its order, every family drawn.

TEST_F(Decorations, EveryPassInItsOrderWithOneOfEachFamily)
{
    const uint32_t marker = add_object(level::kind_foreground_marker, 1, 1);  // a machine
    level::level_objects[marker].passive = 1;
    with_picture(add_static(level::kind_lever, 2, 2), 600, 0, 30, 30);
    level_object& gate = with_picture(add_static(level::kind_one_way_gate, 4, 2), 0, 1540, 30, 60);
    gate.on = 1;
    animate(gate, 1, 4);
    animate(decoration(0xc8, 10, 5), 2, 4);
    decoration(0x13d, 11, 5);  // a sound source: nothing drawn
    decoration(level::kind_nim_terminal, 12, 5).params[0] = 3;
    decoration(0x146, 18, 5);
    decoration(0x1a1, 22, 5, 0, 0, 60, 40);
    decoration(level::kind_light_linked_decoration, 26, 5);
    decoration(0x14b, 32, 5).height = 30;
    animate(decoration(0x10e, 34, 5), 3, 200);
    decoration(0x134, 36, 5, 0, 0, 90, 60);
    decoration(0x150, 38, 5).deco_params[2] = 1;  // spinning
    level_object& mover = decoration(0x104, 0, 10);
    mover.on = 1;
    decoration(0x116, 0, 0).on = 1;
    census();
    level::set_terrain(5, 20, level::terrain_crumble_under);
    level::set_terrain(6, 20, level::terrain_solid2);
    level::set_crack(6, 20, 3);
    level::projectiles[0] = {1, {}, 300, 600, 1, 0, {}};
    level::layer4_rect.num_of_rects = 1;
    const int r4[4] = {0, 0, 120, 90};
    std::memcpy(level::layer4_rect.rects[0], r4, sizeof r4);
    level_object& pulser = level::level_objects[level::object_count - 1];
    pulser.timer_reset = 900;

    frame::draw_wall_tiles();
    frame::draw_decorations();
    frame::draw_rotating_decorations();
    frame::draw_object_passes();
    frame::draw_front_passes();

    const std::vector<std::string> target_pass = {"end main", "to a small target", "begin target copying",
                                                  "draw red on target", "end target", "begin target blended"};
    std::vector<std::string> expected = {"draw wall layer"};  // a plain cell
    // a cracked cell: the cell with its crack erased in the tile target
    expected.insert(expected.end(), target_pass.begin(), target_pass.end());
    for (const char* l : {"draw wall layer on target", "end target", "begin target blended", "draw atlas on target",
                          "end target", "to back buffer", "begin main blended", "draw tile target",
                          // the generic (1), Nim (body and 3 pebbles), the clock (dial and 3
                          // hands), the digital clock (face and 6 digits), the light machine
                          // (wheel and housing); the scrolling strip from the atlas; the
                          // walker and the machine-linked decoration
                          "draw deco x18", "draw atlas", "draw deco x2",
                          // the rotating decoration
                          "end main", "begin rotor blended", "draw deco on rotor", "end rotor", "begin main blended",
                          // the object passes: the active character and layer 3 over it
                          "draw red"})
        expected.push_back(l);
    expected.insert(expected.end(), target_pass.begin(), target_pass.end());
    for (const char* l : {"draw red on target", "end target", "begin target blended", "draw layer 3 on target", "end target",
                          "to back buffer", "begin main blended", "draw character target",
                          // the projectile, the lever and the running gate; the foreground;
                          // the two movers
                          "draw atlas x3", "draw foreground", "draw deco x2"})
        expected.push_back(l);
    EXPECT_EQ(story_runs(look_names), expected);
    EXPECT_EQ(gate.anim[frame::anim_frame], 1);
}

// ---------------------------------------------------------------------------
// Wall tiles.

TEST_F(Decorations, WallTilesDrawChangeableCellsAndTheirCracks)
{
    level::set_terrain(2, 3, level::terrain_crumble_over);  // stage 0: plain
    level::set_terrain(4, 3, level::terrain_crumble_under);
    level::set_crack(4, 3, 1);  // stage 1: mask 0
    level::set_terrain(6, 3, level::terrain_solid);         // never a tile
    level::set_crack(8, 3, 5);                              // crumbled: terrain 0
    frame::draw_wall_tiles();
    EXPECT_EQ(draws(), (std::vector<std::string>{
                           draw(main_id(), frame::wall_layer_picture, {60, 90, 90, 120}, 60, 150, "FF808080"),
                           draw(main_id(), frame::tile_target, {0, 0, 30, 30}, 120, 150, "FF808080"),
                       }));
    EXPECT_NE(record::find("gfx.draw sprite=" + std::to_string(sprite_of(shell::render_target_sprite)) + " tex=" +
                           std::to_string(tex(screens::anim_atlas)) + " src=0,930,30,960"),
              "");
}

// ---------------------------------------------------------------------------
// The generic animation, its pauses and its sounds.

TEST_F(Decorations, DripperPausesOnItsLastPictureAndDripsOnItsFrame)
{
    level_object& o = decoration(0xc8, 10, 5);
    animate(o, 1, 16);
    census();
    level::active_character = 0;
    stand(0, 10, 5);
    sys::crt_srand(3);
    int pause = 0;
    std::vector<std::pair<std::string, int>> drips;
    for (int i = 0; i < 15; ++i) {
        record::clear();
        frame::draw_decorations();
        for (auto& p : played()) drips.push_back(p);
        if (o.anim[frame::anim_frame] == 15) pause = o.anim[frame::anim_period];
    }
    EXPECT_GE(pause, 100);  // held on the last picture
    EXPECT_LE(pause, 400);
    ASSERT_EQ(drips.size(), 1u);  // frame 13, one cell below
    EXPECT_EQ(drips[0].first, "w018");
    EXPECT_GE(drips[0].second, 18050);
    EXPECT_EQ(o.sprite_rect.left, 15 * 32);
    o.anim[frame::anim_tick] = o.anim[frame::anim_period] - 1;
    frame::draw_decorations();
    EXPECT_EQ(o.anim[frame::anim_frame], 0);
    EXPECT_EQ(o.anim[frame::anim_period], 8);  // running again
}

TEST_F(Decorations, MultiRowStripsWrapOntoTheirRows)
{
    level_object& o = decoration(0x160, 3, 3, 10, 20, 40, 50);
    o.params[0] = 4;  // four pictures a row
    o.anim[frame::anim_gap] = 2;
    o.anim[frame::anim_row_gap] = 6;
    o.anim[frame::anim_frame] = 6;
    frame::set_multi_row_rect(o, 0);
    EXPECT_EQ(o.sprite_rect.left, 10 + 42 * 2);
    EXPECT_EQ(o.sprite_rect.top, 20 + 56);
    frame::set_multi_row_rect(o, 62);
    EXPECT_EQ(o.sprite_rect.top, 20 + 56 - 62);
    o.anim[frame::anim_frame] = 3;
    frame::set_multi_row_rect(o, 62);
    EXPECT_EQ(o.sprite_rect.top, 20);  // the first row is never shifted
}

TEST_F(Decorations, LoopLoudnessOfDecorationsIsRaisedNotSummed)
{
    stand(0, 10, 5).active = 1;
    decoration(0xd2, 10, 5);  // beside the character: full volume
    decoration(0xe6, 10, 5);  // the same, halved
    decoration(0x13f, 13, 5);  // three cells off, with a range of 18
    census();
    frame::draw_decorations();
    EXPECT_EQ(level::loop_loudness[level::loud_19], 200);
    EXPECT_GT(level::loop_loudness[level::loud_117], 0);
    EXPECT_LT(level::loop_loudness[level::loud_117], 200);
}

// A slot number from the level file that names no slot draws nothing; the
// other decorations are drawn as usual.
TEST_F(Decorations, DecorationWithoutItsAnimationSlotDrawsNothing)
{
    decoration(0xc8, 1, 1).deco_params[3] = 7;
    decoration(0xc8, 2, 1).deco_params[3] = -1;
    decoration(level::kind_nim_terminal, 4, 1).deco_params[3] = 1 << 30;
    decoration(0xc8, 9, 1);
    census();
    frame::draw_decorations();
    EXPECT_EQ(draws(), (std::vector<std::string>{deco({0, 0, 30, 30}, 270, 90)}));
}

// ---------------------------------------------------------------------------
// Clocks.

struct hour_case {
    int hour, minute;
    pixel_rect hand;
};

TEST_F(Decorations, ClockHandsShowTheLocalTime)
{
    decoration(0x146, 10, 10);
    census();
    const hour_case cases[] = {
        {5, 59, {1740, 420, 1800, 480}},  // picture 29 of the first row
        {6, 0, {0, 480, 60, 540}},        // picture 0 of the second
    };
    for (const hour_case& c : cases) {
        shell::clock_hour12 = c.hour;
        shell::clock_minute = c.minute;
        shell::clock_second = 45;
        record::clear();
        frame::draw_decorations();
        EXPECT_EQ(draws(), (std::vector<std::string>{
                               deco({1860, 540, 1920, 600}, 300, 360),  // dial
                               deco(c.hand, 300, 360),
                               deco({60 * (c.minute % 30), 60 * (c.minute / 30 + 9), 60 * (c.minute % 30) + 60,
                                     60 * (c.minute / 30 + 10)},
                                    300, 360),
                               deco({900, 720, 960, 780}, 300, 360),  // second 45
                           }));
    }
}

TEST_F(Decorations, DigitalClockShowsHoursMinutesAndSeconds)
{
    decoration(0x1a1, 10, 10, 100, 200, 60, 40);
    census();
    shell::clock_hour24 = 21;
    shell::clock_minute = 7;
    shell::clock_second = 58;
    frame::draw_decorations();
    const std::vector<std::string> d = draws();
    ASSERT_EQ(d.size(), 7u);
    EXPECT_EQ(d[1], deco({120, 240, 126, 252}, 304, 363));  // 2
    EXPECT_EQ(d[2], deco({110, 240, 116, 252}, 312, 363));  // 1
    EXPECT_EQ(d[4], deco({170, 240, 176, 252}, 331, 363));  // 7
    EXPECT_EQ(d[6], deco({180, 240, 186, 252}, 350, 363));  // 8
}

// The machine lit by the level's light slows down to a stop in the dark and
// speeds up again when the light comes back.
TEST_F(Decorations, LightMachineStopsInTheDarkAndRunsInTheLight)
{
    const uint32_t light = add_static(level::kind_light, 1, 1);
    level_object& m = decoration(level::kind_light_linked_decoration, 10, 10);
    census();
    level::light_object = static_cast<int32_t>(light);
    level::init_linked_state_objects();
    EXPECT_EQ(m.anim[frame::anim_period], 2);
    level::level_dark = 1;
    for (int i = 0; i < 300; ++i) frame::draw_decorations();
    EXPECT_EQ(m.anim[frame::anim_period], 9);
    const int32_t frame_now = m.anim[frame::anim_frame];
    for (int i = 0; i < 50; ++i) frame::draw_decorations();
    EXPECT_EQ(m.anim[frame::anim_frame], frame_now);  // stopped
    level::level_dark = 0;
    for (int i = 0; i < 100; ++i) frame::draw_decorations();
    EXPECT_EQ(m.anim[frame::anim_period], 2);
    // Its wheel goes round in three rows of five pictures.
    EXPECT_GE(m.sprite_rect.top, 158);
    EXPECT_LE(m.sprite_rect.top, 158 + 2 * 97);
}

// ---------------------------------------------------------------------------
// The Nim terminal.

// The terminal's move for the tests: one pebble from the last heap that has one.
void take_last(level_object& t, int32_t mode)
{
    if (mode == 1 || mode == 6) {
        t.params[0] = 3, t.params[1] = 5, t.params[2] = mode == 1 ? 6 : 7;
        t.state = 2, t.effect = 0, t.counter = 0;
        return;
    }
    for (int h = 2; h >= 0; --h)
        if (t.params[h] > 0) {
            t.params[h] -= 1;
            return;
        }
}

class Nim : public Decorations {
protected:
    void SetUp() override
    {
        Decorations::SetUp();
        frame::nim_play = take_last;
        for (int k = 0; k < 5; ++k) levers[k] = add_static(level::kind_lever, 2 + k, 2);
        level_object& t = decoration(level::kind_nim_terminal, 20, 5);
        terminal = index_of(t);
        const int slots[5] = {0, 2, 3, 5, 6};
        for (int k = 0; k < 5; ++k) t.anim[slots[k]] = static_cast<int32_t>(levers[k]);
        census();
        frame::draw_decorations();  // deals the first position
        record::clear();
    }
    level_object& t() { return level::level_objects[terminal]; }
    // A lever of the terminal fires it; the terminal's pass takes the press.
    std::vector<std::pair<std::string, int>> press(int k)
    {
        record::clear();
        t().params[3] = static_cast<int32_t>(levers[k]);
        frame::draw_decorations();
        return played();
    }
    uint32_t levers[5] = {};
    uint32_t terminal = 0;
};

TEST_F(Nim, TakesFromOneHeapAndRefusesAnother)
{
    EXPECT_EQ(t().params[0], 3);
    EXPECT_EQ(t().state, 2);
    EXPECT_TRUE(press(1).empty());
    EXPECT_TRUE(press(1).empty());
    EXPECT_EQ(t().params[0], 1);
    EXPECT_EQ(t().effect, 11);
    EXPECT_EQ(press(2), (std::vector<std::pair<std::string, int>>{{"w109", 22050}}));  // another heap
    EXPECT_EQ(t().params[1], 5);
    // The marks: the heap being taken from and the end-of-turn sign.
    EXPECT_EQ(draws().end()[-2], deco({219, 8, 231, 20}, 639, 218));
    EXPECT_EQ(draws().back(), deco({304, 52, 324, 121}, 724, 262));
    // The end of the turn: the terminal starts thinking at once.
    EXPECT_EQ(press(4), (std::vector<std::pair<std::string, int>>{{"w110", 22050}}));
    EXPECT_EQ(t().state, 3);
    EXPECT_EQ(press(4), (std::vector<std::pair<std::string, int>>{{"w109", 22050}}));  // not the player's turn
}

TEST_F(Nim, TerminalThinksThenMovesAndTheLastPebbleWins)
{
    press(1);
    press(4);  // the first frame of its thinking
    std::vector<std::pair<std::string, int>> sounds;
    int lit = 0;
    for (int i = 0; i < 201; ++i) {
        record::clear();
        frame::draw_decorations();
        for (auto& p : played()) sounds.push_back(p);
        for (const std::string& d : draws())
            if (d.find("src=") != std::string::npos && d.find(",270,") != std::string::npos) ++lit;
    }
    EXPECT_EQ(sounds, (std::vector<std::pair<std::string, int>>{{"w107", 22050}, {"w108", 22050}}));
    EXPECT_EQ(lit, 2 * 200);  // both lights while it thinks, 201 frames with the first
    EXPECT_EQ(t().state, 2);
    EXPECT_EQ(t().params[2], 5);  // its move

    // Down to the last pebble on the terminal's turn: it has to take it.
    t().params[0] = 0, t().params[1] = 0, t().params[2] = 1;
    t().state = 3;
    t().counter = 200;
    t().target_count = 2;
    const uint32_t door = add_static(0x40, 9, 9);
    const uint32_t gate = add_static(level::kind_logic_gate, 9, 11);
    t().targets[0] = static_cast<uint8_t>(door);
    t().targets[1] = static_cast<uint8_t>(gate);
    record::clear();
    frame::draw_decorations();
    EXPECT_EQ(t().state, 5);
    EXPECT_EQ(played(), (std::vector<std::pair<std::string, int>>{{"w108", 22050}, {"w112", 22050}}));
    // The prize comes on the 150th frame of the won game, counting the one
    // that won it.
    for (int i = 0; i < 148; ++i) frame::draw_decorations();
    EXPECT_EQ(level::level_objects[door].triggered, 0);
    frame::draw_decorations();  // the prize
    EXPECT_EQ(level::level_objects[door].triggered, 1);
    EXPECT_EQ(level::level_objects[gate].params[2], static_cast<int32_t>(terminal));
    EXPECT_EQ(t().counter, 151);
    frame::draw_decorations();
    EXPECT_EQ(level::level_objects[door].triggered, 1);  // once
}

TEST_F(Nim, ALostGameIsDealtAgainByTheFirstLever)
{
    t().params[0] = t().params[1] = t().params[2] = 0;
    t().state = 3;
    frame::draw_decorations();
    EXPECT_EQ(t().state, 4);
    EXPECT_EQ(press(1), (std::vector<std::pair<std::string, int>>{{"w109", 22050}}));
    EXPECT_EQ(press(0), (std::vector<std::pair<std::string, int>>{{"w108", 22050}}));
    EXPECT_EQ(t().state, 2);
    EXPECT_EQ(t().params[2], 7);  // dealt as a winning position this time
    EXPECT_EQ(press(0), (std::vector<std::pair<std::string, int>>{{"w109", 22050}}));  // only after a lost game
}

// The prize goes through the firing rule of levers and gates: an AND gate
// wired to the terminal and a lever opens, and another terminal that has
// this one as a button takes the press.
TEST_F(Nim, ThePrizeFeedsAnAndGateAndPressesAnotherTerminalsButton)
{
    level::clear_level_tables();
    next_object = 1;
    const uint32_t gate = add_object(level::kind_logic_gate, 9, 11, 3);
    const uint32_t lever = add_static(level::kind_lever, 2, 2);
    const uint32_t door = add_static(0x40, 9, 9);
    level_object& won = decoration(level::kind_nim_terminal, 20, 5);
    level_object& other = decoration(level::kind_nim_terminal, 40, 5);
    const uint32_t first = index_of(won), second = index_of(other);
    level_object& g = level::level_objects[gate];
    g.params[0] = static_cast<int32_t>(first);
    g.params[1] = static_cast<int32_t>(lever);
    g.targets[0] = static_cast<uint8_t>(door);
    g.target_count = 1;
    level::level_objects[lever].targets[0] = static_cast<uint8_t>(gate);
    level::level_objects[lever].target_count = 1;
    won.targets[0] = static_cast<uint8_t>(gate);
    won.targets[1] = static_cast<uint8_t>(second);
    won.target_count = 2;
    other.anim[2] = static_cast<int32_t>(first);  // its first heap's button
    census();
    frame::draw_decorations();  // deals both games
    level::fire_targets(lever);
    EXPECT_EQ(g.params[3], 1);

    // The first terminal has just won; its prize comes with the next frame.
    won.params[0] = won.params[1] = won.params[2] = 0;
    won.state = 5;
    won.counter = 149;
    frame::draw_decorations();
    EXPECT_EQ(g.params[2], 1);
    EXPECT_EQ(other.params[0], 2) << "a pebble taken from the first heap";
    EXPECT_EQ(other.effect, 11);
    EXPECT_EQ(other.params[3], 0);
    level::update_logic_gates();
    EXPECT_EQ(g.flag_c, 1);
    EXPECT_EQ(level::level_objects[door].triggered, 1);
}

// A press names a lever by its object index; a slot or a press that names
// anything else (a damaged level) is no press at all.
TEST_F(Nim, OnlyALeverPresses)
{
    const int32_t not_levers[] = {300, -4, static_cast<int32_t>(terminal)};
    for (int32_t bad : not_levers) {
        t().anim[0] = bad;  // the new-game slot
        t().anim[2] = bad;  // the first heap's
        t().params[3] = bad;
        record::clear();
        frame::draw_decorations();
        EXPECT_EQ(t().params[3], 0) << bad;
        EXPECT_TRUE(played().empty()) << bad;
        EXPECT_EQ(t().params[0], 3) << bad;
    }
}

// ---------------------------------------------------------------------------
// Rotating decorations.

TEST_F(Decorations, ClockHandsTurnWithTheTimeAndAPendulumTicks)
{
    level_object& hour = decoration(0x150, 10, 10);
    hour.deco_params[2] = 1;
    hour.subtype = 4;
    hour.motion_a = 30;
    hour.motion_b = 40;
    census();
    shell::clock_hour12 = 3;
    shell::clock_minute = 0;
    shell::clock_second = 0;
    frame::draw_rotating_decorations();
    // A quarter turn at three o'clock, about the hand's centre at (330, 340)
    // of the level (the letterbox is 60).
    const float quarter = (0.0f / 12 + 300 * 3.0f) * 0.01745329238474369f * 0.1f;
    EXPECT_NEAR(quarter, 1.5707963f, 1e-6);
    const gfx::matrix2d expected = gfx::matrix_transformation_2d(30, 40, 1, 1, 30, 40, quarter, 300, 360);
    const gfx::matrix2d m = gfx::sprite_transform(shell::rotor_sprite);
    EXPECT_FLOAT_EQ(m.m11, expected.m11);
    EXPECT_FLOAT_EQ(m.m12, expected.m12);
    EXPECT_FLOAT_EQ(m.dx, expected.dx);
    EXPECT_FLOAT_EQ(m.dy, expected.dy);

    level_object& pendulum = decoration(0x17e, 20, 10);
    pendulum.deco_params[2] = 1;
    pendulum.subtype = 1;
    pendulum.params[0] = 10;
    const float step = 3.14159274f / 40;
    pendulum.timer = 3.14159274f - step;  // one step before the middle
    pendulum.timer_reset = step;
    census();
    stand(0, 21, 12).active = 1;
    record::clear();
    frame::draw_rotating_decorations();
    EXPECT_EQ(played(), (std::vector<std::pair<std::string, int>>{{"w127", 22050}}));
    EXPECT_EQ(pendulum.deco_params[1], 30);
    std::vector<std::pair<std::string, int>> more;
    for (int i = 0; i < 200 && more.empty(); ++i) {
        record::clear();
        frame::draw_rotating_decorations();
        more = played();
    }
    EXPECT_EQ(more, (std::vector<std::pair<std::string, int>>{{"w126", 22050}}));  // tick, then tock
}

// ---------------------------------------------------------------------------
// The passes in front of the objects.

struct shot_case {
    int episode;
    bool fast;
    int dir;
    pixel_rect picture;
};

TEST_F(Decorations, ProjectilePicturesByEpisodeSpeedAndDirection)
{
    const shot_case cases[] = {
        {3, false, 1, {930, 90, 960, 120}}, {3, false, -1, {930, 60, 960, 90}}, {2, false, 1, {960, 60, 990, 90}},
        {2, false, -1, {990, 60, 1020, 90}}, {3, true, 1, {960, 90, 990, 120}},  {2, true, -1, {990, 90, 1020, 120}},
    };
    for (const shot_case& c : cases) {
        level::level_episode = c.episode;
        level::projectiles[5] = {1, {}, 450, 300, c.dir, static_cast<uint8_t>(c.fast), {}};
        record::clear();
        frame::draw_projectiles();
        EXPECT_EQ(draws(), (std::vector<std::string>{draw(main_id(), screens::anim_atlas, c.picture, 450, 360, "FF808080")}));
    }
}

TEST_F(Decorations, GateRunningBackwardsWrapsToItsLastPicture)
{
    level_object& gate = with_picture(add_static(level::kind_one_way_gate, 4, 2), 100, 1540, 30, 60);
    gate.on = 1;
    animate(gate, 2, 5);
    gate.anim[frame::anim_run] = -1;
    census();
    std::vector<int> frames;
    for (int i = 0; i < 8; ++i) {
        frame::draw_levers_and_gates();
        frames.push_back(gate.anim[frame::anim_frame]);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 4, 4, 3, 3, 2, 2, 1}));
    EXPECT_EQ(gate.sprite_rect.left, 100 + 32);
    gate.passive = 1;
    record::clear();
    frame::draw_levers_and_gates();
    EXPECT_TRUE(draws().empty());
}

TEST_F(Decorations, ForegroundOnlyInsideItsRectanglesAndOnlyWithItsMarker)
{
    level::layer4_rect.num_of_rects = 2;
    const int rects[2][4] = {{0, 0, 120, 90}, {600, 900, 660, 1080}};
    std::memcpy(level::layer4_rect.rects, rects, sizeof rects);
    census();  // no marker
    frame::draw_foreground();
    EXPECT_TRUE(draws().empty());
    add_object(level::kind_foreground_marker, 1, 1);
    census();
    frame::draw_foreground();
    EXPECT_EQ(draws(), (std::vector<std::string>{
                           draw(main_id(), frame::foreground_picture, {0, 0, 120, 90}, 0, 60, "FF808080"),
                           draw(main_id(), frame::foreground_picture, {600, 900, 660, 1080}, 600, 960, "FF808080"),
                       }));
}

// ---------------------------------------------------------------------------
// Ambient movers.

TEST_F(Decorations, FixedPointMoverIsDrawnWithItsFraction)
{
    level_object& m = decoration(0x110, 0, 10);
    m.on = 1;
    m.counter = 92;
    m.counter2 = 12;
    m.timer = 0;  // straight
    census();
    frame::draw_ambient_movers();
    EXPECT_EQ(m.px_x, 10);
    EXPECT_NE(record::find("gfx.draw").find("pos=10.4,360"), std::string::npos) << record::find("gfx.draw");
}

struct pulser_case {
    float y;
    bool drawn;
    pixel_rect source;
    int drawn_y;
};

TEST_F(Decorations, RisingPulserIsCutAtTheBottomAndTop)
{
    const pulser_case cases[] = {
        {1000, true, {0, 0, 30, 90}, 1060},   // its lower 70 cut off (160 tall)
        {1080, false, {}, 0},
        {-40, true, {0, 40, 30, 160}, 60},    // its top cut, at the top of the level
        {-150, false, {}, 0},
    };
    for (const pulser_case& c : cases) {
        SCOPED_TRACE(c.y);
        level::clear_level_tables();
        next_object = 1;
        level_object& p = decoration(0x116, 0, 0, 0, 0, 30, 160);
        p.on = 1;
        p.motion_a = 500;
        p.anim[frame::anim_frame] = 20;  // mid-pulse
        p.motion_b = 20;
        census();
        // The offset this frame is known; the base puts the picture at c.y.
        const float v = 35, pulse = (v - 10) / 57.333332f + 1.25f;
        const float offset = (std::cos(pulse * 3.14159265f) + 1) * 20;
        p.timer = offset;
        p.timer_reset = c.y + offset;
        record::clear();
        frame::draw_ambient_movers();
        if (!c.drawn) {
            EXPECT_TRUE(draws().empty());
            continue;
        }
        ASSERT_EQ(draws().size(), 1u);
        char expected[200];
        snprintf(expected, sizeof expected, "src=%d,%d,%d,%d centre=0,0 pos=500,%d colour=DC808080", c.source.left,
                 c.source.top, c.source.right, c.source.bottom, c.drawn_y);
        EXPECT_NE(draws()[0].find(expected), std::string::npos) << draws()[0];
    }
}

TEST_F(Decorations, CrossingMoverWaitsAtNightAndCallsOncePerCrossing)
{
    level::set_episode(1);
    level::episode_env.episode_sample_count = 2;
    level::episode_env.episode_samples[1] = audio::sound_samples[18];
    level_object& m = decoration(0x104, 0, 10);
    m.on = 1;
    m.px_x = -60;
    census();
    frame::day_phase = 1.5f;  // night
    frame::draw_ambient_movers();
    EXPECT_EQ(m.px_x, -60);
    frame::day_phase = 0.5f;
    int calls = 0;
    for (int i = 0; i < 20; ++i) {
        record::clear();
        frame::draw_ambient_movers();
        calls += static_cast<int>(played().size());
    }
    EXPECT_EQ(m.px_x, -20);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m.flag_a, 1);
    m.px_x = 1920;
    frame::draw_ambient_movers();  // leaves: far off to the left again, with a new row
    EXPECT_LT(m.px_x, -42000);
    EXPECT_EQ(m.flag_a, 0);
}

}  // namespace
