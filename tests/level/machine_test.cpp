// Signals and machines on hand-made level tables, frame by frame: levers,
// plates and gates firing their receivers, lifts, conveyors, cranes,
// magnets, lasers and deadly objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/level_panels.h"
#include "core/level_phase.h"
#include "core/level_records.h"
#include "level/blocks.h"
#include "level/lifts.h"
#include "level/machines.h"
#include "level/object_links.h"
#include "level/level_setup.h"
#include "level/signals.h"
#include "platform/record/record_log.h"
#include "platform/system/system.h"
#include "platform/system/system_record.h"
#include "tests/level/level_scene.h"
#include "tests/support/temp_folder.h"

namespace {

using level::level_object;
using test_support::LevelTest;

// Every test reads and writes object records through this accessor; the indices come from the add_
// helpers, so they stay below next_object.
level_object& obj(uint32_t i) { return level::level_objects[i]; }

// Builds on LevelTest's cleared tables. It also resets the recorded window and the frame counters,
// so each test starts with no key down, no menu open, step_count at zero and the first frame
// already done.
class MachineTest : public LevelTest {
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        // Clears key state left over from an earlier test; signal_frame drives the space key only
        // through this recorded window.
        sys::record_window::reset();
        frame::menu_open = 0;
        frame::step_count = 0;
        // With the first frame marked done, plates may click; the sound test clears this to check
        // that the first frame is silent.
        frame::first_frame_done = 1;
        // Character 0 is the one placed in the lever tests, so it must be the active character for
        // a space press to reach a lever.
        level::active_character = 0;
    }
    void TearDown() override
    {
        // Reset before the base teardown so that no held key carries into the next test.
        sys::record_window::reset();
        LevelTest::TearDown();
    }
    void floor_row(int y)
    {
        // Covers every column of row y with solid terrain, giving blocks, characters and lifts a
        // floor; level_width bounds the loop.
        for (int x = 0; x < level::level_width; ++x) level::set_terrain(x, y, level::terrain_solid);
    }
    // A static object that fires `targets`.
    uint32_t add_source(int32_t kind, int x, int y, std::initializer_list<uint32_t> targets)
    {
        // The source is not put on the cell grid. It acts only through its target list, where each
        // index is stored as a byte and target_count grows by one per entry.
        const uint32_t i = add_object(kind, x, y);
        level_object& o = obj(i);
        o.is_static = 1;
        for (uint32_t t : targets) o.targets[o.target_count++] = static_cast<uint8_t>(t);
        return i;
    }
    uint32_t add_lever(int x, int y, std::initializer_list<uint32_t> targets, int32_t mode = 0)
    {
        // mode goes in subtype. The tests use 0 for a free lever, 1 for a limited one whose uses
        // are in counter2, and 3 for a timed one driven by timer_reset.
        const uint32_t i = add_source(level::kind_lever, x, y, targets);
        obj(i).subtype = mode;
        // State -1 is the lever pulled back. Pulling sets it to 1, and pulling again returns it to
        // -1.
        obj(i).state = -1;
        return i;
    }
    uint32_t add_plate(int x, int y, std::initializer_list<uint32_t> targets, int32_t presser_class = 0)
    {
        const uint32_t i = add_source(level::kind_plate, x, y, targets);
        // A plate starts up, with state and prev_state at 1; the tests read state 2 as pressed.
        // params[0] holds the presser class: 0 for anything, 2 for blocks only, 4 for characters
        // only.
        obj(i).subtype = 3;
        obj(i).state = obj(i).prev_state = 1;
        obj(i).params[0] = presser_class;
        return i;
    }
    // A toggle receiver: a toggle wall of the static range.
    uint32_t add_receiver(int x, int y)
    {
        // A toggle wall serves as the receiver. Each firing flips its triggered flag, so the tests
        // read one firing as 1 and two firings as 0.
        const uint32_t i = add_object(level::kind_toggle_wall, x, y);
        obj(i).is_static = 1;
        return i;
    }
    // Space held for one frame of the signal passes.
    void signal_frame(bool space = false)
    {
        // Space is set down before the passes and lifted after them, so a press lasts exactly one
        // frame. Levers run before gates, so a lever pulled in this call already reaches a gate in
        // the same call.
        sys::record_window::set_key(sys::vk_space, space);
        level::update_levers();
        level::update_pressure_plates();
        level::update_logic_gates();
        level::update_sound_emitters();
        sys::record_window::set_key(sys::vk_space, false);
    }
};

TEST_F(MachineTest, SignalsReachTheirReceivers)
{
    // Two levers through an AND gate to a receiver; the character stands at
    // the first lever.
    floor_row(12);
    // Gate type 3 is AND. params[0] and params[1] name its two input levers, and its single target
    // is the wall; the levers stand at columns 5 and 8 on the floor row.
    const uint32_t gate = add_object(level::kind_logic_gate, 1, 1, 3);
    const uint32_t wall = add_receiver(30, 10);
    const uint32_t lever_a = add_lever(5, 11, {gate});
    const uint32_t lever_b = add_lever(8, 11, {gate});
    obj(gate).params[0] = static_cast<int32_t>(lever_a);
    obj(gate).params[1] = static_cast<int32_t>(lever_b);
    obj(gate).targets[0] = static_cast<uint8_t>(wall);
    obj(gate).target_count = 1;
    census();
    level::character& ch = place_character(0, 5, 10);

    // The first pull sets lever A to 1 and the gate's params[2] to 1 but leaves the wall alone. It
    // also costs the character a 10-frame wait in frames_left and counts one step.
    signal_frame(true);
    EXPECT_EQ(obj(lever_a).state, 1);
    EXPECT_EQ(obj(gate).params[2], 1);
    EXPECT_EQ(obj(wall).triggered, 0) << "one input of an AND gate";
    EXPECT_EQ(ch.frames_left, 10);
    EXPECT_EQ(frame::step_count, 1);

    // frames_left is cleared by hand so the character can act again at once. Only px_x is moved,
    // to lever B's column, and that is enough for the next press to pull B.
    ch.frames_left = 0;
    ch.px_x = 8 * 30;
    signal_frame(true);
    EXPECT_EQ(obj(wall).triggered, 1) << "both inputs: the gate fires on";
    obj(wall).triggered = 0;

    // Lever A pulled back: the gate fires off. The cooldown has run down.
    ch.frames_left = 0;
    ch.px_x = 5 * 30;
    // Twenty frames without space let the lever's cooldown run out; the next test shows that
    // holding the key pulls only once every 20 frames.
    for (int i = 0; i < 20; ++i) signal_frame(false);
    signal_frame(true);
    // Lever A back at -1 drops one AND input, and the gate fires the wall again on this off edge.
    EXPECT_EQ(obj(lever_a).state, -1);
    EXPECT_EQ(obj(wall).triggered, 1);
}

