#pragma once
// The one way to draw a picture on the screen, the pointer, and the tint that
// fades pictures. Draws that need something else (a render target, a
// transform or a scale of their own) call the graphics seam themselves.
#include <cstdint>

#include "core/texture_slot.h"
#include "platform/gfx/gfx.h"

namespace level {
struct pixel_rect;
}

namespace shell {

// `source` of the slot's picture (the whole picture when null) at (x, y) of
// the design space, in `colour` (ARGB; it multiplies the texels), through
// main_sprite, which the caller has begun. main_sprite's transform scales the
// design space to the display; the letterbox is added here, through draw_pos.
// An empty slot goes to the seam as it is, and the seam draws nothing for it.
void draw_picture(const files::texture_slot& slot, const gfx::rect* source, float x, float y, uint32_t colour);
void draw_picture(const files::texture_slot& slot, const level::pixel_rect& source, float x, float y, uint32_t colour);
// The same for a texture held outside a slot (an animated decoration's, a
// small render target's); null draws nothing.
void draw_picture(gfx::texture* texture, const gfx::rect* source, float x, float y, uint32_t colour);

// The pointer (the first 50 x 70 of cursor.vkg) at the cursor.
void draw_pointer(uint32_t colour);

// Alpha `alpha` and red = green = blue = `grey`, each cut into 0..255.
uint32_t tint(int32_t alpha, int32_t grey);

}  // namespace shell
