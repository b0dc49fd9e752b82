/*
 * Keeps the two composed level pictures as BMP bytes in memory: create_background_buffers empties
 * both buffers and reserves room for a full-size picture, release_background_buffers frees them,
 * and load_background_textures turns their bytes back into textures.
 */
#include "files/background_images.h"

#include <cstdio>

namespace files {

std::vector<uint8_t> background_images[2];

void create_background_buffers()
{
    for (std::vector<uint8_t>& image : background_images) {
        image.clear();
        image.reserve(background_image_capacity);
    }
}

void release_background_buffers()
{
    // Swapping with an empty vector gives the reserved memory back, which clear alone would keep.
    for (std::vector<uint8_t>& image : background_images) std::vector<uint8_t>().swap(image);
}

void load_background_textures(texture_slot* background, texture_slot* wall_layer, bool skip_background, int episode,
                              int level)
{
    if (!skip_background) {
        char name[64];
        snprintf(name, sizeof name, "background_texture_ep%d_lvl_%d", episode, level);
        load_texture_from_memory(background, name, background_images[0].data(), background_images[0].size());
    }
    char wall_name[64];
    snprintf(wall_name, sizeof wall_name, "wall_layer_texture_ep%d_lvl_%d", episode, level);
    create_texture_from_memory(&wall_layer->texture, wall_name, background_images[1].data(), background_images[1].size());
}

}  // namespace files
