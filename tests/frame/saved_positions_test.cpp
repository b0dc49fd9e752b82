// Saved positions in the running level: F5..F12 with their messages, the
// image that comes back byte for byte, the bookings, the launch count, and
// the records that must change nothing.
#include "frame/saved_positions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "audio/bank_samples.h"
#include "audio/loop_sounds.h"
#include "core/current_level.h"
#include "core/environment.h"
#include "core/error_log.h"
#include "core/level_panels.h"
#include "core/level_phase.h"
#include "core/level_records.h"
#include "core/weather_state.h"
#include "core/zoom_effects.h"
#include "files/saved_positions.h"
#include "files/settings.h"
#include "files/statistics.h"
#include "frame/level_frame.h"
#include "level/level_setup.h"
#include "platform/system/system.h"
#include "tests/support/game_fixture.h"
#include "tests/support/headless_player.h"
#include "tests/support/sample_files.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::headless_player;
using test_support::level_plan;

const char* const slot_file = "data/episodes/ep_0001/saves/slot001.vks";

class SavedPositionPlayTest : public test_support::GameTest {
protected:
    test_support::temp_folder folder;
    headless_player player;

    void TearDown() override
    {
        sys::set_write_budget(-1);
        GameTest::TearDown();
    }

    // A flat floor with a collectible and the help on the way to a deadly
    // object; the other character, a block and a lift further on.
    static level_plan walk_level()
    {
        level_plan p = test_support::flat_level();
        p.character(0, 5, 10);
        p.character(1, 60, 10);
        p.block(50, 10);
        p.object(level::kind_lift, 40, 11).width = 2 * level::cell_px;
        p.static_object(level::kind_collectible, 8, 11);
        p.static_object(level::kind_help, 10, 11);
        p.static_object(level::kind_deadly, 15, 10);
        p.static_object(level::kind_exit, 33, 9);
        return p;
    }
    void begin(const level_plan& p = walk_level())
    {
        test_support::write_sample_files({audio::sample_position_saved, audio::sample_position_loaded,
                                          audio::sample_refused, 128});
        test_support::write_episode(1, {p});
        player.start();
        player.enter_level(1, 0);
        player.hold({}, 60);
    }
    // Steps right, one at a time, each to its end.
    void walk_right(int steps)
    {
        for (int s = 0; s < steps; ++s) {
            const int from = level::characters[level::active_character].cell_x;
            for (int i = 0; i < 100 && level::characters[level::active_character].cell_x == from; ++i)
                player.frame({sys::vk_right});
            for (int i = 0; i < 100 && level::characters[level::active_character].frames_left != 0; ++i) player.frame();
        }
    }
    // Frames until the message has faded, so the function keys are read again.
    void until_message_gone()
    {
        for (int i = 0; i < 300 && frame::level_message.shown; ++i) player.frame();
    }
    static std::string record_blocks(int64_t offset)
    {
        std::vector<uint8_t> bytes = test_support::read_file(slot_file);
        if (bytes.size() < static_cast<size_t>(offset + files::save_record_size)) return "";
        // From the position on: the name field is encoded afresh every time.
        return std::string(bytes.begin() + offset + files::save_position_at,
                           bytes.begin() + offset + files::save_record_size);
    }
    static bool played(int slot) { return test_support::plays_of(slot) > 0; }
};

