/*
 * These tests drive the character controller one frame at a time by calling
 * level::update_characters, and check where characters end up and in which state, along with the
 * step count, deaths, the level phase and the sounds played. A fixture rebuilds an empty level
 * before each scenario and places characters by cell, at 30 pixels per cell. It holds keys down
 * through the recording window between frames, because the controller only reads key state when it
 * runs. Scenarios cover falls, moves, key timing, switching between characters, teleports,
 * pick-ups, the exit, idle timers and landing sounds, the last read back from the record log.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "audio/sound_bank.h"
#include "core/character_start.h"
#include "core/current_level.h"
#include "core/episode_env.h"
#include "core/level_panels.h"
#include "core/level_phase.h"
#include "core/level_records.h"
#include "files/settings.h"
#include "files/statistics.h"
#include "level/character_controller.h"
#include "level/character_loss.h"
#include "level/controller_state.h"
#include "level/level_census.h"
#include "level/level_setup.h"
#include "platform/record/record_log.h"
#include "platform/sound/sound_record.h"
#include "platform/system/system_record.h"
#include "tests/level/level_scene.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::draw_terrain;
using test_support::LevelTest;

// Fixture shared by every test: SetUp gives each test an empty episode 2 level, and tests that
// need another episode or a second scenario call fresh_level again themselves.
class ControllerTest : public LevelTest {
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        // Tests that never call fresh_level rely on this episode 2 level, which is the one their
        // asserted states and death heights hold for.
        fresh_level(2);
    }

    // An empty level of the episode with the controller's state as a level
    // start leaves it.
    void fresh_level(int episode)
    {
        // The tables are cleared before set_episode so that the episode environment read on the
        // next line belongs to the episode just set.
        level::clear_level_tables();
        level::set_episode(episode);
        // As the level start does: the level keeps its own copy of the sound set.
        level::level_alt_sound_set = level::episode_env.alt_sound_set;
        level::level_episode = episode;
        level::level_index = 0;
        // Every counter a test asserts on is zeroed here, so a looped case sees only its own
        // deaths, steps, messages and requests.
        files::deaths_per_level[0] = 0;
        files::push_needs_ctrl = 0;
        frame::level_phase = frame::phase_playing;
        frame::step_count = 0;
        frame::menu_open = 0;
        frame::level_message = {};
        // The Tab test expects this value to turn into -200 on a switch, so it must be reset to
        // 200 for each scenario.
        frame::switch_blink_value = 200;
        frame::switch_blink_count = 0;
        level::character_request = 0;
        level::switch_key_latch = 0;
        level::character_pair_mode = 0;
        // Cleared so the idle test can set a warning for character 0 and see it consumed, not left
        // over from an earlier case.
        std::memset(level::crush_warning, 0, sizeof level::crush_warning);
        // Every character slot is put at the absent start position, so only the characters that
        // start_characters places take part.
        for (int c = 0; c < level::character_count; ++c) level::init_character_start(c, level::absent_start_x, 0);
        // Object numbering restarts at 1, which keeps 0 free to mean no object, as the pick-up
        // test checks after a collectible is taken.
        next_object = 1;
    }

    // Characters 0, 1, ... with their upper halves at the cells; the first
    // is active.
    void start_characters(std::initializer_list<std::pair<int, int>> cells, int active = 0)
    {
        int c = 0;
        // Cells become pixels by multiplying by 30, so {10, 10} starts at pixel (300, 300), with
        // its lower half in cell row 11.
        for (auto [x, y] : cells) level::init_character_start(c++, x * 30, y * 30);
        // chars_present counts the characters placed, and a test may lower it afterwards, as the
        // exit test does for a character that only dies.
        level::chars_present = c;
        level::characters[active].active = 1;
        level::active_character = active;
    }

    static void floor_row(int y, int x0 = 0, int x1 = 63)
    {
        // Both ends are inclusive: floor_row(12) fills columns 0 to 63 of row 12, which holds up a
        // character whose upper half is in row 10.
        for (int x = x0; x <= x1; ++x) level::set_terrain(x, y, level::terrain_solid);
    }

    static void run(int frames)
    {
        // One call to update_characters is one frame, and every frame count below is a count of
        // these calls.
        for (int i = 0; i < frames; ++i) level::update_characters();
    }
    // Keys are only held state in the recording window: a press and release with no run in between
    // is never seen, as the key timing test shows.
    static void press(int vk) { sys::record_window::set_key(vk, true); }
    static void release(int vk) { sys::record_window::set_key(vk, false); }
    // The key is held for exactly one frame, enough to start a move, which then runs on with no
    // input.
    static void tap(int vk)
    {
        press(vk);
        run(1);
        release(vk);
    }

    static level::character& ch(int c) { return level::characters[c]; }

    // Teleport kind at (x, y) whose partner sits at (px, py).
    void add_teleport_pair(int32_t kind, int x, int y, int px, int py)
    {
        // Both statics are placed before they are linked, because each one needs the other's index
        // as its target.
        uint32_t entry = add_static(kind, x, y);
        uint32_t partner = add_static(kind, px, py);
        // The index is stored in a uint8_t, so the tests keep the object count small enough for
        // each index to fit.
        level::level_objects[entry].targets[0] = static_cast<uint8_t>(partner);
        level::level_objects[partner].targets[0] = static_cast<uint8_t>(entry);
    }
};

// ---------------------------------------------------------------------------
// Falls

struct fall_case {
    // Name used for the generated test name and in failure output.
    const char* what;
    int episode;
    bool fall_proof;
    // Number of cells the character drops: the floor goes at row 4 + cells under a character whose
    // lower half is in row 3.
    int cells;
    bool dies;
};

// Parameterised fixture: each fall_case becomes its own named test through the name generator at
// the instantiation.
class FallTest : public ControllerTest, public testing::WithParamInterface<fall_case> {};

TEST_P(FallTest, LandsAliveOrDiesByTheHeight)
{
    const fall_case& f = GetParam();
    // Rebuilt here because the case's episode can differ from the episode 2 level set up by SetUp.
    fresh_level(f.episode);
    floor_row(4 + f.cells, 8, 12);
    start_characters({{10, 2}});
    ch(0).fall_proof = f.fall_proof ? 1 : 0;

    // Row 4 is empty in every case, so the first frame already starts the fall, which is state 18.
    run(1);
    EXPECT_EQ(ch(0).state, 18);
    // 300 frames is enough for the longest drop of nine cells to land and settle.
    run(300);

    // The character lands with its upper half exactly `cells` rows lower: three cells from row 2
    // ends at row 5 and pixel 150.
    EXPECT_EQ(ch(0).cell_y, 2 + f.cells);
    EXPECT_EQ(ch(0).px_y, (2 + f.cells) * 30);
    EXPECT_EQ(ch(0).dead, f.dies ? 1 : 0);
    EXPECT_EQ(level::character_dead, f.dies ? 1 : 0);
    EXPECT_EQ(files::deaths_per_level[0], f.dies ? 1u : 0u);
    EXPECT_EQ(ch(0).state, f.dies ? 108 : 1);  // a landing ends facing the front
    EXPECT_EQ(frame::step_count, 0);           // falling is not a step
}

// In episode 2 a drop of four cells kills and three does not; fall_proof survives nine, and in
// episode 4 six cells are survived.
INSTANTIATE_TEST_SUITE_P(Heights, FallTest,
                         testing::Values(fall_case{"three_cells", 2, false, 3, false},
                                         fall_case{"four_cells", 2, false, 4, true},
                                         fall_case{"four_cells_fall_proof", 2, true, 4, false},
                                         fall_case{"nine_cells_fall_proof", 2, true, 9, false},
                                         fall_case{"six_cells_under_water", 4, false, 6, false},
                                         fall_case{"one_cell", 2, false, 1, false}),
                         [](const testing::TestParamInfo<fall_case>& i) { return std::string(i.param.what); });

TEST_F(ControllerTest, AShotCharacterDiesOnAnyLanding)
{
    // The floor is one cell down, so the drop is the shortest possible and the death comes from
    // die_on_landing alone.
    floor_row(4 + 1, 8, 12);
    start_characters({{10, 2}});
    ch(0).die_on_landing = 1;
    run(60);
    // Same death state, 108, as the deadly fall in FallTest.
    EXPECT_EQ(ch(0).state, 108);
    EXPECT_EQ(ch(0).dead, 1);
}

// ---------------------------------------------------------------------------
// Moves

struct move_case {
    const char* what;
    // Builds the terrain for the case after fresh_level has cleared it and before the character is
    // placed.
    void (*scene)();
    int key, second_key;  // 0 none
    int end_x, end_y;
    // 24 is the resting state facing right and 25 facing left, as the walk cases show.
    int32_t end_state;
};

// Every case starts a character at cell (10, 10) and counts exactly one step, whether it walks,
// climbs or jumps down.
TEST_F(ControllerTest, EachMoveEndsInItsCellFacingItsWay)
{
    const move_case cases[] = {
        {"walk right", [] { floor_row(12); }, sys::vk_right,
         0, 11, 10, 24},
        {"walk left (A)", [] { floor_row(12); }, 'A',
         0, 9, 10, 25},
        {"climb one right",
         [] {
             // Row 11 from column 11 puts a solid cell in front of the lower half, which turns the
             // right key into a one-cell climb to row 9.
             floor_row(12);
             floor_row(11, 11, 20);
         },
         sys::vk_right,
         0,
         11,
         9,
         24},
        {"climb two right",
         [] {
             floor_row(12);
             floor_row(11, 11, 20);
             // A second solid row makes the wall two cells high; holding up with right climbs both
             // cells, ending at row 8.
             floor_row(10, 11, 20);
         },
         sys::vk_right,
         sys::vk_up,
         11,
         8,
         24},
        {"jump down one right",
         [] {
             floor_row(12, 0, 10);
             // The floor to the right is one row lower, so walking off the edge lands one cell
             // down at row 11.
             floor_row(13, 11, 20);
         },
         sys::vk_right,
         0,
         11,
         11,
         24},
        {"jump down three right ends facing left",
         [] {
             floor_row(12, 0, 10);
             // Three rows down the character lands at row 13 and ends facing the way it came from,
             // state 25 after a rightward jump.
             floor_row(15, 11, 20);
         },
         sys::vk_right,
         0,
         11,
         13,
         25},
        {"jump down three left ends facing right",
         [] {
             floor_row(12, 10, 20);
             floor_row(15, 0, 9);
         },
         sys::vk_left,
         0,
         9,
         13,
         24},
    };
    for (const move_case& m : cases) {
        SCOPED_TRACE(m.what);
        fresh_level(2);
        m.scene();
        start_characters({{10, 10}});
        // Both keys are held during the same single frame and then released, so the whole move
        // runs on what that frame read.
        for (int vk : {m.key, m.second_key})
            if (vk) press(vk);
        run(1);
        for (int vk : {m.key, m.second_key})
            if (vk) release(vk);
        // 150 frames covers the longest move and its landing.
        run(150);
        EXPECT_EQ(ch(0).cell_x, m.end_x);
        EXPECT_EQ(ch(0).cell_y, m.end_y);
        EXPECT_EQ(ch(0).px_x, m.end_x * 30);
        EXPECT_EQ(ch(0).px_y, m.end_y * 30);
        EXPECT_EQ(ch(0).state, m.end_state);
        EXPECT_EQ(frame::step_count, 1);
    }
}

// A walk takes 30 frames at one pixel a frame; holding the key starts the next walk on the very
// next frame with no idle frame between.
TEST_F(ControllerTest, HoldingRightWalksCellByCellWithoutPause)
{
    floor_row(12);
    start_characters({{10, 10}});
    press(sys::vk_right);
    run(1);
    EXPECT_EQ(ch(0).state, 2);
    // The test overwrites the picture so that it can see whether the repeated walk starts the
    // animation over or keeps it.
    EXPECT_EQ(ch(0).anim_picture, 35);  // the drawing moves it on from here
    ch(0).anim_picture = 7;
    // The first frame plus 29 more moves from 300 to 330, ending the first step.
    run(29);
    EXPECT_EQ(ch(0).px_x, 330);
    EXPECT_EQ(frame::step_count, 1);

    run(1);  // the repeat: one more step, the animation carries on
    EXPECT_EQ(ch(0).state, 2);
    EXPECT_EQ(ch(0).px_x, 331);
    EXPECT_EQ(ch(0).anim_picture, 7);
    EXPECT_EQ(frame::step_count, 2);

    // Another 59 frames end the third step at 390; after the release the next frame leaves the
    // character resting at cell 13, facing right.
    run(59);
    EXPECT_EQ(ch(0).px_x, 390);
    EXPECT_EQ(frame::step_count, 3);
    release(sys::vk_right);
    run(1);
    EXPECT_EQ(ch(0).state, 24);
    EXPECT_EQ(ch(0).cell_x, 13);
    EXPECT_EQ(frame::step_count, 3);
}

TEST_F(ControllerTest, StrainingAgainstAnImmovableBlockCountsNoSteps)
{
    floor_row(12);
    // The wall fills column 13 in rows 10 and 11, so the block at 11 has nowhere to be pushed.
    draw_terrain({"#", "#"}, 13, 10);  // a wall behind the block
    add_block(11, 10);
    census();
    start_characters({{10, 10}});
    press(sys::vk_right);
    // The key is held for 60 frames: the character stays in the straining state 9 at its start
    // pixel, and straining counts no step.
    run(60);
    EXPECT_EQ(ch(0).state, 9);
    EXPECT_EQ(ch(0).cell_x, 10);
    EXPECT_EQ(ch(0).px_x, 300);
    EXPECT_EQ(frame::step_count, 0);
}

TEST_F(ControllerTest, ClimbOneCutShortReturnsOrFalls)
{
    // Support gone while 35 or more frames are left: back to the start cell;
    // with 34 or fewer: a fall from the destination.
    const struct {
        int frames_before;
        int x, y;
    } cases[] = {{10, 10, 10}, {30, 11, 10}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.frames_before);
        fresh_level(2);
        floor_row(12);
        // One solid cell at (11, 11) makes the right key a one-cell climb, which is state 3.
        floor_row(11, 11, 11);
        start_characters({{10, 10}});
        tap(sys::vk_right);
        ASSERT_EQ(ch(0).state, 3);
        run(k.frames_before - 1);
        level::set_terrain(11, 11, level::terrain_empty);
        // Either way the step was already counted, and neither the return nor the short fall
        // kills.
        run(100);
        EXPECT_EQ(ch(0).cell_x, k.x);
        EXPECT_EQ(ch(0).cell_y, k.y);
        EXPECT_EQ(ch(0).px_x, k.x * 30);
        EXPECT_EQ(ch(0).px_y, k.y * 30);
        EXPECT_EQ(frame::step_count, 1);
        EXPECT_EQ(ch(0).dead, 0);
    }
}

TEST_F(ControllerTest, ClimbCutOnItsFirstFrameTakesTheStepBack)
{
    floor_row(12);
    // A lift going down under the step: it holds a climber but lets a
    // standing character fall.
    const uint32_t lift = add_object(level::kind_lift, 11, 12);
    // The lift's state 2 and a pixel position 10 above its cell make it a lift on its way down, as
    // the comment above calls it.
    level::level_objects[lift].state = 2;
    level::level_objects[lift].px_y = 12 * 30 - 10;
    // Registering the lift in cell (11, 11) is what makes that cell a step to climb onto.
    level::set_object_at_cell(11, 11, lift);
    census();
    start_characters({{10, 10}});
    tap(sys::vk_right);
    // When the climb is cut on its first frame, no step is counted and the character stays at
    // pixel 300, facing right.
    EXPECT_EQ(frame::step_count, 0);
    EXPECT_EQ(ch(0).cell_x, 10);
    EXPECT_EQ(ch(0).cell_y, 10);
    EXPECT_EQ(ch(0).px_x, 300);
    EXPECT_EQ(ch(0).state, 24);
}

// ---------------------------------------------------------------------------
// Keys and timing

TEST_F(ControllerTest, KeysAreReadWhenTheControllerRuns)
{
    floor_row(12);
    start_characters({{10, 10}});

    // Pressed and released between two frames: never seen.
    press(sys::vk_right);
    release(sys::vk_right);
    run(1);
    // State 1 is the resting front-facing state the character starts in, so this shows the short
    // press had no effect.
    EXPECT_EQ(ch(0).state, 1);

    // Pressed after frame n's update: frame n + 1 starts the walk and takes
    // its first step.
    press(sys::vk_right);
    run(1);
    EXPECT_EQ(ch(0).state, 2);
    // The frame that starts the walk also moves it one pixel, from 300 to 301.
    EXPECT_EQ(ch(0).px_x, 301);

    // A key held while the character is busy is not stored; the frame that
    // ends the walk does not start the next move, the one after it does.
    release(sys::vk_right);
    press(sys::vk_left);
    // The left key is held through the rest of the walk: after 29 frames it is at 330 with no
    // frames left, still in state 2.
    run(29);
    EXPECT_EQ(ch(0).px_x, 330);
    EXPECT_EQ(ch(0).state, 2);
    EXPECT_EQ(ch(0).frames_left, 0);
    run(1);
    // Only the next frame starts the left walk, state 10, which moves one pixel back to 329.
    EXPECT_EQ(ch(0).state, 10);
    EXPECT_EQ(ch(0).px_x, 329);
    release(sys::vk_left);

    // The pause menu opened in frame n keeps Enter from teleporting in n + 1.
    add_teleport_pair(level::kind_teleport_a, 9, 9, 39, 9);
    census();
    // 40 frames lets the left walk finish back at cell 10 before the menu part begins.
    run(40);
    ASSERT_EQ(ch(0).cell_x, 10);
    frame::menu_open = 1;
    press(sys::vk_return);
    run(1);
    // While the menu is open, Enter held in that frame does not start the teleport, state 19.
    EXPECT_NE(ch(0).state, 19);
    frame::menu_open = 0;
    run(1);
    // With the menu closed again, the same held Enter starts the teleport on the next frame.
    EXPECT_EQ(ch(0).state, 19);
}

// ---------------------------------------------------------------------------
// Switching and pairing

TEST_F(ControllerTest, TabSwitchesOncePerPressAndDigitsChooseDirectly)
{
    floor_row(12);
    start_characters({{10, 10}, {20, 10}, {30, 10}});

    press(sys::vk_tab);
    run(1);
    EXPECT_EQ(level::active_character, 1);
    EXPECT_EQ(ch(0).active, 0);
    EXPECT_EQ(ch(1).active, 1);
    // A switch sets the blink value to -200 and the blink count to 3.
    EXPECT_EQ(frame::switch_blink_value, -200);
    EXPECT_EQ(frame::switch_blink_count, 3);
    run(10);  // held: no second switch
    EXPECT_EQ(level::active_character, 1);
    release(sys::vk_tab);
    run(1);
    // Each switch needs a fresh press, so Tab is released and a frame passes before the next key.
    tap(sys::vk_add);  // numpad + does the same
    EXPECT_EQ(level::active_character, 2);
    run(1);
    tap(sys::vk_tab);
    EXPECT_EQ(level::active_character, 0);

    // A digit held keeps asking for its character without switching again.
    press('2');
    run(1);
    EXPECT_EQ(level::active_character, 1);
    // Zeroed so the next check shows that the held digit starts no new blink.
    frame::switch_blink_count = 0;
    run(10);
    EXPECT_EQ(level::active_character, 1);
    EXPECT_EQ(frame::switch_blink_count, 0);
    release('2');
    tap(sys::vk_numpad0 + 3);
    EXPECT_EQ(level::active_character, 2);

    // The choice waits until the active character has finished its move.
    press(sys::vk_right);
    run(1);
    release(sys::vk_right);
    tap(sys::vk_tab);
    EXPECT_EQ(level::active_character, 2);
    // Tab during a walk is stored as a request, and the switch happens only after the walk ends,
    // landing on character 0 after 2 and clearing the request.
    EXPECT_EQ(level::character_request, level::next_character_request);
    run(29);
    EXPECT_EQ(level::active_character, 0);
    EXPECT_EQ(level::character_request, 0);
}

struct pair_case {
    uint8_t mode;
    // Cleared for the last two cases, so that character 0 is not present.
    bool first_present;
    int from, to;
};

TEST_F(ControllerTest, NextCharacterFollowsThePairMode)
{
    // The cases show mode 0 cycling; modes 1, 2 and 3 switch within the pairs 0-1, 0-2 and 1-2,
    // and a character outside the pair moves to the lower member.
    const pair_case cases[] = {
        {0, true, 0, 1},  {0, true, 2, 0},  {1, true, 0, 1},  {1, true, 1, 0},  {1, true, 2, 0},
        {2, true, 0, 2},  {2, true, 2, 0},  {3, true, 1, 2},  {3, true, 2, 1},  {3, true, 0, 1},
        {2, false, 1, 2}, {2, false, 2, 1},  // without the first character Tab cycles
    };
    for (const pair_case& p : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(p.mode) << " from " << p.from);
        fresh_level(2);
        floor_row(12);
        // Starting from the character to hand over from, since the next character depends on both
        // the mode and where control starts.
        start_characters({{10, 10}, {20, 10}, {30, 10}}, p.from);
        ch(0).present = p.first_present ? 1 : 0;
        level::character_pair_mode = p.mode;
        tap(sys::vk_tab);
        EXPECT_EQ(level::active_character, p.to);
    }
}

TEST_F(ControllerTest, NoHandOverAfterADeathOrOutsidePlay)
{
    floor_row(12);
    start_characters({{10, 10}, {20, 10}});
    // Once a loss has been counted, Tab does not hand control to the other character.
    level::count_character_loss(1);
    tap(sys::vk_tab);
    EXPECT_EQ(level::active_character, 0);

    fresh_level(2);
    floor_row(12);
    start_characters({{10, 10}, {20, 10}});
    // Outside phase_playing, Tab does not switch either.
    frame::level_phase = frame::phase_completed;
    tap(sys::vk_tab);
    EXPECT_EQ(level::active_character, 0);
}

// ---------------------------------------------------------------------------
// Teleports

TEST_F(ControllerTest, TeleportATakesTheCharacterToItsPartner)
{
    floor_row(12);
    add_teleport_pair(level::kind_teleport_a, 9, 9, 39, 9);
    census();
    start_characters({{10, 10}});
    // Space starts teleport A just as Enter does: state 19, a step counted, and the origin cell
    // recorded.
    tap(sys::vk_space);
    EXPECT_EQ(ch(0).state, 19);
    EXPECT_EQ(frame::step_count, 1);
    EXPECT_EQ(ch(0).tp_from_x, 10);
    EXPECT_EQ(ch(0).tp_from_y, 10);
    run(69);
    EXPECT_EQ(ch(0).cell_x, 10);
    run(1);  // frame 70 of the move
    // The character arrives one cell right of and below the partner object: partner (39, 9) gives
    // cell (40, 10) and pixel 1200.
    EXPECT_EQ(ch(0).cell_x, 40);
    EXPECT_EQ(ch(0).px_x, 1200);
    EXPECT_EQ(ch(0).tp_to_x, 40);
    EXPECT_EQ(ch(0).tp_to_y, 10);
    run(69);
    EXPECT_EQ(ch(0).state, 1);
    EXPECT_EQ(ch(0).cell_x, 40);
    // After the teleport the character rests facing the front, with its idle timer at 10000 or
    // more.
    EXPECT_GE(ch(0).idle_timer, 10000);
}

TEST_F(ControllerTest, TeleportDestinationOffTheGridCountsAsOccupied)
{
    for (int32_t kind : {level::kind_teleport_b, level::kind_teleport_a}) {
        SCOPED_TRACE(kind);
        fresh_level(2);
        floor_row(12);
        // The partner's destination row 35 would put the lower half below the
        // level.
        add_teleport_pair(kind, 9, 9, 39, 34);
        census();
        start_characters({{10, 10}});
        tap(sys::vk_return);
        // 210 frames covers the whole teleport for both kinds; the character stays at its origin,
        // present, and comes to rest.
        run(210);
        EXPECT_EQ(ch(0).cell_x, 10);
        EXPECT_EQ(ch(0).cell_y, 10);
        EXPECT_EQ(ch(0).px_y, 300);
        EXPECT_EQ(ch(0).state, 1);
        EXPECT_EQ(ch(0).present, 1);
    }
    // The destination is still recorded as (40, 35) even though the character never went there.
    EXPECT_EQ(ch(0).tp_to_x, 40);
    EXPECT_EQ(ch(0).tp_to_y, 35);

    // A waiting character does not come back there either, but at its origin.
    ch(0).present = 0;
    ch(0).waiting = 1;
    ch(0).state = 19;
    ch(0).tp_from_x = 20;
    ch(0).tp_from_y = 10;
    // On this one frame it reappears at its origin, because the recorded destination is off the
    // grid.
    run(1);
    EXPECT_EQ(ch(0).present, 1);
    EXPECT_EQ(ch(0).cell_x, 20);
    EXPECT_EQ(ch(0).cell_y, 10);
}

TEST_F(ControllerTest, CharacterWhoseCellsAreTakenWaitsAndComesBack)
{
    floor_row(12);
    add_teleport_pair(level::kind_teleport_a, 9, 9, 39, 9);
    census();
    start_characters({{10, 10}, {20, 10}});
    level::character_pair_mode = 1;
    tap(sys::vk_return);
    run(70);
    ASSERT_EQ(ch(0).cell_x, 40);
    // Something moves into its cells before the teleport ends, and its
    // origin is taken too.
    level::grid_set_block(40, 10, 99);
    level::grid_set_block(10, 10, 98);
    run(69);
    // It vanishes and waits, pair mode is reset to 0, and control passes to character 1.
    EXPECT_EQ(ch(0).present, 0);
    EXPECT_EQ(ch(0).waiting, 1);
    EXPECT_EQ(level::character_pair_mode, 0);
    EXPECT_EQ(level::active_character, 1);

    run(20);
    EXPECT_EQ(ch(0).present, 0);
    // Clearing only the destination is enough: on the next frame it comes back there, still in
    // state 19.
    level::grid_clear_block(40, 10, 99);
    run(1);
    EXPECT_EQ(ch(0).present, 1);
    EXPECT_EQ(ch(0).waiting, 0);
    EXPECT_EQ(ch(0).cell_x, 40);
    EXPECT_EQ(ch(0).state, 19);
    // After coming back it runs the rest of the teleport, and after 69 more frames it is at rest
    // again.
    run(68);
    EXPECT_EQ(ch(0).state, 19);
    run(1);
    EXPECT_EQ(ch(0).state, 1);
}

// Control never rests with a character that is not there: a lone character
// that vanishes keeps it, and one that comes back while the active one is
// away takes it back.
TEST_F(ControllerTest, ControlStaysWithThoseWhoCanTakeIt)
{
    floor_row(12);
    add_teleport_pair(level::kind_teleport_a, 9, 9, 39, 9);
    census();
    // Teleport A for the active character; its cells, and its origin's, are
    // taken before the end, so it vanishes.
    auto vanish = [&](int c, int to_x, int from_x, int y) {
        tap(sys::vk_return);
        run(70);
        ASSERT_EQ(ch(c).cell_x, to_x);
        level::grid_set_block(to_x, y, 99 - c);
        level::grid_set_block(from_x, y, 97 - c);
        run(69);
        ASSERT_EQ(ch(c).present, 0);
    };
    // Taps right and reports whether the character started walking right, the test for whether the
    // keys reach it.
    auto moves_right = [&](int c) {
        press(sys::vk_right);
        run(1);
        release(sys::vk_right);
        return ch(c).state == level::state_walk_right;
    };

    // Alone.
    start_characters({{10, 10}});
    vanish(0, 40, 10, 10);
    EXPECT_EQ(level::active_character, 0);
    level::grid_clear_block(40, 10, 99);
    // 70 frames brings it back and ends the teleport's remaining frames, leaving it at rest facing
    // the front.
    run(70);  // back, and its teleport's last frame ran again
    ASSERT_EQ(ch(0).present, 1);
    ASSERT_EQ(ch(0).state, level::state_idle_front);
    EXPECT_EQ(ch(0).active, 1);
    EXPECT_TRUE(moves_right(0)) << "the keys move it again";

    // Two: the first vanishes and control passes on; then the second
    // vanishes too, and the first, coming back, takes control.
    fresh_level(2);
    floor_row(12);
    // Row 6 from column 15 to 55 is the floor for the second character, placed at (20, 4), and for
    // its destination at (50, 4).
    floor_row(6, 15, 55);
    add_teleport_pair(level::kind_teleport_a, 9, 9, 39, 9);
    add_teleport_pair(level::kind_teleport_a, 19, 3, 49, 3);
    census();
    start_characters({{10, 10}, {20, 4}});
    vanish(0, 40, 10, 10);
    ASSERT_EQ(level::active_character, 1);
    vanish(1, 50, 20, 4);
    // With nobody present, control stays with character 1 even after it has vanished.
    EXPECT_EQ(level::active_character, 1);
    level::grid_clear_block(40, 10, 99);
    run(70);
    ASSERT_EQ(ch(0).present, 1);
    EXPECT_EQ(level::active_character, 0);
    EXPECT_EQ(ch(0).active, 1);
    EXPECT_EQ(ch(1).active, 0);
    EXPECT_TRUE(moves_right(0));
}

// Teleport cells belong to one level: a level start forgets those of the
// last one, so a character comes back only where this level sent it.
TEST_F(ControllerTest, LevelStartForgetsTheTeleportCellsOfTheLastLevel)
{
    // Stale teleport cells are written before the characters are placed, so that the start can be
    // seen to reset them.
    ch(0).tp_from_x = 30;
    ch(0).tp_from_y = 10;
    ch(0).tp_to_x = 50;
    ch(0).tp_to_y = 10;
    floor_row(12);
    add_static(level::kind_teleport_a, 9, 9);  // no partner: it sends nowhere
    census();
    start_characters({{10, 10}});
    // Both cells are negative after placement, marking that no teleport has happened in this
    // level.
    EXPECT_LT(ch(0).tp_to_x, 0);
    EXPECT_LT(ch(0).tp_from_x, 0);

    tap(sys::vk_return);
    run(70);
    // With no partner the character never leaves, so filling its own cell (10, 10) is what makes
    // it vanish.
    level::grid_set_block(10, 10, 99);
    run(69);
    EXPECT_EQ(ch(0).present, 0) << "no stale destination to come back at";
    level::grid_clear_block(10, 10, 99);
    run(1);
    // With no stale destination, it comes back at its origin as soon as that cell is free again.
    EXPECT_EQ(ch(0).present, 1);
    EXPECT_EQ(ch(0).cell_x, 10);
    EXPECT_EQ(ch(0).cell_y, 10);
}

TEST_F(ControllerTest, TeleportBIntoABlockCrushes)
{
    floor_row(12);
    add_block(40, 10);
    add_teleport_pair(level::kind_teleport_b, 9, 9, 39, 9);
    census();
    start_characters({{10, 10}});
    tap(sys::vk_return);
    // Teleport B is state 20, and its alpha drops by 4 on the first frame.
    EXPECT_EQ(ch(0).state, 20);
    EXPECT_EQ(ch(0).tp_alpha, 255 - 4);  // fading from the first frame
    // The tap frame plus 199 frames end the teleport at (40, 10), where the block stands: the
    // character is crushed (state 107), dies, and a death is counted.
    run(199);
    EXPECT_EQ(ch(0).cell_x, 40);
    EXPECT_EQ(ch(0).state, 107);
    EXPECT_EQ(ch(0).dead, 1);
    EXPECT_EQ(files::deaths_per_level[0], 1u);
}

// ---------------------------------------------------------------------------
// Pick-ups, deadly objects, the exit and completion

TEST_F(ControllerTest, CollectibleOnTheWayIsTakenAndTheExitCompletes)
{
    floor_row(12);
    // Character 0 starts at (10, 10) beside this exit, and character 1 at 14 walks left two cells
    // onto the collectible's cell.
    add_static(level::kind_exit, 10, 9);
    const uint32_t gem = add_static(level::kind_collectible, 12, 11);
    census();
    ASSERT_EQ(level::collectibles_total, 1);
    start_characters({{10, 10}, {14, 10}}, 1);

    press(sys::vk_left);
    run(59);
    EXPECT_EQ(level::collectibles_taken, 0);
    // The collectible is taken only once the walker comes to rest over it, after 60 frames, not
    // while passing.
    run(1);  // comes to rest over it
    EXPECT_EQ(level::collectibles_taken, 1);
    EXPECT_EQ(level::all_collected, 1);
    // Taking it sets the object's kind to 0 and clears its static cell, so it cannot be taken
    // again.
    EXPECT_EQ(level::level_objects[gem].kind, 0);
    EXPECT_EQ(level::static_object_at_cell(12, 11), 0u);
    EXPECT_EQ(frame::level_phase, frame::phase_playing);

    // Another 30 frames bring the walker to cell 11, so both characters are at the exit and the
    // level completes.
    run(30);  // the second character reaches the exit
    EXPECT_EQ(level::chars_at_exit, 2);
    EXPECT_EQ(frame::level_phase, frame::phase_completed);
    EXPECT_EQ(frame::level_message.shown, 1);
    EXPECT_EQ(frame::level_message.id, 1);
    EXPECT_EQ(frame::level_message.duration, 200);
    // Two steps to the gem and one to the exit make three.
    EXPECT_EQ(frame::step_count, 3);
    // Character 0 is marked on the left and character 1 not, and they walk in opposite directions.
    EXPECT_EQ(ch(0).exit_left, 1);
    EXPECT_EQ(ch(1).exit_left, 0);
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(ch(c).state, 27);
        EXPECT_EQ(ch(c).frames_left, 100);
    }
    // Both walk 12 pixels towards the middle of the exit.
    run(100);
    // 12 pixels inward puts them at 312 and 318, three pixels either side of 315.
    EXPECT_EQ(ch(0).px_x, 300 + 12);
    EXPECT_EQ(ch(1).px_x, 330 - 12);
    release(sys::vk_left);
}

struct exit_case {
    const char* what;
    bool collectible_left;
    bool someone_died;
    int32_t phase;
    int32_t message;
};

TEST_F(ControllerTest, ExitCompletesOnlyWithEverythingTakenAndNobodyDead)
{
    const exit_case cases[] = {
        {"all taken", false, false, frame::phase_completed, 1},
        {"a collectible left", true, false, frame::phase_playing, 2},
        {"a character died", false, true, frame::phase_playing, 0},
    };
    for (const exit_case& e : cases) {
        SCOPED_TRACE(e.what);
        fresh_level(2);
        floor_row(12);
        add_static(level::kind_exit, 10, 9);
        if (e.collectible_left) add_static(level::kind_collectible, 30, 11);
        census();
        start_characters({{10, 10}, {11, 10}, {40, 10}});
        // The third character is placed only to die: it is left out of the present count and
        // marked present only in the death case.
        level::chars_present = 2;  // the third only dies
        ch(2).present = e.someone_died ? 1 : 0;
        // Counting the loss is what the exit check sees as someone dead.
        if (e.someone_died) level::count_character_loss(2);
        run(1);
        EXPECT_EQ(frame::level_phase, e.phase);
        // Message 1 means completion, 2 means a collectible is left, and 0 means no message.
        EXPECT_EQ(frame::level_message.id, e.message);
        if (e.message == 2) {
            // It stays while they wait.
            frame::level_message.frames = 30;
            run(1);
            EXPECT_EQ(frame::level_message.frames, 0);
            EXPECT_EQ(frame::level_message.duration, 40);
        }
    }
}

TEST_F(ControllerTest, HelpPickUpAndDeadlyObject)
{
    floor_row(12);
    // The help object at (11, 11) lies under the lower half of the first cell walked into, and the
    // deadly one is two cells further on.
    const uint32_t help = add_static(level::kind_help, 11, 11);
    add_static(level::kind_deadly, 13, 10);
    census();
    start_characters({{10, 10}});
    press(sys::vk_right);
    // One 30-frame walk takes the help: the object's kind is cleared and help opens, fading in at
    // step 6 and closing after 600.
    run(30);
    EXPECT_EQ(level::level_objects[help].kind, 0);
    EXPECT_EQ(frame::help_available, 1);
    EXPECT_EQ(frame::help_open, 1);
    EXPECT_EQ(frame::help_fade_step, 6);
    EXPECT_EQ(frame::help_autoclose, 600);
    run(60);  // on to the deadly object's cell
    EXPECT_EQ(ch(0).cell_x, 13);
    // Entering the deadly object's cell gives state 105 and death.
    EXPECT_EQ(ch(0).state, 105);
    EXPECT_EQ(ch(0).dead, 1);
    run(30);
    // The right key is still held, but the dead character stays at 390, and the steps stop at
    // three.
    EXPECT_EQ(ch(0).px_x, 390);  // the dead do not walk on
    EXPECT_EQ(frame::step_count, 3);
    release(sys::vk_right);
}

// ---------------------------------------------------------------------------
// Idle timers

TEST_F(ControllerTest, IdleCharacterTurnsToTheFrontThenSleepsAndAWarningWakesIt)
{
    floor_row(12);
    start_characters({{10, 10}});
    tap(sys::vk_right);
    run(29);
    // The tap frame plus 30 frames ends the walk, leaving the character at rest facing right with
    // a 119-frame timer.
    run(1);
    ASSERT_EQ(ch(0).state, 24);
    EXPECT_EQ(ch(0).post_move_timer, 119);
    run(119);
    EXPECT_EQ(ch(0).post_move_timer, 0);
    // When the timer runs out, the animation strip jumps to the turn-to-front pictures.
    EXPECT_EQ(ch(0).anim_strip_x, 1200);  // turning to the front
    EXPECT_EQ(ch(0).anim_strip_y, 248);
    // Cut to 2 so the character falls asleep within two frames instead of waiting out the full
    // idle time.
    ch(0).idle_timer = 2;
    run(2);
    EXPECT_EQ(ch(0).asleep, 1);
    // A crush warning wakes the character on the next frame, and the warning is consumed.
    level::crush_warning[0] = 1;
    run(1);
    EXPECT_EQ(ch(0).asleep, 0);
    EXPECT_EQ(ch(0).anim_strip_x, 1560);  // waking up
    EXPECT_EQ(level::crush_warning[0], 0);
}

// ---------------------------------------------------------------------------
// Landing sounds

class LandingSoundTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        // The numbers listed are the samples the cases below expect, from w007 to w143.
        test_support::start_test_audio({7, 24, 54, 80, 129, 143});
    }
    void TearDown() override
    {
        test_support::stop_test_audio();
        ControllerTest::TearDown();
    }
    // As a member it is built before SetUp and removed after TearDown, so it outlasts the test
    // audio.
    test_support::temp_folder folder;
};

struct landing_case {
    int episode;
    bool fall_proof;
    int cells;
    const char* sample;
    int base_rate;
};

TEST_F(LandingSoundTest, SampleAndPitchFollowTheFall)
{
    const landing_case cases[] = {
        {2, false, 2, "w054", 23050},  // the alternative set
        {2, false, 3, "w080", 22050},  {1, false, 2, "w007", 23050}, {1, false, 3, "w024", 22050},
        {4, false, 3, "w143", 23050},  // under water
        {1, true, 3, "w129", 23050},
    };
    for (const landing_case& l : cases) {
        SCOPED_TRACE(l.sample);
        fresh_level(l.episode);
        floor_row(4 + l.cells, 8, 12);
        start_characters({{10, 2}});
        ch(0).fall_proof = l.fall_proof ? 1 : 0;
        // Clearing the log means find sees only the sound played in this case.
        record::clear();
        // 80 frames is enough for a three-cell drop to land and play its sound.
        run(80);
        std::string line = record::find("snd.play ");
        ASSERT_NE(line, "");
        EXPECT_NE(line.find(std::string(l.sample) + ".wav"), std::string::npos) << line;
        // The number after "rate=" is the playback rate, which must lie between the base rate and
        // 4095 above it.
        int rate = std::atoi(line.substr(line.find("rate=") + 5).c_str());
        EXPECT_GE(rate, l.base_rate);
        EXPECT_LE(rate, l.base_rate + 4095);
    }
}

}  // namespace
