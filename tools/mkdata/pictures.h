#pragma once
// The pictures of texture pack 1, each made by a function named for it, and
// the one table (picture_list.cpp) that names them with their sizes and the
// fixed rectangles the game addresses in them.
#include <string>
#include <vector>

#include "tools/mkdata/canvas.h"

namespace mkdata {

// A rectangle the game draws from (or relies on being transparent).
struct area {
    rect r;
    std::string what;
    bool transparent = false;
};

struct picture_spec {
    std::string name;  // file name in the pack, e.g. "loading.vkg"
    int width = 0, height = 0;
    int language = -1;  // 0 English, 1 Czech, -1 both
    std::string holds;
    std::vector<area> areas;
    canvas (*make)(int language) = nullptr;
};

const std::vector<picture_spec>& pack1_pictures();
// The book's illustrations, stored in pack 3.
const std::vector<picture_spec>& pack3_pictures();
// A picture of pack 1, 2 or 3 by name (pack 2: decoration_looks.h).
const picture_spec* find_picture(const std::string& name);

// Makes the picture and checks it against its table row: size, every area
// inside, transparent areas transparent. False with the reason in *error.
bool make_checked_picture(const picture_spec& spec, canvas* out, std::string* error);

// Area lists shared by the drawing code and the table.
std::vector<area> areas_loadingp();
std::vector<area> areas_cursor();
std::vector<area> areas_menup(int language);
std::vector<area> areas_river();
std::vector<area> areas_mscre();
std::vector<area> areas_gmenu();
std::vector<area> areas_ginfo();
std::vector<area> areas_anim();
std::vector<area> areas_anim2();
std::vector<area> areas_anim3();
std::vector<area> areas_animp(int which);

// The items of the main menu (both languages), as the menu's hit table has them.
struct menu_item_text {
    int left_en, right_en, left_cz, right_cz;
    const char* en;
    const char* cz;
};
extern const menu_item_text main_menu_texts[10];

canvas picture_loading(int);
canvas picture_blank(int);
canvas picture_black(int);
canvas picture_loading_frames(int);
canvas picture_cursor_strip(int);
canvas picture_help(int);
canvas picture_login_screen(int);
canvas picture_rain(int);
canvas picture_rainbow(int);
canvas picture_main_screen(int language);
canvas picture_menu_items(int language);
canvas picture_menu_sky(int);
canvas picture_river(int);
canvas picture_menu_creatures(int);
canvas picture_level_menus(int language);
canvas picture_level_messages(int language);
canvas picture_anim(int);
canvas picture_blocks(int);
canvas picture_sparkles(int);
canvas picture_character_red(int);
canvas picture_character_blue(int);
canvas picture_character_green(int);
canvas picture_character_special(int);
canvas picture_book_even(int);
canvas picture_book_odd(int);
canvas picture_book_intro(int language);
canvas picture_results_background(int);
// The level results' panel, over the background of pack 1 or an episode's.
void draw_results_panel(canvas& c);
canvas picture_book_illustration(int);
canvas picture_episode_select(int);
canvas picture_best_results(int);
canvas picture_detail_frame(int);
canvas picture_scroll_background(int);
canvas picture_picture_help(int language);
canvas picture_display_test(int);
canvas picture_resolution_screen(int);
canvas picture_resolution_menu(int);

}  // namespace mkdata
