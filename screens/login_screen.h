#pragma once
// The login and accounts screen: the player types a user name of 5 to 10
// digits and capitals; an existing account is loaded, a new one is offered.
// The name doubles as the account's password, as the screen's prompt says.
#include <cstdint>

namespace screens {

extern char username_input[11];
extern int32_t username_length;
extern uint8_t login_too_short_shown, login_create_prompt;
extern uint8_t login_loaded_shown, login_created_shown, login_default_changed_shown;
// Frames left before a success message returns to the main menu.
extern int32_t login_exit_countdown;
// Set on an entry while logged in; stays set.
extern uint8_t login_default_box;

// The handler of the login state.
void login_screen();

}  // namespace screens
