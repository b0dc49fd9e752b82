#include "frame/weather_state.h"

namespace frame {

weather_state level_state;

}  // namespace frame
