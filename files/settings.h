#pragma once
// The settings: each setting is a global of its own, used by the modules that
// need it; the settings file is their common image on disk.
#include <cstdint>

namespace files {

extern uint8_t language;            // 0 English, 1 Czech
extern uint8_t push_needs_ctrl;     // pushing a block needs Ctrl held
extern uint8_t stored_byte_2;       // kept with the file only
extern int32_t sound_volume;        // base volume of effects, 0..255
extern int32_t music_fade_ceiling;  // upper bound of the music fade level
// resolution_index (byte 11) lives with the device: shell::resolution_index.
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

}  // namespace files
