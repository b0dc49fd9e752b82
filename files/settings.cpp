#include "files/settings.h"

#include <algorithm>
#include <cstring>

#include "core/display.h"
#include "files/user_fields.h"
#include "platform/system/system.h"

namespace files {

// The initial values are the defaults, in force until the file is read.
uint8_t push_needs_ctrl = 0;
uint8_t stored_byte_2 = 0;
// Audible out of the box: a fresh installation without a settings file would
// otherwise play every effect at volume 0.
int32_t sound_volume = 255;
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

// The defaults as a record, in file order.
const settings_record default_settings = {1, 0, 0, 255, 252, 255, 255, 0, 0, 0, 0, 0, 0, 0, 1, 0, 70, -1, 0};

void reset_settings()
{
    settings_from_record(reinterpret_cast<const uint8_t*>(&default_settings), sizeof default_settings);
}

settings_record settings_to_record()
{
    settings_record r;
    r.language = language;
    r.push_needs_ctrl = push_needs_ctrl;
    r.stored_byte_2 = stored_byte_2;
    r.sound_volume = sound_volume;
    r.music_fade_ceiling = music_fade_ceiling;
    r.resolution_index = shell::resolution_index;
    r.stored_byte_12 = stored_byte_12;
    r.install_stamp = install_stamp;
    r.setting_show_steps = setting_show_steps;
    r.setting_show_best = setting_show_best;
    r.setting_show_time = setting_show_time;
    r.music_slider = music_slider;
    r.sound_slider = sound_slider;
    r.skip_intro = skip_intro;
    r.stored_byte_29 = stored_byte_29;
    r.screenshot_half = screenshot_half;
    r.jpg_quality = jpg_quality;
    r.cached_level_key = cached_level_key;
    r.screenshot_bmp = screenshot_bmp;
    return r;
}

void settings_from_record(const uint8_t* bytes, size_t length)
{
    // Fields past the given length keep their current values.
    settings_record r = settings_to_record();
    std::memcpy(&r, bytes, std::min(length, sizeof r));
    language = r.language;
    push_needs_ctrl = r.push_needs_ctrl;
    stored_byte_2 = r.stored_byte_2;
    sound_volume = r.sound_volume;
    music_fade_ceiling = r.music_fade_ceiling;
    shell::resolution_index = r.resolution_index;
    stored_byte_12 = r.stored_byte_12;
    install_stamp = r.install_stamp;
    setting_show_steps = r.setting_show_steps;
    setting_show_best = r.setting_show_best;
    setting_show_time = r.setting_show_time;
    music_slider = r.music_slider;
    sound_slider = r.sound_slider;
    skip_intro = r.skip_intro;
    stored_byte_29 = r.stored_byte_29;
    screenshot_half = r.screenshot_half;
    jpg_quality = r.jpg_quality;
    cached_level_key = r.cached_level_key;
    screenshot_bmp = r.screenshot_bmp;
}

void load_settings()
{
    reset_settings();
    int fd = sys::file_open(settings_path, sys::open_read);
    if (fd < 0) return;
    uint8_t bytes[sizeof(settings_record)];
    int got = sys::file_read(fd, bytes, sizeof bytes);
    sys::file_close(fd);
    if (got > 0) settings_from_record(bytes, static_cast<size_t>(got));

    // Values the screens and the mixer index or divide by.
    if (language > 1) language = 1;
    jpg_quality = std::clamp<int8_t>(jpg_quality, 20, 100);
    music_slider = std::clamp(music_slider, 0, 180);
    sound_slider = std::clamp(sound_slider, 0, 180);
    sound_volume = std::clamp(sound_volume, 0, 255);
}

bool save_settings()
{
    // Patched in place, in one write: bytes after the record stay as they are.
    int fd = sys::file_open(settings_path, sys::open_write | sys::open_create);
    bool ok = fd >= 0;
    if (ok) {
        settings_record r = settings_to_record();
        ok = sys::file_write(fd, &r, sizeof r) == static_cast<int>(sizeof r);
        ok = sys::file_close(fd) == 0 && ok;
    }
    if (!ok) log_save_failure(settings_path);
    return ok;
}

}  // namespace files
