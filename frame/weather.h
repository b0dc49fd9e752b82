#pragma once
// The weather of the day-and-night episodes: a rain every few days of the
// cycle that builds up, brings lightning and thunder, eases and may leave a
// rainbow. All of it lives in level_state (core/weather_state.h), saved with
// the level.
#include <cstdint>

#include "core/weather_state.h"

namespace frame {

// The end of the day-and-night step: a rain starts on the morning its
// countdown runs out, and a running rain darkens and greys the light.
void weather_shade_step();
// Starts a rain of the next of the seven patterns.
void rain_state_step();
// Chooses the next bolt, its place and its delay of a to b frames.
void schedule_lightning(int32_t min_delay, int32_t max_delay);
// (Re)starts one drop above the screen.
void spawn_raindrop(raindrop& drop);
// The drops moved and drawn, the bolts timed with their thunder, the rain's
// level and loop, and the rainbow started. Inside main_sprite's batch.
void rain_and_lightning_step();
// The bolt and the rainbow, drawn in the backdrop behind the level picture.
void draw_bolt_and_rainbow();

}  // namespace frame
