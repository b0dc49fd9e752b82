#pragma once
// The shots in flight: fired by the shooters, moved and stopped by their
// updater, drawn by the level's front passes. Cleared when a level is loaded.
#include <cstdint>

namespace level {

struct projectile {
    uint8_t active;
    int32_t px_x;
    int32_t px_y;
    int32_t dir;   // -1 left, +1 right
    uint8_t fast;  // a fast shooter's shot
};

constexpr int projectile_count = 20;
extern projectile projectiles[projectile_count];

}  // namespace level
