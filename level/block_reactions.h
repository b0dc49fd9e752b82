#pragma once
// What blocks do to each other and what machines do with them: two blocks of
// material 2 that touch vanish, two of material 6 freeze in a lasting pair
// reaction, explosive blocks explode; a block caught in a U catcher passes
// through the catcher's machine, a block resting on an open toggle wall comes
// out of the wall's output with the material of the output's generator.
// Generators are switched by firing and cycle their material when fired in
// reverse.
#include <cstdint>

#include "core/level_records.h"

namespace level {

// Frame of the first pair-reacting block drawn this frame (-1 before any),
// and whether it was written this frame; a new pair reaction starts in
// step with it.
extern int32_t reaction_sync_frame;
extern uint8_t reaction_sync_taken;

void explode_block(uint32_t block);
void vanish_block(uint32_t block);
void pair_react_block(uint32_t block);

// Touching pairs of materials 2 and 6 start their reactions; once a frame.
void pair_reactions();

// Starts the passage of a caught block into the catcher's machine.
void merge_into_machine(uint32_t block, uint32_t catcher, uint32_t machine);
// Starts the passage of a block through a toggle wall to its output.
void merge_into_machine_top(uint32_t block, uint32_t wall, uint32_t output);
// One frame of a block's passage (effects 10, 11, 12 and 20); run by the
// blocks' drawing pass. Nothing for a block in no passage.
void passage_step(uint32_t block);

// Generators: firing switches them, a reverse firing selects the next offered
// material.
void update_generators();
// Moves the option index by step to the next option the generator offers
// (options 0..8, wrapping); the index stays when none is offered.
void next_enabled_option(int32_t* index, int step, uint32_t generator);
// Gives the block the generator's material and its picture; nothing when
// there is no generator or it is off.
void set_generated_block_kind(uint32_t generator, uint32_t block);

}  // namespace level