TEST_F(SavedPositionPlayTest, SavePlayOnLoadBringsTheWholeLevelImageBackByteForByte)
{
    begin();
    // What the look, the hazards and the machines would be doing: a rain with
    // drops, a shot in flight, a floor crumbling, a day phase, a block falling
    // and a lift on its way.
    frame::level_state.weather_kind = 1;
    frame::level_state.raining = 1;
    frame::level_state.rain_strength = 0.5f;
    frame::level_state.rain_volume_factor = 0.8f;
    frame::level_state.rain_loop_sample = 128;
    frame::level_state.raindrop_slots = 3;
    frame::level_state.raindrops[1] = {1, {}, {15, 920, 30, 980}, 100.5f, 200.25f, 0.2f, 5.5f, {}};
    level::projectiles[2] = {1, {}, 300, 330, -1, 1, {}};
    frame::day_phase = 0.75f;
    // The block falls and the lift rides up, both between cells.
    level::level_object& block = level::level_objects[1];
    level::level_object& lift = level::level_objects[2];
    ASSERT_EQ(block.kind, level::kind_block);
    ASSERT_EQ(lift.kind, level::kind_lift);
    block.state = 2;
    block.vy = 6;
    block.px_y += 12;
    lift.on = 1;
    lift.vy = -3;
    lift.px_y -= 17;
    lift.counter = 4;
    walk_right(2);
    // A floor cell off the character's way, cracking as the position is saved.
    level::crumble_list[5] = {45, 12, {}, 50};
    level::crack_grid[12 * 64 + 45] = 7;

    player.frame({sys::vk_f1 + 4});
    ASSERT_EQ(frame::level_message.id, 5);
    EXPECT_TRUE(played(audio::sample_position_saved));
    EXPECT_EQ(frame::save_slot_used[0], 1);
    const std::string saved = record_blocks(0);
    ASSERT_EQ(saved.size(), static_cast<size_t>(files::save_record_size - files::save_position_at));

    // Play on: the collectible and the help are taken, the rain, the hazards
    // and the machines move on, the other character is chosen.
    walk_right(4);
    ASSERT_EQ(level::collectibles_taken, 1);
    ASSERT_EQ(frame::help_available, 1);
    frame::level_state.raindrops[1].y += 40;
    frame::level_state.rain_strength = 0.9f;
    level::projectiles[2].px_x -= 45;
    level::crumble_list[5].timer = 20;
    level::crack_grid[12 * 64 + 45] = 30;
    frame::day_phase = 1.5f;
    block.px_y += 18;
    block.cell_y += 1;
    lift.px_y -= 30;
    lift.cell_y -= 1;
    lift.counter = 9;
    const uint8_t sound_set = level::level_alt_sound_set;
    level::level_alt_sound_set = !sound_set;
    player.frame({sys::vk_tab});
    player.hold({}, 5);
    ASSERT_EQ(level::active_character, 1);
    // The rain has stopped since the save, and its loop with it.
    frame::level_state.raining = 0;
    audio::set_loop_sample(0, frame::level_state.rain_loop_sample);

    record::clear();
    ASSERT_TRUE(frame::load_position(1, 0));
    // The same level saved again at once is the record that was loaded.
    ASSERT_TRUE(frame::save_position(1, 3));
    const std::string again = record_blocks(files::save_record_size);
    ASSERT_EQ(again.size(), saved.size());
    std::string first_difference = "none";
    for (size_t i = 4; i < saved.size(); ++i)
        if (saved[i] != again[i]) {
            first_difference = "at record offset " + std::to_string(i + files::save_position_at);
            break;
        }
    EXPECT_EQ(first_difference, "none");

    // What is made from the level was made again.
    EXPECT_EQ(level::active_character, 0);
    EXPECT_EQ(level::level_alt_sound_set, sound_set);
    EXPECT_EQ(level::level_has_help, 1);
    EXPECT_FALSE(frame::zoom_effects_running);
    EXPECT_EQ(test_support::plays_of(128), 1);  // the rain's loop
}

TEST_F(SavedPositionPlayTest, StepsSoundWithTheLevelsOwnSoundSetWhichALoadRestores)
{
    test_support::write_sample_files({audio::sample_step, audio::sample_step_alt});
    begin();
    const bool episode_set = level::episode_env.alt_sound_set != 0;
    player.frame({sys::vk_f1 + 4});
    level::level_alt_sound_set = !episode_set;
    record::clear();
    walk_right(1);
    EXPECT_GT(test_support::plays_of(episode_set ? audio::sample_step : audio::sample_step_alt), 0);
    EXPECT_EQ(test_support::plays_of(episode_set ? audio::sample_step_alt : audio::sample_step), 0);

    ASSERT_TRUE(frame::load_position(1, 0));
    record::clear();
    walk_right(1);
    EXPECT_GT(test_support::plays_of(episode_set ? audio::sample_step_alt : audio::sample_step), 0);
}

