// The day-and-night cycle, the looks, the weather and the darkness: the
// shader constants they give, the pictures they draw and the sounds they play.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/level_panels.h"
#include "core/level_phase.h"
#include "frame/ambient_creatures.h"
#include "frame/environment_passes.h"
#include "frame/level_frame.h"
#include "frame/object_drawing.h"
#include "frame/weather.h"
#include "level/level_setup.h"
#include "tests/frame/look_scene.h"

namespace {

using test_support::LookScene;
using test_support::look_names;
using test_support::story;

class Environment : public LookScene {
protected:
    void SetUp() override
    {
        LookScene::SetUp();
        level::set_episode(1);
        level::level_episode = 1;
        frame::level_state.weather_kind = 0;  // the weather when a test asks for it
        frame::level_state.raining = 0;
        level::episode_env.sky_alpha = 255;
    }
    // A rain at half strength, without a bolt.
    static void weather_state_for_rain()
    {
        frame::level_state.weather_kind = 1;
        frame::level_state.raining = 1;
        frame::level_state.rain_level = 0.5f;
        frame::level_state.rain_dim = 0.4f;
    }
    // One step that ends at `phase` moving at `rate`.
    static void step_to(float phase, float rate)
    {
        frame::day_rate = rate;
        frame::day_phase = phase - rate;
        frame::day_night_step();
    }
};

struct day_case {
    float phase, rate;
    float bw, light, red, blue;
    int sky, stars;
};

// Episode 1's factors: light 0.4 by day and 0.2 more by night, grey 0.8 by
// night, red 0.8 falling and 1.2 rising, blue 0.35.
TEST_F(Environment, ShaderConstantsOverADay)
{
    const day_case cases[] = {
        {-1.0f, 0.0001f, 0, 1, 0, 0, 255, 0},               // full day
        {0.5f, 0.0001f, 0, 0.8f, 0.6f, 0, 255, 0},          // evening, rising
        {0.5f, -0.0001f, 0, 0.8f, 0.4f, 0, 255, 0},         // morning, falling
        {1.0f, 0.0001f, 0, 0.6f, 1.2f, 0, 255, 0},          // dusk: no jump at 1
        {1.5f, 0.0001f, 0.4f, 0.5f, 0.6f, 0.175f, 127, 0},  // half night
        {1.75f, 0.0001f, 0.6f, 0.45f, 0.3f, 0.2625f, 63, 127},
        {2.4f, 0.0001f, 0.8f, 0.4f, 0, 0.35f, 0, 255},      // full night
    };
    for (const day_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << c.phase << " rate " << c.rate);
        step_to(c.phase, c.rate);
        EXPECT_NEAR(frame::bw_intensity, c.bw, 1e-4);
        EXPECT_NEAR(frame::light_intensity, c.light, 1e-4);
        EXPECT_NEAR(frame::addR, c.red, 1e-4);
        EXPECT_EQ(frame::addG, 0);
        EXPECT_NEAR(frame::addB, c.blue, 1e-4);
        EXPECT_EQ(level::episode_env.sky_alpha, c.sky);
        EXPECT_EQ(level::episode_env.stars_alpha, c.stars);
    }
}

TEST_F(Environment, RateTurnsOnlyBeyondABound)
{
    level::episode_env.day_night_params[3] = 2.5f;
    frame::day_phase = 2.25f;
    frame::day_rate = 0.25f;
    frame::level_state.day_turned = 0;
    frame::day_night_step();  // exactly at the bound
    EXPECT_GT(frame::day_rate, 0);
    EXPECT_EQ(frame::level_state.day_turned, 0);
    frame::day_night_step();
    EXPECT_LT(frame::day_rate, 0);
    EXPECT_EQ(frame::level_state.day_turned, 1);
}

TEST_F(Environment, RainDimsAndGreysTheLightAndABoltFlickers)
{
    weather_state_for_rain();
    step_to(-1.0f, 0.0001f);  // full day: light 1, grey 0
    EXPECT_NEAR(frame::light_intensity, 1 - 0.4f * 0.25f, 1e-5);
    EXPECT_NEAR(frame::bw_intensity, 0.125f, 1e-5);
    EXPECT_FLOAT_EQ(frame::level_state.rain_strength, 0.5f);

    // A bolt 10 frames after its strike, flickering: the flash dips by
    // twice 10 and the light comes back by what the flash gives.
    frame::level_state.flash_alpha = 255;
    frame::level_state.bolt_timer = 340;
    frame::level_state.flicker_on = 1;
    step_to(-1.0f, 0.0001f);
    EXPECT_EQ(frame::level_state.flicker_dip, 10);
    EXPECT_NEAR(frame::light_intensity, 1 - (1 - 235.0f / 255) * 0.4f * 0.25f, 1e-5);
}

