/*
 * Holds the running level's phase, fade and counters; a run begins in the playing phase, with the
 * switch marker at the top of its range.
 */
#include "core/level_phase.h"

namespace frame {

int32_t level_phase = phase_playing;
int32_t scene_alpha = 0;
int32_t scene_fade_step = 0;
int32_t step_count = 0;
uint8_t first_frame_done = 0;
uint64_t level_clock_us = 0;
uint32_t time_ms = 0;
int32_t best_steps = 0;
uint32_t best_time = 0;
int32_t previous_best_steps = 0;
uint32_t previous_best_time = 0;
int32_t switch_blink_value = 200;
int32_t switch_blink_count = 0;

}  // namespace frame
