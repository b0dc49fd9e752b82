#pragma once
// The HUD over a running level: at the bottom right the character under
// control with the pair-mode and push-mode marks (or the death mark), at the
// top left the bar with the step count and, as switched, the best result
// and the level time; and the pictures that fly from a taken collectible to
// the corner. All come from anim_atlas.
#include <cstdint>

namespace frame {

// Colour of the step and time texts this frame: red once the count is past
// the best, else yellow.
extern uint32_t hud_step_colour;

// The flying pictures, with main_sprite begun (it is ended around them and
// begun again).
void draw_zoom_effects();
// The character indicator and the marks, with main_sprite begun.
void draw_character_indicator();
// The bar and its texts while show_steps is on, with main_sprite begun.
void draw_hud_texts();

// A level time as the HUD writes it: "/ mm:ss" below an hour, "/h:mm:ss"
// from an hour on. The result stays until the next call.
const char* hud_time_text(uint32_t ms);

}  // namespace frame
