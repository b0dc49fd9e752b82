/*
 * Storage for the current-level globals, starting with episode 1 selected.
 */
#include "core/current_level.h"

namespace level {

int32_t selected_episode = 1;
int32_t level_episode = 0;
int32_t level_index = 0;
uint8_t level_load_pending = 0;

}  // namespace level
