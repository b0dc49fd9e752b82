// The level start and the frame's own steps: the load gate, the episode's
// samples, the launch booking, the music, restarts, the foreground
// rectangles, the progress picture, the animation clock and ambient sounds.
#include <gtest/gtest.h>

#include <string>

#include "audio/music.h"
#include "core/current_level.h"
#include "core/episode_env.h"
#include "core/level_phase.h"
#include "core/level_records.h"
#include "core/screen_state.h"
#include "core/weather_state.h"
#include "files/accounts.h"
#include "files/statistics.h"
#include "frame/level_frame.h"
#include "frame/level_start.h"
#include "level/level_setup.h"
#include "platform/record/record_log.h"
#include "shell/frame_dispatch.h"
#include "tests/level/level_scene.h"
#include "tests/support/game_fixture.h"
#include "tests/support/headless_player.h"
#include "tests/support/level_fixtures.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::headless_player;
using test_support::level_plan;

// A flat level with character 0 at cell (5, 10), enough to pass the load checks; the tests below
// copy it and change one thing.
level_plan standing_level()
{
    level_plan p = test_support::flat_level();
    p.character(0, 5, 10);
    return p;
}

// The temporary folder gives each test a fresh place for the episode files it writes, and the
// headless player runs whole frames over them.
class LevelFrameTest : public test_support::GameTest {
protected:
    test_support::temp_folder folder;
    headless_player player;

    // Loads a level the way the frame's gate does, without a frame.
    static int32_t load(int episode, int level)
    {
        // The gate's inputs are set first; load_level reads the episode, index and pending flag,
        // and the tests treat 0 as success.
        level::selected_episode = episode;
        level::level_index = level;
        level::level_load_pending = 1;
        return frame::load_level();
    }
};

// One refused level: a trace label, its plan, and whether the error log should mention "refused"
// afterwards.
struct refused_level {
    const char* what;
    level_plan plan;
    bool logged;
};

TEST_F(LevelFrameTest, ALevelThatCannotBePlayedReturnsToAnInitialisedMainMenu)
{
    level_plan nobody = standing_level();
    // Moving character 0 to (-1, -1) leaves the level with nobody to play.
    nobody.character(0, -1, -1);
    level_plan off_grid = standing_level();
    // Column 70 lies past the grid's last column, so the exit cannot be placed; unlike the first
    // case this one is expected to be logged.
    off_grid.static_object(level::kind_exit, 70, 9);
    const refused_level cases[] = {{"no character", nobody, false}, {"object off the grid", off_grid, true}};
    test_support::write_episode(1, {cases[0].plan, cases[1].plan});
    player.start();
    for (int l = 0; l < 2; ++l) {
        SCOPED_TRACE(cases[l].what);
        // The latches and the entered count are zeroed first, so the checks below can only pass if
        // this frame set them again.
        screens::key_latch = 0;
        screens::mouse_latch = 0;
        player.enter_level(1, l);
        shell::state_entered = 0;
        player.frame();
        EXPECT_EQ(shell::game_state, shell::state_main_menu);
        EXPECT_EQ(shell::state_entered, 1u);
        EXPECT_EQ(screens::key_latch, 1);
        EXPECT_EQ(screens::mouse_latch, 1);
        EXPECT_EQ(level::level_load_pending, 0);
        EXPECT_EQ(test_support::error_log_text().find("refused") != std::string::npos, cases[l].logged);
    }
}

TEST_F(LevelFrameTest, EachStartCountsALaunchAndAGuestWritesNothing)
{
    test_support::write_episode(1, {standing_level()});
    player.start();
    files::best_steps_per_level[0] = 0;
    ASSERT_EQ(load(1, 0), 0);
    ASSERT_EQ(load(1, 0), 0);
    EXPECT_EQ(files::launches[0], 2u);
    EXPECT_EQ(files::launches_to_first_completion[0], 2u);
    // Clearing stats_episode makes the next load read the statistics file, so the 2 seen
    // afterwards must already be on disk.
    files::stats_episode = 0;
    ASSERT_TRUE(files::load_episode_stats(1));
    EXPECT_EQ(files::launches[0], 2u);

    files::log_out();
    char path[64];
    files::stats_file_path(1, path, sizeof path);
    // The path comes back with backslashes, as in the sample paths below; they are turned into
    // slashes before the file is read.
    for (char& c : path)
        if (c == '\\') c = '/';
    const std::vector<uint8_t> before = test_support::read_file(path);
    // A stale best from the signed-in user; a guest start must clear it and the time.
    frame::best_steps = 9;
    ASSERT_EQ(load(1, 0), 0);
    EXPECT_EQ(frame::best_steps, 0);
    EXPECT_EQ(frame::best_time, 0u);
    EXPECT_EQ(test_support::read_file(path), before);
}

