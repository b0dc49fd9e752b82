#pragma once
// The layer pictures of an episode's levels in gdata1.vkd: a 10-byte header,
// the key-stream start of the directory mask, the masked directory of ten
// levels, then the pictures (masked PNGs). Each level's five layers lie back
// to back in layer order from the level's offset.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/texture_cache.h"

namespace files {

constexpr int layers_per_level = 5;
constexpr int layer_levels = 10;
constexpr int layer_file_header_size = 10;
constexpr int layer_key_start_offset = 10;
constexpr int layer_directory_offset = 11;

struct layer_directory_entry {
    uint32_t offset;                        // of the level's layer 1
    uint32_t layer_size[layers_per_level];  // [k - 1] for layer k
};
static_assert(sizeof(layer_directory_entry) == 24);
static_assert(offsetof(layer_directory_entry, layer_size) == 4);

constexpr int layer_data_offset = layer_directory_offset + layer_levels * sizeof(layer_directory_entry);  // 251

// The unmasked directory of layer_directory_episode (0: none loaded).
extern layer_directory_entry layer_directory[layer_levels];
extern int32_t layer_directory_episode;

// Reads and unmasks the episode's directory unless it is the one held.
// False, with no directory held, when gdata1.vkd is missing or short.
bool load_layer_directory(int episode);

// Layer 1..5 of level 0..9 into the slot, cached under
// "data\episodes\ep_NNNN\levels\LL_layerK.png". 0 on success; 1 when the
// picture cannot be had (the slot is then empty), logged when the file's
// directory points past its end.
int load_layer_picture(texture_slot* slot, int episode, int level, int layer);

// The whole gdata1.vkd: the header copied, the directory masked from
// `start`, the blobs (already masked PNGs) of level 0 layer 1 onwards from
// offset 251. Empty when the file would pass 4 GB.
using level_layer_blobs = std::array<std::vector<uint8_t>, layers_per_level>;
std::vector<uint8_t> make_layer_file(const uint8_t (&header)[layer_file_header_size], uint8_t start,
                                     const std::array<level_layer_blobs, layer_levels>& levels);

}  // namespace files
