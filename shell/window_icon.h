#pragma once
// The game window's icon, drawn in code.
#include <cstdint>

#include "core/icon_canvas.h"

namespace shell {

// Fills rgba (32 x 32 pixels, 4 bytes each, rows top down): three small
// figures, red, blue and green, on a stone block under a night sky, with a
// golden gem above them.
void draw_window_icon(uint8_t rgba[icon::bytes]);

}  // namespace shell
