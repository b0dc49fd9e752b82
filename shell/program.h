#pragma once
// Program entry, the window procedure and the message loop.
#include <cstdint>

#include "core/program_state.h"

namespace shell {

extern const char window_title[];
extern int32_t screen_width, screen_height;
extern uint8_t not_xp;
// The wParam of the last activation message; frames run while non-zero.
extern uint32_t app_active;
// The desktop's aspect class: 0 wide, 1 from 1.45 to below 1.76, 2 narrower.
extern int32_t aspect_class;

// The whole run: start-up, message loop, shutdown. Returns the exit code.
int game_main();

intptr_t window_proc(uint32_t message, uintptr_t wparam, intptr_t lparam);

// Aspect class of a screen size.
int32_t aspect_class_of(int32_t width, int32_t height);

// The message loop. True when it ended on the quit message (its code in
// *exit_code); false when a quit code ended it with a fatal box (exit code 1).
bool run_message_loop(int* exit_code);

// Fatal boxes: the window is destroyed first, then the box is shown.
void report_d3d_init_failure(const char* code_text);
void show_fatal_error(const char* english, const char* czech);
// The box of a quit code; false when the code has no text.
bool show_quit_code_box(uint32_t code);

}  // namespace shell
