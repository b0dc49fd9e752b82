#pragma once
// The questions the mechanics ask about cells before every move: may a
// character stand, walk, climb or push here; may a block fall, rise or be
// pushed into this cell, and how fast. They read the level tables and change
// nothing, except fall_speed and block_try_settle, which also record what
// they found, and two_wide_free_crush_check and cell_supports_character,
// which raise their warning flags.
#include <cstdint>

namespace level {

// Modes of column_passable.
constexpr int32_t move_walk = 101;  // column_passable modes
constexpr int32_t move_climb = 100;
constexpr int32_t move_jump = 102;

// Cleared by the controller before it tries one character's moves; set by
// cell_supports_character, and while it is set no column is passable.
extern uint8_t terrain_block_flag;

uint32_t find_object(int32_t kind, int x, int y);
uint32_t find_object_in_level(int32_t kind, int x, int y);
bool lever_at(int x, int y);
bool explosive_block_at(int x, int y);
bool no_bridge_at(int x, int y);
bool clear_or_falling_block_at(int x, int y);
bool gate_blocks(int x, int y, int dir);

bool falls_into_cell(int x, int y, int32_t state, int c);
bool cell_supports_character(int x, int y, int32_t state);
bool cell_walkable(int x, int y);
bool column_passable(int x, int y, int dir, int32_t mode);
bool may_step_down(int x, int y);
bool u_shape_allows(int x, int y, int32_t state);

bool rope_clear_near(int x, int y, int dir);
bool rope_climb_possible(int x, int y, int dir);
bool rope_top_free(int x, int y);

uint32_t find_pushable_block(int x, int y, int dir, bool allow_lower);
bool block_on_top(int x, int y, int dir);
bool column_free_for_push(int x, int y, int dir);
bool cell_free_for_push(int x, int y, int dir);
bool block_move_blocked(uint32_t block, bool check_top, int dir, bool skip_top);

bool cell_free_for_block(int x, int y);
bool cell_free_for_block_except(int x, int y, uint32_t bridge);
bool block_can_fall_into(int x, int y);
bool cell_free_for_character(int x, int y);
bool two_wide_free(int x, int y);
bool two_wide_free_for_falling(int x, int y);
bool two_wide_free_crush_check(int x, int y);
bool can_move_vertically(uint32_t object, int dy);
uint32_t object_inside_free(uint32_t object);
uint32_t object_area_free(uint32_t object);
uint32_t object_area_free_if_effect(uint32_t object, int32_t effect);

bool block_try_settle(uint32_t lift, bool commit);

int32_t fall_speed(int x, int y, uint32_t block);
int32_t rise_speed(int x, int y, uint32_t block);

}  // namespace level
