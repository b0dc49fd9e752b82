/*
 * Checks level::set_episode, which fills the shared level::episode_env record and parts of
 * frame::level_state with built-in values for an episode. It also checks the functions that act on
 * that record afterwards: resetting its running state and bringing a record from a file into
 * range. Further cases cover preparing toggle walls, linked decorations, teleport animations and
 * animation phases from the object table. The object tests add records with add_object and, where
 * the function needs it, call census first.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/episode_env.h"
#include "core/level_records.h"
#include "core/weather_state.h"
#include "level/level_setup.h"
#include "tests/level/level_scene.h"

namespace {

using test_support::LevelTest;

class EpisodeTest : public LevelTest {};

TEST_F(EpisodeTest, BuiltInEnvironments)
{
    // Each row holds the values set_episode writes for one built-in episode; episode_look is
    // compared only where episode_look_on is set.
    struct row {
        int episode;
        int edges_open, underwater, alt_sound, look_on, look, scene_shader, direct, samples;
        const char* en;
    };
    const row rows[] = {
        {1, 1, 0, 0, 0, 0, 1, 0, 7, "The new beginning"},
        {2, 0, 0, 1, 0, 0, -1, 1, 0, "In the inside of the pyramids"},
        {3, 0, 0, 1, 0, 0, -1, 0, 0, "In the captivity of the icy kingdom"},
        {4, 1, 1, 0, 1, 1, 2, 0, 0, "Undersea world"},
        {5, 0, 1, 0, 1, 2, 1, 0, 0, "The secrets of the Titanic"},
        {6, 1, 0, 0, 0, 0, 1, 0, 1, "Mysteries in the desert"},
        {7, 0, 0, 1, 1, 3, 0, 1, 0, "Back to the past"},
        {8, 0, 0, 1, 0, 0, -1, 0, 0, "Area 51"},
    };
    const level::episode_record& e = level::episode_env;
    for (const row& r : rows) {
        SCOPED_TRACE(r.episode);
        level::set_episode(r.episode);
        EXPECT_EQ(e.current_episode, r.episode);
        EXPECT_EQ(e.level_edges_open, r.edges_open);
        EXPECT_EQ(e.underwater, r.underwater);
        EXPECT_EQ(e.alt_sound_set, r.alt_sound);
        EXPECT_EQ(e.episode_look_on, r.look_on);
        if (r.look_on) {
            EXPECT_EQ(e.episode_look, r.look);
        }
        EXPECT_EQ(e.scene_shader, r.scene_shader);
        EXPECT_EQ(e.layer_pictures_direct, r.direct);
        EXPECT_EQ(e.episode_sample_count, r.samples);
        EXPECT_STREQ(e.episode_name_en, r.en);
        // These values are the same for all eight episodes.
        EXPECT_FLOAT_EQ(e.running_4f8, 0.5f);
        EXPECT_EQ(e.ambient_skip_first, 1);
        EXPECT_EQ(e.creatures[11].amplitude, 50);
        EXPECT_EQ(e.creatures[11].first_delay, 1);
        // Of these episodes, only episode 1 sets a weather kind of 1; the rest leave 0.
        EXPECT_EQ(frame::level_state.weather_kind, r.episode == 1 ? 1 : 0);
    }
    // Setting episode 1 again fills the record anew, so the checks below read episode 1's values.
    level::set_episode(1);
    EXPECT_STREQ(e.episode_name_cz, "Nov\xFD za\xE8\xE1tek");
    EXPECT_EQ(e.creature_count, 2);
    EXPECT_EQ(e.creature_waits[3], 14000);
    EXPECT_EQ(e.creature_waits[4], 0);
    EXPECT_EQ(e.backdrop_frame_count, 21);
    EXPECT_FLOAT_EQ(e.day_night_params[3], 2.54f);
    EXPECT_EQ(frame::level_state.rain_loop_sample, 128);
    EXPECT_EQ(frame::level_state.rain_countdown, 1);
}

TEST_F(EpisodeTest, LaterEpisodeKeepsWhatItDoesNotWrite)
{
    // Episode 4 is set after episode 1, so any field episode 4 leaves alone would still hold
    // episode 1's value. The checks read the record as it stands after both calls.
    level::set_episode(1);
    level::set_episode(4);
    const level::episode_record& e = level::episode_env;
    EXPECT_EQ(e.day_night_on, 0);
    EXPECT_EQ(e.night_sky_on, 1);
    EXPECT_EQ(e.night_picture_on, 1);
    EXPECT_EQ(e.night_picture_x, 245);
    EXPECT_EQ(e.night_picture_y, 50);
    EXPECT_FLOAT_EQ(e.day_night_params[0], 0.0f);
    EXPECT_FLOAT_EQ(e.day_night_params[2], -1.8f);
    EXPECT_FLOAT_EQ(e.day_night_params[10], 0.35f);
    EXPECT_EQ(e.creature_count, 0);

    // Episode 9 has no row above. Its number is stored and underwater reads 0, while the name
    // stays the one episode 4 wrote.
    level::set_episode(9);
    EXPECT_EQ(e.current_episode, 9);
    EXPECT_EQ(e.underwater, 0);
    EXPECT_STREQ(e.episode_name_en, "Undersea world");
}

TEST_F(EpisodeTest, RunningStateReset)
{
    level::set_episode(1);
    level::episode_record& e = level::episode_env;
    e.sky_scroll_x = 40;
    e.creatures[3].active = 1;
    e.creatures[3].angle = 90;
    e.side_offset = 3;
    // Seeding the C runtime generator fixes the random running values. The checks only need them
    // inside 1800..3600 and 4..9.
    sys::crt_srand(7);
    level::reset_episode_running_state();
    EXPECT_FLOAT_EQ(e.sky_scroll_x, 0);
    EXPECT_EQ(e.creatures[3].active, 0);
    EXPECT_FLOAT_EQ(e.creatures[3].angle, 0);
    EXPECT_FLOAT_EQ(e.side_offset, 0);
    EXPECT_GE(e.running_4e4, 1800);
    EXPECT_LE(e.running_4e4, 3600);
    EXPECT_GE(e.running_4fc, 4.0f);
    EXPECT_LE(e.running_4fc, 9.0f);
}

TEST_F(EpisodeTest, RecordFromAFileIsBroughtIntoRange)
{
    level::set_episode(1);
    level::episode_record& e = level::episode_env;
    // Seven fields are brought into range, and sanitise_episode_env returns that count. The sample
    // count goes from 11 to 10 and the creature count from 13 to 12. Both shaders become -1, two
    // waits become 0, and the unterminated name is cut to 63 characters.
    e.episode_sample_count = 11;
    e.creature_count = 13;
    e.backdrop_shader = 3;  // a table of three shaders: 0..2
    e.scene_shader = -7;
    e.creature_waits[1] = -1;
    e.creature_waits[5] = -1;
    e.creature_waits[4] = -1;  // a minimum may be anything
    std::memset(e.episode_name_en, 'A', sizeof e.episode_name_en);
    EXPECT_EQ(level::sanitise_episode_env(3), 7);
    EXPECT_EQ(e.episode_sample_count, 10);
    EXPECT_EQ(e.creature_count, 12);
    EXPECT_EQ(e.backdrop_shader, -1);
    EXPECT_EQ(e.scene_shader, -1);
    EXPECT_EQ(e.creature_waits[1], 0);
    EXPECT_EQ(e.creature_waits[5], 0);
    EXPECT_EQ(e.creature_waits[4], -1);
    EXPECT_EQ(std::strlen(e.episode_name_en), 63u);

    level::set_episode(1);
    EXPECT_EQ(level::sanitise_episode_env(3), 0);  // the built-in values are fine
    // A negative sample count is raised to 0, which counts as a single change.
    e.episode_sample_count = -2;
    EXPECT_EQ(level::sanitise_episode_env(3), 1);
    EXPECT_EQ(e.episode_sample_count, 0);
}

TEST_F(EpisodeTest, ToggleWallsMakeTheirSidesSolid)
{
    uint32_t a = add_object(level::kind_toggle_wall, 0, 5, 0);
    uint32_t b = add_object(level::kind_toggle_wall, 10, 35, 1);
    uint32_t c = add_object(level::kind_toggle_wall, 20, 5, 2);
    for (uint32_t i : {a, b, c}) level::level_objects[i].is_static = 1;
    census();
    level::apply_toggle_walls_to_terrain();
    // Subtype 0 makes (2, 5) and (2, 6) solid and subtype 1 makes (10, 34) and (11, 34) solid,
    // while subtype 2 changes nothing. That leaves exactly four solid cells.
    EXPECT_EQ(level::terrain_at(2, 5), level::terrain_solid);
    EXPECT_EQ(level::terrain_at(2, 6), level::terrain_solid);
    EXPECT_EQ(level::terrain_at(10, 34), level::terrain_solid);
    EXPECT_EQ(level::terrain_at(11, 34), level::terrain_solid);
    int solid = 0;
    for (uint8_t t : level::terrain) solid += t != 0;
    EXPECT_EQ(solid, 4);  // nothing wrapped into another column, subtype 2 did nothing
}

TEST_F(EpisodeTest, LinkedDecorationsAndTeleportAnimations)
{
    uint32_t light = add_object(level::kind_light, 1, 1);
    level::level_objects[light].is_static = 1;
    level::level_objects[light].on = 1;
    uint32_t pulse = add_object(level::kind_teleport_b, 3, 3);
    level::level_objects[pulse].is_static = 1;
    // The sprite's left edge decides which animation a teleport_b gets: 1000 gives the pulse and
    // 1384 the spin checked below.
    level::level_objects[pulse].sprite_rect.left = 1000;
    uint32_t spin = add_object(level::kind_teleport_b, 5, 3);
    level::level_objects[spin].is_static = 1;
    level::level_objects[spin].sprite_rect.left = 1384;
    uint32_t deco = add_object(level::kind_light_linked_decoration, 7, 7);
    level::level_objects[deco].interactive = 0;
    census();

    // With the light on, the linked decoration gets period 6, timer 2 and sprite top 158; with the
    // light off, the period becomes 2.
    level::init_linked_state_objects();
    EXPECT_EQ(level::level_objects[deco].anim[2], 6);
    EXPECT_FLOAT_EQ(level::level_objects[deco].timer, 2.0f);
    EXPECT_EQ(level::level_objects[deco].sprite_rect.top, 158);
    level::level_objects[light].on = 0;
    level::init_linked_state_objects();
    EXPECT_EQ(level::level_objects[deco].anim[2], 2);

    // Across 39 seeds, the pulse period stays in 70..80 with a phase no larger than the period.
    // The spin keeps period 6 and anim[5] 20, with anim[3] in 0..17.
    for (uint32_t seed = 1; seed < 40; ++seed) {
        sys::crt_srand(seed);
        level::init_teleport_animations();
        const int32_t* p = level::level_objects[pulse].anim;
        EXPECT_GE(p[2], 70);
        EXPECT_LE(p[2], 80);
        EXPECT_GE(p[0], 0);
        EXPECT_LE(p[0], p[2]);
        const int32_t* s = level::level_objects[spin].anim;
        EXPECT_EQ(s[2], 6);
        EXPECT_EQ(s[5], 20);
        EXPECT_GE(s[3], 0);
        EXPECT_LT(s[3], 18);
    }
}

TEST_F(EpisodeTest, AnimationPhasesSkipDecorationsWithoutAPeriod)
{
    uint32_t a = add_object(0xd2, 1, 1);
    uint32_t b = add_object(0xef, 1, 1);
    uint32_t kept = add_object(0xd8, 1, 1);
    level::level_objects[a].anim[2] = 0;  // no period: outside the data
    level::level_objects[a].anim[0] = 4;
    level::level_objects[b].anim[2] = 10;
    level::level_objects[kept].anim[2] = 10;
    level::level_objects[kept].anim[0] = 9;
    // For every seed, the record with period 0 and the kind 0xd8 record keep their phases. The
    // kind 0xef record draws a phase below its period of 10.
    for (uint32_t seed = 1; seed < 20; ++seed) {
        sys::crt_srand(seed);
        level::randomise_animation_phases();
        EXPECT_EQ(level::level_objects[a].anim[0], 4);
        EXPECT_LT(level::level_objects[b].anim[0], 10);
        EXPECT_EQ(level::level_objects[kept].anim[0], 9);
    }
}

}  // namespace
