#include "files/settings.h"

namespace files {

// The initial values are the defaults, in force until the file is read.
uint8_t language = 1;
uint8_t push_needs_ctrl = 0;
uint8_t stored_byte_2 = 0;
int32_t sound_volume = 0;
int32_t music_fade_ceiling = 252;
uint8_t stored_byte_12 = 255;
uint32_t install_stamp = 0;
uint8_t setting_show_steps = 0, setting_show_best = 0, setting_show_time = 0;
int32_t music_slider = 0;
int32_t sound_slider = 0;
uint8_t skip_intro = 0;
uint8_t stored_byte_29 = 1;
uint8_t screenshot_half = 0;
int8_t jpg_quality = 70;
int32_t cached_level_key = -1;
uint8_t screenshot_bmp = 0;

}  // namespace files
