#pragma once
// The toppling decorations' hold on their rotation loop.
#include <cstdint>

namespace frame {

// Set while a toppling decoration holds the rotation loop; the bridges then
// leave that loop alone. Cleared when a level's features are scanned.
extern uint8_t rotation_sound_busy;

}  // namespace frame
