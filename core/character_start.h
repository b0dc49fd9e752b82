#pragma once
// A character's values at level start. (The once-per-attempt loss count is
// level/character_loss.h.)
#include <cstdint>

namespace level {

// A character whose start x is at or beyond this takes no part in the level.
constexpr int32_t absent_start_x = 10000;

// Puts character c at its start position with the level-start values: idle,
// facing the front, every per-attempt flag clear. A character that vanished
// at a teleport in an earlier level no longer waits to reappear here, and no
// teleport cells are kept from it (they read -1). Draws
// one random number (the idle timer). fall_proof is left to the loader.
void init_character_start(int c, int32_t px_x, int32_t px_y);

}  // namespace level
