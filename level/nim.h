#pragma once
// The Nim terminal's game: three heaps in params[0..2] of the terminal, and
// whoever takes the last pebble loses. Dealing positions and the terminal's
// own move; the screen and the player's turns are the decoration pass's.
#include <cstdint>

#include "core/level_records.h"

namespace level {

// The number (1, 2 or 3) of the largest heap, the earlier one on a tie; 0
// when all are empty (a negative size counts as empty).
int32_t nim_largest_heap(int32_t a, int32_t b, int32_t c);

// Mode 0: the terminal's move on its heaps. Mode 1: deals three different
// heaps of 3 to 7 whose nim-sum is 0; mode 6: one whose nim-sum is not 0
// (the player can win it). A deal starts the player's turn. Other modes do
// nothing.
void nim_play(level_object& terminal, int32_t mode);

}  // namespace level
