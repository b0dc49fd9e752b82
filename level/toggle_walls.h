#pragma once
// Toggle walls as the blocks meet them.
#include <cstdint>

namespace level {

// The toggle wall at cell (x, y) that takes in a block resting there: the
// first one of the static range that is off and whose output's 2 x 2 area
// is free. *out receives the output (0 when its area is taken, and the
// search goes on). 0 when there is none.
uint32_t find_toggle_wall_at(uint32_t* out, int x, int y);

}  // namespace level