// Episode hook: two samples named aw0 and aw1, with no minimum gap between ambient sounds.
void two_samples(level::episode_record& e)
{
    e.episode_sample_count = 2;
    e.ambient_min_frames = 0;
}
void one_sample(level::episode_record& e)
{
    e.episode_sample_count = 1;
    e.ambient_min_frames = 0;
}

TEST_F(LevelFrameTest, TheEpisodesSamplesAreLoadedOnlyWhenTheEpisodeChanges)
{
    test_support::write_episode(1, {standing_level(), standing_level()}, 2, two_samples);
    test_support::write_episode(2, {standing_level()}, 2, one_sample);
    // One zero byte per file is enough, since the recording back end only logs the load.
    for (const char* f : {"data/episodes/ep_0001/aw0.wav", "data/episodes/ep_0001/aw1.wav",
                          "data/episodes/ep_0002/aw0.wav"})
        test_support::write_file(f, {0});
    player.start();
    record::clear();
    ASSERT_EQ(load(1, 0), 0);
    EXPECT_EQ(record::count("snd.sample_load path=data\\episodes\\ep_0001\\aw0.wav max=2"), 1);
    EXPECT_EQ(record::count("snd.sample_load path=data\\episodes\\ep_0001\\aw1.wav max=2"), 1);
    record::clear();
    // Same episode, next level: the samples stay loaded, so nothing is freed or loaded.
    ASSERT_EQ(load(1, 1), 0);
    EXPECT_EQ(record::count("snd.sample_load"), 0);
    EXPECT_EQ(record::count("snd.sample_free"), 0);
    // Changing to episode 2 frees both samples of episode 1 before loading the single sample of
    // episode 2.
    ASSERT_EQ(load(2, 0), 0);
    EXPECT_EQ(record::count("snd.sample_free"), 2);
    EXPECT_EQ(record::count("snd.sample_load path=data\\episodes\\ep_0002\\aw0.wav max=2"), 1);
    EXPECT_EQ(level::episode_env.current_episode, 2);
}

TEST_F(LevelFrameTest, TheEpisodesTrackFollowsOrFadesBackIn)
{
    test_support::write_episode(3, {standing_level()});
    player.start();
    // Another track fades out and the episode's follows.
    audio::music_current = 2;
    audio::music_pending = -1;
    audio::music_fade_step = 0;
    ASSERT_EQ(load(3, 0), 0);
    EXPECT_EQ(audio::music_fade_step, -0.5f);
    EXPECT_EQ(audio::music_pending, 7);
    // The episode's own track fading out fades back in.
    audio::music_current = 7;
    audio::music_pending = -1;
    audio::music_fade_level = 10;
    audio::music_fade_step = -0.5f;
    ASSERT_EQ(load(3, 0), 0);
    EXPECT_EQ(audio::music_fade_step, 0.5f);
    EXPECT_EQ(audio::music_pending, -1);
}

TEST_F(LevelFrameTest, ARestartKeepsTheRunningWeather)
{
    test_support::write_episode(1, {standing_level()});
    player.start();
    ASSERT_EQ(load(1, 0), 0);
    frame::level_state.raining = 1;
    // With the restart flag the load keeps the running weather and clears the flag.
    frame::restart_flag = 1;
    ASSERT_EQ(load(1, 0), 0);
    EXPECT_EQ(frame::restart_flag, 0);
    EXPECT_EQ(frame::level_state.raining, 1);
    // A fresh start reads the user's saved state (a blank one here).
    ASSERT_EQ(load(1, 0), 0);
    EXPECT_EQ(frame::level_state.raining, 0);
}