TEST_F(Environment, TheThreeLooksSetTheirConstants)
{
    level::set_episode(4);
    frame::scene_alpha = 255;
    frame::time = 6.26f;
    frame::episode_look_step();
    EXPECT_FLOAT_EQ(frame::cb_intensity, 1.0f);
    EXPECT_EQ(frame::time, 0);  // past a full turn it starts again
    frame::episode_look_step();
    EXPECT_FLOAT_EQ(frame::time, 0.03f);

    level::set_episode(5);
    frame::episode_look_step();
    EXPECT_FLOAT_EQ(frame::addB, 0.6f);
    EXPECT_FLOAT_EQ(frame::bw_intensity, 0.65f);
    EXPECT_FLOAT_EQ(frame::light_intensity, 0.65f);

    // Grey grows with the completion message, full from two thirds of it on.
    level::set_episode(7);
    frame::level_message = {};
    frame::level_message.duration = 200;
    frame::level_message.frames = 40;
    frame::level_phase = frame::phase_playing;
    frame::episode_look_step();
    EXPECT_EQ(frame::bw_intensity, 0);
    frame::level_phase = frame::phase_completed;
    frame::episode_look_step();
    EXPECT_FLOAT_EQ(frame::bw_intensity, 0.3f);
    frame::level_message.frames = 150;
    frame::episode_look_step();
    EXPECT_FLOAT_EQ(frame::bw_intensity, 1.0f);
}

TEST_F(Environment, SceneShaderOfTheDesertShadesItsLevelHalfAsMuch)
{
    frame::bw_intensity = 0.6f;
    frame::light_intensity = 0.4f;
    level::level_episode = 6;
    frame::set_shader_constants(1, true);
    EXPECT_EQ(lines_of({"gfx.shader_float", "gfx.set_pixel_shader"}),
              (std::vector<std::string>{
                  "gfx.shader_float shader=" + std::to_string(shader_id(1)) + " bw_intensity=0.4 c0",
                  "gfx.shader_float shader=" + std::to_string(shader_id(1)) + " light_intensity=0.7 c1",
                  "gfx.shader_float shader=" + std::to_string(shader_id(1)) + " addR=0 c2",
                  "gfx.shader_float shader=" + std::to_string(shader_id(1)) + " addG=0 c3",
                  "gfx.shader_float shader=" + std::to_string(shader_id(1)) + " addB=0 c4",
                  "gfx.set_pixel_shader shader=" + std::to_string(shader_id(1)),
              }));
    record::clear();
    frame::set_shader_constants(-1, true);
    frame::set_shader_constants(3, true);  // not in the table
    EXPECT_TRUE(record::lines().empty());
}

// From the first morning of episode 1 (one day to wait) through the build-up,
// the lightning and the easing to the rainbow, frame by frame as the level
// frame runs the weather. Nothing is drawn (no batch is begun) so the frames
// are quick.
TEST_F(Environment, ARainRunsFromTheFirstMorningToTheRainbow)
{
    level::set_episode(1);
    level::episode_env.episode_sample_count = 7;
    for (int i = 0; i < 7; ++i) level::episode_env.episode_samples[i] = audio::sound_samples[18];
    gfx::sprite* batch = shell::main_sprite;
    shell::main_sprite = nullptr;
    sys::crt_srand(7);
    frame::day_phase = 0.9f;  // morning
    frame::day_rate = -0.0001f;
    frame::scene_alpha = 255;

    frame::day_night_step();
    ASSERT_EQ(frame::level_state.raining, 1);
    EXPECT_EQ(frame::level_state.rain_pattern, 1);  // the first was pattern 0, a heavy one
    EXPECT_EQ(frame::level_state.lightning_on, 1);
    EXPECT_GE(frame::level_state.rain_countdown, 4);
    EXPECT_LE(frame::level_state.rain_countdown, 6);
    EXPECT_GE(frame::level_state.raindrop_slots, 750);

    bool drops = false, bolt = false, eased = false;
    int thunder = 0;
    int frames = 0;
    for (; frames < 400000 && !frame::level_state.rainbow_on; ++frames) {
        record::clear();
        frame::day_night_step();
        frame::rain_and_lightning_step();
        frame::draw_bolt_and_rainbow();
        drops = drops || frame::level_state.raindrops_drawn > 0;
        bolt = bolt || frame::level_state.bolt_timer == 350;
        eased = eased || frame::level_state.rain_rate < 0;
        thunder += static_cast<int>(played().size());
        // A drop never goes past what the strength asks for.
        ASSERT_LE(frame::level_state.raindrops_drawn, frame::level_state.raindrop_slots);
    }
    EXPECT_TRUE(frame::level_state.rainbow_on) << "after " << frames << " frames";
    EXPECT_TRUE(drops);
    EXPECT_TRUE(bolt);
    EXPECT_GT(thunder, 0);
    EXPECT_TRUE(eased);
    EXPECT_LT(frame::level_state.rain_strength, 1);

    // The rainbow brightens, then fades and ends.
    shell::main_sprite = batch;
    for (int i = 0; i < 4000; ++i) frame::draw_bolt_and_rainbow();
    EXPECT_EQ(frame::level_state.rainbow_alpha, 255);
    for (int i = 0; i < 9000 && frame::level_state.rainbow_on; ++i) frame::draw_bolt_and_rainbow();
    EXPECT_EQ(frame::level_state.rainbow_on, 0);
}

