#pragma once
// The composed level pictures kept in memory as BMP files, so that a level
// started again rebuilds its textures without composing them anew:
// [0] the level background, [1] the wall layer.
#include <cstdint>
#include <vector>

#include "files/texture_cache.h"

namespace files {

// 1920 x 1080 x 4 and a BMP header.
constexpr size_t background_image_capacity = 8294456;
extern std::vector<uint8_t> background_images[2];

void create_background_buffers();
void release_background_buffers();

// Recreates the two textures from background_images. The background slot is
// loaded under "background_texture_ep<episode>_lvl_<level>", so it costs
// nothing when it already holds that picture (skipped when skip_background
// is set); the wall-layer texture is always made anew.
void load_background_textures(texture_slot* background, texture_slot* wall_layer, bool skip_background, int episode,
                              int level);

}  // namespace files
