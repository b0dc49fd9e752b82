#pragma once
// The frame dispatcher: one frame of whichever screen game_state selects.
#include <cstdint>

#include "core/program_state.h"

namespace shell {

extern uint8_t shot_latch;

using state_handler = void (*)();

void frame_dispatch();
// The handler of a state, or null when the state draws nothing.
state_handler handler_of(uint8_t state);
// Back to the values of a fresh start (game_state 100, state_entered 1).
void init_frame_dispatch();

}  // namespace shell
