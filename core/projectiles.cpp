/*
 * Storage for the shots in flight; as zeroed statics, every slot starts inactive.
 */
#include "core/projectiles.h"

namespace level {

projectile projectiles[projectile_count];

}  // namespace level