TEST_F(SavedPositionPlayTest, SavingAndLoadingBookTheAttemptAndALoadKeepsTheBestAndTheSwitches)
{
    begin();
    frame::best_steps = 40;
    frame::show_steps = 1;
    frame::show_best = 0;
    walk_right(3);
    player.frame({sys::vk_f1 + 4});
    EXPECT_EQ(files::total_steps[0], 3u);
    EXPECT_EQ(files::booked_steps, 3u);
    EXPECT_EQ(files::total_time[0], files::booked_time_ms);

    walk_right(2);
    until_message_gone();
    player.frame({sys::vk_f1 + 2});  // F3: the best on
    player.frame();
    frame::best_steps = 35;  // as if a better solution had been booked meanwhile
    ASSERT_EQ(frame::show_best, 1);
    const uint32_t played_time = frame::time_ms;
    player.frame({sys::vk_f1 + 8});
    ASSERT_EQ(frame::level_message.id, 9);
    EXPECT_EQ(frame::level_message.duration, 40);
    EXPECT_TRUE(played(audio::sample_position_loaded));
    EXPECT_EQ(frame::step_count, 3);
    EXPECT_EQ(level::characters[0].cell_x, 8);
    EXPECT_EQ(frame::best_steps, 35);
    EXPECT_EQ(frame::show_best, 1);
    EXPECT_EQ(files::total_steps[0], 5u);
    EXPECT_GE(files::total_time[0], played_time);
    EXPECT_EQ(files::booked_steps, 3u);
    // The level start counted this launch; the first load does not again.
    EXPECT_EQ(files::launches_to_first_completion[0], 1u);

    // Load, then save: only what was played since the load is booked.
    walk_right(1);
    until_message_gone();
    player.frame({sys::vk_f1 + 5});
    ASSERT_EQ(frame::level_message.id, 6);
    EXPECT_EQ(files::total_steps[0], 6u);

    // A second load is a launch of its own.
    until_message_gone();
    player.frame({sys::vk_f1 + 8});
    ASSERT_EQ(frame::level_message.id, 9);
    EXPECT_EQ(files::launches_to_first_completion[0], 2u);
    EXPECT_EQ(files::launches[0], 1u);

    // All of it was written.
    files::stats_episode = 0;
    ASSERT_TRUE(files::load_episode_stats(1));
    EXPECT_EQ(files::total_steps[0], 6u);
    EXPECT_EQ(files::launches_to_first_completion[0], 2u);
}

TEST_F(SavedPositionPlayTest, AHeldKeySavesOnceAndAnEmptySlotChangesNothing)
{
    begin();
    record::clear();
    player.hold({sys::vk_f1 + 4}, 60);
    EXPECT_EQ(frame::level_message.id, 5);
    EXPECT_EQ(sys::file_size("data\\episodes\\ep_0001\\saves\\slot001.vks"), files::save_record_size);
    EXPECT_EQ(test_support::plays_of(audio::sample_position_saved), 1);
    // Once the message has faded, the key still held finds the slot used.
    player.hold({sys::vk_f1 + 4}, 100);
    EXPECT_EQ(frame::level_message.id, 13);
    EXPECT_TRUE(played(audio::sample_refused));
    player.release_keys();

    until_message_gone();
    walk_right(1);
    const uint32_t steps = files::total_steps[0];
    player.frame({sys::vk_f1 + 10});  // F11: slot 3 holds nothing
    EXPECT_EQ(frame::level_message.id, 19);
    EXPECT_EQ(frame::step_count, 1);
    EXPECT_EQ(files::total_steps[0], steps);
}

