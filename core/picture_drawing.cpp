/*
 * Every picture draw ends in the texture overload, which places the design-space point through
 * set_draw_pos_f and hands it to main_sprite. The slot and pixel_rect overloads only unwrap their
 * arguments, and the pointer corrects for the letterbox.
 */
#include "core/picture_drawing.h"

#include <algorithm>

#include "core/display.h"
#include "core/drawing_helpers.h"
#include "core/drawing_objects.h"
#include "core/level_records.h"
#include "core/program_state.h"
#include "core/screen_state.h"

namespace shell {

void draw_picture(gfx::texture* texture, const gfx::rect* source, float x, float y, uint32_t colour)
{
    set_draw_pos_f(x, y);
    gfx::sprite_draw(main_sprite, texture, source, 0, 0, draw_pos.x, draw_pos.y, colour);
}

void draw_picture(const files::texture_slot& slot, const gfx::rect* source, float x, float y, uint32_t colour)
{
    draw_picture(slot.texture, source, x, y, colour);
}

void draw_picture(const files::texture_slot& slot, const level::pixel_rect& source, float x, float y, uint32_t colour)
{
    const gfx::rect r{source.left, source.top, source.right, source.bottom};
    draw_picture(slot, &r, x, y, colour);
}

void draw_pointer(uint32_t colour)
{
    // The cursor position carries the letterbox already.
    const gfx::rect pointer{0, 0, 50, 70};
    // cursor_y already holds the letterbox, and draw_picture adds it again through draw_pos, so it
    // is taken off here once.
    draw_picture(screens::cursor_picture, &pointer, static_cast<float>(cursor_x),
                 static_cast<float>(cursor_y) - letterbox_offset, colour);
}

uint32_t tint(int32_t alpha, int32_t grey)
{
    const uint32_t a = static_cast<uint32_t>(std::clamp(alpha, 0, 255));
    const uint32_t g = static_cast<uint32_t>(std::clamp(grey, 0, 255));
    // Grey fills each of the three colour bytes; alpha 300 and grey 128 clamp to 255 and 128,
    // giving 0xFF808080.
    return a << 24 | g * 0x010101u;
}

}  // namespace shell
