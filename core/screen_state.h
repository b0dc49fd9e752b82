#pragma once
// What every screen and the level frame share: the input latches, the
// pictures drawn on every screen, the menu's cover and return state, and the
// pictures of the menu and the book that the level start releases.
#include <cstdint>

#include "core/texture_slot.h"

namespace screens {

// One press, one action: set when a press is consumed, cleared on release.
extern uint8_t mouse_latch;
extern uint8_t key_latch;

// The full-screen picture of the current screen (the level background in play).
extern files::texture_slot screen_background;
// cursor.vkg: the pointer at (0,0)-(50,70), click-ripple frames to its right.
extern files::texture_slot cursor_picture;
// anim.vkg, loaded at start-up.
extern files::texture_slot anim_atlas;
// loading.vkg during start-up, black.vkg afterwards: the black cover.
extern files::texture_slot cover_picture;
// blank.vkg, cleared to transparent black at loading: drawn without blending
// it clears a render target.
extern files::texture_slot blank_picture;

// Alpha of the black cover over the whole menu; 255 brings it up from black.
extern int32_t menu_cover_alpha;
// The menu's sky, river and creature pictures must be (re)loaded.
extern uint8_t menu_pictures_pending;
// The main menu's play item was chosen; the menu closes into the level.
extern uint8_t menu_play_pending;
// The state the book returns to.
extern uint8_t book_return_state;
// The level just finished was the last of the game.
extern uint8_t final_level_flag;

// The menu's and the book's own pictures. The level start releases them, so
// the menu and the book load them again when next entered.
extern files::texture_slot menu_items_picture;
extern files::texture_slot menu_sky_picture;
extern files::texture_slot river_picture;
extern files::texture_slot menu_creatures_picture;
extern files::texture_slot book_picture_2;  // book2.vkg, odd spreads
extern files::texture_slot intro_picture;   // the episode's intro page
extern files::texture_slot book_picture;    // the picture of the last "<I>" line drawn
// The level loader released the book's pictures: load them again.
extern uint8_t book_picture_reload;

}  // namespace screens
