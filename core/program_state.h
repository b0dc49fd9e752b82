#pragma once
// The program's state that every screen shares: which screen runs
// (game_state and state_entered, kept by the frame dispatcher), the mouse as
// the window procedure keeps it, the data version and the start-up failure
// code.
#include <cstdint>

namespace shell {

// The screen that runs each frame; read as a signed byte.
extern uint8_t game_state;
// Raised with every change of game_state; the new handler clears it.
extern uint32_t state_entered;
extern uint8_t play_entered;
// 0x66 asks for one wait-sign frame before a level loads.
extern uint8_t loading_request;
extern uint8_t loading_shown;

constexpr uint8_t state_play = 1;
constexpr uint8_t state_main_menu = 2;
constexpr uint8_t state_settings = 3;
constexpr uint8_t state_display_test = 6;
constexpr uint8_t state_text_scroll = 7;
constexpr uint8_t state_book = 8;
constexpr uint8_t state_picture_help = 9;
constexpr uint8_t state_login = 11;
constexpr uint8_t state_best_results = 12;
constexpr uint8_t state_level_results = 13;
constexpr uint8_t state_intro_start = 14;
constexpr uint8_t state_intro_frames = 15;
constexpr uint8_t state_episode_select = 17;
constexpr uint8_t state_loading = 100;
constexpr uint8_t state_loading_finish = 101;
constexpr uint8_t loading_request_wait_sign = 0x66;

// Enters a state: sets game_state and raises state_entered, so that the
// state's handler initialises itself on its next frame. Entering the state
// that runs re-enters it. Every change of screen goes through here.
void change_state(uint8_t state);

extern uint32_t data_version;
// 0, or the start-up failure code 1..8 that ends the loop with a fatal box.
extern uint32_t quit_code;
// Mouse position / display_scale; cursor_y keeps the letterbox.
extern int32_t cursor_x, cursor_y;
// Mouse position in design units.
extern int32_t mouse_x, mouse_y;
extern uint8_t mouse_left_down, mouse_right_down;

}  // namespace shell
