#pragma once
// The device: the choice of display mode, creation, loss and reset. The mode
// table and the display scale it fills are in core/display.h.
#include <cstdint>

#include "core/display.h"
#include "platform/gfx/gfx.h"

namespace shell {

// What the device is created and reset with.
extern gfx::device_params present_params;

// Creates the device for the chosen mode. 0, or a negative code.
int32_t init_direct3d();
// Marks the rows the adapter lists, and those it lists at 60 Hz.
void enumerate_display_modes();
// The automatic choice (only when resolution_index is 255).
void choose_display_mode();
// A stored row the adapter lacks, or the desktop size, becomes automatic.
void validate_display_mode();
// Display size from resolution_index, then scale and letterbox.
void compute_display_scale();
uint8_t mode_has_60hz(int32_t row);
// On activation: brings the device back when it can be reset.
void handle_device_lost();
// Resets the device with present_params for a new mode. 1 when done (or
// left for the next activation because the device is lost), 0 on failure.
uint8_t reset_device(int32_t width);
// The settings' change of display mode to row `row` of the resolution
// table: the device is reset to it, and the scale, letterbox and sprites
// follow and the settings are saved. 0 when the device refuses the mode: it
// is brought back in the mode it had, which the settings keep.
uint8_t change_display_mode(int32_t row);

}  // namespace shell
