#pragma once
// Lift cages: two cells wide and four tall, travelling a row at a time,
// reversing when fired, carrying one block or the characters inside.
#include <cstdint>

namespace level {

// The carrier lets go of the block it carries: the block goes back into the
// grid under the cage's roof, at rest. Nothing when the carrier is held by a
// key (its params[1] set) unless it is vanishing.
void drop_carried_object(uint32_t carrier);

// The cage's roof and floor rows at cell_y (and the middle rows while it
// carries a block); cells outside the grid are left alone.
void grid_place_lift(uint32_t lift);
// Clears the same cells at the row it was last registered at (cell2_y),
// where they still hold the lift.
void grid_remove_lift(uint32_t lift);
void grid_remove_lift_middle(uint32_t lift);

// A reaction freezes the lift (reaction_mark 7) for the rest of the level:
// on a row it stands there as after a refused step, its block dropped and
// its riders let go.
void freeze_lift(uint32_t lift);
// The lift stops travelling: its block is dropped and its riders let go.
void release_riders(uint32_t lift);
// False when a keyed lift must not step because of a block of its key
// beside it (the reaction is set up instead).
bool resolve_block_contacts(uint32_t lift);
// False when a keyed lift must not step because of a lift of its key beside it.
bool sync_lift_group(uint32_t lift);
// A lift keyed `key` moving down beside columns x .. x + 1 at row y (each
// such lift is held); false for keys other than 2 and 6.
bool lift_keyed_neighbour(int x, int y, int32_t key);
// A block of subtype `key` beside columns x .. x + 1 on row y + 1.
bool keyed_block_neighbour(int x, int y, int32_t key);

void update_lifts();
void update_conveyors();

}  // namespace level
