/*
 * Defines the one level weather state and the two weather picture slots that the header declares.
 */
#include "core/weather_state.h"

namespace frame {

weather_state level_state;
files::texture_slot rain_picture;
files::texture_slot rainbow_picture;

}  // namespace frame
