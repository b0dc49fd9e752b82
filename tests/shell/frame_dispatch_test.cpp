/*
 * These tests drive shell::frame_dispatch one frame at a time and check what it leaves behind: the
 * gfx, sound and sleep calls it makes appear as lines in the record log, which the tests count and
 * order, and the shared shell globals (game_state, play_entered, loading_request, shot_latch, the
 * frame timer) are read before and after each frame. FrameDispatchTest gives every test a fresh
 * 1920x1080 device and an empty log. FrameAudioTest adds initialised audio and a temporary file
 * that samples are loaded from.
 */
#include "shell/frame_dispatch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "audio/music.h"
#include "audio/sound_bank.h"
#include "core/drawing_objects.h"
#include "core/episode_env.h"
#include "files/intro_video_file.h"
#include "files/settings.h"
#include "platform/gfx/gfx.h"
#include "screens/intro_video.h"
#include "shell/device.h"
#include "shell/frame_timer.h"
#include "tests/support/game_fixture.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::GameTest;

// SetUp order matters: dispatch state and the precise timer are set up before the device and
// drawing objects exist, and the log is cleared last, so the setup's own calls are not counted by
// any test.
class FrameDispatchTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        shell::init_frame_dispatch();
        shell::init_precise_timer(1);
        gfx::device_create(nullptr, {1920, 1080, 0});
        shell::create_drawing_objects();
        record::clear();
    }
    void TearDown() override
    {
        gfx::device_release();
        GameTest::TearDown();
    }
};

TEST_F(FrameDispatchTest, NoDeviceNoFrame)
{
    // With the device released, the frame must draw nothing at all; the check is that not a single
    // line was recorded.
    gfx::device_release();
    record::clear();
    shell::frame_dispatch();
    EXPECT_TRUE(record::lines().empty());
}

TEST_F(FrameDispatchTest, UndefinedStatesAreClearedPresentedAndPaced)
{
    // For each state here, the frame still clears to colour 0, draws one empty scene, presents
    // once and is paced, so elapsed_ms reaches the 16.6666 ms period. Values above 255 cannot
    // occur because the state is a uint8_t.
    for (int state : {0, 4, 5, 10, 16, 18, 99, 102, 128, 255}) {
        shell::game_state = static_cast<uint8_t>(state);
        record::clear();
        shell::frame_dispatch();
        EXPECT_EQ(record::count("gfx.clear colour=00000000"), 1) << state;
        EXPECT_EQ(record::count("gfx.begin_scene"), 1) << state;
        EXPECT_EQ(record::count("gfx.present"), 1) << state;
        EXPECT_GE(shell::frame_timer.elapsed_ms, 16.6666) << state;
    }
}

TEST_F(FrameDispatchTest, WaitSignFrameClearsTheRequest)
{
    // A wait-sign request in the main menu shows the loading sign and clears the request in the
    // same frame, but skips the state's handler.
    shell::game_state = shell::state_main_menu;
    shell::play_entered = 1;
    shell::loading_request = shell::loading_request_wait_sign;
    shell::frame_dispatch();
    EXPECT_EQ(shell::loading_request, 0);
    EXPECT_EQ(shell::loading_shown, 1);
    // No handler ran, so the play flag is untouched until the next frame.
    EXPECT_EQ(shell::play_entered, 1);
    shell::frame_dispatch();
    EXPECT_EQ(shell::play_entered, 0);
}

TEST_F(FrameDispatchTest, LeavingPlayClearsThePlayFlagOnce)
{
    // play_entered survives frames in play and is cleared by the first frame in another state.
    shell::game_state = shell::state_play;
    shell::play_entered = 1;
    shell::frame_dispatch();
    EXPECT_EQ(shell::play_entered, 1);
    shell::game_state = shell::state_level_results;
    shell::frame_dispatch();
    EXPECT_EQ(shell::play_entered, 0);
}

TEST_F(FrameDispatchTest, CtrlPHeldLatchesOnceUntilPIsReleased)
{
    shell::game_state = shell::state_main_menu;
    // The display size is set to match the 1920x1080 back buffer the fixture created.
    shell::display_width = 1920;
    shell::display_height = 1080;
    sys::record_window::set_key(sys::vk_control, true);
    sys::record_window::set_key('P', true);
    int latches = 0;
    for (int i = 0; i < 5; i++) {
        uint8_t before = shell::shot_latch;
        shell::frame_dispatch();
        // Only a rise of shot_latch from 0 counts, so a latch that stays set over the five frames
        // counts once.
        if (!before && shell::shot_latch) latches++;
    }
    EXPECT_EQ(latches, 1);
    EXPECT_EQ(record::count("gfx.surface_copy"), 1) << "one screenshot per press";
    sys::record_window::set_key('P', false);
    shell::frame_dispatch();
    // Releasing P alone clears the latch, while Ctrl is still held; pressing P again latches at
    // once and takes a second copy.
    EXPECT_EQ(shell::shot_latch, 0);
    sys::record_window::set_key('P', true);
    shell::frame_dispatch();
    EXPECT_EQ(shell::shot_latch, 1);
    EXPECT_EQ(record::count("gfx.surface_copy"), 2);
}

