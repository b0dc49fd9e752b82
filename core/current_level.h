#pragma once
// Which level is being played.
#include <cstdint>

namespace level {

extern int32_t selected_episode;  // the episode chosen to play, 1..
extern int32_t level_episode;     // the episode whose level is loaded
extern int32_t level_index;       // the level within the episode, 0..9
// A menu asked for the level to be loaded by the next level frame.
extern uint8_t level_load_pending;

}  // namespace level
