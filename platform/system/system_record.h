#pragma once
// Controls of the recording window back end, for tests: messages and keys are
// injected, everything the game asks of the window is logged as "sys.*".
#include "platform/system/system.h"

namespace sys::record_window {

// Back to a fresh state: no window, no queued messages, no keys held,
// a 1920 x 1080 screen.
void reset();
void post_message(uint32_t id, uintptr_t wparam = 0, intptr_t lparam = 0);
void set_key(int vk, bool down);
void set_screen_size(int width, int height);
window_proc_fn window_proc();

}  // namespace sys::record_window
