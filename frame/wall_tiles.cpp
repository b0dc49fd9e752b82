// The wall tiles: the cells of the level picture that change in play. A
// crumbling cell shows its crack; a crumbled one (terrain 0) is not drawn.
#include "core/level_records.h"
#include "core/picture_drawing.h"
#include "frame/decoration_drawing.h"
#include "frame/draw_support.h"
#include "frame/level_pictures.h"
#include "frame/render_targets.h"

namespace frame {

void draw_wall_tiles()
{
    using namespace level;
    const uint32_t colour = scene_tint();
    for (int y = 0; y < level_height; ++y)
        for (int x = 0; x < level_width; ++x) {
            const uint8_t t = terrain_at(x, y);
            if (t != terrain_crumble_under && t != terrain_crumble_over && t != terrain_solid2) continue;
            const gfx::rect cell{cell_px * x, cell_px * y, cell_px * x + cell_px, cell_px * y + cell_px};
            const int32_t crack = static_cast<int8_t>(crack_grid[level_width * y + x]);
            if (crack != 0) {
                render_crack_tile(crack - 1, cell);
                shell::draw_picture(tile_target, nullptr, static_cast<float>(cell.left), static_cast<float>(cell.top),
                                    colour);
            } else {
                shell::draw_picture(wall_layer_picture, &cell, static_cast<float>(cell.left),
                                    static_cast<float>(cell.top), colour);
            }
        }
}

}  // namespace frame
