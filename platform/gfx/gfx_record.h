#pragma once
// Controls of the recording graphics back end, for tests.
#include <string>
#include <vector>

#include "platform/gfx/gfx.h"

namespace gfx::record_gfx {

// Back to a fresh state: no device, no textures; handles made before are void.
void reset();
// The number a texture is logged under ("tex=N"), 0 for null.
int texture_id(const texture* t);
// Pixels of a texture as the game left them (B, G, R, A rows).
const std::vector<uint8_t>* texture_pixels(const texture* t);
// A texture by the number it is logged under; null when there is none.
const texture* texture_by_id(int id);
// The number a sprite is logged under ("sprite=N"), 0 for null.
int sprite_id(const sprite* s);
// The number a surface is logged under ("surface=N"); the back buffer is 0.
int surface_number(const surface* s);
// The number a pixel shader is logged under ("shader=N"), 0 for null.
int shader_id(const pixel_shader* p);

// Failures on demand: the next `count` device creations (or resets) fail;
// the nth sprite creation from now (1: the next one) fails; the next line
// creation fails. reset() clears them.
void fail_device_creates(int count);
void fail_device_resets(int count);
void fail_sprite_create(int nth);
void fail_line_create();
// The nth render-target creation from now (1: the next one) fails.
void fail_target_create(int nth);

// Fonts made from then on take the faces of the font files registered from
// then on, measured as on screen, so texts are placed as a player sees
// them; each text drawn with them is kept with the rectangle its cells take.
// reset() turns it off and drops those faces.
void measure_with_font_files(bool on);
struct text_drawn {
    std::string text;  // UTF-8
    rect box;          // left, top, right, bottom in the sprite's coordinates
    uint32_t argb;
};
const std::vector<text_drawn>& texts_drawn();
void clear_texts_drawn();

}  // namespace gfx::record_gfx
