#pragma once
// The in-level frame's shared counters.
#include <cstdint>

namespace frame {

// Fade of every level sprite, 0..255; scene_fade_step is added once a frame.
extern int32_t scene_alpha;
extern int32_t scene_fade_step;

}  // namespace frame
