#pragma once
// The settings: each setting is a global of its own, used by the modules that
// need it; the settings file is their common image on disk.
#include <cstddef>
#include <cstdint>

#include "core/language.h"

namespace files {

// Defined here, so that Dispmode shares the path without the code behind it.
inline constexpr char settings_path[] = "data\\opdata\\setting.vkd";

// language (byte 0) is read by every layer: core/language.h.
extern uint8_t push_needs_ctrl;     // pushing a block needs Ctrl held
extern uint8_t stored_byte_2;       // kept with the file only
extern int32_t sound_volume;        // base volume of effects, 0..255
extern int32_t music_fade_ceiling;  // upper bound of the music fade level
// resolution_index (byte 11) lives with the display: core/display.h.
extern uint8_t stored_byte_12;
extern uint32_t install_stamp;  // random installation id, 0 = not yet made
extern uint8_t setting_show_steps, setting_show_best, setting_show_time;
extern int32_t music_slider;  // 0..180, 0 loudest
extern int32_t sound_slider;  // 0..180, 0 loudest
extern uint8_t skip_intro;
extern uint8_t stored_byte_29;
extern uint8_t screenshot_half;
extern int8_t jpg_quality;         // 20..100 in steps of 10
extern int32_t cached_level_key;   // -1 none
extern uint8_t screenshot_bmp;     // 1 BMP, 0 JPEG

// The file's layout: 37 bytes, little-endian, no gaps.
#pragma pack(push, 1)
struct settings_record {
    uint8_t language;
    uint8_t push_needs_ctrl;
    uint8_t stored_byte_2;
    int32_t sound_volume;
    int32_t music_fade_ceiling;
    uint8_t resolution_index;
    uint8_t stored_byte_12;
    uint32_t install_stamp;
    uint8_t setting_show_steps;
    uint8_t setting_show_best;
    uint8_t setting_show_time;
    int32_t music_slider;
    int32_t sound_slider;
    uint8_t skip_intro;
    uint8_t stored_byte_29;
    uint8_t screenshot_half;
    int8_t jpg_quality;
    int32_t cached_level_key;
    uint8_t screenshot_bmp;
};
#pragma pack(pop)
static_assert(sizeof(settings_record) == 37);
static_assert(offsetof(settings_record, sound_volume) == 3);
static_assert(offsetof(settings_record, resolution_index) == 11);
static_assert(offsetof(settings_record, install_stamp) == 13);
static_assert(offsetof(settings_record, music_slider) == 20);
static_assert(offsetof(settings_record, skip_intro) == 28);
static_assert(offsetof(settings_record, jpg_quality) == 31);
static_assert(offsetof(settings_record, cached_level_key) == 32);
static_assert(offsetof(settings_record, screenshot_bmp) == 36);

// Every setting back to its default.
void reset_settings();
// Starts from the defaults and reads the file over them: a short or missing
// file leaves the fields past its end at their defaults. Values out of range
// are brought into range in memory; the file keeps them until the next save.
void load_settings();
// Writes the 37 bytes at the start of the file, creating it when missing and
// keeping any bytes after them. False, logged, when the file cannot be
// written.
bool save_settings();

// The record of the current settings, and the settings of a record (its
// first `length` bytes only); shared with the sample-data generator.
settings_record settings_to_record();
void settings_from_record(const uint8_t* bytes, size_t length);

}  // namespace files
