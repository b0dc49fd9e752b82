#pragma once
// What every screen does the same way: the mouse latch, the three screen
// sounds and starting a level. (The pointer is shell::draw_pointer.)
#include <cstdint>

namespace screens {

// Clears mouse_latch once both buttons are up.
void release_mouse_latch();
// True once per press of the button: takes the press while mouse_latch is
// clear and sets the latch.
bool take_left_click();
bool take_right_click();
// The way back out of the display test, the picture help and the scrolling
// text: Esc acts whether or not key_latch is set, the right button only
// while mouse_latch is clear; the latch of what was pressed is set.
bool take_plain_back();

// The mouse entered an item.
void play_hover_sound();
// An accepted click or page change.
void play_click_sound();
// A click on something that is not available.
void play_unavailable_sound();


// A campaign position that names a level of an episode that exists.
bool campaign_level_exists(int32_t position);
// Starts level `index` of `episode`: through the book when the level opens
// its episode, else straight into play after one wait-sign frame.
void start_level(int32_t episode, int32_t index);

}  // namespace screens
