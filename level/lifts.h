#pragma once
// Lift cages as the blocks meet them.
#include <cstdint>

namespace level {

// The carrier lets go of the block it carries: the block goes back into the
// grid under the cage's roof, at rest. Nothing when the carrier is held by a
// key (its params[1] set) unless it is vanishing.
void drop_carried_object(uint32_t carrier);

}  // namespace level