TEST_F(MachineTest, HoldingSpacePullsOnceEveryTwentyFramesAndALimitedLeverRunsOut)
{
    floor_row(12);
    const uint32_t wall = add_receiver(30, 10);
    const uint32_t free_lever = add_lever(5, 11, {wall});
    const uint32_t once = add_lever(9, 11, {wall}, 1);
    // Mode 1 with one use in counter2: the first pull spends that use, and later presses change
    // nothing.
    obj(once).counter2 = 1;
    census();
    level::character& ch = place_character(0, 5, 10);
    int pulls = 0;
    int32_t last = obj(free_lever).state;
    for (int f = 0; f < 60; ++f) {
        // Clearing the character's own wait every frame leaves only the lever's cooldown to limit
        // pulls. Over 60 frames the free lever then changes 3 times, once per 20 frames, with one
        // step counted each time.
        ch.frames_left = 0;
        signal_frame(true);
        if (obj(free_lever).state != last) ++pulls;
        last = obj(free_lever).state;
    }
    EXPECT_EQ(pulls, 3);
    EXPECT_EQ(frame::step_count, 3);

    // Moving px_x to column 9 takes the character off the free lever and onto the limited one.
    ch.px_x = 9 * 30;
    pulls = 0;
    last = obj(once).state;
    for (int f = 0; f < 60; ++f) {
        ch.frames_left = 0;
        signal_frame(true);
        if (obj(once).state != last) ++pulls;
        last = obj(once).state;
    }
    EXPECT_EQ(pulls, 1);
}

TEST_F(MachineTest, ATimedLeverSpringsBackNinetyEightFramesAfterThePull)
{
    floor_row(12);
    const uint32_t wall = add_receiver(30, 10);
    const uint32_t lever = add_lever(5, 11, {wall}, 3);
    // A timed lever, mode 3, with timer_reset 100. After the pull it stays at 1 for 98 frames of
    // signal passes. Its spring-back fires the wall a second time, flipping triggered back to 0.
    obj(lever).timer_reset = 100.0f;
    census();
    level::character& ch = place_character(0, 5, 10);
    signal_frame(true);
    ASSERT_EQ(obj(lever).state, 1);
    ASSERT_EQ(obj(wall).triggered, 1);
    // The character is taken away so it cannot pull again while the timer runs; the 200-frame cap
    // ends the loop if the lever never returns.
    ch.present = 0;
    int frames = 0;
    while (obj(lever).state == 1 && frames < 200) {
        signal_frame(false);
        ++frames;
    }
    EXPECT_EQ(frames, 98);
    EXPECT_EQ(obj(wall).triggered, 0) << "the spring-back fires again";
}

TEST_F(MachineTest, PlatesFollowWhatStandsOnThem)
{
    struct plate_case {
        const char* what;
        int32_t presser_class;
        bool block;  // else a character
        bool pressed;
    };
    // For each case a plate at (20, 11) has either a 2 x 2 block or a character at (20, 10) on it.
    // An accepted presser moves the plate from 1 to 2 and fires the wall. Removing it moves the
    // plate back to 1 and fires again, which flips the wall back to 0. A refused presser leaves
    // both unchanged.
    const plate_case cases[] = {
        {"anything, a block", 0, true, true},
        {"anything, a character", 0, false, true},
        {"blocks only, a character", 2, false, false},
        {"characters only, a block", 4, true, false},
    };
    for (const plate_case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs only once for the whole loop, so each case clears the tables and restarts
        // next_object at 1 itself.
        level::clear_level_tables();
        next_object = 1;
        floor_row(12);
        uint32_t block = 0;
        if (c.block) block = add_block(20, 10);
        const uint32_t wall = add_receiver(40, 10);
        const uint32_t plate = add_plate(20, 11, {wall}, c.presser_class);
        census();
        if (!c.block) place_character(0, 20, 10);
        signal_frame();
        EXPECT_EQ(obj(plate).state, c.pressed ? 2 : 1);
        EXPECT_EQ(obj(wall).triggered, c.pressed ? 1 : 0);
        // Taken away: the release fires again.
        if (c.block) {
            // Taking the block off the grid is enough for the plate to count it gone, even though
            // the block's record stays.
            level::grid_clear_block(20, 10, block);
        } else {
            level::characters[0].present = 0;
        }
        signal_frame();
        EXPECT_EQ(obj(plate).state, 1);
        EXPECT_EQ(obj(wall).triggered, 0);
    }
}

TEST_F(MachineTest, APlateWhoseUsesAreSpentShowsPressedAndNeverFiresAgain)
{
    floor_row(12);
    const uint32_t block = add_block(20, 10);
    const uint32_t wall = add_receiver(40, 10);
    const uint32_t plate = add_plate(20, 11, {wall});
    // effect 1 with counter2 at 1 allows one use. After it counter2 is 0, and the plate then shows
    // state 2 and fires nothing, whether the block is on it or not.
    obj(plate).effect = 1;  // limited uses
    obj(plate).counter2 = 1;
    census();
    signal_frame();
    EXPECT_EQ(obj(wall).triggered, 1) << "the one use";
    EXPECT_EQ(obj(plate).counter2, 0);
    obj(wall).triggered = 0;
    // Off, on, off: each frame checks that the plate stays shown pressed and the wall stays
    // silent.
    for (bool on_it : {false, true, false}) {
        if (on_it)
            level::grid_set_block(20, 10, block);
        else
            level::grid_clear_block(20, 10, block);
        signal_frame();
        EXPECT_EQ(obj(plate).state, 2) << "shown pressed for good";
        EXPECT_EQ(obj(wall).triggered, 0);
    }
}

