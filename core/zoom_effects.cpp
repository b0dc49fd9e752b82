/*
 * A pool of five flying pictures: spawn takes the first free record, each step moves the active
 * ones toward the corner, and the running flag says whether any remain.
 */
#include "core/zoom_effects.h"

namespace frame {

zoom_effect zoom_effects[zoom_effect_count];
uint8_t zoom_effects_running = 0;

void zoom_effect_spawn(float cell_x, float cell_y)
{
    for (zoom_effect& z : zoom_effects) {
        if (z.active) continue;
        z.active = 1;
        // Cell 2,3 starts at 65,109.
        z.x = cell_x * 30 + 5;
        z.y = cell_y * 30 + 19;
        z.scale = 0.2f;
        z.alpha = 255;
        // Straight at the corner: the longer axis moves 2 units in the first
        // frame.
        if (z.x <= z.y) {
            z.step_x = z.x / z.y;
            z.step_y = 1;
        } else {
            z.step_x = 1;
            z.step_y = z.y / z.x;
        }
        // For 65,109 the steps come to about 1.19 and 2.
        z.step_x *= 2;
        z.step_y *= 2;
        zoom_effects_running = 1;
        return;
    }
}

void zoom_effects_step()
{
    // Cleared first, then set again by any record still flying.
    zoom_effects_running = 0;
    for (zoom_effect& z : zoom_effects) {
        if (!z.active) continue;
        z.x -= z.step_x;
        z.y -= z.step_y;
        z.step_x *= 1.05f;
        z.step_y *= 1.05f;
        // Grows 1.5% a frame from 0.2 until it passes 1, then is held at 1.
        z.scale = z.scale < 1.0f ? z.scale * 1.015f : 1.0f;
        z.alpha = z.alpha > 0 ? z.alpha * 0.98f : 0;
        if (z.x < 0 || z.y < 0)
            z.active = 0;
        else
            zoom_effects_running = 1;
    }
}

void reset_zoom_effects()
{
    for (zoom_effect& z : zoom_effects) z = {0, 0.2f, 255, 0, 0, 0, 0};
    zoom_effects_running = 0;
}

}  // namespace frame
