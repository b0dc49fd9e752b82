/*
 * Defines the controller values shared with other mechanics and their starting defaults: the land
 * fall speeds, no pending character request, key latch clear and Tab cycling through every present
 * character.
 */
#include "level/controller_state.h"

namespace level {

uint8_t crush_warning[3];
int32_t fall_px_per_frame = 5;
int32_t fall_frames_per_cell = 6;
int32_t character_request = 0;
uint8_t switch_key_latch = 0;
uint8_t character_pair_mode = 0;

}  // namespace level
