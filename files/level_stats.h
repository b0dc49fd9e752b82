#pragma once
// The per-level statistics of the loaded episode for the current user.
#include <cstdint>

namespace files {

extern uint32_t deaths_per_level[10];

}  // namespace files
