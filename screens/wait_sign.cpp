/*
 * Draws one 420 by 90 region of anim_atlas at design position 750, 495, in a sprite batch of its
 * own.
 */
#include "screens/wait_sign.h"

#include "core/drawing_objects.h"
#include "core/picture_drawing.h"
#include "core/screen_state.h"
#include "platform/gfx/gfx.h"

namespace screens {

void draw_wait_sign()
{
    const gfx::rect sign{930, 1380, 1350, 1470};
    gfx::sprite_begin(shell::main_sprite, gfx::sprite_alpha_blend);
    shell::draw_picture(anim_atlas, &sign, 750, 495, 0xFFFFFFFF);  // centred on x = 960
    gfx::sprite_end(shell::main_sprite);
}

}  // namespace screens
