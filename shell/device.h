#pragma once
// The device, the display modes the game offers, and how the 1920 x 1080
// design space maps onto the back buffer.
#include <cstdint>

#include "platform/gfx/gfx.h"

namespace shell {

constexpr int design_width = 1920;
constexpr int design_height = 1080;

struct resolution_row {
    uint32_t width, height;
    uint8_t present;       // the adapter lists the size
    uint8_t aspect_class;  // 0 wide, 1 16:10-ish, 2 narrow
    uint8_t has_60hz;      // listed at exactly 60 Hz
    uint8_t spare;
};
constexpr int resolution_rows = 21;
extern resolution_row resolution_table[resolution_rows];

// Row 0..20 of the resolution table, 254 the desktop size, 255 automatic.
extern uint8_t resolution_index;
extern int32_t display_width, display_height;
extern uint8_t display_scaled;
// display_width / 1920: design units to pixels.
extern float display_scale;
// Vertical offset in design units that centres the design height on screen.
extern float letterbox_offset;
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

}  // namespace shell
