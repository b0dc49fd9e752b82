#pragma once
// What both window back ends do with the input their pump sees: the queue of
// messages for the window procedure, and presses shorter than a frame.
//
// The game reads the mouse buttons from messages and the keys by polling,
// once per frame. A press and its release that reach the window between two
// frames (a touchpad tap, a fast typist) would never be seen. So a press
// stays down for the next frame: a button message waits in the queue while
// that button already changed since the last frame, and a key that went down
// and up since the last frame still reads as held until the next one.
//
// A frame may run whenever take() answers false; the next begin_pump() then
// starts a new frame's worth of input.
#include "platform/system/system.h"

namespace sys::input_queue {

// Key numbers are the back end's own (SDL scancodes, or virtual keys).
constexpr int key_slots = 512;

// Empty queue, nothing pressed.
void reset();
// Called by peek_message before it pumps the system's events.
void begin_pump();
void post(const message& m);
// The pump saw a key go down or up.
void key_event(int key, bool down);
// True while a key released since the last frame went down since then too.
bool key_tapped(int key);
// The next message for the window procedure; false when none waits, or when
// the first waiting one must wait for a frame.
bool take(message* out);

}  // namespace sys::input_queue