TEST_F(Environment, DropsWantedFollowTheStrength)
{
    weather_state_for_rain();
    gfx::sprite* batch = shell::main_sprite;
    shell::main_sprite = nullptr;
    frame::level_state.rain_strength = 0.5f;
    frame::level_state.raindrop_max = 800;
    frame::level_state.raindrop_slots = 800;
    frame::level_state.rain_rate = 0.0002f;  // building up: the square
    frame::rain_and_lightning_step();
    EXPECT_EQ(frame::level_state.raindrop_target, 200);
    frame::level_state.rain_rate = -0.0002f;  // easing: the strength itself
    frame::rain_and_lightning_step();
    EXPECT_EQ(frame::level_state.raindrop_target, 400);
    shell::main_sprite = batch;
}

// A stored state can hold anything: drop counts and loop samples outside
// their tables are not used.
TEST_F(Environment, StoredWeatherOutsideItsTablesIsNotUsed)
{
    weather_state_for_rain();
    frame::level_state.rain_rate = 0.0002f;
    frame::level_state.rain_strength = 1;
    frame::level_state.raindrop_max = 3e9f;
    frame::level_state.raindrop_slots = 5000;
    frame::level_state.rain_peak = 10;
    for (int32_t sample : {-3, 200, 5000}) {
        frame::level_state.rain_loop_sample = sample;
        record::clear();
        frame::rain_and_lightning_step();
        EXPECT_EQ(record::count("snd.play"), 0) << sample;
        EXPECT_LE(frame::level_state.raindrops_drawn, frame::raindrop_count);
    }
    frame::level_state.rain_loop_sample = 128;
    frame::level_state.rain_volume_factor = 1;
    frame::rain_and_lightning_step();
    EXPECT_EQ(played().size(), 1u);
}

TEST_F(Environment, ThunderPlaysOnlyEpisodeSamplesThatExist)
{
    weather_state_for_rain();
    frame::level_state.lightning_on = 1;
    frame::level_state.bolt_delay = 0;
    frame::level_state.bolt_length = 460;
    frame::level_state.bolt_timer = 2;  // the last step of the flash
    level::episode_env.episode_sample_count = 1;  // thunder asks for 2..6
    level::episode_env.episode_samples[0] = audio::sound_samples[18];
    frame::rain_and_lightning_step();
    EXPECT_TRUE(played().empty());
    EXPECT_GT(frame::level_state.bolt_delay, 0);  // the next bolt is scheduled
}

TEST_F(Environment, BoltFlashesFullForItsGrowthAndFadesAfter)
{
    weather_state_for_rain();
    frame::level_state.lightning_on = 1;
    frame::level_state.rain_level = 1.5f;
    frame::level_state.bolt_delay = 1;
    std::vector<int> flashes;
    for (int i = 0; i < 200; ++i) {
        frame::rain_and_lightning_step();
        flashes.push_back(frame::level_state.flash_alpha);
        if (frame::level_state.bolt_delay > 0) break;  // the thunder scheduled the next one
    }
    // 20 frames of growth and 19 after them at full flash, then down by 5;
    // the 71st step takes it below 0, the thunder rolls and the flash is gone.
    ASSERT_EQ(flashes.size(), 91u);
    for (int i = 0; i < 39; ++i) EXPECT_EQ(flashes[i], 255) << i;
    EXPECT_EQ(flashes[39], 250);
    EXPECT_EQ(flashes[89], 0);
    EXPECT_EQ(frame::level_state.bolt_timer, 0);
}

