/*
 * Storage for the backdrop flag, the day phase and rate, and the dusk overlay.
 */
#include "frame/environment.h"

namespace frame {

uint8_t backdrop_drawn = 0;
float day_phase = 0;
float day_rate = 0;
files::texture_slot dusk_overlay;

}  // namespace frame
