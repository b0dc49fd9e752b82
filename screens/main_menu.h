#pragma once
// The main menu: an animated full-screen picture with ten mouse items from
// which every other screen is reached.
#include <cstdint>

#include "files/texture_cache.h"

namespace screens {

struct menu_rect {
    int32_t left, top, right, bottom;
};

struct item_strip {
    int32_t x, y, row_height;
};

struct river_cells {
    int32_t a_x, a_y, b_x, b_y, blend;
};

struct menu_creature {
    int32_t x, y, frame;
};

struct splash_state {
    int32_t x, y;
    int32_t frame;  // -1: none
    int32_t sheet_row;
    int32_t tick;
};

struct ripple_state {
    int32_t size;  // -10: off
    int32_t tick, x, y;
};

constexpr int menu_item_count = 10;
constexpr int32_t no_menu_item = 255;
// The items, in menu order.
enum menu_item : int32_t {
    item_play,
    item_episodes,
    item_login,
    item_book,
    item_best_results,
    item_language,
    item_settings,
    item_picture_help,
    item_story,
    item_quit,
};

// Hit rectangles in design units, by language (0 English, 1 Czech).
extern menu_rect main_menu_items[2][menu_item_count];
extern item_strip menu_item_strip;
extern int32_t menu_hovered_item;
// The hovered item's pulse; the settings screen drives the same pair.
extern int32_t menu_highlight_alpha, menu_highlight_step;
extern int32_t menu_zoom_alpha, menu_zoom_item;
extern float menu_zoom_scale, menu_zoom_growth;
extern uint8_t menu_quit_pending;  // menu_play_pending: core/screen_state.h
extern int16_t menu_close_countdown;
// Brightness of the menu pictures; the settings screen shares it.
extern int32_t menu_brightness;
extern float menu_sky_x;
extern river_cells river_frames;
extern menu_creature menu_creatures[2];
extern splash_state river_splash;
extern int32_t creature_cooldown;
extern ripple_state click_ripple;

// The menu's pictures are in core/screen_state.h: the level start releases them.

// Start-up: the hit tables and the item strip.
void init_menu_layout();
// The handler of the main menu state.
void main_menu_screen();

// The item under the mouse in the current language (items 0 and 1 only while
// logged in), or no_menu_item.
int32_t menu_item_at(int32_t x, int32_t y);
// The river's water on screen row y: false outside the rows it covers.
bool river_bounds(int32_t y, int32_t* left, int32_t* right);

}  // namespace screens
