#pragma once
// Crumbling floors: a started cell cracks and falls away.
#include <cstdint>

namespace level {

// Starts crumbling the cell (x, y). Called by a block landing half on a
// crumbling cell.
void start_crumble(int x, int y);

}  // namespace level
