// The loading progress picture drawn as frames of its own while a level
// loads behind the wait sign.
#include "core/drawing_objects.h"
#include "core/picture_drawing.h"
#include "core/program_state.h"
#include "core/screen_state.h"
#include "frame/level_start.h"
#include "platform/gfx/gfx.h"

namespace frame {

namespace {

constexpr uint32_t opaque_white = 0xFFFFFFFF;

// The cell of the 13-cell strip: 0 at 0 %, 1 at 25 %, 2 at 50 %, then one per
// 5 % up to 12 at 100 %.
int32_t strip_cell(int32_t percent)
{
    if (percent <= 0) return 0;
    if (percent < 50) return 1;
    int32_t n = (percent - 50) / 5 + 2;
    return n > 12 ? 12 : n;
}

}  // namespace

void draw_loading_frame(int32_t percent)
{
    if (!shell::loading_shown) return;
    gfx::clear(0x00000000);
    gfx::begin_scene();
    gfx::sprite_begin(shell::main_sprite, gfx::sprite_alpha_blend);
    const gfx::rect sign{930, 1380, 1350, 1470};
    shell::draw_picture(screens::anim_atlas, &sign, 750, 495, opaque_white);
    const int32_t n = strip_cell(percent);
    const gfx::rect cell{90 * n, 599, 90 * n + 90, 689};
    shell::draw_picture(screens::anim_atlas, &cell, 915, 600, opaque_white);
    gfx::sprite_end(shell::main_sprite);
    gfx::end_scene();
    gfx::present();
}

}  // namespace frame
