#pragma once
// The environment pass of the level frame: backdrop, day and night.
#include <cstdint>

namespace frame {

// The backdrop layer has been drawn in this frame.
extern uint8_t backdrop_drawn;

}  // namespace frame