TEST_F(Environment, DarknessFollowsTheFirstCharacterAndTheLightSwitches)
{
    const uint32_t light = add_static(level::kind_light, 2, 2);
    census();
    level::light_object = static_cast<int32_t>(light);
    level::level_dark = 1;
    level::level_objects[light].counter = 255;
    level::light_fade_step = 0;
    stand(0, 20, 10);
    stand(1, 40, 10).active = 1;  // the window stays at character 0
    level::active_character = 1;
    frame::draw_darkness();
    const int cover = tex(screens::cover_picture), atlas = tex(screens::anim_atlas);
    auto line = [&](int t, const char* src, const char* pos) {
        return "gfx.draw sprite=" + std::to_string(main_id()) + " tex=" + std::to_string(t) + " src=" + src +
               " centre=0,0 pos=" + pos + " colour=FFFFFFFF";
    };
    EXPECT_EQ(draws(), (std::vector<std::string>{
                           line(cover, "0,0,1920,240", "0,60"),
                           line(cover, "0,420,1920,1080", "0,480"),
                           line(cover, "0,240,525,420", "0,300"),
                           line(cover, "705,240,1920,420", "705,300"),
                           line(atlas, "1860,1860,2040,2040", "525,300"),
                       }));

    // Its signal brings the light back, fading by 15 a frame.
    level::level_objects[light].triggered = 1;
    frame::draw_darkness();
    EXPECT_EQ(level::light_fade_step, -15);
    EXPECT_EQ(level::level_objects[light].triggered, 0);
    for (int i = 0; i < 15; ++i) frame::draw_darkness();
    EXPECT_EQ(level::level_objects[light].counter, 30);
    // A signal while it fades darkens it again.
    level::level_objects[light].triggered = 1;
    frame::draw_darkness();
    EXPECT_EQ(level::level_objects[light].counter, 15);
    EXPECT_EQ(level::light_fade_step, 15);
    for (int i = 0; i < 20 && level::light_fade_step != 0; ++i) frame::draw_darkness();
    EXPECT_EQ(level::level_objects[light].counter, 255);
    EXPECT_EQ(level::level_dark, 1);
    EXPECT_EQ(played(), (std::vector<std::pair<std::string, int>>{{"w099", 22050}, {"w100", 22050}}));
}

TEST_F(Environment, NoCharacterOcclusionInTheDarkOrWhenCrushed)
{
    const uint32_t light = add_static(level::kind_light, 2, 2);
    census();
    level::light_object = static_cast<int32_t>(light);
    stand(0, 20, 10).active = 1;
    frame::draw_characters();
    EXPECT_EQ(record::count("gfx.set_render_target"), 2);  // into the target and back
    record::clear();
    level::level_dark = 1;
    frame::draw_characters();
    EXPECT_EQ(record::count("gfx.set_render_target"), 0);
    level::level_dark = 0;
    level::characters[0].state = 107;
    frame::draw_characters();
    EXPECT_EQ(record::count("gfx.set_render_target"), 0);
}

struct walker_case {
    float phase;
    float rain;
    bool starts;
};

TEST_F(Environment, AWalkerDueAtNightOrInTheRainWaitsAgain)
{
    const walker_case cases[] = {{0.5f, 0, true}, {1.5f, 0, false}, {0.5f, 0.3f, false}};
    for (const walker_case& c : cases) {
        SCOPED_TRACE(c.phase * 10 + c.rain);
        level::set_episode(1);
        level::reset_episode_running_state();
        level::episode_env.creature_waits[0] = 5;
        level::episode_env.creature_waits[1] = 0;
        level::episode_env.creature_waits[2] = 40;
        level::episode_env.creature_waits[3] = 0;
        frame::day_phase = c.phase;
        frame::level_state.rain_level = c.rain;
        for (int i = 0; i < 6; ++i) frame::ambient_creatures_step();
        EXPECT_EQ(level::episode_env.creatures[0].active, c.starts ? 1 : 0);
        if (!c.starts) {
            EXPECT_EQ(level::episode_env.creatures[0].spawn_timer, 40);
        }
    }
}

