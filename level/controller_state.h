#pragma once
// Values of the character controller that the other mechanics share.
#include <cstdint>

namespace level {

// Set by the lifts and bridges when a character is about to be crushed;
// read and cleared by the controller every frame.
extern uint8_t crush_warning[3];

// 5 and 6, or 3 and 10 under water; the controller sets them every frame.
extern int32_t fall_px_per_frame;
extern int32_t fall_frames_per_cell;

}  // namespace level
