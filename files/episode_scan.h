#pragma once
// The episode scan at start: counts the episode folders, gives every listed
// account its records in each, and repairs the statistics when asked to.
#include <cstddef>
#include <cstdint>

#include "files/level_state_file.h"

namespace files {

extern const char repair_marker_path[];

// One level-state record of an episode's wdata.vkd; every account has ten
// there, after those of the accounts before it, as in the statistics file.
constexpr int32_t level_state_record_size = static_cast<int32_t>(sizeof(level_state_record));

extern int32_t episode_count;
extern int32_t total_levels;  // 10 per episode
extern int32_t music_track_count;

// "data\\episodes\\ep_NNNN\\name".
void episode_file_path(int32_t episode, const char* name, char* out, size_t size);

// The folder holds an episode: its edata.vkd opens.
bool episode_exists(int32_t episode);

void scan_episodes_and_repair();

// The episode whose graphics are prepared first: that of cached_level_key,
// or 1 when there is none or it names no existing episode.
int32_t startup_episode();

}  // namespace files
