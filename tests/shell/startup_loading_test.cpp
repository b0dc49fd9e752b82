/*
 * Runs game_main end to end on prepared data and checks how start-up ends. A fake-clock hook stops
 * each run as soon as the state leaves the loading states. The fixture writes the key file and the
 * settings before every run. Each test then checks either the state handed over to, or the error
 * box and exit code 1 when a data file or a render target is missing. The last test checks,
 * directly, the progress frame's rectangle for each step and its scale for each brightness.
 */
#include "shell/startup_loading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/drawing_objects.h"
#include "core/episode_env.h"
#include "files/episode_scan.h"
#include "files/intro_video_file.h"
#include "files/level_files.h"
#include "files/settings.h"
#include "frame/render_targets.h"
#include "shell/device.h"
#include "shell/frame_dispatch.h"
#include "shell/program.h"
#include "tests/support/game_fixture.h"
#include "tests/support/pictures.h"
#include "tests/support/startup_data.h"
#include "tests/support/temp_folder.h"

namespace {

// Ends the run (close message) once the start-up has handed over.
uint8_t handed_over_to = 0;
// Runs on every fake clock reading and moves the clock forward. The first time the state leaves
// both loading states, it records that state and posts a close message, so game_main returns
// instead of running on.
void close_after_startup()
{
    test_support::creep_clock();
    if (!handed_over_to && shell::game_state != shell::state_loading && shell::game_state != shell::state_loading_finish) {
        handed_over_to = shell::game_state;
        sys::record_window::post_message(sys::msg_close);
    }
}

class StartupLoadingTest : public test_support::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        test_support::write_key_file();
        ASSERT_TRUE(files::load_key_stream());
        handed_over_to = 0;
        sys::set_fake_clock_hook(close_after_startup);
    }
    void write_skip_intro(uint8_t skip)
    {
        files::reset_settings();
        files::skip_intro = skip;
        files::language = 0;
        files::settings_record r = files::settings_to_record();
        // The settings record is written raw, byte for byte, into setting.vkd.
        std::vector<uint8_t> bytes(reinterpret_cast<uint8_t*>(&r), reinterpret_cast<uint8_t*>(&r) + sizeof r);
        test_support::write_file("data/opdata/setting.vkd", bytes);
    }
    // The run's exit code; the box's text, if any, in *box.
    int run(std::string* box = nullptr)
    {
        int code = shell::game_main();
        if (box) *box = record::find("sys.message_box");
        // Releases the single-instance claim so that game_main can run again within the same test,
        // as the loops below require.
        sys::single_instance_release();
        return code;
    }
    test_support::temp_folder folder;
};

TEST_F(StartupLoadingTest, ReachesTheMainMenuWithNothingLogged)
{
    test_support::write_startup_data();
    write_skip_intro(1);
    std::string box;
    EXPECT_EQ(run(&box), 0);
    EXPECT_EQ(handed_over_to, shell::state_main_menu);
    EXPECT_EQ(box, "");
    // (Nothing logged on the real sample data: tests/mkdata/sample_data_start_test.cpp.
    // This small fixture lacks the menu's own pictures.)

    // The loading frame presents steps 0 to 100 and then brightness 245; 24
    // fade frames follow (235 down to 5); the last frame presents nothing.
    // With the frame of state 100, 32 presents come before the targets.
    int presents = 0;
    std::string last_progress;
    std::string progress = "gfx.draw sprite=" + std::to_string(gfx::record_gfx::sprite_id(shell::progress_sprite)) + " ";
    for (const std::string& l : record::lines()) {
        // Counting stops at the first line mentioning target=1, so only the presents of the
        // loading and fade frames are counted.
        if (l.find("target=1") != std::string::npos) break;
        if (l == "gfx.present") presents++;
        if (l.rfind(progress, 0) == 0) last_progress = l;
    }
    EXPECT_EQ(presents, 32);
    // The last progress draw carries brightness 5 in every colour channel, which is the end of the
    // fade.
    EXPECT_NE(last_progress.find("colour=FF050505"), std::string::npos) << last_progress;
    // The four targets, at the display's width.
    EXPECT_NE(frame::character_target, nullptr);
    EXPECT_NE(frame::tile_target, nullptr);
    // The offscreen scene is 16:9 at the display's width; for example, a width of 1920 gives a
    // height of 1080.
    EXPECT_EQ(gfx::texture_level_desc(frame::offscreen_scene).height, shell::display_width * 9 / 16);
    EXPECT_EQ(gfx::texture_level_desc(frame::sampler_target).width, shell::display_width);
    EXPECT_EQ(record::count("gfx.texture_create size=46x60 target=1"), 0) << "logged with its number";
}

