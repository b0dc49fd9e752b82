#pragma once
// Positions for sprite draws, lines and rectangles in design units, and the
// alpha-channel blend switch of the level drawing.
#include <cstdint>

#include "platform/gfx/gfx.h"

namespace shell {

struct vec3 {
    float x, y, z;
};

// Where sprite draws go; z stays 0.
extern vec3 draw_pos;
// The two screen points of the last draw_line.
extern gfx::point line_points[2];

void set_draw_pos_origin();
// The origin in screen pixels, for sprites drawn without the scale transform.
void set_draw_pos_scaled_origin();
void set_draw_pos_f(float x, float y);
void set_draw_pos(int32_t x, int32_t y);

void draw_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);
// An outline, or filled with one line per design row from y1 to y2.
void draw_rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour, uint8_t filled);
// Alpha channel MAX with factors ONE/ONE, in the episodes whose layers need it.
void set_alpha_max_blend();

}  // namespace shell