TEST_F(Environment, SwarmFollowersKeepUpWithTheirLeader)
{
    level::set_episode(1);
    level::reset_episode_running_state();
    level::episode_env.creature_count = 12;
    frame::spawn_creature(2);
    level::ambient_creature* c = level::episode_env.creatures;
    c[2].fx = 500;
    c[3].fx = 520;  // 20 ahead
    c[4].fx = 420;  // 80 behind
    c[3].x_speed = c[4].x_speed = 2;
    frame::ambient_creatures_step();
    EXPECT_LT(c[3].x_speed, 2);
    EXPECT_GT(c[4].x_speed, 2);
}

// A day-and-night frame: the night sky on the back buffer, the level drawn
// into the offscreen scene (cleared first), the backdrop shaded onto the back
// buffer, layer 1 copied into the scene, then the scene shaded over it.
TEST_F(Environment, DayAndNightFrameShadesBackdropAndScene)
{
    frame::day_phase = 1.5f;
    frame::day_rate = 0.0001f;
    frame::draw_environment();
    frame::begin_level_batch();
    frame::draw_backdrop();
    frame::resolve_scene();
    frame::draw_dusk_overlay();
    EXPECT_EQ(story(look_names), (std::vector<std::string>{
                                     "begin main blended", "draw night sky", "draw atlas", "end main",
                                     "to scene", "begin main copying", "draw blank", "end main",
                                     "begin main blended", "draw sky", "draw sky", "draw waterfall", "draw waterfall",
                                     "draw background",
                                     // the backdrop, shaded
                                     "end main", "to back buffer", "begin post blended", "shader 0",
                                     "draw offscreen scene on post", "end post", "to scene", "begin main copying",
                                     "draw layer 1", "end main", "begin main blended",
                                     // the scene, shaded over it
                                     "end main", "to back buffer", "begin post blended", "shader 1",
                                     "draw offscreen scene on post", "end post", "begin main blended",
                                 }));
    EXPECT_EQ(shell::letterbox_offset, 60);  // put back for what follows
}

struct look_case {
    int episode;
    int32_t scene_shader;
    const char* shader;
};

// The looks draw straight into the scene and replace the back buffer with it;
// without a shader the scene is still shown. So is a day-and-night scene
// whose record names no scene shader.
TEST_F(Environment, EveryRedirectedSceneIsShown)
{
    const look_case cases[] = {{4, 2, "shader 2"}, {5, 1, "shader 1"}, {7, 0, "shader 0"}, {4, -1, nullptr}};
    for (const look_case& c : cases) {
        SCOPED_TRACE(c.episode * 10 + c.scene_shader);
        level::set_episode(c.episode);
        level::episode_env.scene_shader = c.scene_shader;
        level::level_episode = c.episode;
        record::clear();
        frame::draw_environment();
        frame::begin_level_batch();
        frame::draw_backdrop();
        frame::resolve_scene();
        std::vector<std::string> expected = {"to scene", "begin main blended", "draw background", "end main",
                                             "to back buffer", "begin post copying"};
        if (c.shader) expected.push_back(c.shader);
        for (const char* s : {"draw offscreen scene on post", "end post", "begin main blended"}) expected.push_back(s);
        EXPECT_EQ(story(look_names), expected);
    }

    level::set_episode(1);
    level::episode_env.scene_shader = -1;
    level::episode_env.night_sky_on = 0;
    level::episode_env.backdrop_anim_mode = 0;
    level::episode_env.sky_mode = 0;
    record::clear();
    frame::draw_environment();
    frame::begin_level_batch();
    frame::draw_backdrop();
    frame::resolve_scene();
    const std::vector<std::string> s = story(look_names);
    ASSERT_GE(s.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(s.end() - 4, s.end()),
              (std::vector<std::string>{"begin post blended", "draw offscreen scene on post", "end post", "begin main blended"}));
}

TEST_F(Environment, DuskOverlayPeaksInTheMorningAndFadesWithTheRain)
{
    struct dusk_case {
        float phase, rate, rain;
        int alpha;
    };
    const dusk_case cases[] = {
        {0.6f, -0.0001f, 0, 255}, {0.6f, 0.0001f, 0, 0}, {0.2f, -0.0001f, 0, 101},
        {0.6f, -0.0001f, 0.5f, 153}, {1.3f, -0.0001f, 0, 0},
    };
    for (const dusk_case& c : cases) {
        SCOPED_TRACE(c.phase);
        frame::day_phase = c.phase;
        frame::day_rate = c.rate;
        frame::level_state.rain_strength = c.rain;
        record::clear();
        frame::draw_dusk_overlay();
        EXPECT_EQ(frame::dusk_alpha, c.alpha);
        EXPECT_EQ(record::count("gfx.draw"), c.alpha ? 1 : 0);
    }
}

}  // namespace
