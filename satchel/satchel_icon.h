#pragma once
// Satchel's icon, drawn in code: a brown leather bag with a handle, a flap
// and a golden buckle.
#include <cstdint>

#include "core/icon_canvas.h"

namespace satchel {

constexpr int icon_size = icon::size;

// Fills rgba (icon_size x icon_size pixels, 4 bytes each, rows top down).
void draw_satchel_icon(uint8_t rgba[icon_size * icon_size * 4]);

}  // namespace satchel