TEST_F(MachineTest, APlateFiredByAnotherWhileUpFiresOnceMoreWhenPressedAndThenSticks)
{
    floor_row(12);
    const uint32_t block = add_block(20, 10);
    const uint32_t wall = add_receiver(40, 10);
    // The first plate's target is a placeholder 0, because the second plate's index is not known
    // yet; it is set right after.
    const uint32_t first = add_plate(5, 11, {0});
    const uint32_t second = add_plate(20, 11, {wall});
    obj(first).targets[0] = static_cast<uint8_t>(second);
    // The block starts off the second plate, so that plate is up when the first one fires it.
    level::grid_clear_block(20, 10, block);
    census();
    // Firing a raised plate does not reach its own target: params[2] reads 7 and triggered stays
    // 0. Pressing it afterwards fires the wall once and params[2] reads 8. Lifting the block then
    // leaves it at state 2 with the wall unchanged.
    level::fire_targets(first);
    EXPECT_EQ(obj(second).params[2], 7);
    EXPECT_EQ(obj(second).triggered, 0);
    level::grid_set_block(20, 10, block);
    signal_frame();
    EXPECT_EQ(obj(wall).triggered, 1);
    EXPECT_EQ(obj(second).params[2], 8);
    level::grid_clear_block(20, 10, block);
    signal_frame();
    EXPECT_EQ(obj(second).state, 2) << "stuck pressed";
    EXPECT_EQ(obj(wall).triggered, 1) << "and silent";
}

TEST_F(MachineTest, TwoFiringsInOneFrameCancelAndABadTargetIsDropped)
{
    floor_row(12);
    const uint32_t wall = add_receiver(40, 10);
    const uint32_t a = add_source(level::kind_plate, 1, 1, {wall});
    const uint32_t b = add_source(level::kind_plate, 2, 1, {wall, 200});
    // check_object_links is expected to cut this count to 20 and to zero the entry 200, which
    // names no record.
    obj(b).target_count = 40;  // as a damaged file may say
    census();
    // object_count is set to the number of records made here before the link check runs.
    level::object_count = next_object;
    level::check_object_links();
    EXPECT_EQ(obj(b).target_count, 20);
    EXPECT_EQ(obj(b).targets[1], 0) << "index 200 names no object";
    // Both sources flip the same toggle wall in one frame, so triggered ends at 0.
    level::fire_targets(a);
    level::fire_targets(b);
    EXPECT_EQ(obj(wall).triggered, 0);
}


TEST_F(MachineTest, EachLogicGateTypeFiresByItsRule)
{
    // Sources A, B and a stranger C fire the gate one after another; after
    // each firing the receiver is fired ('1') or not ('0').
    struct gate_case {
        const char* what;
        int32_t type;
        const char* firings;
        const char* fired;
    };
    // Each case builds a fresh gate of the given type. Sources A and B are its inputs; C also
    // fires it but is not an input. The firings string is replayed one letter at a time, running
    // the gate pass after each and recording '1' if the wall flipped. For example, AND "ABA": A
    // alone gives '0', A with B gives '1', and A again turns that input off, firing '1' once more.
    const gate_case cases[] = {
        {"AND: both inputs on, then one off", 3, "ABA", "011"},
        {"OR: on with the first input, off with the last", 4, "ABAB", "1001"},
        {"OR: a stranger changes nothing", 4, "C", "0"},
        {"inhibit: B switches while A is off", 5, "BB", "11"},
        {"inhibit: A on holds the output and B is ignored", 5, "BABAB", "10001"},
        {"sequence lock: A then B opens once, for good", 1, "ABAB", "0100"},
        {"sequence lock: B then A never opens", 1, "BAAB", "0000"},
        {"first input: A first decides closed", 2, "AB", "00"},
        {"first input: B first opens once", 2, "BAB", "100"},
    };
    for (const gate_case& c : cases) {
        SCOPED_TRACE(c.what);
        level::clear_level_tables();
        next_object = 1;
        const uint32_t gate = add_object(level::kind_logic_gate, 1, 1, c.type);
        const uint32_t wall = add_receiver(30, 10);
        const uint32_t sources[3] = {add_source(level::kind_lever, 5, 11, {gate}),
                                     add_source(level::kind_lever, 8, 11, {gate}),
                                     add_source(level::kind_lever, 11, 11, {gate})};
        obj(gate).params[0] = static_cast<int32_t>(sources[0]);
        obj(gate).params[1] = static_cast<int32_t>(sources[1]);
        obj(gate).targets[0] = static_cast<uint8_t>(wall);
        obj(gate).target_count = 1;
        census();
        std::string fired;
        for (const char* f = c.firings; *f; ++f) {
            // Subtracting 'A' maps the letters A, B and C to sources 0, 1 and 2.
            level::fire_targets(sources[*f - 'A']);
            level::update_logic_gates();
            fired += obj(wall).triggered ? '1' : '0';
            // Clearing the wall after every step means each recorded digit reflects only that one
            // firing.
            obj(wall).triggered = 0;
        }
        EXPECT_EQ(fired, c.fired);
    }
}

class MachineSoundTest : public MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        // Writes empty samples w008.wav and w034.wav and starts the recording back end; TearDown
        // stops audio before the base teardown.
        test_support::start_test_audio({8, 34});
    }
    void TearDown() override
    {
        test_support::stop_test_audio();
        MachineTest::TearDown();
    }
    // Members are built before SetUp runs, so this folder already exists when start_test_audio
    // writes its sample files.
    test_support::temp_folder folder;
};

TEST_F(MachineSoundTest, PlatesAreSilentOnTheFirstFrameAndEmittersPlayOnlyBankSamples)
{
    floor_row(12);
    add_block(20, 10);
    const uint32_t emitter = add_object(level::kind_sound_emitter, 1, 1, 34);
    const uint32_t stray = add_object(level::kind_sound_emitter, 2, 1, 250);
    add_plate(20, 11, {emitter, stray});
    census();
    // With the first frame not yet done, the plate press under the block must leave no "snd.play "
    // line in the record log.
    frame::first_frame_done = 0;
    // Emptying the log means find sees only lines from this frame.
    record::clear();
    level::update_pressure_plates();
    EXPECT_EQ(record::find("snd.play "), "") << "no click on the first frame";
    // The emitter with subtype 34 plays w034.wav. The one with subtype 250 has no bank sample, and
    // both end with triggered cleared.
    level::update_sound_emitters();
    EXPECT_NE(record::find("snd.play ").find("w034.wav"), std::string::npos);
    EXPECT_EQ(obj(emitter).triggered, 0);
    EXPECT_EQ(obj(stray).triggered, 0) << "played (silently) and cleared";
}

