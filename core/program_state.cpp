/*
 * The program starts in the loading state with state_entered already raised, so the loading
 * handler initialises itself on the first frame.
 */
#include "core/program_state.h"

namespace shell {

uint8_t game_state = state_loading;
uint32_t state_entered = 1;
uint8_t play_entered = 100;
uint8_t loading_request = 0;
uint8_t loading_shown = 0;

void change_state(uint8_t state)
{
    game_state = state;
    state_entered = 1;
}

uint32_t data_version = 0;
uint32_t quit_code = 0;
int32_t cursor_x = 0, cursor_y = 0;
int32_t mouse_x = 0, mouse_y = 0;
uint8_t mouse_left_down = 0, mouse_right_down = 0;

}  // namespace shell
