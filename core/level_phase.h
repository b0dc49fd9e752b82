#pragma once
// Where the running level stands, its fade, and its step and time counters.
#include <cstdint>

namespace frame {

constexpr int32_t phase_playing = 3;
constexpr int32_t phase_completed = 4;
constexpr int32_t phase_quitting = 5;
constexpr int32_t phase_restarting = 6;

extern int32_t level_phase;
// Fade of every level sprite, 0..255; scene_fade_step is added once a frame.
extern int32_t scene_alpha;
extern int32_t scene_fade_step;

// Steps taken and the level clock in this attempt; time_ms follows the clock.
extern int32_t step_count;
// Set at the end of every level frame; the loader clears it.
extern uint8_t first_frame_done;
extern uint64_t level_clock_us;
extern uint32_t time_ms;

// The user's best of the level at its start (0 none), and the best before
// the completion just made, for the results.
extern int32_t best_steps;
extern uint32_t best_time;
extern int32_t previous_best_steps;
extern uint32_t previous_best_time;

// The marker over a newly chosen character: the value runs from -200 to 200
// count times.
extern int32_t switch_blink_value;
extern int32_t switch_blink_count;

}  // namespace frame
