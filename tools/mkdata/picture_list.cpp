// Every picture of texture pack 1 that the start-up and the main menu load,
// with its size and the rectangles the game addresses in it.
#include <cstdio>

#include "tools/mkdata/decoration_looks.h"
#include "tools/mkdata/pictures.h"

namespace mkdata {

namespace {

// A single area that covers the whole picture. With transparent set, make_checked_picture requires
// alpha 0 at every pixel of it.
std::vector<area> whole(int w, int h, const char* what, bool transparent = false) { return {{{0, 0, w, h}, what, transparent}}; }

// Each entry gives the name, width, height, language, a description, the areas and the maker. A
// language of -1 means the picture is shared by both languages; 0 and 1 pick the "_en" and "_cz"
// variants.
std::vector<picture_spec> build_list()
{
    std::vector<picture_spec> l;
    l.push_back({"loading.vkg", 1920, 1080, -1, "the loading picture", whole(1920, 1080, "screen"), picture_loading});
    l.push_back({"blank.vkg", 1920, 1080, -1, "all transparent black", whole(1920, 1080, "blank", true), picture_blank});
    l.push_back({"black.vkg", 1920, 1080, -1, "the black cover", whole(1920, 1080, "cover"), picture_black});
    l.push_back({"loadingp.vkg", 1200, 200, -1, "six 200 x 200 progress frames", areas_loadingp(), picture_loading_frames});
    l.push_back({"cursor.vkg", 710, 70, -1, "pointer (0,0)-(50,70), click-ripple frames to its right", areas_cursor(),
                 picture_cursor_strip});
    l.push_back({"passscr.vkg", 1920, 1080, -1, "login screen background under its texts", whole(1920, 1080, "screen"),
                 picture_login_screen});
    l.push_back({"rain.vkg", 765, 980, -1, "six lightning bolts of 255 x 460, raindrops in the row y 920..980",
                 whole(765, 980, "weather"), picture_rain});
    l.push_back({"rainbow.vkg", 900, 450, -1, "the rainbow after a storm", whole(900, 450, "rainbow"), picture_rainbow});
    l.push_back({"help.vkg", 470, 420, -1, "the help panel behind the hint texts", whole(470, 420, "panel"), picture_help});
    const char* suffix[2] = {"_en", "_cz"};
    // lang is passed both to the maker and to areas_menup, so the two variants of each menu
    // picture can differ in layout as well as in text.
    for (int lang = 0; lang < 2; ++lang) {
        std::string s = suffix[lang];
        // The two areas overlap: the whole screen is checked only for bounds, while the top 40
        // rows, the sky, must be fully transparent.
        l.push_back({"mainscr" + s + ".vkg", 1920, 1080, lang, "main menu background with the item texts; sky transparent",
                     {{{0, 0, 1920, 1080}, "screen"}, {{0, 0, 1920, 40}, "sky", true}}, picture_main_screen});
        l.push_back({"menup" + s + ".vkg", 800, 750, lang, "ten 75-unit rows, row i = item i highlighted", areas_menup(lang),
                     picture_menu_items});
        l.push_back({"gmenu" + s + ".vkg", 840, 900, lang, "pause and death menus, highlights, volume panel, knobs", areas_gmenu(),
                     picture_level_menus});
        l.push_back({"bkb" + s + ".vkg", 1920, 1080, lang, "an episode's intro page over the book", whole(1920, 1080, "page"),
                     picture_book_intro});
        l.push_back({"mh" + s + ".vkg", 1920, 1080, lang, "the picture help: the goal and the keys", whole(1920, 1080, "screen"),
                     picture_picture_help});
        l.push_back({"ginfo" + s + ".vkg", 1330, 1540, lang, "in-level message pictures, 665 x 140 each", areas_ginfo(),
                     picture_level_messages});
    }
    l.push_back({"book.vkg", 1920, 1080, -1, "the open book, even spreads", whole(1920, 1080, "spread"), picture_book_even});
    l.push_back({"book2.vkg", 1920, 1080, -1, "the open book, odd spreads", whole(1920, 1080, "spread"), picture_book_odd});
    l.push_back({"bks.vkg", 1920, 1080, -1, "the level results background", whole(1920, 1080, "screen"),
                 picture_results_background});
    l.push_back({"epps.vkg", 1920, 1080, -1, "the episode selection's background under its texts and banners",
                 whole(1920, 1080, "screen"), picture_episode_select});
    l.push_back({"best.vkg", 1920, 1080, -1, "the best results' background under the table and totals", whole(1920, 1080, "screen"),
                 picture_best_results});
    l.push_back({"dframe.vkg", 510, 300, -1, "the frame behind a statistics pop-up", whole(510, 300, "frame"),
                 picture_detail_frame});
    l.push_back({"myscr.vkg", 1920, 1080, -1, "the scrolling text's background", whole(1920, 1080, "screen"),
                 picture_scroll_background});
    l.push_back({"testscrn.vkg", 1920, 1080, -1, "the display test: the 16:9 frame, a circle and a square",
                 whole(1920, 1080, "screen"), picture_display_test});
    l.push_back({"resscr.vkg", 1920, 1080, -1, "the settings: the 21 modes, the display-test button, the check-box frames",
                 whole(1920, 1080, "screen"), picture_resolution_screen});
    l.push_back({"resmenu.vkg", 325, 940, -1, "the settings' lit rows (325 x 40 from y 0) and display-test button at y 870",
                 whole(325, 940, "rows"), picture_resolution_menu});
    l.push_back({"sky.vkg", 1920, 540, -1, "the main menu's scrolling sky, tiles sideways", whole(1920, 540, "sky"), picture_menu_sky});
    l.push_back({"river.vkg", 1004, 414, -1, "5 x 2 river cells of 196 x 202", areas_river(), picture_river});
    l.push_back({"mscre.vkg", 486, 450, -1, "two birds of 84 frames, river splash frames", areas_mscre(), picture_menu_creatures});
    l.push_back({"anim.vkg", 2056, 2048, -1, "HUD, marks, loading progress, wait sign, object pictures", areas_anim(), picture_anim});
    l.push_back({"anim2.vkg", 2048, 2048, -1, "blocks: every material, the rollers, the pair reaction, explosions, vanishing",
                 areas_anim2(), picture_blocks});
    l.push_back({"anim3.vkg", 896, 812, -1, "block sparkles: 768 + 96 frames of 26 x 26", areas_anim3(), picture_sparkles});
    // The three arrays are parallel: entry k names the sheet, picks its maker and is passed to
    // areas_animp(k).
    const char* sheets[4] = {"animp_r.vkg", "animp_b.vkg", "animp_g.vkg", "animp_s.vkg"};
    canvas (*makers[4])(int) = {picture_character_red, picture_character_blue, picture_character_green, picture_character_special};
    const char* who[4] = {"red character", "blue character", "green character", "fall-proof or swimming character"};
    for (int k = 0; k < 4; ++k)
        l.push_back({sheets[k], 2048, 1920, -1, std::string("animation strips of the ") + who[k], areas_animp(k), makers[k]});
    return l;
}

}  // namespace

// The list is built once, on first use, and the returned reference stays valid for the rest of the
// run.
const std::vector<picture_spec>& pack1_pictures()
{
    static const std::vector<picture_spec> list = build_list();
    return list;
}

// Packs are searched in the order 1, 3, 2, and the first match wins, so a name listed twice
// resolves to the earlier pack. A null result means the name is in none of them.
const picture_spec* find_picture(const std::string& name)
{
    for (const picture_spec& p : pack1_pictures())
        if (p.name == name) return &p;
    for (const picture_spec& p : pack3_pictures())
        if (p.name == name) return &p;
    for (const picture_spec& p : pack2_pictures())
        if (p.name == name) return &p;
    return nullptr;
}

// The picture is made with the spec's language and is left in out even when a check fails. The
// made size must equal the listed one; every area must be non-empty and lie inside the picture;
// transparent areas are checked pixel by pixel. The first failure is written to error.
bool make_checked_picture(const picture_spec& spec, canvas* out, std::string* error)
{
    *out = spec.make(spec.language);
    // snprintf truncates any message longer than the buffer, so a very long name shortens the
    // message but cannot overflow it.
    char buf[256];
    if (out->width != spec.width || out->height != spec.height) {
        std::snprintf(buf, sizeof buf, "%s: made %d x %d, listed %d x %d", spec.name.c_str(), out->width, out->height, spec.width,
                      spec.height);
        *error = buf;
        return false;
    }
    for (const area& a : spec.areas) {
        const rect& r = a.r;
        // Rectangles are half-open: right and bottom may equal the width and height. On a 1920 x
        // 1080 picture, (0, 0)-(1920, 40) passes, while a right edge of 1921, or left equal to
        // right, fails.
        if (r.left < 0 || r.top < 0 || r.right > spec.width || r.bottom > spec.height || r.left >= r.right || r.top >= r.bottom) {
            std::snprintf(buf, sizeof buf, "%s: %s (%d, %d)-(%d, %d) lies outside %d x %d", spec.name.c_str(), a.what.c_str(), r.left,
                          r.top, r.right, r.bottom, spec.width, spec.height);
            *error = buf;
            return false;
        }
        if (!a.transparent) continue;
        // The scan stops at the first pixel with non-zero alpha and reports its coordinates.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (get_pixel(*out, x, y).a != 0) {
                    std::snprintf(buf, sizeof buf, "%s: %s not transparent at (%d, %d)", spec.name.c_str(), a.what.c_str(), x, y);
                    *error = buf;
                    return false;
                }
    }
    return true;
}

}  // namespace mkdata
