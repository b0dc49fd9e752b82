#pragma once
// The device and how the 1920 x 1080 design space maps onto its back buffer.
#include <cstdint>

namespace shell {

constexpr int design_width = 1920;
constexpr int design_height = 1080;

// Row 0..20 of the resolution table, 254 the desktop size, 255 automatic.
extern uint8_t resolution_index;
extern int32_t display_width, display_height;
extern uint8_t display_scaled;
// display_width / 1920: design units to pixels.
extern float display_scale;
// Vertical offset in design units that centres the design height on screen.
extern float letterbox_offset;

// Display size from resolution_index, then scale and letterbox.
void compute_display_scale();
// Creates the device for the chosen mode. 0, or a negative code.
int32_t init_direct3d();
// On activation: brings a lost device back when it can be reset.
void handle_device_lost();

}  // namespace shell
