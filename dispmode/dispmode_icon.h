#pragma once
// Dispmode's icon, drawn in code: a monitor with a blue screen and a
// double arrow across it.
#include <cstdint>

namespace dispmode {

constexpr int icon_size = 32;

// Fills rgba (icon_size x icon_size pixels, 4 bytes each, rows top down).
void draw_dispmode_icon(uint8_t rgba[icon_size * icon_size * 4]);

}  // namespace dispmode
