#pragma once
// Satchel's icon, drawn in code: a brown leather bag with a handle, a flap
// and a golden buckle.
#include <cstdint>

namespace satchel {

constexpr int icon_size = 32;

// Fills rgba (icon_size x icon_size pixels, 4 bytes each, rows top down).
void draw_satchel_icon(uint8_t rgba[icon_size * icon_size * 4]);

}  // namespace satchel
