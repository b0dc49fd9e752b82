#pragma once
// Shooters and their shots: a fired shooter puts a shot into the first free
// slot of `projectiles`; each frame every shot flies along its row and stops
// at terrain and at most objects, explodes explosive blocks, fires the lists
// of the targets it hits, starts crumbling floors and shoots characters.
#include <cstdint>

#include "core/level_records.h"

namespace level {

// Per slot: the shot was fired by a shooter whose `on` flag is set, and
// hits a block only where that block also fills the cell next to the
// shooter. Cleared at the start of every pass.
extern uint8_t projectile_near_only[projectile_slots];
extern int32_t projectile_origin_column[projectile_slots];

// The per-frame pass, after the lifts and before the character controller.
void update_shooters_and_projectiles();

}  // namespace level
