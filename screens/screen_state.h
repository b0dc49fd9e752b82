#pragma once
// What every screen shares: the input latches, the pictures drawn on every
// screen, and the menu's cover and return state.
#include <cstdint>

#include "files/texture_cache.h"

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

// Alpha of the black cover over the whole menu; 255 brings it up from black.
extern int32_t menu_cover_alpha;
// The menu's sky, river and creature pictures must be (re)loaded.
extern uint8_t menu_pictures_pending;
// The state the book returns to.
extern uint8_t book_return_state;
// The level just finished was the last of the game.
extern uint8_t final_level_flag;

}  // namespace screens
