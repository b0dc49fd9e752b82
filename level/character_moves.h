#pragma once
// Every action of a character is a timed move: a state, a number of frames,
// a per-frame motion track and an animation strip in the character texture.
// This module holds those numbers and starts moves; the controller decides
// when.
#include <cstdint>

#include "core/level_records.h"

namespace level {

enum class move : int {
    walk,
    climb_one,
    climb_two,
    jump_down_one,
    jump_down_two,
    jump_down_three,
    push,
    strain,
    rope_up,
    rope_down,
    teleport_a,
    teleport_b,
    fall,
    landing,
    exit_animation,
    death_deadly_object,
    crushed,
    death_falling,
    count
};

struct track_step {
    int32_t dx, dy;
};

// The motion tables for a move to the right, one after another as the game
// keeps them.
constexpr int climb_one_steps = 60;
constexpr int climb_two_steps = 100;
constexpr int jump_one_steps = 40;
constexpr int jump_two_steps = 74;
constexpr int jump_three_steps = 90;
constexpr int rope_up_steps = 40;
constexpr int rope_down_steps = 50;
extern const track_step (&climb_one_table)[climb_one_steps];
extern const track_step (&climb_two_table)[climb_two_steps];
extern const track_step (&jump_one_table)[jump_one_steps];
extern const track_step (&jump_two_table)[jump_two_steps];
extern const track_step (&jump_three_table)[jump_three_steps];
extern const float rope_up_table[rope_up_steps];
extern const float rope_down_table[rope_down_steps];

// The state a move puts the character in (dir -1 left, +1 right) and its
// length in frames (a fall's depends on fall_frames_per_cell).
int32_t move_state(move m, int dir);
int32_t move_frames(move m);

// The cells of move m from the character's current cell: the destination,
// the cell left and the cell other objects test during the move.
void set_move_cells(character& ch, move m, int dir);

// Starts move m of character c in direction dir from its current cell:
// state, frames, track, cells and animation. With keep_animation the
// running animation goes on untouched (a walk or push repeated while the key
// stays held).
void start_move(int c, move m, int dir, bool keep_animation = false);

enum class event_animation {
    teleport_a_arrival,  // also reappearing after waiting
    teleport_a_vanishing,
    teleport_b_arrival,
    turn_front_from_right,  // from state_idle_right
    turn_front_from_left,   // from state_idle_left
    fidget,
    falling_asleep,
    waking_up,
};
void start_event_animation(int c, event_animation a);

// The still picture of an idle state (front, right, left or on the rope);
// other states are left alone.
void set_still_picture(int c, int32_t state);

// One frame of the running track: moves the character by the next step.
void step_track(character& ch);

}  // namespace level
