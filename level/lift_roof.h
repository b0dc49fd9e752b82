#pragma once
// What stands on a lift cage's roof.
#include <cstdint>

namespace level {

// False when a block or a character on the roof stops the lift.
bool lift_top_free(uint32_t lift);

}  // namespace level