TEST_F(MachineTest, ALiftCarriesACharacterUpUntilItsRoofMeetsAnObstacle)
{
    // Floor row 12; the cage stands on it with its floor row 11, four free
    // rows above its roof, solid at row 3.
    floor_row(12);
    test_support::draw_terrain({"##"}, 20, 3);
    // The cage is four rows tall, rows 8 to 11. At 2 px a frame, four rows of 30 px take 60
    // frames, and the loop counts one more frame in which on and flag_a are found clear. It ends
    // at row 4, px_y 120, just under the solid row 3.
    const uint32_t lift = add_object(level::kind_lift, 20, 8);
    obj(lift).state = 1;
    census();
    // Puts the cage on the cell grid; the final checks expect row 11 cleared and (21, 7), the new
    // bottom row, to name the lift.
    level::grid_place_lift(lift);
    level::character& ch = place_character(0, 20, 9);
    int frames = 0;
    while (frames < 200) {
        level::update_lifts();
        ++frames;
        // frames > 1 keeps the loop from stopping before the lift has run at least two passes.
        if (!obj(lift).on && !obj(lift).flag_a && frames > 1) break;
    }
    EXPECT_EQ(obj(lift).cell_y, 4) << "four rows up, under the solid row 3";
    EXPECT_EQ(obj(lift).px_y, 120);
    // The character rides from px_y 270 to 150, the same 120 px as the lift, and ends on cell row
    // 5.
    EXPECT_EQ(ch.px_y, 150) << "carried pixel for pixel";
    EXPECT_EQ(ch.cell_y, 5);
    EXPECT_EQ(ch.riding, 0) << "released when the travel ends";
    EXPECT_EQ(frames, 4 * 15 + 1) << "2 px a frame";
    EXPECT_EQ(level::object_at_cell(20, 11), 0u) << "the old floor row is cleared";
    EXPECT_EQ(level::object_at_cell(21, 7), lift);
}

TEST_F(MachineTest, OfTwoLiftsClosingInTheFirstStopsAndTheOtherTakesOneMoreRow)
{
    floor_row(30);
    // The upward cage spans rows 20 to 23 and the downward one rows 5 to 8; cell_y + 3 is a cage's
    // bottom row.
    const uint32_t up = add_object(level::kind_lift, 20, 20);
    const uint32_t down = add_object(level::kind_lift, 20, 5);
    obj(up).state = 1;
    obj(down).state = 2;
    census();
    level::grid_place_lift(up);
    level::grid_place_lift(down);
    // 400 passes are ample for the two lifts to meet; afterwards exactly one free row separates
    // them and both have stopped.
    for (int f = 0; f < 400; ++f) level::update_lifts();
    // The first stops with one free row between; the second moves into it.
    EXPECT_EQ(obj(up).cell_y - (obj(down).cell_y + 3), 1);
    EXPECT_FALSE(obj(up).on);
    EXPECT_FALSE(obj(down).on);
}

TEST_F(MachineTest, AKeyedLiftStoppingLevelWithABlockOfItsKeyDropsItsBlockAndBothReact)
{
    // The lift goes down carrying its block; the other block stands on a
    // ledge beside the cage, level with the carried block two rows down.
    struct keyed_case {
        const char* what;
        int32_t carried, beside;
        int stop_row;
        int32_t reaction;
    };
    // The lift at row 10 carries its block at (20, 11) downward; the block beside it stands at
    // (22, 13) on the ledge at row 15. Stopping at row 12 brings the carried block to row 13,
    // level with it. Keys 2 and 6 differ, so the lift passes on to row 16, whose cage ends at row
    // 19 above the floor at row 20.
    const keyed_case cases[] = {{"vanishing pair", 2, 2, 12, level::effect_vanishing},
                                {"freezing pair", 6, 6, 12, level::effect_pair_reaction},
                                {"different keys pass", 2, 6, 16, level::effect_none}};
    for (const keyed_case& c : cases) {
        SCOPED_TRACE(c.what);
        level::clear_level_tables();
        next_object = 1;
        floor_row(20);
        test_support::draw_terrain({"##"}, 22, 15);
        const uint32_t carried = add_block(20, 11, c.carried);
        const uint32_t beside = add_block(22, 13, c.beside);
        const uint32_t lift = add_object(level::kind_lift, 20, 10);
        obj(lift).state = 2;
        census();
        level::grid_place_lift(lift);
        for (int f = 0; f < 200; ++f) level::update_lifts();
        EXPECT_EQ(obj(lift).cell_y, c.stop_row);
        EXPECT_FALSE(obj(lift).on);
        // targets[3] reads 0 once the lift has let go of its block.
        EXPECT_EQ(obj(lift).targets[3], 0) << "the block is dropped";
        EXPECT_EQ(obj(carried).effect, c.reaction);
        EXPECT_EQ(obj(beside).effect, c.reaction);
        // The block sits one row below the cage top: 13 * 30 = 390, or 17 * 30 = 510 for the
        // passing case.
        EXPECT_EQ(obj(carried).px_y, (c.stop_row + 1) * 30);
    }
}

