#include "frame/level_frame.h"

namespace frame {

int32_t scene_alpha = 0;
int32_t scene_fade_step = 0;

}  // namespace frame
