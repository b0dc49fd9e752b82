#pragma once
// Controls of the recording graphics back end, for tests.
#include "platform/gfx/gfx.h"

namespace gfx::record_gfx {

// Back to a fresh state: no device, no textures; handles made before are void.
void reset();
// The number a texture is logged under ("tex=N"), 0 for null.
int texture_id(const texture* t);
// Pixels of a texture as the game left them (B, G, R, A rows).
const std::vector<uint8_t>* texture_pixels(const texture* t);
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

}  // namespace gfx::record_gfx
