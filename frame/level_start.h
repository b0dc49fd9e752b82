#pragma once
// Starting a level: the per-attempt reset, the episode, the level files, the
// objects in the grids, the pictures, the counters and panels, the launch
// booking and the music. The level frame runs it when a level is pending.
#include <cstdint>

namespace frame {

// 0: the level is ready. 1: it cannot be played (no character, or a level
// file was refused); the caller goes back to the main menu.
int32_t load_level();
// The episode's environment record and ambient samples, read again only
// when the episode changed; otherwise only its running state restarts.
void load_episode_samples(int32_t episode);
// One complete frame with the loading progress picture, while the wait sign
// is shown; nothing otherwise. percent: 0, 25, 50, 55, ..., 95, 100.
void draw_loading_frame(int32_t percent);

}  // namespace frame
