#pragma once
// Controls of the recording window back end, for tests: messages and keys are
// injected, everything the game asks of the window is logged as "sys.*".
#include "platform/system/system.h"

namespace sys::record_window {

// Back to a fresh state: no window, no queued messages, no keys held,
// a 1920 x 1080 screen.
void reset();
void post_message(uint32_t id, uintptr_t wparam = 0, intptr_t lparam = 0);
// Holds or releases a key at once, outside any pump.
void set_key(int vk, bool down);
// A key event as the system delivers it: the next peek_message applies it,
// with the rule for presses shorter than a frame.
void post_key(int vk, bool down);
void set_screen_size(int width, int height);
window_proc_fn window_proc();

}  // namespace sys::record_window
