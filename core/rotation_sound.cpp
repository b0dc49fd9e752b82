#include "core/rotation_sound.h"

namespace frame {

uint8_t rotation_sound_busy = 0;

}  // namespace frame
