#pragma once
// A character's values at level start, and the once-per-attempt loss count.
#include <cstdint>

namespace level {

// A character whose start x is at or beyond this takes no part in the level.
constexpr int32_t absent_start_x = 10000;

// Puts character c at its start position with the level-start values: idle,
// facing the front, every per-attempt flag clear. A character that vanished
// at a teleport in an earlier level no longer waits to reappear here. Draws
// one random number (the idle timer). fall_proof is left to the loader.
void init_character_start(int c, int32_t px_x, int32_t px_y);

// Counts the death of character c once per attempt.
void count_character_loss(int c);

}  // namespace level
