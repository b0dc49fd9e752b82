/*
 * Names and saves screenshots. init_screenshot_numbers probes the folder once to find, for each
 * format, the first free general number and the first free number of each level.
 * make_screenshot_name builds a name into the shared screenshot_path buffer from the counter that
 * applies, then advances that counter. take_screenshot copies the back buffer into a system
 * surface and saves it under that name, as BMP or as JPEG through save_jpeg.
 */
#include "shell/screenshot.h"

#include <cstdio>
#include <vector>

#include "audio/bank_samples.h"
#include "audio/sound_bank.h"
#include "core/current_level.h"
#include "files/settings.h"
#include "platform/gfx/gfx.h"
#include "platform/system/system.h"
#include "shell/device.h"
#include "shell/frame_dispatch.h"

namespace shell {

uint16_t screenshot_numbers[2];
uint16_t level_screenshot_numbers[2][screenshot_level_count];
char screenshot_path[256];

namespace {

// Indexed by format: 0 is JPEG and 1 is BMP, matching the counter arrays.
const char* const extensions[2] = {"jpg", "bmp"};

bool file_present(const char* path)
{
    // Presence is tested by opening the file for reading; any open failure counts as absent.
    int fd = sys::file_open(path, sys::open_read);
    if (fd < 0) return false;
    sys::file_close(fd);
    return true;
}

// Numbers run 1..998; a counter that reaches 999 starts again at 1.
uint16_t wrap_number(int n) { return static_cast<uint16_t>(n >= 999 ? 1 : n); }

// Compresses the pixels and writes the file. False when no file was made; the
// number is used up only once the JPEG exists.
bool save_jpeg(const gfx::locked_rect& pixels, int width, int height)
{
    std::vector<uint8_t> jpeg;
    if (!gfx::jpeg_encode(pixels.bits, width, height, pixels.pitch, files::jpg_quality, &jpeg)) return false;
    // If the write fails after the name was taken, that number is still spent.
    return sys::write_file_atomic(make_screenshot_name("jpg"), jpeg.data(), jpeg.size());
}

}  // namespace

void init_screenshot_numbers()
{
    char path[64];
    for (int format = 0; format < 2; format++) {
        int n = 1;
        for (;; n++) {
            // Probing stops at the first missing number, even when higher numbers exist.
            snprintf(path, sizeof path, "screenshots\\scr_%.3d.%s", n, extensions[format]);
            if (!file_present(path)) break;
        }
        screenshot_numbers[format] = wrap_number(n);
        for (int level = 1; level <= screenshot_level_count; level++) {
            for (n = 1;; n++) {
                snprintf(path, sizeof path, "screenshots\\level_%.3d_scr_%.3d.%s", level, n, extensions[format]);
                if (!file_present(path)) break;
            }
            level_screenshot_numbers[format][level - 1] = wrap_number(n);
        }
    }
}

const char* make_screenshot_name(const char* extension)
{
    int format = extension[0] == 'b' ? 1 : 0;
    uint16_t* counter = &screenshot_numbers[format];
    if (game_state == state_play) {
        // Episodes are counted in tens. Episode 2 with level_index 3 gives index 13 and names such
        // as level_014_scr_001.jpg. The index is clamped to 0..999.
        int32_t index = 10 * (level::selected_episode - 1) + level::level_index;
        if (index >= screenshot_level_count) index = screenshot_level_count - 1;
        if (index < 0) index = 0;
        counter = &level_screenshot_numbers[format][index];
        snprintf(screenshot_path, sizeof screenshot_path, "screenshots\\level_%.3d_scr_%.3d.%s", index + 1,
                 *counter, extension);
    } else {
        snprintf(screenshot_path, sizeof screenshot_path, "screenshots\\scr_%.3d.%s", *counter, extension);
    }
    *counter = wrap_number(*counter + 1);
    return screenshot_path;
}

bool take_screenshot()
{
    int width = display_width, height = display_height;
    // Halving uses integer division, so 1366 becomes 683 and an odd 1367 also becomes 683.
    if (files::screenshot_half) {
        width /= 2;
        height /= 2;
    }
    gfx::surface* shot = gfx::surface_create_system(width, height);
    gfx::surface* back = gfx::back_buffer_surface();
    bool saved = false;
    if (shot && back && gfx::surface_copy(back, shot) == gfx::ok) {
        if (files::screenshot_bmp) {
            // The number is used up even when saving fails.
            saved = gfx::surface_save_bmp(shot, make_screenshot_name("bmp")) == gfx::ok;
        } else {
            gfx::locked_rect pixels;
            if (gfx::surface_lock(shot, &pixels)) {
                saved = save_jpeg(pixels, width, height);
                gfx::surface_unlock(shot);
            }
        }
    }
    // Both surfaces are released on every path, including after a failed copy or lock.
    gfx::surface_release(back);
    gfx::surface_release(shot);
    if (!saved) audio::play_sound(audio::sample_screenshot_failed);  // failures are told by sound only
    return saved;
}

}  // namespace shell
