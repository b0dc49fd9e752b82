/*
 * Picks a display mode from the resolution table, creates the graphics device for it, and resets
 * the device when it is lost or the mode changes. Start-up runs enumerate, choose, validate,
 * compute scale and fill parameters in that order, so each step sees the flags and index the
 * previous one set. present_params is the single set of parameters that every create and reset
 * uses; change_display_mode edits it and restores it when the device refuses. Each reset releases
 * the drawing objects and render targets first and makes them again afterwards, binding the second
 * sampler last.
 */
#include "shell/device.h"

#include <cmath>

#include "core/drawing_objects.h"
#include "core/error_log.h"
#include "core/sprite_scale.h"
#include "files/settings.h"
#include "frame/render_targets.h"
#include "platform/gfx/gfx.h"
#include "platform/system/system.h"
#include "shell/program.h"

namespace shell {

gfx::device_params present_params{1920, 1080, 0};

namespace {

// These two values of resolution_index lie past the table: 254 means the screen's own size, and
// 255 means choose automatically.
constexpr uint8_t desktop_choice = 254;
constexpr uint8_t automatic_choice = 255;

void fill_present_params()
{
    present_params = gfx::device_params{display_width, display_height, 0};
    // The rate is set to 60 only for a row the adapter lists at 60 Hz; otherwise it stays 0.
    if (resolution_index < resolution_rows && resolution_table[resolution_index].has_60hz) present_params.refresh_rate = 60;
}

}  // namespace

void enumerate_display_modes()
{
    // Both flags are cleared first, so only modes the adapter lists now are marked.
    for (resolution_row& r : resolution_table) r.present = r.has_60hz = 0;
    int count = gfx::adapter_mode_count();
    for (int i = 0; i < count; i++) {
        gfx::display_mode m;
        if (!gfx::adapter_mode(i, &m)) continue;
        for (resolution_row& r : resolution_table) {
            // Rows match by size alone. Any refresh rate marks the row present, and only 60 Hz
            // sets has_60hz.
            if (static_cast<int>(r.width) != m.width || static_cast<int>(r.height) != m.height) continue;
            r.present = 1;
            if (m.refresh_rate == 60) r.has_60hz = 1;
        }
    }
}

void choose_display_mode()
{
    // A stored row is left alone here; validate_display_mode checks it.
    if (resolution_index != automatic_choice) return;
    // Rows 16 and then 15 are preferred. After them comes the highest present row whose aspect
    // class equals aspect_class, then the highest present row of any class. With no row present,
    // the screen size is used.
    if (resolution_table[16].present) {
        resolution_index = 16;
        return;
    }
    if (resolution_table[15].present) {
        resolution_index = 15;
        return;
    }
    for (int row = resolution_rows - 1; row >= 0; row--)
        if (resolution_table[row].present && resolution_table[row].aspect_class == aspect_class) {
            resolution_index = static_cast<uint8_t>(row);
            return;
        }
    for (int row = resolution_rows - 1; row >= 0; row--)
        if (resolution_table[row].present) {
            resolution_index = static_cast<uint8_t>(row);
            return;
        }
    display_width = screen_width;
    display_height = screen_height;
    resolution_index = desktop_choice;
}

void validate_display_mode()
{
    // Any index outside the table, the desktop choice included, goes back through the automatic
    // choice.
    if (resolution_index < resolution_rows && resolution_table[resolution_index].present) return;
    resolution_index = automatic_choice;
    choose_display_mode();
}

void compute_display_scale()
{
    if (resolution_index < resolution_rows) {
        display_width = static_cast<int32_t>(resolution_table[resolution_index].width);
        display_height = static_cast<int32_t>(resolution_table[resolution_index].height);
    } else {
        display_width = screen_width;
        display_height = screen_height;
    }
    // At design width no scaling is done. A 1920 by 1200 display gets a 60-pixel letterbox, which
    // is (1200 - 1080) / 2.
    if (display_width == design_width) {
        display_scaled = 0;
        display_scale = 1.0f;
        letterbox_offset = display_height == 1200 ? 60.0f : 0.0f;
        return;
    }
    display_scaled = 1;
    // Example for 1280 by 1024: the scale is 0.6667, design_h is 1920 / 1280 * 1024 = 1536, and
    // the offset is floor((1536 - 1080) / 2 + 0.5) = 228. For 1280 by 720 the offset is 0.
    display_scale = static_cast<float>(display_width) / 1920.0f;
    float design_h = 1920.0f / static_cast<float>(display_width) * static_cast<float>(display_height);
    letterbox_offset = std::floor((design_h - 1080.0f) / 2.0f + 0.5f);
}

uint8_t mode_has_60hz(int32_t row)
{
    if (row < 0 || row >= resolution_rows) return 0;
    return resolution_table[row].has_60hz;
}

int32_t init_direct3d()
{
    // The desktop's mode is asked first; its failure ends the start-up.
    gfx::display_mode desktop;
    if (!gfx::adapter_current_mode(&desktop)) return gfx::fail;

    enumerate_display_modes();
    choose_display_mode();
    validate_display_mode();
    compute_display_scale();
    fill_present_params();

    int result = gfx::device_create(sys::native_window(), present_params);
    if (result != gfx::ok) {
        // Once more at the desktop size; the refresh rate stays as it was.
        resolution_index = desktop_choice;
        compute_display_scale();
        present_params.width = display_width;
        present_params.height = display_height;
        result = gfx::device_create(sys::native_window(), present_params);
        if (result != gfx::ok) return result;
    }
    sys::show_cursor(false);
    files::save_settings();  // the mode actually used is kept
    return 0;
}

namespace {

// The device reset with present_params and everything that hangs on it made
// again. The result of the reset itself.
int reset_with_present_params()
{
    drawing_objects_lost();
    frame::release_all_targets();
    int result = gfx::device_reset(present_params);
    frame::recreate_all_targets(display_width);
    drawing_objects_reset();
    frame::bind_second_sampler();
    return result;
}

}  // namespace

void handle_device_lost()
{
    if (!gfx::device_exists()) return;
    // The device is reset only when it reports it can be. A device still lost, or already fine, is
    // left for a later call.
    if (gfx::test_cooperative_level() != gfx::err_device_not_reset) return;
    reset_with_present_params();  // a failure waits for the next activation
}

uint8_t reset_device(int32_t width)
{
    if (!gfx::device_exists()) return 0;
    // A device that is not ready returns 1 without resetting, which the header counts as done.
    if (gfx::test_cooperative_level() != gfx::ok) return 1;
    drawing_objects_lost();
    frame::release_all_targets();
    // A failed reset returns before the targets and objects are made again; change_display_mode
    // then rebuilds them through its restore path.
    if (gfx::device_reset(present_params) != gfx::ok) return 0;
    frame::recreate_all_targets(width);
    drawing_objects_reset();
    frame::bind_second_sampler();
    return 1;
}

uint8_t change_display_mode(int32_t row)
{
    if (row < 0 || row >= resolution_rows) return 0;
    // The old rate is kept so the refused case can restore it.
    const int refresh = present_params.refresh_rate;
    present_params.width = static_cast<int>(resolution_table[row].width);
    present_params.height = static_cast<int>(resolution_table[row].height);
    present_params.refresh_rate = mode_has_60hz(row) ? 60 : 0;
    // The index, scale and sprite scale follow the new size before saving, so the settings file
    // holds the new row.
    if (reset_device(present_params.width)) {
        resolution_index = static_cast<uint8_t>(row);
        compute_display_scale();
        set_sprite_scale(&display_scale);
        files::save_settings();
        return 1;
    }
    // Refused. A device that is waiting for its reset comes back through the
    // activation path; one that is not (a refused size leaves it usable) is
    // reset here, so that the game always keeps a back buffer and its targets.
    present_params = gfx::device_params{display_width, display_height, refresh};
    if (gfx::test_cooperative_level() == gfx::err_device_not_reset)
        handle_device_lost();
    else if (reset_with_present_params() != gfx::ok)
        log_error(1, "The display mode could not be set back after a refused change");
    return 0;
}

}  // namespace shell
