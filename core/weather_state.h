#pragma once
// The weather of the running level: rain, lightning, rainbow and raindrops.
// Stored byte for byte in the level state file and in saved positions.
#include <cstddef>
#include <cstdint>

#include "core/texture_slot.h"

namespace frame {

struct raindrop {
    uint8_t active;
    uint8_t reserved_01[3];
    int32_t source[4];  // left, top, right, bottom in rain.vkg
    float x;
    float y;
    float vx;
    float vy;
    uint8_t reserved_24[36];
};
static_assert(sizeof(raindrop) == 72);
static_assert(offsetof(raindrop, x) == 20);
static_assert(offsetof(raindrop, vy) == 32);

constexpr int raindrop_count = 1000;

struct weather_state {
    uint8_t weather_kind;  // 0 none, 1 rain
    uint8_t rain_countdown;
    uint8_t day_turned;
    uint8_t raining;
    float rain_level;
    float rain_strength;
    float rain_peak;
    float rain_rate;
    float raindrop_max;
    float rain_dim;
    float rain_volume_factor;
    int32_t rain_loop_sample;  // 0 none
    int32_t raindrop_slots;
    int32_t rain_delay;
    int32_t raindrops_drawn;
    int32_t raindrop_target;
    int32_t drop_pass_index;
    uint8_t lightning_on;
    uint8_t reserved_57[3];
    int32_t bolt_rect[4];
    int32_t bolt_length;
    int32_t bolt_delay;
    int32_t bolt_timer;
    int32_t flash_alpha;
    int32_t flicker_dip;
    uint8_t flicker_on;
    uint8_t reserved_97[3];
    float bolt_x;
    float bolt_y;
    uint8_t rainbow_on;
    uint8_t reserved_109[3];
    int32_t rainbow_alpha;
    float rainbow_value;
    float rainbow_speed;
    float rainbow_x;
    float rainbow_y;
    uint8_t reserved_132[40];
    int32_t rain_pattern;
    uint8_t reserved_176[40];
    raindrop raindrops[raindrop_count];
};
static_assert(sizeof(weather_state) == 72216);
static_assert(offsetof(weather_state, rain_level) == 4);
static_assert(offsetof(weather_state, rain_loop_sample) == 32);
static_assert(offsetof(weather_state, drop_pass_index) == 52);
static_assert(offsetof(weather_state, lightning_on) == 56);
static_assert(offsetof(weather_state, bolt_rect) == 60);
static_assert(offsetof(weather_state, bolt_length) == 76);
static_assert(offsetof(weather_state, flicker_dip) == 92);
static_assert(offsetof(weather_state, flicker_on) == 96);
static_assert(offsetof(weather_state, bolt_x) == 100);
static_assert(offsetof(weather_state, rainbow_on) == 108);
static_assert(offsetof(weather_state, rainbow_alpha) == 112);
static_assert(offsetof(weather_state, rainbow_y) == 128);
static_assert(offsetof(weather_state, rain_pattern) == 172);
static_assert(offsetof(weather_state, raindrops) == 216);

extern weather_state level_state;

// Drops and bolts (rain.vkg) and the rainbow (rainbow.vkg): loaded with a
// level state that has weather, released with one that has none.
extern files::texture_slot rain_picture;
extern files::texture_slot rainbow_picture;

}  // namespace frame
