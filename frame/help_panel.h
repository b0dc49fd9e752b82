#pragma once
// The help panel: it zooms out of the top-left corner of the screen on F1 or
// when the level's help object is picked up, and shows the level's title,
// the count of collectibles taken and the hints once the help object is
// found (a short notice before). Its open and fade state is in
// core/level_panels.h, the texts in files/help_text.h.
#include <cstdint>

namespace frame {

// Top of the panel in help_sprite's units, so that its distance from the
// letterbox edge stays right while the sprite is scaled.
extern float help_panel_y;

// One frame of the fade, and the close by itself at help_autoclose (HUD step).
void help_panel_fade();
// The panel over everything else: help_sprite begun, scaled by the fade,
// the picture and the texts (last drawing step of the frame).
void draw_help_panel_step();
// The texts, through help_sprite, which the caller has begun and scaled.
void draw_help_panel();

}  // namespace frame