TEST_F(FrameDispatchTest, NoScreenshotLatchInIntroAndLoadingStates)
{
    // A video to play, so that the intro states keep running.
    test_support::temp_folder folder;
    // Three identical 8x8 JPEG frames are packed into the intro video file, inside the temporary
    // folder.
    std::vector<std::vector<uint8_t>> frames(3, test_support::make_jpeg(8, 8, 0xFF204060));
    test_support::write_file("data/graphic/pack5.vkd", files::make_intro_video(frames));
    sys::record_window::set_key(sys::vk_control, true);
    sys::record_window::set_key('P', true);
    for (uint8_t state : {shell::state_intro_start, shell::state_intro_frames, shell::state_loading}) {
        shell::game_state = state;
        shell::frame_dispatch();
        EXPECT_EQ(shell::shot_latch, 0) << int(state);
    }
    // Closes the intro video that the intro states opened during the loop.
    screens::intro_video_close();
}

TEST_F(FrameDispatchTest, FirstFrameAfterTimerSwitchTakesAFreshStart)
{
    shell::game_state = 50;
    sys::advance_fake_clock_ns(1000000000);  // a second passed while nothing ran
    record::clear();
    shell::frame_dispatch();
    // The fresh start is used once: this frame clears hires_first_frame.
    EXPECT_EQ(shell::hires_first_frame, 0);
    // Paced from the fresh start: one sleep, not a frame that counts as late.
    EXPECT_EQ(record::count("sys.sleep"), 1);
}

}  // namespace

namespace {

// The dispatcher's calls into the audio code.
class FrameAudioTest : public FrameDispatchTest {
protected:
    std::string sample_file;
    // mkstemp makes a unique empty file. Its descriptor is closed at once, because only the path
    // is needed for sample_load. The log is cleared again so the audio setup's lines are not
    // counted.
    void SetUp() override
    {
        FrameDispatchTest::SetUp();
        audio::init_audio();
        char templ[] = "/tmp/tessmor-frame-audio-XXXXXX";
        int fd = mkstemp(templ);
        ASSERT_GE(fd, 0);
        close(fd);
        sample_file = templ;
        record::clear();
    }
    void TearDown() override
    {
        // Audio is set up again with a backend whose init fails, so the next test does not start
        // with this test's working audio. The temporary file is then removed before the base
        // teardown.
        snd::record_sound::set_init_fails(true);
        audio::init_audio();
        std::remove(sample_file.c_str());
        FrameDispatchTest::TearDown();
    }
};

TEST_F(FrameAudioTest, LeavingPlayStopsAllSamplesExactlyOnce)
{
    // One episode sample is loaded and level sounds are marked active. Frames in play stop
    // nothing. Of the three frames after leaving play, only the first stops the sample.
    level::episode_env.episode_sample_count = 1;
    level::episode_env.episode_samples[0] = snd::sample_load(sample_file.c_str(), 2, false);
    audio::level_sounds_active = 1;
    shell::game_state = shell::state_play;
    shell::play_entered = 1;
    shell::frame_dispatch();
    EXPECT_EQ(record::count("snd.sample_stop"), 0);
    shell::game_state = shell::state_level_results;
    for (int i = 0; i < 3; i++) shell::frame_dispatch();
    EXPECT_EQ(record::count("snd.sample_stop"), 1);
    // The episode environment is reset so its sample does not reach later tests.
    level::episode_env = {};
}

TEST_F(FrameAudioTest, PausedAudioResumesWithTheNextFrame)
{
    // The next frame resumes paused audio and clears the flag. A second frame finds the flag clear
    // and does not resume again.
    audio::audio_paused = 1;
    shell::game_state = shell::state_main_menu;
    shell::frame_dispatch();
    EXPECT_EQ(record::count("snd.resume"), 1);
    EXPECT_EQ(audio::audio_paused, 0);
    shell::frame_dispatch();
    EXPECT_EQ(record::count("snd.resume"), 1);
}

TEST_F(FrameAudioTest, ScreenshotKeyPlaysItsSoundOnce)
{
    audio::sound_samples[106] = snd::sample_load(sample_file.c_str(), 1, false);
    // At volume 255 the sample is played. With Ctrl+P held for three frames it plays once,
    // matching the single latch. The volume goes back to 0 afterwards.
    files::sound_volume = 255;
    shell::game_state = shell::state_main_menu;
    sys::record_window::set_key(sys::vk_control, true);
    sys::record_window::set_key('P', true);
    for (int i = 0; i < 3; i++) shell::frame_dispatch();
    EXPECT_EQ(record::count("snd.play sample=" + std::to_string(audio::sound_samples[106])), 1);
    files::sound_volume = 0;
}

TEST_F(FrameAudioTest, MusicFadesOneStepPerFrameBeforePresent)
{
    // One frame applies one fade step: 100 + (-0.5) = 99.5. The stream volume line must come
    // before gfx.present in the log.
    audio::music_fade_level = 100.0f;
    audio::music_fade_step = -0.5f;
    shell::game_state = shell::state_main_menu;
    shell::frame_dispatch();
    EXPECT_FLOAT_EQ(audio::music_fade_level, 99.5f);
    const auto& lines = record::lines();
    // rfind(prefix, 0) == 0 tests whether the line starts with the prefix.
    auto volume = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("snd.stream_volume", 0) == 0; });
    auto present = std::find(lines.begin(), lines.end(), "gfx.present");
    EXPECT_LT(volume, present);
}

}  // namespace
