#pragma once
// The per-frame controller of the three characters: the choice and movement
// keys, hand-over between characters, moves, falls and landings, teleports,
// pick-ups, deadly objects, the exit and the idle timers.

namespace level {

// One frame of every character; called once per frame while a level runs.
void update_characters();

// Hands control from character current to the one character_request names.
// False when nothing changed (or no hand-over is allowed now).
bool switch_character(int current);

}  // namespace level
