#pragma once
// Dispmode's icon, drawn in code: a monitor with a blue screen and a
// double arrow across it.
#include <cstdint>

#include "core/icon_canvas.h"

namespace dispmode {

constexpr int icon_size = icon::size;

// Fills rgba (icon_size x icon_size pixels, 4 bytes each, rows top down).
void draw_dispmode_icon(uint8_t rgba[icon_size * icon_size * 4]);

}  // namespace dispmode