TEST_F(MachineTest, KeyedLiftsSideBySideHoldEachOtherByTheirDirections)
{
    // This lift (key 2, granted) has a lift of its key in the next columns;
    // one call of the group test. Pixel offsets are the neighbour's from
    // this lift's px_y.
    struct group_case {
        const char* what;
        int32_t state, n_state, n_offset, n_effect, n_key;
        uint8_t n_grant;
        bool steps;
        int32_t hold, effect, n_hold, n_effect_after;
        uint8_t n_grant_after;
    };
    constexpr int32_t up = 1, down = 2;
    // Columns: this lift's state, then the neighbour's state, px_y offset (30 px is one row),
    // effect, key and grant flag. Expected results: whether sync_lift_group lets this lift step,
    // this lift's hold in params[1] and its effect, and the neighbour's hold, effect and grant
    // afterwards. At 32 px, or with key 6, nothing is held and this lift steps.
    const group_case cases[] = {
        {"down, facing, level", down, up, 0, 0, 2, 1, false, 5, 5, 5, 5, 0},
        {"down, facing, a row away", down, up, 30, 0, 2, 1, false, 5, 5, 5, 0, 1},
        {"down, facing a waiting lift a row away", down, up, 30, 6, 2, 1, true, 5, 0, 5, 6, 1},
        {"down, facing, between rows", down, up, 16, 0, 2, 1, false, 5, 5, 5, 0, 1},
        {"down, the same way", down, down, 16, 0, 2, 1, true, 5, 0, 5, 5, 0},
        {"down, out of reach", down, up, 32, 0, 2, 1, true, 0, 0, 0, 0, 1},
        {"down, another key", down, up, 0, 0, 6, 1, true, 0, 0, 0, 0, 1},
        {"up, facing a granted lift a row away", up, down, -30, 0, 2, 1, false, 5, 5, 5, 0, 1},
        {"up, facing an ungranted lift a row away", up, down, -30, 0, 2, 0, true, 0, 0, 0, 0, 0},
        {"up, facing a waiting lift a row away", up, down, -30, 6, 2, 0, true, 5, 0, 5, 6, 0},
        {"up, facing, level", up, down, 0, 0, 2, 1, false, 5, 5, 5, 5, 0},
    };
    for (const group_case& c : cases) {
        SCOPED_TRACE(c.what);
        level::clear_level_tables();
        next_object = 1;
        const uint32_t l = add_object(level::kind_lift, 20, 10);
        const uint32_t n = add_object(level::kind_lift, 22, 10);
        obj(l).state = c.state;
        // params[0] is the lift's key and flag_b its grant; this lift always has key 2 and is
        // granted.
        obj(l).params[0] = 2;
        obj(l).flag_b = 1;
        obj(n).state = c.n_state;
        obj(n).params[0] = c.n_key;
        // Only px_y moves. The neighbour's cell stays at row 10, so the offset tests reach in
        // pixels.
        obj(n).px_y += c.n_offset;
        obj(n).effect = c.n_effect;
        obj(n).flag_b = c.n_grant;
        census();
        level::grid_place_lift(l);
        level::grid_place_lift(n);
        EXPECT_EQ(level::sync_lift_group(l), c.steps);
        EXPECT_EQ(obj(l).params[1], c.hold);
        EXPECT_EQ(obj(l).effect, c.effect);
        EXPECT_EQ(obj(n).params[1], c.n_hold);
        EXPECT_EQ(obj(n).effect, c.n_effect_after);
        EXPECT_EQ(obj(n).flag_b, c.n_grant_after);
    }

    // An unkeyed lift always steps.
    level::clear_level_tables();
    // An unkeyed lift, with params[0] left at 0, steps even beside a keyed lift going the other
    // way, and puts no hold on it.
    next_object = 1;
    const uint32_t plain = add_object(level::kind_lift, 20, 10);
    const uint32_t keyed = add_object(level::kind_lift, 22, 10);
    obj(keyed).params[0] = 2;
    obj(keyed).state = 1;
    obj(plain).state = 2;
    census();
    level::grid_place_lift(plain);
    level::grid_place_lift(keyed);
    EXPECT_TRUE(level::sync_lift_group(plain));
    EXPECT_EQ(obj(keyed).params[1], 0);
}

TEST_F(MachineTest, AKeyedLiftAheadWithItsBlockInsideJoinsTheGroupWithoutStoppingThisOne)
{
    for (int32_t key : {2, 6}) {
        SCOPED_TRACE(key);
        level::clear_level_tables();
        next_object = 1;
        // The block fills rows 12 and 13 of the lift ahead, whose cage spans rows 11 to 14. Both
        // lifts go down with the same key. This one still steps; both take hold 5, the lift ahead
        // takes effect 5, and flag_c is set only for key 2.
        const uint32_t block = add_block(22, 12, key);  // in the middle of the lift ahead
        const uint32_t l = add_object(level::kind_lift, 20, 10);
        const uint32_t n = add_object(level::kind_lift, 22, 11);
        obj(l).state = obj(n).state = 2;
        obj(l).params[0] = obj(n).params[0] = key;
        obj(l).flag_b = 1;
        census();
        level::grid_place_lift(l);
        level::grid_place_lift(n);
        (void)block;
        EXPECT_TRUE(level::sync_lift_group(l));
        EXPECT_EQ(obj(l).params[1], 5);
        EXPECT_EQ(obj(n).params[1], 5);
        EXPECT_EQ(obj(n).effect, 5);
        EXPECT_EQ(obj(l).flag_c, key == 2 ? 1 : 0) << "the hold ends at the next row only for vanishing keys";
    }
}

TEST_F(MachineTest, KeyedNeighboursOfACellAreFoundByKeyDirectionAndHeight)
{
    // The cell (20, 10); neighbours stand in column 18 or 22.
    struct neighbour_case {
        const char* what;
        bool lift;  // else a block
        int x;
        int32_t key, asked, state, px_y;
        bool found;
    };
    // The cell at row 10 has px_y 300. A lift counts as a neighbour when it goes down (state 2)
    // with the asked key and its px_y lies in the 241 to 270 range tried here. A block counts from
    // 271 to 300. Key 4 finds nothing even when asked for.
    const neighbour_case cases[] = {
        {"lift of the key going down, right", true, 22, 2, 2, 2, 270, true},
        {"lift of the key going down, left, lowest", true, 18, 6, 6, 2, 270, true},
        {"lift of the key going down, highest", true, 22, 2, 2, 2, 241, true},
        {"lift too high", true, 22, 2, 2, 2, 240, false},
        {"lift going up", true, 22, 2, 2, 1, 270, false},
        {"lift of another key", true, 22, 6, 2, 2, 270, false},
        {"key 4 is no key", true, 22, 4, 4, 2, 270, false},
        {"block of the key, level", false, 22, 2, 2, 1, 300, true},
        {"block of the key, just above", false, 18, 6, 6, 1, 271, true},
        {"block of the key too high", false, 22, 2, 2, 1, 270, false},
        {"block of another key", false, 22, 6, 2, 1, 300, false},
    };
    for (const neighbour_case& c : cases) {
        SCOPED_TRACE(c.what);
        level::clear_level_tables();
        next_object = 1;
        uint32_t n = 0;
        if (c.lift) {
            n = add_object(level::kind_lift, c.x, 10, 0);
            obj(n).params[0] = c.key;
            obj(n).state = c.state;
            obj(n).px_y = c.px_y;
            census();
            level::grid_place_lift(n);
            EXPECT_EQ(level::lift_keyed_neighbour(20, 10, c.asked), c.found);
            // When lift_keyed_neighbour finds a lift, it also sets that lift's hold in params[1]
            // to 5.
            EXPECT_EQ(obj(n).params[1], c.found ? 5 : 0) << "a lift found is held";
        } else {
            n = add_block(c.x, 11, c.key);
            obj(n).px_y = c.px_y;
            census();
            EXPECT_EQ(level::keyed_block_neighbour(20, 10, c.asked), c.found);
        }
    }
}

