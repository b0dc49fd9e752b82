#pragma once
// The main menu's drawing steps, shared by its two source files.
#include <cstdint>

namespace screens {

// Sky, creatures, background, river and splash, with red, green and blue at
// `brightness`. The splash sounds only while `sounds` is set.
void draw_menu_scene(int32_t brightness, bool closing, bool sounds);
// The fading, growing copy of the item just hovered (menu_sprite).
void draw_menu_zoom();
// The click ripple, the pointer and the black cover (main_sprite, begun).
void draw_menu_overlays();
void start_click_ripple();
// A held left button on the river's water starts a splash.
void try_river_splash();
// Resets the sky, river, creatures and splash.
void reset_menu_scenery();

}  // namespace screens