TEST_F(LevelFrameTest, ForegroundRecordsBeyondTheTableAreRefused)
{
    player.start();
    // Ten records of 1608 bytes; each record's count is the int32 at offset 4 of that record, and
    // the level index picks the record.
    std::vector<uint8_t> file(10 * 1608, 0);
    test_support::put_i32(file, 4, 101);
    test_support::put_i32(file, 1608 + 4, 100);
    test_support::put_i32(file, 2 * 1608 + 4, -1);
    test_support::write_file("data/episodes/ep_0001/rect4.vkd", file);
    const int lines = test_support::error_log_lines();
    level::level_index = 0;
    // 101 is one past the table, so level 0 is refused and leaves no rectangles; 100 fills the
    // table exactly and is accepted.
    EXPECT_FALSE(level::load_layer4_rects(1));
    EXPECT_EQ(level::layer4_rect.num_of_rects, 0);
    level::level_index = 1;
    EXPECT_TRUE(level::load_layer4_rects(1));
    EXPECT_EQ(level::layer4_rect.num_of_rects, 100);
    level::level_index = 2;
    // A negative count is refused too; the two refusals add exactly two error-log lines.
    EXPECT_FALSE(level::load_layer4_rects(1));
    EXPECT_EQ(test_support::error_log_lines(), lines + 2);
}

TEST_F(LevelFrameTest, TheProgressStripShowsItsCellForEachPercent)
{
    player.start();
    // While the loading picture is not shown, drawing a progress frame presents nothing.
    shell::loading_shown = 0;
    record::clear();
    frame::draw_loading_frame(50);
    EXPECT_EQ(record::count("gfx.present"), 0);
    shell::loading_shown = 1;
    // Cells are not percent / 5: 0, 25 and 50 give cells 0 to 2, then 55 to 95 step one cell per 5
    // percent from cell 3, so 95 gives 11 and 100 gives 12.
    const int cells[][2] = {{0, 0}, {25, 1}, {50, 2}, {55, 3}, {95, 11}, {100, 12}};
    for (const auto& c : cells) {
        record::clear();
        frame::draw_loading_frame(c[0]);
        char src[64];
        // Each cell is 90 pixels wide in the strip, rows 599 to 689; cell 3 is
        // src=270,599,360,689.
        snprintf(src, sizeof src, "src=%d,599,%d,689 ", 90 * c[1], 90 * c[1] + 90);
        EXPECT_NE(record::find("gfx.draw").find("src=930,1380,1350,1470"), std::string::npos) << c[0];
        int strip_draws = 0;
        for (const std::string& line : record::lines()) strip_draws += line.find(src) != std::string::npos;
        EXPECT_EQ(strip_draws, 1) << c[0];
        EXPECT_EQ(record::count("gfx.present"), 1);
    }
    shell::loading_shown = 0;
}

TEST_F(LevelFrameTest, BehindTheWaitSignTheLoadDrawsItsOwnFramesAndTheSignFades)
{
    test_support::write_episode(1, {standing_level()});
    player.start();
    player.enter_level(1, 0);
    shell::loading_shown = 1;
    record::clear();
    player.frame();
    // The frame's scene so far, progress 0, 25 and 100 inside the load, 100
    // again after it, and the frame's own present.
    EXPECT_EQ(record::count("gfx.present"), 6);
    EXPECT_EQ(shell::loading_shown, 1);
    // Held for 25 frames the scene fades in to alpha 130, and the next frame drops the wait sign.
    player.hold({}, 25);
    EXPECT_EQ(frame::scene_alpha, 130);
    player.frame();
    EXPECT_EQ(shell::loading_shown, 0);
}

// Episode hook: one sample and a fixed gap of 3 frames, with no random part.
void ambient(level::episode_record& e)
{
    e.episode_sample_count = 1;
    e.ambient_min_frames = 3;
    e.ambient_random_frames = 0;
}
// No samples and a negative random range: the countdown must keep running without picking a sample
// or dividing by the range.
void ambient_without_samples(level::episode_record& e)
{
    e.episode_sample_count = 0;
    e.ambient_min_frames = 2;
    e.ambient_random_frames = -1;
}

