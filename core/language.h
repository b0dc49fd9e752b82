#pragma once
// The language of every text and of the pictures that carry text. A setting
// (byte 0 of the settings file, files/settings.h), read by every layer.
#include <cstdint>

namespace files {

extern uint8_t language;  // 0 English, 1 Czech

}  // namespace files
