// The level's look on the real OpenGL back end: the sample data's first
// level drawn at 1920 x 1080 shows its picture, and the three looks change
// it as they should. With TESSMOR_LOOK_SHOTS set, each frame is also saved
// as Ctrl+P saves it and copied into that folder, to be looked at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/drawing_objects.h"
#include "core/environment.h"
#include "core/episode_env.h"
#include "core/level_panels.h"
#include "core/level_phase.h"
#include "files/settings.h"
#include "frame/environment_passes.h"
#include "frame/level_graphics.h"
#include "frame/level_frame.h"
#include "frame/level_menus.h"
#include "platform/gfx/gfx.h"
#include "shell/screenshot.h"
#include "tests/support/gl_game.h"

namespace {

namespace fs = std::filesystem;

struct rgb {
    int r, g, b;
};

class LevelLookGl : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        home = fs::current_path();
        folder = fs::temp_directory_path() / ("tessmor-look-" + std::to_string(getpid()));
        started = test_support::gl_game::start(MKDATA_GENERATED, folder);
        if (started.empty() && !test_support::gl_game::enter_level(1, 0)) started = "the level did not start";
        if (started.empty()) plain_env = level::episode_env;
    }
    static void TearDownTestSuite()
    {
        if (started.empty()) test_support::gl_game::stop();
        fs::current_path(home);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    void SetUp() override
    {
        ASSERT_EQ(started, "");
        level::episode_env = plain_env;
        frame::day_rate = 0;  // no dusk overlay
    }

    // The level's passes alone (nothing moves on), read back from the back buffer.
    static std::vector<rgb> draw(const char* shot_name)
    {
        gfx::clear(0x00000000);
        gfx::begin_scene();
        for (int i = 0; i < frame::level_pass_count; ++i) frame::level_passes[i].draw();
        gfx::sprite_end(shell::main_sprite);
        gfx::end_scene();
        keep_shot(shot_name);
        gfx::surface* mem = gfx::surface_create_system(1920, 1080);
        std::vector<rgb> out;
        if (gfx::surface_copy(gfx::back_buffer_surface(), mem) == gfx::ok) {
            gfx::locked_rect r;
            gfx::surface_lock(mem, &r);
            for (int y = 0; y < 1080; y += 2)
                for (int x = 0; x < 1920; x += 2) {
                    const uint8_t* p = r.bits + y * r.pitch + x * 4;
                    out.push_back({p[2], p[1], p[0]});
                }
            gfx::surface_unlock(mem);
        }
        gfx::surface_release(mem);
        return out;
    }
    static void keep_shot(const char* name)
    {
        const char* to = std::getenv("TESSMOR_LOOK_SHOTS");
        if (!to || !shell::take_screenshot()) return;
        fs::create_directories(to);
        for (const fs::directory_entry& e : fs::directory_iterator("screenshots")) {
            fs::copy_file(e.path(), fs::path(to) / (std::string(name) + e.path().extension().string()),
                          fs::copy_options::overwrite_existing);
            fs::remove(e.path());
        }
    }
    static void set_look(int32_t look, int32_t shader)
    {
        level::episode_record& e = level::episode_env;
        e.day_night_on = 0;
        e.episode_look_on = 1;
        e.episode_look = look;
        e.scene_shader = shader;
    }
    static double lit_share(const std::vector<rgb>& px)
    {
        int lit = 0;
        for (const rgb& p : px) lit += p.r + p.g + p.b > 30;
        return static_cast<double>(lit) / static_cast<double>(px.size());
    }
    static rgb mean(const std::vector<rgb>& px)
    {
        double r = 0, g = 0, b = 0;
        for (const rgb& p : px) {
            r += p.r;
            g += p.g;
            b += p.b;
        }
        const double n = static_cast<double>(px.size());
        return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
    }

    static inline fs::path home, folder;
    static inline std::string started;
    static inline level::episode_record plain_env;
};

TEST_F(LevelLookGl, TheLevelShowsItsPictureOverItsDayAndNight)
{
    const std::vector<rgb> px = draw("level_day_and_night");
    ASSERT_FALSE(px.empty());
    EXPECT_GT(lit_share(px), 0.5);
    // The sky above the hills: the top quarter of the screen is not black.
    const std::vector<rgb> top(px.begin(), px.begin() + static_cast<std::ptrdiff_t>(px.size() / 4));
    EXPECT_GT(lit_share(top), 0.8);
}

TEST_F(LevelLookGl, TheThreeLooksChangeThePicture)
{
    // The level picture as an episode without day and night composes it:
    // layer 1 in the background.
    set_look(0, -1);
    level::episode_env.episode_look_on = 0;
    files::cached_level_key = -1;
    ASSERT_EQ(frame::build_level_background(1), 1);
    const std::vector<rgb> plain = draw("level_plain");
    ASSERT_GT(lit_share(plain), 0.5);
    const rgb plain_mean = mean(plain);

    // The waves move pixels about and leave the colours as they were.
    set_look(1, 2);
    frame::time = 1.0f;
    const std::vector<rgb> waves = draw("level_waves");
    ASSERT_EQ(waves.size(), plain.size());
    int moved = 0;
    for (size_t i = 0; i < plain.size(); ++i)
        moved += std::abs(plain[i].r - waves[i].r) + std::abs(plain[i].g - waves[i].g) +
                     std::abs(plain[i].b - waves[i].b) > 24;
    EXPECT_GT(moved, static_cast<int>(plain.size() / 100));
    const rgb waves_mean = mean(waves);
    EXPECT_NEAR(waves_mean.r, plain_mean.r, 12);
    EXPECT_NEAR(waves_mean.g, plain_mean.g, 12);
    EXPECT_NEAR(waves_mean.b, plain_mean.b, 12);

    // The blue monochrome: greyed, darkened and pulled towards blue.
    set_look(2, 1);
    const rgb blue = mean(draw("level_blue_monochrome"));
    EXPECT_GT(blue.b, blue.r + 10);
    EXPECT_GT(blue.b, blue.g + 10);
    EXPECT_LT(blue.r, plain_mean.r);

    // Black and white at the end of a level: no hue at all.
    set_look(3, 0);
    frame::level_phase = frame::phase_completed;
    frame::level_message.duration = 100;
    frame::level_message.frames = 100;
    const std::vector<rgb> grey = draw("level_black_and_white");
    frame::level_phase = frame::phase_playing;
    int coloured = 0;
    for (const rgb& p : grey) coloured += std::abs(p.r - p.g) > 2 || std::abs(p.g - p.b) > 2;
    EXPECT_EQ(coloured, 0);
    EXPECT_GT(lit_share(grey), 0.3);

    level::episode_env = plain_env;
    files::cached_level_key = -1;
    frame::build_level_background(1);
}

}  // namespace
