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

}  // namespace gfx::record_gfx