TEST_F(MachineTest, ARunningConveyorDeliversItsBlockAndACharacterStallsIt)
{
    floor_row(12);
    const uint32_t block = add_block(10, 9);
    const uint32_t belt = add_object(level::kind_conveyor, 10, 11, 1);
    // A width of 6 * 30 px with cell2_x 15 spans columns 10 to 15. Each of those cells is named on
    // the grid by hand below, so the block above at rows 9 and 10 rests on the belt.
    obj(belt).width = 6 * 30;
    obj(belt).cell2_x = 15;
    obj(belt).effect = 1;
    obj(belt).state = 2;
    for (int x = 10; x <= 15; ++x) level::set_object_at_cell(x, 11, belt);
    census();
    for (int f = 0; f < 80; ++f) {
        // One frame is: cells, belt, then moving blocks. After 80 frames the block has moved right
        // and the belt's state is back at 0.
        level::update_object_cells();
        level::update_conveyors();
        level::update_moving_blocks();
    }
    EXPECT_GT(obj(block).px_x, 10 * 30) << "moved in the belt's direction";
    EXPECT_EQ(obj(belt).state, 0);

    place_character(0, 16, 9);
    // The character's cell is column 16, off the belt, but its px_x puts it over column 15, and
    // the belt stalls to state 2 with anim_run at 0.
    level::characters[0].px_x = 15 * 30;
    level::update_conveyors();
    EXPECT_EQ(obj(belt).state, 2) << "stalled by a character on it";
    EXPECT_EQ(obj(belt).anim[level::anim_run], 0);
}

TEST_F(MachineTest, ACranePicksUpTheBlockUnderItAndAMagnetPullsAndDrops)
{
    struct lift_case {
        const char* what;
        int32_t kind;
        int32_t material;
    };
    const lift_case cases[] = {{"crane", level::kind_crane, 0}, {"magnet", level::kind_magnet, 7}};
    for (const lift_case& c : cases) {
        SCOPED_TRACE(c.what);
        level::clear_level_tables();
        next_object = 1;
        floor_row(12);
        // The machine is registered on 2 x 2 cells, rows 1 and 2. The block, of material 7 for the
        // magnet, is raised to px_y 90, row 3, directly under the machine. The loop stops there
        // once vy is 0, or after 600 frames.
        const uint32_t block = add_block(10, 10, c.material);
        const uint32_t machine = add_object(c.kind, 10, 1);
        level::grid_set_block(10, 1, machine);
        census();
        obj(machine).triggered = 1;
        int frames = 0;
        auto step = [&] {
            if (c.kind == level::kind_crane) level::update_cranes();
            else level::update_magnets();
            level::update_object_cells();
            level::update_falling_blocks();
            ++frames;
        };
        while (frames < 600 && !(obj(block).px_y == 3 * 30 && obj(block).vy == 0)) step();
        EXPECT_EQ(obj(block).px_y, 90) << "right under the machine";
        EXPECT_EQ(obj(block).state, level::block_carried);
        if (c.kind == level::kind_crane) {
            // A crane holding its block is expected to end in state 4.
            EXPECT_EQ(obj(machine).state, 4);
        }

        // Fired again (the magnet: switched off): the block falls back.
        obj(machine).triggered = c.kind == level::kind_crane ? 1 : 0;
        // 200 frames give the released block time to fall back to px_y 300, row 10, resting on the
        // floor at row 12.
        for (int f = 0; f < 200; ++f) step();
        EXPECT_EQ(obj(block).px_y, 300);
        EXPECT_EQ(obj(block).state, level::block_at_rest);
    }
}

TEST_F(MachineTest, ACraneHookTakesOnlyABlockRightUnderItAndElseGoesBackUpEmpty)
{
    // The crane's cells are (10, 1)..(11, 2); floor row 12. The hook's
    // deepest rope length says which row stopped it.
    struct hook_case {
        const char* what;
        int block_x;  // 0: no block
        int32_t final_state;
        int32_t deepest;
        bool carried;
    };
    // The rope stops at 210 with a block at column 10 or 11 beneath it, and at 270 with nothing,
    // 60 px deeper, the height of a two-row block. Only the block aligned with column 10 is taken;
    // the one half a column aside stays at px_y 300 and the crane ends in state 0.
    const hook_case cases[] = {{"a block right under it", 10, 4, 210, true},
                               {"a block half a column aside", 11, 0, 210, false},
                               {"nothing: the floor stops it", 0, 0, 270, false}};
    for (const hook_case& c : cases) {
        SCOPED_TRACE(c.what);
        level::clear_level_tables();
        next_object = 1;
        floor_row(12);
        const uint32_t block = c.block_x ? add_block(c.block_x, 10) : 0;
        const uint32_t crane = add_object(level::kind_crane, 10, 1);
        level::grid_set_block(10, 1, crane);
        census();
        obj(crane).triggered = 1;
        int32_t deepest = 0;
        int frames = 0;
        // counter is tracked as the rope length, and its maximum is kept. The loop ends when
        // counter2 returns to 0, or after 600 frames.
        do {
            level::update_cranes();
            level::update_object_cells();
            deepest = std::max(deepest, obj(crane).counter);
            ++frames;
        } while (frames < 600 && obj(crane).counter2 != 0);
        EXPECT_EQ(obj(crane).state, c.final_state);
        EXPECT_EQ(deepest, c.deepest);
        EXPECT_EQ(obj(crane).counter, 0) << "the hook is back at the top";
        if (block) {
            EXPECT_EQ(obj(block).state, c.carried ? level::block_carried : level::block_at_rest);
            EXPECT_EQ(obj(block).px_y, c.carried ? 90 : 300);
        }
        // Without a block the hook's cells are all cleared again.
        for (int y = 3; y <= 11; ++y) EXPECT_NE(level::object_at_cell(10, y), crane) << "row " << y;
    }
}

