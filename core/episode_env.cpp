/*
 * Keeps the single episode_record for the loaded episode. set_episode first clears the per-episode
 * fields, then applies the hard-coded settings of episodes 1 to 8 and their built-in names.
 * reset_episode_running_state clears only the running block and the creatures, and draws fresh
 * random timers. sanitise_episode_env pulls fields back into the ranges the rest of the code uses
 * and counts how many it changed. Weather fields in frame::level_state are set alongside the
 * record.
 */
#include "core/episode_env.h"

#include <cstring>
#include <initializer_list>

#include "core/weather_state.h"
#include "platform/system/system.h"

namespace level {

episode_record episode_env;

namespace {

// Two names per episode. The cz text is in code page 1250, which is why it is written with byte
// escapes.
struct episode_names {
    const char* cz;  // code page 1250
    const char* en;
};

// Indexed by episode - 1. Episodes outside 1..8 keep whatever names the record already held.
const episode_names built_in_names[8] = {
    {"Nov\xFD za\xE8\xE1tek", "The new beginning"},
    {"V nitru pyramid", "In the inside of the pyramids"},
    {"V zajet\xED ledov\xE9ho kr\xE1lovstv\xED", "In the captivity of the icy kingdom"},
    {"Podmo\xF8sk\xFD sv\xECt", "Undersea world"},
    {"Tajemstv\xED Titaniku", "The secrets of the Titanic"},
    {"Z\xE1hady v pou\x9Ati", "Mysteries in the desert"},
    {"Zp\xE1tky do minulosti", "Back to the past"},
    {"Oblast 51", "Area 51"},
};

void set_name(char* field, const char* text)
{
    // Clears the whole field, then copies at most episode_name_size - 1 bytes. The name always
    // ends with a terminator, and longer text is cut.
    std::memset(field, 0, episode_name_size);
    std::strncpy(field, text, episode_name_size - 1);
}

// The creature values that both the episode reset and the level start give.
void reset_creature(ambient_creature& c)
{
    c.spawn_timer = 0;
    c.step_budget = 0;
    c.dip = 0;
    c.spare_18 = 0;
    c.bob = 0;
    c.angle_speed = 0;
    c.angle = 0;
    c.fx = 0;
    c.x_speed = 0;
    c.amplitude = 50;
    c.half_wave = 1;
    c.walk_flag = 1;
    c.first_delay = 1;
}

void set_day_night(const float (&params)[11])
{
    // Copies all 11 parameters. set_episode clears only the first two, so an episode that never
    // calls this keeps entries 2..10 from earlier.
    for (int i = 0; i < 11; ++i) episode_env.day_night_params[i] = params[i];
}

void set_episode_1()
{
    episode_record& e = episode_env;
    e.sky_mode = 1;
    e.sky_scroll_speed = 0.04f;
    e.day_night_on = 1;
    set_day_night({-1.8f, 0.0001f, -1.8f, 2.54f, 0.4f, 0.2f, 0.0f, 0.8f, 0.8f, 1.2f, 0.35f});
    e.episode_look = 0;
    e.backdrop_shader = 0;
    e.scene_shader = 1;
    e.night_sky_on = 1;
    e.night_picture_on = 1;
    e.night_picture_x = 245;
    e.night_picture_y = 50;
    e.creatures_layer = 3;
    e.creatures_kind = 6;
    e.creature_count = 2;
    // Odd entries are random ranges drawn modulo range + 1, so a range of 7000 gives 7001 possible
    // values.
    e.creature_waits[0] = 7000;
    e.creature_waits[1] = 7000;
    e.creature_waits[2] = 14000;
    e.creature_waits[3] = 14000;
    e.episode_sample_count = 7;
    e.level_edges_open = 1;
    e.backdrop_anim_mode = 7;
    e.backdrop_fade_alpha = 0;
    e.backdrop_fade_step = 51;
    e.backdrop_frame = 0;
    // The backdrop animation has 21 frames, each 43 x 323, taken 45 px apart from (1, 1) and drawn
    // at (1290, 225).
    e.backdrop_frame_count = 21;
    e.backdrop_start_x = 1;
    e.backdrop_start_y = 1;
    e.backdrop_frame_w = 43;
    e.backdrop_frame_h = 323;
    e.backdrop_draw_x = 1290;
    e.backdrop_draw_y = 225;
    e.backdrop_src_x = 1;
    e.backdrop_src_y = 1;
    e.backdrop_step_x = 45;
    e.backdrop_step_y = 0;
    e.backdrop_columns = 0;
    e.backdrop_column = 0;
    frame::level_state.weather_kind = 1;
    frame::level_state.rain_countdown = 1;
    frame::level_state.day_turned = 1;
    frame::level_state.rain_loop_sample = 128;
}

void set_episode_6()
{
    episode_record& e = episode_env;
    e.sky_mode = 1;
    e.sky_scroll_speed = -0.02f;
    e.evening_sky_on = 1;
    e.day_night_on = 1;
    set_day_night({-1.8f, 0.0001f, -3.6f, 3.08f, 0.4f, 0.2f, 0.0f, 0.8f, 0.8f, 1.0f, 0.3f});
    e.episode_look = 0;
    e.backdrop_shader = 0;
    e.scene_shader = 1;
    e.night_sky_on = 1;
    e.night_picture_on = 0;
    e.episode_sample_count = 1;
    e.level_edges_open = 1;
}

}  // namespace

void set_episode(int32_t episode)
{
    episode_record& e = episode_env;
    e.current_episode = episode;
    // Everything is reset before the switch, so each case below sets only what differs from the
    // neutral values.
    e.sky_mode = 0;
    e.sky_back_on = 0;
    e.sky_y = 0;
    e.sky_scroll_speed = 0;
    e.alt_sound_set = 0;
    e.underwater = 0;
    e.all_fall_proof = 0;
    e.layer5_sampler_on = 0;
    e.episode_look_on = 0;
    e.evening_sky_on = 0;
    std::memset(e.unused_01a, 0, sizeof e.unused_01a);
    std::memset(e.unused_020, 0, sizeof e.unused_020);
    std::memset(e.unused_048, 0, sizeof e.unused_048);
    e.creatures_layer = 0;
    e.creatures_kind = 0;
    // The running-state block 0x078..0x0CB.
    e.sky_scroll_x = 0;
    std::memset(e.running_07c, 0, sizeof e.running_07c);
    std::memset(e.running_098, 0, sizeof e.running_098);
    std::memset(e.running_0b8, 0, sizeof e.running_0b8);
    std::memset(e.running_0bc, 0, sizeof e.running_0bc);
    e.creature_count = 0;
    std::memset(e.creature_waits, 0, sizeof e.creature_waits);
    e.running_4e4 = 0;
    e.running_4e8 = 0;
    e.running_4ec = 0;
    e.side_offset = 0;
    e.running_4f4 = 0;
    e.running_4fc = 0;
    e.ambient_min_frames = 0;
    e.episode_sample_count = 0;
    e.backdrop_anim_mode = 0;
    e.day_night_on = 0;
    e.day_night_params[0] = 0;
    e.day_night_params[1] = 0;
    e.level_edges_open = 0;
    e.layer_pictures_direct = 0;

    // These are the non-zero defaults. A shader of -1 is the one index below the table that
    // sanitise_episode_env accepts.
    e.running_4f8 = 0.5f;
    e.ambient_skip_first = 1;
    e.backdrop_shader = -1;
    e.scene_shader = -1;
    // Creatures get only the shared values, and active is left untouched here.
    // reset_episode_running_state is the function that clears it.
    for (ambient_creature& c : e.creatures) reset_creature(c);
    frame::level_state.weather_kind = 0;
    frame::level_state.raining = 0;

    switch (episode) {
    case 1: set_episode_1(); break;
    case 2:
        e.layer_pictures_direct = 1;
        e.alt_sound_set = 1;
        break;
    case 3: e.alt_sound_set = 1; break;
    case 4:
        e.underwater = 1;
        e.level_edges_open = 1;
        e.episode_look_on = 1;
        e.episode_look = 1;
        e.scene_shader = 2;
        break;
    case 5:
        e.underwater = 1;
        e.layer5_sampler_on = 1;
        e.episode_look_on = 1;
        e.episode_look = 2;
        e.scene_shader = 1;
        break;
    case 6: set_episode_6(); break;
    case 7:
        e.layer_pictures_direct = 1;
        e.episode_look_on = 1;
        e.episode_look = 3;
        e.scene_shader = 0;
        e.alt_sound_set = 1;
        break;
    case 8: e.alt_sound_set = 1; break;
    default: break;
    }
    if (episode >= 1 && episode <= 8) {
        // Built-in names are applied after the switch, so they override any name already in the
        // record for episodes 1..8.
        set_name(e.episode_name_cz, built_in_names[episode - 1].cz);
        set_name(e.episode_name_en, built_in_names[episode - 1].en);
    }
}

void reset_episode_running_state()
{
    episode_record& e = episode_env;
    e.sky_scroll_x = 0;
    std::memset(e.running_07c, 0, sizeof e.running_07c);
    std::memset(e.running_098, 0, sizeof e.running_098);
    std::memset(e.running_0b8, 0, sizeof e.running_0b8);
    std::memset(e.running_0bc, 0, sizeof e.running_0bc);
    e.running_4e8 = 0;
    e.running_4ec = 0;
    e.side_offset = 0;
    e.running_4f4 = 0;
    // Two random draws in this order: the first timer gives 1800..3600, the second gives 4..9.
    // Changing the order changes which values each one gets.
    e.running_4e4 = 1800 + sys::crt_rand() % 1801;
    e.running_4fc = static_cast<float>(4 + sys::crt_rand() % 6);
    e.running_4f8 = 0.5f;
    e.ambient_skip_first = 1;
    for (ambient_creature& c : e.creatures) {
        reset_creature(c);
        c.active = 0;
    }
}

// Returns 1 when it moved the value, so the caller can sum the results into its change count.
static int clamp_field(int32_t& value, int32_t lo, int32_t hi)
{
    if (value < lo) {
        value = lo;
        return 1;
    }
    if (value > hi) {
        value = hi;
        return 1;
    }
    return 0;
}

int sanitise_episode_env(int shader_count)
{
    episode_record& e = episode_env;
    int changed = 0;
    // Both bounds are inclusive, so a count equal to max_episode_samples or creature_slots is
    // kept.
    changed += clamp_field(e.episode_sample_count, 0, max_episode_samples);
    changed += clamp_field(e.creature_count, 0, creature_slots);
    for (int32_t* shader : {&e.backdrop_shader, &e.scene_shader}) {
        // Valid shader indices are -1..shader_count - 1. With a shader_count of 0, only -1
        // survives.
        if (*shader < -1 || *shader >= shader_count) {
            *shader = -1;
            ++changed;
        }
    }
    // The odd entries are the random ranges; each wait draws modulo range + 1.
    for (int i = 1; i < 8; i += 2)
        if (e.creature_waits[i] < 0) {
            // Only the odd entries are checked; even entries are kept even when negative.
            e.creature_waits[i] = 0;
            ++changed;
        }
    for (char* name : {e.episode_name_cz, e.episode_name_en})
        if (std::memchr(name, 0, episode_name_size) == nullptr) {
            name[episode_name_size - 1] = 0;
            ++changed;
        }
    // Returns 0 when the record was already in range and nothing was changed.
    return changed;
}

}  // namespace level
