#pragma once
// The ten sprites and the line object made with the device and kept for the
// whole run.
#include "platform/gfx/gfx.h"

namespace shell {

extern gfx::sprite* main_sprite;
extern gfx::sprite* post_sprite;
extern gfx::sprite* help_sprite;
extern gfx::sprite* card_sprite;
extern gfx::sprite* render_target_sprite;
extern gfx::sprite* menu_sprite;
extern gfx::sprite* video_sprite;
extern gfx::sprite* progress_sprite;
extern gfx::sprite* rotor_sprite;
extern gfx::sprite* spare_sprite;  // lost and reset with the others, never drawn with
extern gfx::line* line_drawer;

// Creates the sprites in their fixed order, then the line (antialiased,
// width 1). Null when all were made, else the code text of the first that
// failed.
const char* create_drawing_objects();
// Tells the sprites and the line that the device is lost, or reset.
void drawing_objects_lost();
void drawing_objects_reset();

}  // namespace shell