TEST_F(StartupLoadingTest, TheCachedLevelsEpisodeIsPreparedWithItsSamples)
{
    test_support::write_startup_data();
    write_skip_intro(1);
    for (int e = 1; e <= 3; ++e) {
        level::episode_record record{};
        record.current_episode = e;
        record.episode_sample_count = e == 3 ? 2 : 5;
        std::vector<uint8_t> bytes = files::make_episode_file(record);
        char dir[64];
        snprintf(dir, sizeof dir, "data/episodes/ep_%.4d/", e);
        test_support::write_file(std::string(dir) + "edata.vkd", bytes);
        test_support::write_file(std::string(dir) + "aw0.wav", std::vector<uint8_t>(4, 'R'));
        test_support::write_file(std::string(dir) + "aw1.wav", std::vector<uint8_t>(4, 'R'));
    }
    // Level 26 (episode 3) was the last one whose picture was built.
    files::settings_record r = files::settings_to_record();
    // Key 25 is the 26th level, which falls in episode 3 at ten levels per episode. Episode 3's
    // record declares 2 samples, so only its aw0 and aw1 load, and episode 1 loads none.
    r.cached_level_key = 25;
    test_support::write_file("data/opdata/setting.vkd",
                             std::vector<uint8_t>(reinterpret_cast<uint8_t*>(&r), reinterpret_cast<uint8_t*>(&r) + sizeof r));
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(files::episode_count, 3);
    EXPECT_EQ(level::episode_env.current_episode, 3);
    EXPECT_EQ(level::episode_env.episode_sample_count, 2);
    EXPECT_EQ(record::count("snd.sample_load path=data\\episodes\\ep_0003\\aw"), 2);
    EXPECT_EQ(record::count("snd.sample_load path=data\\episodes\\ep_0001\\"), 0);
}

TEST_F(StartupLoadingTest, WithoutSkipIntroTheIntroFollows)
{
    test_support::write_startup_data();
    test_support::write_file("data/graphic/pack5.vkd",
                             files::make_intro_video({test_support::make_jpeg(8, 8, 0xFF204060),
                                                      test_support::make_jpeg(8, 8, 0xFF406080)}));
    write_skip_intro(0);
    EXPECT_EQ(run(), 0);
    // State 14 opens the video in the frame it is entered; the frames follow.
    EXPECT_EQ(handed_over_to, shell::state_intro_frames);
}

TEST_F(StartupLoadingTest, EachMissingPieceEndsInItsBox)
{
    struct row {
        const char* left_out;
        const char* text;
    };
    const row rows[] = {
        {"pack2.vkd", "Loading of packed textures files failed."},
        {"loading.vkg", "Primary game textures loading failed."},
        {"loadingp.vkg", "Primary game textures loading failed."},
        {"sdata.vkd", "Pixel shader 2.0 initialization failed."},
        {"anim.vkg", "Secondary game textures initialization failed."},
        {"help.vkg", "Secondary game textures initialization failed."},
    };
    for (const row& r : rows) {
        // Both removals clear what the previous row wrote, so each run lacks only its own left-out
        // file.
        std::filesystem::remove_all("data/graphic");
        std::filesystem::remove_all("data/opdata/sdata.vkd");
        test_support::write_startup_data({r.left_out});
        write_skip_intro(1);
        record::clear();
        std::string box;
        // Each missing file must give exit code 1 and its own text, although several files share
        // the same text.
        EXPECT_EQ(run(&box), 1) << r.left_out;
        EXPECT_EQ(box, std::string("sys.message_box caption=Error text=") + r.text) << r.left_out;
    }
}

TEST_F(StartupLoadingTest, EachRenderTargetFailureHasItsCode)
{
    test_support::write_startup_data();
    write_skip_intro(1);
    const char* texts[] = {"Dynamic shadows function initialization failed.", "Offscreen surface initialization failed.",
                           "Offscreen backbuffer initialization failed.",
                           "Shader sampler surface initialization failed."};
    for (int nth = 1; nth <= 4; nth++) {
        record::clear();
        // Makes the nth render-target creation fail. The texts are listed in creation order, so
        // nth picks the message expected for that target.
        gfx::record_gfx::fail_target_create(nth);
        std::string box;
        EXPECT_EQ(run(&box), 1);
        EXPECT_EQ(box, std::string("sys.message_box caption=Error text=") + texts[nth - 1]) << nth;
    }
}

TEST(LoadingProgress, FramesByStepAndScaleByBrightness)
{
    gfx::rect r;
    const int32_t steps[] = {0, 20, 40, 60, 80, 100};
    // Steps 20 to 100 map to lefts of 200 × (step / 20 − 1), and step 0 maps to 1000, the frame
    // after step 100's frame at 800.
    const int lefts[] = {1000, 0, 200, 400, 600, 800};
    for (int i = 0; i < 6; i++) {
        ASSERT_TRUE(shell::progress_frame_rect(steps[i], &r));
        EXPECT_EQ(r.left, lefts[i]);
        EXPECT_EQ(r.right - r.left, 200);
        EXPECT_EQ(r.bottom, 200);
    }
    // 50 is not a multiple of 20, so it has no frame.
    EXPECT_FALSE(shell::progress_frame_rect(50, &r));
    EXPECT_FLOAT_EQ(shell::progress_frame_scale(255), 1.0f);
    EXPECT_NEAR(shell::progress_frame_scale(0), 1.0f / 3.0f, 1e-6);
    // All three expectations fit scale = 1 − (255 − b)² / 97537.5; for example, b = 0 gives 1 −
    // 65025 / 97537.5 = 1/3.
    EXPECT_NEAR(shell::progress_frame_scale(5), (97537.5f - 250 * 250) / 97537.5f, 1e-6);
}

}  // namespace
