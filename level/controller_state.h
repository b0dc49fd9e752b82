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

// The pending choice of character: 1..3 that one, next_character_request
// the next one, 0 none.
constexpr int32_t next_character_request = 254;
extern int32_t character_request;
// Tab or numpad + was taken; cleared when both are up.
extern uint8_t switch_key_latch;
// 0 Tab cycles through all present characters; 1 first and second, 2 first
// and third, 3 second and third.
extern uint8_t character_pair_mode;

}  // namespace level
