#pragma once
// The pieces of the character controller, shared by its source files.
#include <cstdint>

#include "core/level_records.h"
#include "level/character_moves.h"

namespace level::controller {

// Keys, read from the key state at the moment of the call.
bool right_held();
bool left_held();
bool up_held();
bool down_held();
bool enter_or_space_held();

bool character_alive(const character& ch);

// Bank slot for an effect: the underwater one replaces the normal one in an
// underwater episode.
int32_t effect_slot(int32_t normal, int32_t underwater);
void play_effect(int32_t slot);
void play_effect_at(int32_t slot, int32_t frequency);

// Both cells of a character standing with its upper half at (x, y) lie in
// the level and hold no object. Cells outside the level are never free.
bool character_cells_free(int x, int y);
bool character_cells_inside(int x, int y);

// A move chosen by the player, or a repeat of the one just ended.
void begin_move(int c, move m, int dir, uint32_t pushed_block = 0);
// Ends a finished move in the idle state that suits it.
void go_idle(int c);
// state_falling from the current cell, fall_count 1, as when the ground gives way.
void start_fall(int c);
// Falls on from the row above the current cell, with the first frame of the
// fall already taken.
void fall_from_here(int c, int32_t fall_count, int slide_dir);

void ground_step(int c);
void lift_rider_step(int c);
void character_frame(int c);

}  // namespace level::controller
