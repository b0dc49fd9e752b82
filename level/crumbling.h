#pragma once
// Crumbling floors: a started cell cracks for 61 frames and then falls away
// (its terrain becomes empty). A character standing next to such a cell, a
// block landing on it or a shot hitting it starts it.
#include <cstdint>

namespace level {

// Starts crumbling the cell (x, y): the first free entry of crumble_list
// takes it. Nothing when the cell is already crumbling, lies outside the
// level, or all entries are in use.
void start_crumble(int x, int y);

// Advances every crumbling cell by one frame.
void crumble_tick();

// Starts the crumbling cells above the head and under the feet of every
// character that is not in a move.
void crumble_under_characters();

}  // namespace level
