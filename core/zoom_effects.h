#pragma once
// The small pictures that fly from a taken collectible to the top-left
// corner of the screen. The character controller starts one, the level
// frame advances them among its updaters and draws them before the HUD.
#include <cstdint>

namespace frame {

struct zoom_effect {
    uint8_t active;
    float scale;
    float alpha;
    float step_x;
    float step_y;
    float x;  // design units, top-left corner of the picture
    float y;
};

constexpr int zoom_effect_count = 5;
extern zoom_effect zoom_effects[zoom_effect_count];
// At least one record is active.
extern uint8_t zoom_effects_running;

// Starts a picture from a cell (the collectible's); nothing when all five fly.
void zoom_effect_spawn(float cell_x, float cell_y);
// One frame of every flying picture; a picture that leaves the top or the
// left edge ends.
void zoom_effects_step();
// Every record inactive; the level start and a loaded position call it.
void reset_zoom_effects();

}  // namespace frame
