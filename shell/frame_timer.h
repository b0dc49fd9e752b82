#pragma once
// Frame pacing timers. (The wall clock of the clock decorations is in
// core/wall_clock.h.)
#include <cstdint>

namespace shell {

struct frame_timer_record {
    int64_t start;       // counter at the start of the frame period
    int64_t now;         // counter at the last reading
    int64_t elapsed_us;  // start to now
    int64_t frequency;   // counter ticks per second
    double elapsed_ms;   // start to now
};

extern frame_timer_record frame_timer;
extern uint8_t hires_timer;
extern uint8_t hires_first_frame;
// The player's choice of the millisecond timer; not stored in the settings.
extern uint8_t use_secondary_timer;
extern int32_t qpf_refresh_count;
extern uint32_t last_tick;
extern uint32_t frame_ms_int;

void timer_now();
uint8_t init_precise_timer(uint8_t enable);
void refresh_timer_frequency();
// Waits out the rest of the frame period; game_state is read after the
// frame's handler ran (state 15 is paced at 45 ms).
void pace_frame(int8_t state);
// Back to the values of a fresh start.
void reset_frame_timer();

}  // namespace shell
