#pragma once
// A texture slot: one texture with the name it was loaded under (the cache
// key) and its loaded flag. The texture cache (files/texture_cache.h) fills
// slots; every module that keeps a picture keeps a slot.
#include <cstdint>

#include "platform/gfx/gfx.h"

namespace files {

struct texture_slot {
    gfx::texture* texture = nullptr;
    char name[256] = {};  // the cache key
    uint8_t loaded = 0;
};

}  // namespace files
