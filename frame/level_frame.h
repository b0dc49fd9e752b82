#pragma once
// The in-level frame: the handler of the play state, and the values it
// drives from frame to frame.
#include <cstdint>

#include "core/level_phase.h"

namespace frame {

// The pending load is a restart of the level (read and cleared by the loader).
extern uint8_t restart_flag;
// Frames since a character died; the death menu opens at 120.
extern int32_t frames_since_death;
constexpr int32_t death_menu_frame = 120;
// F5..F12 seen this frame as 5..12, 0 none.
extern int32_t fkey_request;
// Quick-save slot already written in this attempt.
extern uint8_t save_slot_used[4];
// Frame counter of the decorations' animations, 0..18000.
extern int32_t anim_clock;
constexpr int32_t anim_clock_max = 18000;
// One toggle per press of both Ctrl keys, and of Q.
extern uint8_t ctrl_pair_latch;
extern uint8_t pair_key_latch;

// The level clock advances this much per frame, whatever the real period.
constexpr uint64_t frame_period_us = 16667;

// One frame of play; the dispatcher calls it with the scene open.
void level_frame();

// The level's drawing passes in their order: the environment and backdrop
// (with the switch to the offscreen scene), the level's own passes, then
// darkness, the scene back to the back buffer through its shader, and the
// dusk overlay. main_sprite is left begun after the last.
struct level_pass {
    const char* name;
    void (*draw)();
};
extern const level_pass level_passes[];
extern const int level_pass_count;

}  // namespace frame
