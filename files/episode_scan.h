#pragma once
// Counts that the episode scan sets.
#include <cstdint>

namespace files {

// episode_count + 5: the menu tracks 0..4, then one per episode.
extern int32_t music_track_count;

}  // namespace files
