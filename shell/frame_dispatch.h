#pragma once
// The frame dispatcher: one frame of whichever screen game_state selects.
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
extern uint8_t shot_latch;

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

using state_handler = void (*)();

void frame_dispatch();
// The handler of a state, or null when the state draws nothing.
state_handler handler_of(uint8_t state);
// Back to the values of a fresh start (game_state 100, state_entered 1).
void init_frame_dispatch();

}  // namespace shell