TEST_F(MachineTest, AMagnetSwitchedOffBetweenRowsLetsItsBlockFallOnAtThreePixelsAFrame)
{
    floor_row(12);
    const uint32_t block = add_block(10, 10, 7);
    const uint32_t magnet = add_object(level::kind_magnet, 10, 1);
    level::grid_set_block(10, 1, magnet);
    census();
    auto step = [] {
        level::update_magnets();
        level::update_object_cells();
        level::update_falling_blocks();
    };
    obj(magnet).triggered = 1;
    // Six passes of pulling leave the block carried with px_y not on a row.
    for (int f = 0; f < 6; ++f) step();
    ASSERT_EQ(obj(block).state, level::block_carried);
    ASSERT_NE(obj(block).px_y % 30, 0) << "between rows";
    const int32_t between = obj(block).px_y;
    EXPECT_LT(between, 300);

    // Switching off drops the block: after one pass its state is 18 with vy 3, and the magnet's
    // params[0] is cleared. Each later pass adds 3 px, and 60 more bring it to rest at px_y 300.
    obj(magnet).triggered = 0;
    step();
    EXPECT_EQ(obj(block).state, 18) << "falling";
    EXPECT_EQ(obj(block).vy, 3);
    EXPECT_EQ(obj(magnet).params[0], 0);
    const int32_t after_one = obj(block).px_y;
    step();
    EXPECT_EQ(obj(block).px_y, after_one + 3);
    for (int f = 0; f < 60; ++f) step();
    EXPECT_EQ(obj(block).px_y, 300) << "back on the floor";
    EXPECT_EQ(obj(block).state, level::block_at_rest);
}

// A switched-on magnet takes a magnetic block in its column on the first row
// the block is on, whatever moves it there, but never one that another
// carrier holds.
TEST_F(MachineTest, AMagnetTakesAMagneticBlockOnAnyRowButNotFromAnotherCarrier)
{
    struct take_case {
        const char* what;
        int32_t state;
        int32_t px_y;  // the block's column is the magnet's
        bool taken;
    };
    // The block stands in the magnet's column at (10, 5), px_y 150 on row 5. The magnet takes it
    // only when it sits exactly on a row, so 155 is refused, and never while a crane's link holds
    // it.
    const take_case cases[] = {
        {"at rest", level::block_at_rest, 150, true},
        {"falling, on a row", level::block_falling, 150, true},
        {"falling, between rows", level::block_falling, 155, false},
        {"pushed, its step just ended under the magnet", level::block_pushed, 150, true},
        {"held by a crane", level::block_carried, 150, false},
    };
    for (const take_case& c : cases) {
        SCOPED_TRACE(c.what);
        level::clear_level_tables();
        next_object = 1;
        floor_row(12);
        const uint32_t block = add_block(10, 5, 7);
        const uint32_t magnet = add_object(level::kind_magnet, 10, 1);
        const uint32_t crane = add_object(level::kind_crane, 30, 1);
        level::grid_set_block(10, 1, magnet);
        level_object& b = obj(block);
        b.state = c.state;
        b.px_y = c.px_y;
        // A falling block needs vy and prev_state set to read as mid-fall.
        if (c.state == level::block_falling) b.vy = 5, b.prev_state = level::block_falling;
        // vx 1 with cell2_x 9 sets up a push from column 9 that has just ended at column 10.
        if (c.state == level::block_pushed) b.vx = 1, b.cell2_x = 9;
        // The crane and block name each other through params[0], with the crane in state 4, as
        // after a pickup.
        if (c.state == level::block_carried) {
            b.params[0] = static_cast<int32_t>(crane);
            obj(crane).state = 4;
            obj(crane).params[0] = static_cast<int32_t>(block);
        }
        census();
        obj(magnet).triggered = 1;
        level::update_magnets();
        // After a single magnet pass, the magnet's params[0] holds the taken block's index, or
        // stays 0.
        EXPECT_EQ(obj(magnet).params[0], c.taken ? static_cast<int32_t>(block) : 0);
        if (!c.taken) {
            EXPECT_EQ(b.state, c.state);
            continue;
        }
        EXPECT_EQ(b.state, level::block_carried);
        EXPECT_EQ(b.params[0], static_cast<int32_t>(magnet));
        // Pulled up to the magnet without ever falling on.
        int32_t lowest = b.px_y;
        // Runs until the block rests at px_y 90, row 3, or for 100 passes. lowest stays 150, so
        // the block never dropped on its way up.
        for (int f = 0; f < 100 && !(b.px_y == 90 && b.vy == 0); ++f) {
            level::update_magnets();
            level::update_object_cells();
            level::update_falling_blocks();
            lowest = std::max(lowest, b.px_y);
        }
        EXPECT_EQ(lowest, 150);
        EXPECT_EQ(b.px_y, 90);
        EXPECT_EQ(b.state, level::block_carried);
        EXPECT_EQ(level::object_at_cell(10, 3), block);
    }
}

