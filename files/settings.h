#pragma once
// The settings: each setting is a global of its own; the settings file is
// their common image on disk.
#include <cstdint>

namespace files {

// 0 English, 1 Czech.
extern uint8_t language;

}  // namespace files
