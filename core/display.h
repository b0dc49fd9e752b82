#pragma once
// The display modes the game offers and how the 1920 x 1080 design space
// maps onto the back buffer. The device (shell/device.h) chooses the mode
// and fills these; everything that draws reads them.
#include <array>
#include <cstdint>

#include "core/resolution_list.h"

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
// The rows of files::resolution_sizes, with what the adapter says of each.
constexpr int resolution_rows = files::resolution_rows;
extern std::array<resolution_row, resolution_rows> resolution_table;

// Row 0..20 of the resolution table, 254 the desktop size, 255 automatic.
extern uint8_t resolution_index;
extern int32_t display_width, display_height;
extern uint8_t display_scaled;
// display_width / 1920: design units to pixels.
extern float display_scale;
// Vertical offset in design units that centres the design height on screen.
extern float letterbox_offset;

}  // namespace shell
