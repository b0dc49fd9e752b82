#pragma once
// Program entry, the window procedure and the message loop.
#include <cstdint>

namespace shell {

extern const char window_title[];
extern uint32_t data_version;
extern int32_t screen_width, screen_height;
extern uint8_t not_xp;
// The wParam of the last activation message; frames run while non-zero.
extern uint32_t app_active;
// 0, or the start-up failure code 1..8 that ends the loop with a fatal box.
extern uint32_t quit_code;
// Mouse position / display_scale; cursor_y keeps the letterbox.
extern int32_t cursor_x, cursor_y;
// Mouse position in design units.
extern int32_t mouse_x, mouse_y;
extern uint8_t mouse_left_down, mouse_right_down;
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
