/*
 * The shared screen state starts with the menu cover fully opaque, so the menu fades up from
 * black. The menu's and the book's pictures start marked for loading on first entry, and the book
 * returns to state 2, the main menu.
 */
#include "core/screen_state.h"

namespace screens {

uint8_t mouse_latch = 0;
uint8_t key_latch = 0;
files::texture_slot screen_background;
files::texture_slot cursor_picture;
files::texture_slot anim_atlas;
files::texture_slot cover_picture;
files::texture_slot blank_picture;
int32_t menu_cover_alpha = 255;
uint8_t menu_pictures_pending = 1;
uint8_t menu_play_pending = 0;
uint8_t book_return_state = 2;
uint8_t final_level_flag = 0;

files::texture_slot menu_items_picture;
files::texture_slot menu_sky_picture;
files::texture_slot river_picture;
files::texture_slot menu_creatures_picture;
files::texture_slot book_picture_2;
files::texture_slot intro_picture;
files::texture_slot book_picture;
uint8_t book_picture_reload = 1;

}  // namespace screens
