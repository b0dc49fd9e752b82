/*
 * Turns design-unit coordinates into draw positions and screen points. The letterbox offset is
 * added to every y. draw_line also multiplies by display_scale, while the set_draw_pos functions
 * leave x and y unscaled. Rectangles are built from draw_line calls through the shared
 * line_drawer, so drawing_objects must have created it first.
 */
#include "core/drawing_helpers.h"

#include "core/current_level.h"
#include "core/display.h"
#include "core/drawing_objects.h"
#include "core/environment.h"

namespace shell {

vec3 draw_pos{0, 0, 0};
gfx::point line_points[2];

void set_draw_pos_origin() { draw_pos = {0, letterbox_offset, 0}; }

void set_draw_pos_scaled_origin() { draw_pos = {0, display_scale * letterbox_offset, 0}; }

void set_draw_pos_f(float x, float y) { draw_pos = {x, y + letterbox_offset, 0}; }

void set_draw_pos(int32_t x, int32_t y)
{
    draw_pos = {static_cast<float>(x), static_cast<float>(y) + letterbox_offset, 0};
}

void draw_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour)
{
    float s = display_scale;
    // The offset is added before scaling. With scale 0.5 and offset 60, design point (100, 0)
    // becomes screen point (50, 30).
    line_points[0] = {static_cast<float>(x1) * s, (static_cast<float>(y1) + letterbox_offset) * s};
    line_points[1] = {static_cast<float>(x2) * s, (static_cast<float>(y2) + letterbox_offset) * s};
    gfx::line_draw(line_drawer, line_points, 2, colour);
}

void draw_rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour, uint8_t filled)
{
    if (!filled) {
        draw_line(x1, y1, x1, y2, colour);
        draw_line(x1, y1, x2, y1, colour);
        draw_line(x1, y2, x2, y2, colour);
        draw_line(x2, y1, x2, y2, colour);
        return;
    }
    // One line per design row, both ends included. y1 = 0, y2 = 99 gives 100 draw_line calls, and
    // y2 < y1 draws nothing.
    for (int32_t y = y1; y <= y2; y++) draw_line(x1, y, x2, y, colour);
}

void set_alpha_max_blend()
{
    // Acts only in episode 1, or in episode 6 while the backdrop layer has not yet been drawn this
    // frame. Otherwise the render states are left as they are.
    if (level::level_episode != 1 && !(level::level_episode == 6 && frame::backdrop_drawn == 0)) return;
    gfx::set_render_state(gfx::rs_separate_alpha_blend_enable, 1);
    gfx::set_render_state(gfx::rs_src_blend_alpha, gfx::blend_one);
    gfx::set_render_state(gfx::rs_dest_blend_alpha, gfx::blend_one);
    gfx::set_render_state(gfx::rs_blend_op_alpha, gfx::blend_op_max);
}

}  // namespace shell
