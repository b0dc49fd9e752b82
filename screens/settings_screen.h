#pragma once
// The settings screen: the list of the 21 display modes (a change takes
// effect at once), the display test, the screenshots' size, type and JPEG
// quality, the intro switch and the secondary frame timer; each change is
// saved in the settings file at once. Two changes ask first in a box
// (screens/settings_boxes.h).
#include <cstdint>

namespace screens {

constexpr int32_t no_resolution_row = 255;

// The list row under the mouse in the last frame, no_resolution_row for none.
extern int32_t hovered_resolution_row;
// The control was under the mouse this frame: its text takes the hovered
// colour, its icon the hovered look.
extern uint8_t size_hovered, jpg_hovered, bmp_hovered, quality_hovered;

// The handler of the settings state.
void settings_screen();

}  // namespace screens