TEST_F(MachineTest, AConveyorStallsUnderTwoBlocksAndTurnsRoundWithoutStopping)
{
    floor_row(12);
    const uint32_t first = add_block(10, 9);
    const uint32_t second = add_block(13, 9);
    const uint32_t belt = add_object(level::kind_conveyor, 10, 11, 1);
    obj(belt).width = 6 * 30;
    obj(belt).cell2_x = 15;
    obj(belt).effect = 1;
    obj(belt).state = 0;
    // The belt starts running, state 0, with anim_run at -1.
    obj(belt).anim[level::anim_run] = -1;
    for (int x = 10; x <= 15; ++x) level::set_object_at_cell(x, 11, belt);
    census();
    auto frame = [] {
        level::update_object_cells();
        level::update_conveyors();
        level::update_moving_blocks();
    };
    // With blocks over columns 10 and 13, a single frame stalls the belt to state 2, sets anim_run
    // to 0, and leaves both blocks at px_x 300 and 390.
    frame();
    EXPECT_EQ(obj(belt).state, 2) << "two blocks stall it";
    EXPECT_EQ(obj(belt).anim[level::anim_run], 0);
    EXPECT_EQ(obj(first).px_x, 300);
    EXPECT_EQ(obj(second).px_x, 390);

    // One block left: it runs again; fired in reverse it turns round while
    // running and carries the block the other way.
    level::grid_clear_block(13, 9, second);
    // With its grid cells cleared and kind set to 0, the second block no longer stalls the belt,
    // and 40 frames carry the first block right.
    obj(second).kind = 0;
    for (int f = 0; f < 40; ++f) frame();
    EXPECT_EQ(obj(belt).state, 0);
    const int32_t moved_to = obj(first).px_x;
    EXPECT_GT(moved_to, 300);
    // reverse set on a running belt flips subtype to -1 within one frame while effect stays 1 and
    // state 0. The next 80 frames carry the block back left of where it had got to.
    obj(belt).reverse = 1;
    frame();
    EXPECT_EQ(obj(belt).subtype, -1);
    EXPECT_EQ(obj(belt).effect, 1) << "still running";
    EXPECT_EQ(obj(belt).state, 0);
    for (int f = 0; f < 80; ++f) frame();
    EXPECT_LT(obj(first).px_x, moved_to);
}

TEST_F(MachineTest, ALaserKillsOnlyACharacterInItsCellWhileOn)
{
    struct laser_case {
        const char* what;
        bool on;
        int y;  // the character's upper row; the laser is on row 10
        bool dies;
    };
    // The laser, subtype 1, stands at (20, 10). Only a character whose upper row is 10 dies there,
    // its state becoming state_laser; at row 11, or with the laser off, its state stays 1.
    const laser_case cases[] = {{"on, in its row", true, 10, true},
                                {"on, a row lower", true, 11, false},
                                {"off", false, 10, false}};
    for (const laser_case& c : cases) {
        SCOPED_TRACE(c.what);
        level::clear_level_tables();
        next_object = 1;
        // character_dead is reset for each case so every case starts with it at 0.
        level::character_dead = 0;
        const uint32_t laser = add_static(level::kind_laser, 20, 10, 1);
        obj(laser).on = c.on;
        census();
        level::character& ch = place_character(0, 20, c.y);
        level::update_lasers_and_gates();
        EXPECT_EQ(ch.dead != 0, c.dies);
        EXPECT_EQ(ch.state, c.dies ? level::state_laser : 1);
    }
}

TEST_F(MachineTest, FiringInReverseTurnsAOneWayGateRoundAndPlainFiringSwitchesIt)
{
    // The one-way gate starts with subtype -1 and switched on.
    const uint32_t gate = add_static(level::kind_one_way_gate, 20, 10, -1);
    obj(gate).on = 1;
    const uint32_t turn = add_source(level::kind_lever, 5, 11, {gate});
    obj(turn).reverse = 1;
    const uint32_t plain = add_source(level::kind_lever, 6, 11, {gate});
    census();
    // A reverse firing leaves triggered at 0, yet the gate pass turns the gate round: subtype 1,
    // anim_run 1, still on. A plain firing afterwards switches on to 0.
    level::fire_targets(turn);
    EXPECT_EQ(obj(gate).triggered, 0);
    level::update_lasers_and_gates();
    EXPECT_EQ(obj(gate).subtype, 1);
    EXPECT_EQ(obj(gate).anim[level::anim_run], 1);
    EXPECT_EQ(obj(gate).on, 1);
    level::fire_targets(plain);
    level::update_lasers_and_gates();
    EXPECT_EQ(obj(gate).on, 0);
}

TEST_F(MachineTest, ADeadlyObjectGoesWhenABlockOrALiftCoversItOrThirtyFramesAfterABridge)
{
    floor_row(12);
    const uint32_t block = add_block(10, 10);
    (void)block;
    const uint32_t bridge = add_object(level::kind_bridge, 30, 11);
    level::set_object_at_cell(30, 11, bridge);
    const uint32_t lift = add_object(level::kind_lift, 40, 8);  // its floor row 11
    // The block at (10, 10) covers this spot. The lift's cage, rows 8 to 11, covers (40, 10). The
    // bridge at (30, 11) is below the one at (30, 10).
    const uint32_t covered = add_static(level::kind_deadly, 10, 10);
    const uint32_t under_bridge = add_static(level::kind_deadly, 30, 10);
    const uint32_t under_lift = add_static(level::kind_deadly, 40, 10);
    const uint32_t bare = add_static(level::kind_deadly, 50, 10);
    census();
    level::grid_place_lift(lift);
    // The first pass removes the covered and lift-covered objects (kind 0) and keeps the bare one.
    // The one under the bridge goes on the 31st pass counted from this one, thirty passes later.
    level::update_deadly_objects();
    EXPECT_EQ(obj(covered).kind, 0);
    EXPECT_EQ(obj(under_lift).kind, 0);
    EXPECT_NE(obj(bare).kind, 0);
    int frames = 1;
    while (obj(under_bridge).kind != 0 && frames < 100) {
        level::update_deadly_objects();
        ++frames;
    }
    EXPECT_EQ(frames, 31);
}

TEST_F(MachineTest, AConveyorFromALevelFileStaysOnTheGrid)
{
    const uint32_t belt = add_object(level::kind_conveyor, 60, 11, 1);
    // Starting at column 60, this width would reach far past the grid; register_level_objects is
    // expected to end the belt at cell2_x 63, with that cell naming it.
    obj(belt).width = 0x7fffff00;  // as a damaged file may say
    census();
    level::register_level_objects();
    EXPECT_EQ(obj(belt).cell2_x, 63);
    EXPECT_EQ(level::object_at_cell(63, 11), belt);
    level::update_conveyors();  // walks only the belt's cells on the grid
}

}  // namespace