TEST_F(LevelFrameTest, AmbientSoundsSkipTheFirstExpiryAndNeverDivideByZero)
{
    test_support::write_episode(1, {standing_level()}, 2, ambient);
    test_support::write_episode(2, {standing_level()}, 2, ambient_without_samples);
    test_support::write_file("data/episodes/ep_0001/aw0.wav", {0});
    player.start();
    player.enter_level(1, 0);
    const char* play = "snd.play sample=";
    record::clear();
    // The countdown starts at 0: the first expiry is silent, then one sample
    // every 3 + 1 frames.
    player.frame();
    // The first frame plus three more: four frames and still silent, since the first expiry plays
    // nothing.
    player.hold({}, 3);
    EXPECT_EQ(record::count(play), 0);
    player.frame();
    EXPECT_EQ(record::count(play), 1);
    EXPECT_NE(record::find(play).find("aw0.wav"), std::string::npos);
    // Four more frames, one full 3 + 1 period, give the second sound.
    player.hold({}, 4);
    EXPECT_EQ(record::count(play), 2);

    player.enter_level(2, 0);
    player.hold({}, 20);
    // Twenty frames without a sample or a crash, and the countdown never goes above its minimum of
    // 2.
    EXPECT_LE(level::episode_env.ambient_countdown, 2);
}

TEST_F(LevelFrameTest, TheAnimationClockRunsToEighteenThousandAndRestarts)
{
    test_support::write_episode(1, {standing_level()});
    player.start();
    player.enter_level(1, 0);
    player.frame();
    EXPECT_EQ(frame::anim_clock, 1);
    // 17999 steps to 18000, which is still shown; only the next step wraps to 0, so the clock runs
    // 0 to 18000 inclusive.
    frame::anim_clock = 17999;
    player.frame();
    EXPECT_EQ(frame::anim_clock, 18000);
    player.frame();
    EXPECT_EQ(frame::anim_clock, 0);
}

// Level-only fixture with add_object and census, with no frame or files.
class RegistrationTest : public test_support::LevelTest {};

TEST_F(RegistrationTest, MachinesTakeTheirCellsAndStackedGatesAnimateInStep)
{
    const uint32_t block = add_object(level::kind_block, 2, 2);
    const uint32_t lift = add_object(level::kind_lift, 10, 5);
    const uint32_t conveyor = add_object(level::kind_conveyor, 20, 8);
    // A width of 90 pixels spans three columns, 20 to 22, so the second cell is 22 and column 23
    // stays free.
    level::level_objects[conveyor].width = 90;
    const uint32_t upper = add_object(level::kind_one_way_gate, 30, 4);
    const uint32_t lower = add_object(level::kind_one_way_gate, 30, 6);
    const uint32_t lever = add_object(level::kind_lever, 31, 4);
    // The gates and the lever are static objects, so they register in the static grid, if at all.
    for (uint32_t i : {upper, lower, lever}) level::level_objects[i].is_static = 1;
    level::level_objects[upper].anim[3] = 5;
    level::level_objects[lower].anim[3] = 9;
    // The census runs before registration, and the stale 77 in the grid must be cleared by it.
    census();
    level::object_grid[0] = 77;
    level::register_level_objects();

    EXPECT_EQ(level::object_grid[0], 0u);
    for (auto [x, y] : {std::pair{2, 2}, {3, 2}, {2, 3}, {3, 3}}) EXPECT_EQ(level::object_at_cell(x, y), block);
    // The lift takes columns 10 and 11 at rows 5 and 8 but not row 6, which stays 0.
    for (auto [x, y] : {std::pair{10, 5}, {11, 5}, {10, 8}, {11, 8}}) EXPECT_EQ(level::object_at_cell(x, y), lift);
    EXPECT_EQ(level::object_at_cell(10, 6), 0u);
    EXPECT_EQ(level::level_objects[conveyor].cell2_x, 22);
    EXPECT_EQ(level::object_at_cell(22, 8), conveyor);
    EXPECT_EQ(level::object_at_cell(23, 8), 0u);
    // Each gate registers one row below its anchor: (30, 4) at (30, 5) and (30, 6) at (30, 7).
    EXPECT_EQ(level::static_object_at_cell(30, 5), upper);
    EXPECT_EQ(level::static_object_at_cell(30, 7), lower);
    EXPECT_EQ(level::static_object_at_cell(31, 4), 0u);  // levers stay off the grid
    // The lower gate of the stack takes the upper gate's animation frame 5 in place of its own 9,
    // so both animate in step.
    EXPECT_EQ(level::level_objects[lower].anim[3], 5);
}

}  // namespace
