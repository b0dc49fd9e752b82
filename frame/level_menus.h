#pragma once
// The panels over a running level: the pause menu, the death menu (the same
// record while a character lies dead), the volume panel and the message
// pictures. The level frame draws them all with draw_level_menus() in its
// panel step, after the HUD and before the help panel, with main_sprite
// begun; the key actions below are for its key step.
#include <cstdint>

#include "core/level_panels.h"
#include "files/texture_cache.h"

namespace frame {

// The menu and volume panel records, menu_open and level_message live in
// level_panels.h.

// gmenu_*.vkg (menus, highlights, volume panel, knobs) and ginfo_*.vkg
// (message pictures), by language.
extern files::texture_slot gmenu_texture;
extern files::texture_slot ginfo_texture;

constexpr int32_t menu_step = 10;

// The level loader: both pictures in the current language, and every panel
// closed.
void load_level_menu_pictures();
void reset_level_menus();

// Death menu, pause menu, message and volume panel, in that order: fades,
// mouse actions and pictures. Call with main_sprite begun.
void draw_level_menus();

// Key actions (the level frame checks the keys, latches and phase):
// Esc or the right button while nobody is dead: opens the pause menu, or
// closes the menu, or closes the volume panel and saves the settings.
void pause_key_action();
// U: opens or closes the volume panel (closing saves the settings).
void volume_key_action();
// 120 frames after a death: sample 23 and, in play with the menu closed, the
// menu opens (as the death menu).
void open_death_menu();
// Quit and restart from a menu. book: the attempt is booked in the
// statistics (the keys and the pause menu do; the death menu's clicks do not).
void menu_quit(bool book);
void menu_restart(bool book);
// F5..F12 (request 5..12): the message and sound of a quick save or load.
enum class slot_outcome {
    done,         // saved, or loaded
    slot_used,    // a save into a slot already written in this attempt
    slot_empty,   // no position to load
    save_failed,  // the position could not be written
};
void show_slot_message(int32_t request, slot_outcome outcome);

// The message picture of an id: its source rectangle in ginfo (empty for
// ids without a picture).
struct source_rect {
    int32_t left, top, right, bottom;
};
source_rect message_picture(int32_t id);

}  // namespace frame
