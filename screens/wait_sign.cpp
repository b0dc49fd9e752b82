#include "screens/wait_sign.h"

#include "core/drawing_helpers.h"
#include "core/drawing_objects.h"
#include "core/screen_state.h"
#include "platform/gfx/gfx.h"

namespace screens {

void draw_wait_sign()
{
    const gfx::rect sign{930, 1380, 1350, 1470};
    gfx::sprite_begin(shell::main_sprite, gfx::sprite_alpha_blend);
    shell::set_draw_pos(750, 495);  // centred on x = 960
    gfx::sprite_draw(shell::main_sprite, anim_atlas.texture, &sign, 0, 0, shell::draw_pos.x, shell::draw_pos.y,
                     0xFFFFFFFF);
    gfx::sprite_end(shell::main_sprite);
}

}  // namespace screens
