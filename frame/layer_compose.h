#pragma once
// The "over" composition of a level layer picture onto the background or
// layer 1, done on the processor through texture locks while a level picture
// is built, and the clearing of the blank picture.
#include <cstdint>

#include "files/texture_cache.h"
#include "platform/gfx/gfx.h"

namespace frame {

constexpr int32_t layer_width = 1920;
constexpr int32_t layer_height = 1080;

// A locked 1920 x 1080 picture. lock_layer_picture refuses (with a log line
// naming `what`) a missing texture or one of another size.
struct layer_lock {
    gfx::texture* texture;
    gfx::locked_rect rect;
};
bool lock_layer_picture(files::texture_slot* slot, const char* what, layer_lock* out);
void unlock_layer_picture(layer_lock* lock);

// One pixel (B, G, R, A) of source s over destination d.
void compose_pixel_over(uint8_t* d, const uint8_t* s);
// Source over destination for the whole picture; with clear_transparent,
// destination pixels of alpha 0 are first made 0.
void compose_locked_over(layer_lock* destination, const layer_lock* source, bool clear_transparent);

// All pixels of the slot's texture to 0.
void clear_screen_texture(files::texture_slot* slot);
// work_layer_texture over screen_background; false (nothing changed) when a
// picture is missing or not 1920 x 1080.
bool compose_layer_a();
// work_layer_texture over layer1_picture, whose transparent pixels become 0 first.
bool compose_layer_b();

}  // namespace frame