TEST_F(SavedPositionPlayTest, NoSaveWhileDeadButALoadFromTheDeathMenuBringsBackTheClosedMenu)
{
    begin();
    player.frame({sys::vk_f1 + 4});
    until_message_gone();
    // Into the deadly object.
    for (int i = 0; i < 2000 && !level::character_dead; ++i) player.frame({sys::vk_right});
    ASSERT_EQ(level::character_dead, 1);
    player.release_keys();
    player.hold({}, frame::death_menu_frame + 30);
    ASSERT_EQ(frame::menu_open, 1);

    player.frame({sys::vk_f1 + 5});
    EXPECT_EQ(frame::level_message.shown, 0);
    EXPECT_EQ(frame::save_slot_used[1], 0);

    player.frame({sys::vk_f1 + 8});
    EXPECT_EQ(frame::level_message.id, 9);
    EXPECT_EQ(level::character_dead, 0);
    EXPECT_EQ(frame::menu_open, 0);
    EXPECT_EQ(level::characters[0].cell_x, 5);
    EXPECT_EQ(level::characters[0].cell_y, 10);
}

TEST_F(SavedPositionPlayTest, AFailedSaveIsNotReportedAsSavedAndLeavesTheSlotFree)
{
    begin();
    player.frame({sys::vk_f1 + 4});
    ASSERT_EQ(frame::level_message.id, 5);
    until_message_gone();
    const std::vector<uint8_t> before = test_support::read_file(slot_file);

    walk_right(1);
    const struct {
        const char* what;
        void (*fault)(bool on);
    } faults[] = {
        {"a full disk", [](bool on) { sys::set_write_budget(on ? 1000 : -1); }},
        {"a read-only saves folder",
         [](bool on) {
             sys::set_file_fault(on ? sys::file_fault::read_only : sys::file_fault::none,
                                 "data\\episodes\\ep_0001\\saves\\");
         }},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.what);
        f.fault(true);
        record::clear();
        player.frame({sys::vk_f1 + 5});
        f.fault(false);
        EXPECT_EQ(frame::level_message.id, 22);  // "the position could not be saved in slot 2"
        EXPECT_TRUE(played(audio::sample_refused));
        EXPECT_FALSE(played(audio::sample_position_saved));
        EXPECT_EQ(frame::save_slot_used[1], 0);
        EXPECT_EQ(test_support::read_file(slot_file), before);
        // No message pictures here: the message is written out instead (in
        // Czech, the settings' default).
        player.frame();
        const std::string text = "text=Pozici se nepoda\u0159ilo ulo\u017Eit do slotu 2";
        int written = 0;
        for (const std::string& l : record::lines()) written += l.rfind("gfx.font_draw", 0) == 0 && l.ends_with(text);
        EXPECT_EQ(written, 2);  // its shadow, then the text
        until_message_gone();
    }

    // The slot is still free for a save that works.
    player.frame({sys::vk_f1 + 5});
    EXPECT_EQ(frame::level_message.id, 6);
    EXPECT_EQ(frame::save_slot_used[1], 1);
    EXPECT_EQ(sys::file_size("data\\episodes\\ep_0001\\saves\\slot001.vks"), 2 * files::save_record_size);
}

TEST_F(SavedPositionPlayTest, AnotherInstallationsRecordShowsTheSlotEmptyAndChangesNothing)
{
    begin();
    player.frame({sys::vk_f1 + 4});
    until_message_gone();
    walk_right(2);
    files::install_stamp += 1;  // the files came from another installation
    const uint32_t launches_before = files::launches_to_first_completion[0];
    const uint32_t steps_booked = files::total_steps[0];
    player.frame({sys::vk_f1 + 8});
    EXPECT_EQ(frame::level_message.id, 17);
    EXPECT_EQ(frame::step_count, 2);
    EXPECT_EQ(level::characters[0].cell_x, 7);
    EXPECT_EQ(files::total_steps[0], steps_booked);
    EXPECT_EQ(files::launches_to_first_completion[0], launches_before);
    EXPECT_EQ(level::attempt_already_counted, 1);
    EXPECT_NE(test_support::read_file(shell::error_log_path).size(), 0u);
}

}  // namespace
