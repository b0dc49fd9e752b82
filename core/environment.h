#pragma once
// What the environment pass of the level frame keeps between frames: the
// backdrop flag, the day-and-night phase (saved with the level state) and the
// dusk overlay (loaded with the episode record).
#include <cstdint>

#include "core/texture_slot.h"

namespace frame {

// The backdrop layer has been drawn in this frame.
extern uint8_t backdrop_drawn;

// The day-and-night phase and its rate per frame; saved per user and level
// with the level state.
extern float day_phase;
extern float day_rate;

// The episode's dusk picture (ovr.vkg), drawn over the scene at dusk.
extern files::texture_slot dusk_overlay;

// The alpha of a plant under the current sky: 255 stays opaque, anything
// else grows more opaque as the sky darkens.
int32_t sky_adjusted_alpha(int32_t a);

}  // namespace frame
