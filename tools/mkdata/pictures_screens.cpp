// The backgrounds and pictures of the screens reached from the main menu:
// the episode selection, the best results and their pop-up frame, the
// scrolling text, the picture help, the display test and the settings.
#include <cstdio>
#include <string>

#include "core/resolution_list.h"

#include "tools/mkdata/art.h"
#include "tools/mkdata/pictures.h"
#include "tools/mkdata/scenery.h"
#include "tools/mkdata/text.h"
#include "tools/mkdata/text_room.h"

namespace mkdata {

// The episode selection's background: the screen's texts and the banners are
// drawn over it; four faint trays show where the rows go. The title and the
// paging texts at the top and the hint at the bottom lie on plain bands.
canvas picture_episode_select(int)
{
    canvas c = make_canvas(1920, 1080);
    draw_landscape(c, 0.8f);
    fill_rect(c, {0, 0, 1920, 1080}, rgb(5, 10, 25, 170));
    for (const rect& band : {text_room::selection_top, text_room::selection_bottom}) fill_rect(c, band, rgb(6, 12, 28));
    for (int k = 0; k < 4; ++k) fill_round_rect(c, {14, 74 + 240 * k, 1910, 291 + 240 * k}, 22, rgb(0, 0, 0, 90));
    return c;
}

// The best results' background: five columns of two episodes each, the
// totals below them. The game writes a column's rows 30 high from y 85 (the
// first episode's header) to 855 (its twentieth level), the second episode's
// header from 475, and the totals from 870 to 1074: the panels and the line
// between the two episodes lie clear of them.
canvas picture_best_results(int)
{
    canvas c = make_canvas(1920, 1080);
    vertical_gradient(c, {0, 0, 1920, 1080}, rgb(25, 35, 60), rgb(8, 10, 20));
    for (int col = 0; col < 5; ++col) {
        rect r{380 * col + 4, 78, 380 * col + 376, 860};
        fill_round_rect(c, r, 14, rgb(0, 0, 0, 110));
        line(c, {r.left + 12.0f, 470}, {r.right - 12.0f, 470}, 1, rgb(80, 140, 180, 160));
    }
    fill_round_rect(c, {4, 864, 1916, 1078}, 14, rgb(0, 0, 0, 110));
    return c;
}

// The frame behind a pop-up of the best results; its lines run from 43 to
// 285 below its top, the inner border below them.
canvas picture_detail_frame(int)
{
    canvas c = make_canvas(510, 300);
    fill_round_rect(c, {0, 0, 510, 300}, 22, rgb(60, 60, 30, 235));
    fill_round_rect(c, {6, 6, 504, 294}, 18, rgb(15, 18, 28, 240));
    outline_rect(c, {18, 18, 492, 290}, rgb(240, 240, 120, 110), 1);
    return c;
}

// The scrolling text's background: its lines rise over the middle.
canvas picture_scroll_background(int)
{
    canvas c = make_canvas(1920, 1080);
    draw_landscape(c, 0.3f);
    fill_rect(c, {0, 0, 1920, 1080}, rgb(10, 5, 15, 200));
    fill_round_rect(c, {360, 0, 1560, 1080}, 60, rgb(0, 0, 0, 120));
    return c;
}

// The picture help: the goal of a level and the keys, in one language.
canvas picture_picture_help(int language)
{
    struct key_help {
        const char* key;
        const char* en;
        const char* cz;
    };
    static const key_help keys[] = {
        {"\xE2\x86\x90 \xE2\x86\x92 \xE2\x86\x91 \xE2\x86\x93", "walk, climb and jump down", "ch\xC5\xAF" "ze, lezen\xC3\xAD a seskok"},
        {"Tab", "the next character", "dal\xC5\xA1\xC3\xAD postava"},
        {"Enter", "use a teleport", "pou\xC5\xBEit teleport"},
        {"F1", "the level's help", "n\xC3\xA1pov\xC4\x9B" "da levelu"},
        {"F2 F3 F4", "steps, best result and time on screen", "kroky, nejlep\xC5\xA1\xC3\xAD v\xC3\xBDsledek a \xC4\x8D" "as"},
        {"F5 - F8", "save the position", "ulo\xC5\xBEit pozici"},
        {"F9 - F12", "load the position", "na\xC4\x8D\xC3\xADst pozici"},
        {"U", "music and sound volume", "hlasitost hudby a zvuk\xC5\xAF"},
        {"Esc", "level menu: Enter restarts, Backspace quits", "menu levelu: Enter znovu, Backspace konec"},
        {"Ctrl + Ctrl", "pushing blocks needs Ctrl", "tla\xC4\x8D" "en\xC3\xAD blok\xC5\xAF jen s Ctrl"},
        {"Ctrl + P", "screenshot", "sn\xC3\xADmek obrazovky"},
        {"Pause", "end the game", "ukon\xC4\x8Dit hru"},
    };
    const bool cz = language == 1;
    canvas c = make_canvas(1920, 1080);
    vertical_gradient(c, {0, 0, 1920, 1080}, rgb(20, 40, 70), rgb(5, 10, 25));
    draw_text_in(c, {200, 30, 1720, 150}, cz ? "N\xC3\xA1pov\xC4\x9B" "da" : "Help", face::serif, 100, rgb(255, 240, 200),
                 rgb(0, 0, 0, 180));
    draw_text_in(c, {200, 160, 1720, 230},
                 cz ? "Seberte v\xC5\xA1" "echny drahokamy a dove\xC4\x8Fte v\xC5\xA1" "echny postavy k v\xC3\xBD" "chodu."
                    : "Collect every gem and bring every character to the exit.",
                 face::sans, 44, rgb(120, 220, 120));
    for (int i = 0; i < 12; ++i) {
        int y = 270 + 62 * i;
        fill_round_rect(c, {300, y, 640, y + 52}, 12, rgb(230, 230, 235));
        draw_text_in(c, {310, y + 4, 630, y + 48}, keys[i].key, face::sans_bold, 34, rgb(30, 30, 40));
        draw_text(c, 700, y + 39, cz ? keys[i].cz : keys[i].en, face::sans, 36, rgb(230, 230, 210));
    }
    draw_text_in(c, {200, 1030, 1720, 1075},
                 cz ? "Esc nebo prav\xC3\xA9 tla\xC4\x8D\xC3\xADtko my\xC5\xA1i: zp\xC4\x9Bt do menu" : "Esc or the right mouse button: back to the menu",
                 face::sans, 30, rgb(100, 180, 250));
    return c;
}

// The display test: a grey frame on the edge of the 16:9 game area, a circle
// and a square between the advice lines.
canvas picture_display_test(int)
{
    canvas c = make_canvas(1920, 1080);
    fill_rect(c, {0, 0, 1920, 1080}, rgb(16, 16, 20));
    outline_rect(c, {0, 0, 1920, 1080}, rgb(128, 128, 128), 6);
    outline_rect(c, {12, 12, 1908, 1068}, rgb(70, 70, 70), 2);
    fill_ellipse(c, {640, 455}, 300, 300, rgb(60, 120, 200));
    outline_ellipse(c, {640, 455}, 300, 300, 6, rgb(200, 220, 255));
    fill_rect(c, {1000, 155, 1600, 755}, rgb(200, 120, 60));
    outline_rect(c, {1000, 155, 1600, 755}, rgb(255, 220, 190), 6);
    return c;
}

namespace {

std::string mode_name(int row)
{
    const files::display_mode_size& m = files::resolution_sizes[row];
    char name[32];
    std::snprintf(name, sizeof name, "%d \xC3\x97 %d", m.width, m.height);
    return name;
}

const char* const display_test_label = "Display test \xC2\xB7 Test zobrazen\xC3\xAD";

}  // namespace

// The settings screen's background: the list of the 21 modes (the screen
// draws the current and the hovered row over it from resmenu.vkg), the
// display-test button, the check-box frames and a panel behind the
// screenshot controls.
canvas picture_resolution_screen(int)
{
    canvas c = make_canvas(1920, 1080);
    vertical_gradient(c, {0, 0, 1920, 1080}, rgb(12, 22, 40), rgb(4, 8, 16));
    fill_round_rect(c, {785, 110, 1140, 970}, 16, rgb(0, 0, 0, 120));
    for (int row = 0; row < files::resolution_rows; ++row)
        draw_text_in(c, {810, 120 + 40 * row + 4, 1115, 160 + 40 * row - 4}, mode_name(row), face::sans, 28, rgb(44, 136, 214));
    fill_round_rect(c, {800, 990, 1125, 1060}, 14, rgb(20, 45, 80));
    draw_text_in(c, {810, 1000, 1115, 1050}, display_test_label, face::sans_bold, 26, rgb(110, 200, 255));
    fill_round_rect(c, {260, 335, 640, 680}, 16, rgb(0, 0, 0, 120));
    for (int top : {928, 994}) {
        fill_rect(c, {102, top, 153, top + 50}, rgb(5, 10, 20));
        outline_rect(c, {102, top, 153, top + 50}, rgb(44, 136, 214), 3);
    }
    return c;
}

// The settings screen's highlights: each list row lit (325 x 40, row r at
// y 40 r) and the display-test button lit at (0, 870).
canvas picture_resolution_menu(int)
{
    canvas c = make_canvas(325, 940);
    for (int row = 0; row < files::resolution_rows; ++row) {
        rect r{0, 40 * row, 325, 40 * row + 40};
        fill_round_rect(c, {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, 10, rgb(44, 136, 214, 230));
        draw_text_in(c, {r.left + 10, r.top + 4, r.right - 10, r.bottom - 4}, mode_name(row), face::sans_bold, 28, rgb(255, 255, 255));
    }
    fill_round_rect(c, {0, 870, 325, 940}, 14, rgb(110, 200, 255));
    draw_text_in(c, {10, 880, 315, 930}, display_test_label, face::sans_bold, 26, rgb(10, 20, 40));
    return c;
}

}  // namespace mkdata
