#pragma once
// The first drawing passes after the backdrop: the wall tiles with their
// cracks, the decorations (each kind family with its own drawing, clocks,
// animations and small games, and the loudness of their sounds) and the
// rotating decorations. The level frame runs them in this order inside
// main_sprite's batch.
#include <cstdint>

#include "core/level_records.h"
#include "platform/gfx/gfx.h"

namespace frame {

// The level is dark and not lightening up: set at the start of the
// decoration pass, read by the kinds that follow the light.
extern uint8_t darkness_holding;

// The Nim terminal's game: deals a position (mode 1, a nim-sum of 0; mode 6,
// one that is not) or makes the terminal's move (mode 0): the level's own
// game unless a test puts another in; while it is unset the terminal shows
// its heaps as they are.
extern void (*nim_play)(level::level_object& terminal, int32_t mode);

// Crumbling and second-layer wall cells from the wall layer, a cracked cell
// with its crack mask erased.
void draw_wall_tiles();
// Every decoration that is neither a mover nor rotated, in index order.
void draw_decorations();
// The decorations that turn about a centre (rotation code 1), on rotor_sprite.
void draw_rotating_decorations();

// The decoration's animated texture, or null when its slot number names no
// slot of the table.
gfx::texture* decoration_texture(const level::level_object& o);
// Its picture `source` at (x, y) of the level.
void draw_decoration(const level::level_object& o, const level::pixel_rect& source, float x, float y);
// The strip rectangle of the current frame when the pictures wrap onto rows
// of params[0] (0: one row), the rows `shift` higher.
void set_multi_row_rect(level::level_object& o, int32_t shift);

}  // namespace frame
