#pragma once
// The sprites and the line object every screen draws with, made with the
// device and kept until the program ends.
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
extern gfx::sprite* spare_sprite;
extern gfx::line* line_drawer;

}  // namespace shell
