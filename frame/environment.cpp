#include "frame/environment.h"

namespace frame {

uint8_t backdrop_drawn = 0;

}  // namespace frame
