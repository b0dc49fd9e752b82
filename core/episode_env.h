#pragma once
// The environment of the loaded episode: how it looks and sounds, and the
// running state of its sky, creatures and ambient sounds. The record is the
// whole content of the episode's edata.vkd, so its layout is a file format.
#include <cstddef>
#include <cstdint>

namespace level {

struct ambient_creature {
    uint8_t active;
    uint8_t reserved_01[3];
    int32_t x;
    int32_t y;  // base line
    int32_t frame;
    int32_t tick;
    int32_t spawn_timer;
    float spare_18;  // the loader zeroes it
    float bob;
    uint8_t reserved_20[8];
    float angle_speed;  // degrees per frame
    float angle;        // degrees
    int32_t amplitude;
    int32_t prev_amplitude;
    uint8_t half_wave;
    uint8_t reserved_39[3];
    float last_y;
    int32_t step_budget;
    int32_t dip;
    uint8_t walk_flag;
    uint8_t first_delay;
    uint8_t reserved_4a[2];
    float fx;
    float x_speed;
};
static_assert(sizeof(ambient_creature) == 84);
static_assert(offsetof(ambient_creature, spawn_timer) == 0x14);
static_assert(offsetof(ambient_creature, spare_18) == 0x18);
static_assert(offsetof(ambient_creature, bob) == 0x1C);
static_assert(offsetof(ambient_creature, angle_speed) == 0x28);
static_assert(offsetof(ambient_creature, angle) == 0x2C);
static_assert(offsetof(ambient_creature, amplitude) == 0x30);
static_assert(offsetof(ambient_creature, prev_amplitude) == 0x34);
static_assert(offsetof(ambient_creature, half_wave) == 0x38);
static_assert(offsetof(ambient_creature, last_y) == 0x3C);
static_assert(offsetof(ambient_creature, step_budget) == 0x40);
static_assert(offsetof(ambient_creature, dip) == 0x44);
static_assert(offsetof(ambient_creature, walk_flag) == 0x48);
static_assert(offsetof(ambient_creature, first_delay) == 0x49);
static_assert(offsetof(ambient_creature, fx) == 0x4C);
static_assert(offsetof(ambient_creature, x_speed) == 0x50);

constexpr int creature_slots = 12;
constexpr int max_episode_samples = 10;
constexpr int episode_name_size = 64;

struct episode_record {
    int32_t current_episode;
    int32_t sky_mode;  // 1 behind the background, 2 scrolling in front, else none
    uint8_t sky_back_on;
    uint8_t reserved_009[3];
    float sky_y;
    float sky_scroll_speed;
    uint8_t alt_sound_set;
    uint8_t underwater;
    uint8_t all_fall_proof;
    uint8_t layer5_sampler_on;
    uint8_t episode_look_on;
    uint8_t evening_sky_on;
    uint8_t unused_01a[6];
    int32_t unused_020[10];
    float unused_048[10];
    int32_t creatures_layer;  // 3 behind the background, 4 in front of the objects
    int32_t creatures_kind;   // 5 a pair of flyers, 6 walkers and two swarms
    float sky_scroll_x;
    float running_07c[7];
    int32_t running_098[8];
    uint8_t running_0b8[4];
    int32_t running_0bc[4];
    ambient_creature creatures[creature_slots];
    int32_t creature_count;
    int32_t creature_waits[8];  // {minimum, random range} pairs
    uint8_t reserved_4e0[4];
    int32_t running_4e4;
    int32_t running_4e8;
    float running_4ec;
    float side_offset;
    float running_4f4;
    float running_4f8;
    float running_4fc;
    int32_t creature_state[2];
    int32_t ambient_countdown;
    uint8_t reserved_50c[4];
    uint8_t ambient_skip_first;
    uint8_t reserved_511[3];
    int32_t ambient_min_frames;  // 0 = no ambient samples
    int32_t ambient_random_frames;
    int32_t episode_sample_count;
    uint32_t episode_samples[max_episode_samples];
    int32_t backdrop_anim_mode;  // 7 = the animated backdrop is on
    int32_t backdrop_fade_alpha;
    int32_t backdrop_fade_step;
    int32_t backdrop_tick;
    int32_t backdrop_ticks_per_frame;
    int32_t backdrop_frame;
    int32_t backdrop_frame_count;
    int32_t backdrop_start_x;
    int32_t backdrop_start_y;
    int32_t backdrop_frame_w;
    int32_t backdrop_frame_h;
    int32_t backdrop_draw_x;
    int32_t backdrop_draw_y;
    int32_t backdrop_src_x;
    int32_t backdrop_src_y;
    int32_t backdrop_step_x;
    int32_t backdrop_step_y;
    int32_t backdrop_columns;
    int32_t backdrop_column;
    uint8_t day_night_on;
    uint8_t reserved_595[3];
    int32_t episode_look;  // 0 day and night, 1 waves, 2 blue, 3 black and white
    uint8_t night_sky_on;
    uint8_t night_picture_on;
    uint8_t reserved_59e[2];
    int32_t night_picture_x;
    int32_t night_picture_y;
    float day_night_params[11];
    int32_t sky_alpha;
    int32_t stars_alpha;
    uint8_t reserved_5dc[4];
    int32_t backdrop_shader;  // -1 none
    int32_t scene_shader;     // -1 none
    uint8_t level_edges_open;
    uint8_t layer_pictures_direct;
    char episode_name_cz[episode_name_size];  // code page 1250
    char episode_name_en[episode_name_size];
    uint8_t reserved_66a[2];
};

static_assert(sizeof(episode_record) == 1644);
static_assert(offsetof(episode_record, sky_mode) == 0x004);
static_assert(offsetof(episode_record, sky_back_on) == 0x008);
static_assert(offsetof(episode_record, sky_y) == 0x00C);
static_assert(offsetof(episode_record, sky_scroll_speed) == 0x010);
static_assert(offsetof(episode_record, alt_sound_set) == 0x014);
static_assert(offsetof(episode_record, underwater) == 0x015);
static_assert(offsetof(episode_record, all_fall_proof) == 0x016);
static_assert(offsetof(episode_record, layer5_sampler_on) == 0x017);
static_assert(offsetof(episode_record, episode_look_on) == 0x018);
static_assert(offsetof(episode_record, evening_sky_on) == 0x019);
static_assert(offsetof(episode_record, unused_01a) == 0x01A);
static_assert(offsetof(episode_record, unused_020) == 0x020);
static_assert(offsetof(episode_record, unused_048) == 0x048);
static_assert(offsetof(episode_record, creatures_layer) == 0x070);
static_assert(offsetof(episode_record, creatures_kind) == 0x074);
static_assert(offsetof(episode_record, sky_scroll_x) == 0x078);
static_assert(offsetof(episode_record, running_07c) == 0x07C);
static_assert(offsetof(episode_record, running_098) == 0x098);
static_assert(offsetof(episode_record, running_0b8) == 0x0B8);
static_assert(offsetof(episode_record, running_0bc) == 0x0BC);
static_assert(offsetof(episode_record, creatures) == 0x0CC);
static_assert(offsetof(episode_record, creature_count) == 0x4BC);
static_assert(offsetof(episode_record, creature_waits) == 0x4C0);
static_assert(offsetof(episode_record, running_4e4) == 0x4E4);
static_assert(offsetof(episode_record, running_4e8) == 0x4E8);
static_assert(offsetof(episode_record, running_4ec) == 0x4EC);
static_assert(offsetof(episode_record, side_offset) == 0x4F0);
static_assert(offsetof(episode_record, running_4f4) == 0x4F4);
static_assert(offsetof(episode_record, running_4f8) == 0x4F8);
static_assert(offsetof(episode_record, running_4fc) == 0x4FC);
static_assert(offsetof(episode_record, creature_state) == 0x500);
static_assert(offsetof(episode_record, ambient_countdown) == 0x508);
static_assert(offsetof(episode_record, ambient_skip_first) == 0x510);
static_assert(offsetof(episode_record, ambient_min_frames) == 0x514);
static_assert(offsetof(episode_record, ambient_random_frames) == 0x518);
static_assert(offsetof(episode_record, episode_sample_count) == 0x51C);
static_assert(offsetof(episode_record, episode_samples) == 0x520);
static_assert(offsetof(episode_record, backdrop_anim_mode) == 0x548);
static_assert(offsetof(episode_record, backdrop_fade_alpha) == 0x54C);
static_assert(offsetof(episode_record, backdrop_fade_step) == 0x550);
static_assert(offsetof(episode_record, backdrop_tick) == 0x554);
static_assert(offsetof(episode_record, backdrop_ticks_per_frame) == 0x558);
static_assert(offsetof(episode_record, backdrop_frame) == 0x55C);
static_assert(offsetof(episode_record, backdrop_frame_count) == 0x560);
static_assert(offsetof(episode_record, backdrop_start_x) == 0x564);
static_assert(offsetof(episode_record, backdrop_start_y) == 0x568);
static_assert(offsetof(episode_record, backdrop_frame_w) == 0x56C);
static_assert(offsetof(episode_record, backdrop_frame_h) == 0x570);
static_assert(offsetof(episode_record, backdrop_draw_x) == 0x574);
static_assert(offsetof(episode_record, backdrop_draw_y) == 0x578);
static_assert(offsetof(episode_record, backdrop_src_x) == 0x57C);
static_assert(offsetof(episode_record, backdrop_src_y) == 0x580);
static_assert(offsetof(episode_record, backdrop_step_x) == 0x584);
static_assert(offsetof(episode_record, backdrop_step_y) == 0x588);
static_assert(offsetof(episode_record, backdrop_columns) == 0x58C);
static_assert(offsetof(episode_record, backdrop_column) == 0x590);
static_assert(offsetof(episode_record, day_night_on) == 0x594);
static_assert(offsetof(episode_record, episode_look) == 0x598);
static_assert(offsetof(episode_record, night_sky_on) == 0x59C);
static_assert(offsetof(episode_record, night_picture_on) == 0x59D);
static_assert(offsetof(episode_record, night_picture_x) == 0x5A0);
static_assert(offsetof(episode_record, night_picture_y) == 0x5A4);
static_assert(offsetof(episode_record, day_night_params) == 0x5A8);
static_assert(offsetof(episode_record, sky_alpha) == 0x5D4);
static_assert(offsetof(episode_record, stars_alpha) == 0x5D8);
static_assert(offsetof(episode_record, backdrop_shader) == 0x5E0);
static_assert(offsetof(episode_record, scene_shader) == 0x5E4);
static_assert(offsetof(episode_record, level_edges_open) == 0x5E8);
static_assert(offsetof(episode_record, layer_pictures_direct) == 0x5E9);
static_assert(offsetof(episode_record, episode_name_cz) == 0x5EA);
static_assert(offsetof(episode_record, episode_name_en) == 0x62A);

extern episode_record episode_env;

// Fills the record with the common reset and the built-in values of the
// episode (1 to 8; any other number gets the common part only), and the
// weather defaults of the level state.
void set_episode(int32_t episode);

// Running state back to its start values when a level of the loaded
// episode starts. Draws two random numbers.
void reset_episode_running_state();

// Brings the values of a record read from a file within what the game can
// use: counts within their tables, shader indices within 0..shader_count - 1
// (else none), negative wait ranges to 0, names terminated. Returns the
// number of fields it had to change.
int sanitise_episode_env(int shader_count);

}  // namespace level
