#pragma once
// Movable blocks: the 2 x 2 objects of kind 1 in the block range. push_block
// starts a one-cell move sideways; the per-frame passes move them along,
// start and end falls and rises, crush characters under a falling block,
// keep rolling blocks going and remove blocks that left the screen.
#include <cstdint>

namespace level {

// Block states (state of a kind-1 object).
constexpr int32_t block_at_rest = 1;
constexpr int32_t block_carried = 2;      // crane, magnet or lift; cells follow its pixels
constexpr int32_t block_pushed = 6;       // one cell sideways at 1 px a frame
constexpr int32_t block_pushed_slow = 7;  // 1 px every second frame
constexpr int32_t block_in_cage = 8;      // inside a lift cage, out of object_grid
constexpr int32_t block_caught = 13;      // in a U catcher
constexpr int32_t block_held = 15;        // held against its rolling direction by a conveyor
constexpr int32_t block_conveyed = 16;
constexpr int32_t block_falling = 18;
constexpr int32_t block_swallowed = 20;   // by a toggle wall
constexpr int32_t block_rising = 29;

// Block effects (the running reaction or passage).
constexpr int32_t effect_none = 0;
constexpr int32_t effect_pair_reaction = 3;
constexpr int32_t effect_exploding = 4;
constexpr int32_t effect_vanishing = 5;
constexpr int32_t effect_waiting_for_machine = 9;
constexpr int32_t effect_sinking = 10;  // into a U catcher
constexpr int32_t effect_inside = 11;   // inside the catcher's machine
constexpr int32_t effect_rising = 12;   // out of the machine
constexpr int32_t effect_in_wall = 20;  // swallowed by a toggle wall

// A block's rolling direction (-1, 0, +1) is kept in its target_count;
// these materials keep rolling after a push.
inline bool material_rolls_on(int32_t m) { return m == 4 || m == 9 || m == 12 || m == 13; }

// The blocks a pushing bridge moves along, gathered by push_block while
// bridge_collecting is set; with bridge_push_forced push_block skips its
// tests.
extern uint8_t bridge_collecting;
extern int32_t bridge_push_count;
extern int32_t bridge_push_list[2];
extern uint8_t bridge_push_pair;
extern uint8_t bridge_push_forced;

// The loudest explosion of this frame; update_falling_blocks starts it at 0
// and plays it.
extern int32_t explosion_loudness;

// Tests (commit false) or starts (commit true) a move of the block one cell
// sideways, dir -1 or +1. With chain a block of material 8 or 14 pushes one
// such block in front of it along; by_conveyor marks a conveyor's move;
// chained and lower_row are set on the inner call of a chain. True when the
// block moves (or would).
bool push_block(uint32_t block, int dir, bool commit, bool chain, bool by_conveyor, bool chained, bool lower_row);
bool push_block_plain(uint32_t block, int dir, bool commit, bool chain, bool by_conveyor, bool chained);

// The per-frame passes, in the level frame's order.
void remove_offscreen_blocks();
void update_object_cells();
void update_falling_blocks();
void start_rising_objects();
void stop_rising_under_lift();
void stop_rising_under_crane();
void stop_rising_under_bridge();
void update_moving_blocks();
// Whether update_object_cells and update_moving_blocks have work: while the
// level has blocks, and after the last one is gone until its effects are
// over (a vanishing puff, a rolling loop fading out).
bool block_passes_due();

// A rising buoyant block rides up right under a slower rising block.
void follow_rising_object(uint32_t block);

// A crane lets go of the block it holds: it raises its empty hook when it
// was lifting, else goes idle. keep_link leaves its second link, which a
// keyed lift set.
void crane_lets_go(uint32_t crane, bool keep_link);

}  // namespace level
