/*
 * Defines the global sprite and line object pointers that the screens and frame code draw with;
 * each starts as null.
 */
#include "shell/drawing_objects.h"

namespace shell {

gfx::sprite* main_sprite = nullptr;
gfx::sprite* post_sprite = nullptr;
gfx::sprite* help_sprite = nullptr;
gfx::sprite* card_sprite = nullptr;
gfx::sprite* render_target_sprite = nullptr;
gfx::sprite* menu_sprite = nullptr;
gfx::sprite* video_sprite = nullptr;
gfx::sprite* progress_sprite = nullptr;
gfx::sprite* rotor_sprite = nullptr;
gfx::sprite* spare_sprite = nullptr;
gfx::line* line_drawer = nullptr;

}  // namespace shell
