// In-level panels: pause and death menus with their highlights, the volume
// panel with its knobs, and the message pictures, in English and Czech.
#include <cstdio>

#include "tools/mkdata/art.h"
#include "tools/mkdata/pictures.h"

namespace mkdata {

namespace {

// Language 1 selects the Czech text; any other value gives the English one.
const char* tr(int language, const char* en, const char* cz) { return language == 1 ? cz : en; }

// Panels are drawn at (765, 315) on screen; item rows are given in screen y.
constexpr int panel_x = 765, panel_y = 315;

// Turns an item's screen rows into picture coordinates. The x range 781..1149 on screen becomes
// 16..384 in the panel. The y values lose panel_y and gain panel_top, which is the menu's top in
// the picture (0 for pause, 450 for death). Example: item_rect(511, 594, 450) gives {16, 646, 384,
// 729}.
rect item_rect(int top_screen, int bottom_screen, int panel_top)
{
    return {781 - panel_x, top_screen - panel_y + panel_top, 1149 - panel_x, bottom_screen - panel_y + panel_top};
}

void draw_item(canvas& c, rect r, const char* text)
{
    // The translucent plate goes first so that the text is drawn on top of it; the same radius and
    // size are used by draw_highlight so a lit item matches its plain one.
    fill_round_rect(c, r, 14, rgb(60, 45, 30, 160));
    draw_text_in(c, r, text, face::sans_bold, 40, rgb(250, 235, 200), rgb(0, 0, 0, 200));
}

// A highlight is drawn over an item at a screen place; its text sits where the
// item's text is, so that the highlight reads as the item lit up.
void draw_highlight(canvas& c, rect src, int at_x, int at_y, rect item_screen, const char* text)
{
    // The clip keeps the rounded plate inside the highlight's own cell, so it cannot spill into
    // the neighbouring cell. local maps the item's screen rect into the picture, taking (at_x,
    // at_y) as the screen place of src's top-left. Example for Continue: src {450, 50, …}, at
    // (785, 365), item {781, 401, 1149, 489} gives local {446, 86, 814, 174}, and the clip trims
    // it to x 450..810.
    clip_scope clip(c, src);
    rect local{item_screen.left - at_x + src.left, item_screen.top - at_y + src.top, item_screen.right - at_x + src.left,
               item_screen.bottom - at_y + src.top};
    fill_round_rect(c, local, 14, rgb(255, 210, 80, 110));
    draw_text_in(c, local, text, face::sans_bold, 40, rgb(255, 255, 150), rgb(120, 60, 0, 220));
}

// One message picture: its id and its cell in the messages picture.
struct message_cell {
    int id;
    rect r;
};

// Cells are 665 x 140, in two columns and eleven rows of the 1330 x 1540 picture. Ids 3 and 4 have
// no cell, and the array order does not follow the cells' positions.
const message_cell message_cells[] = {
    {1, {0, 840, 665, 980}},     {2, {665, 840, 1330, 980}},   {5, {0, 0, 665, 140}},       {6, {0, 420, 665, 560}},
    {7, {665, 0, 1330, 140}},    {8, {665, 420, 1330, 560}},   {9, {0, 140, 665, 280}},     {10, {0, 560, 665, 700}},
    {11, {665, 140, 1330, 280}}, {12, {665, 560, 1330, 700}},  {13, {0, 280, 665, 420}},    {14, {0, 700, 665, 840}},
    {15, {665, 280, 1330, 420}}, {16, {665, 700, 1330, 840}},  {17, {0, 980, 665, 1120}},   {18, {0, 1120, 665, 1260}},
    {19, {665, 980, 1330, 1120}}, {20, {665, 1120, 1330, 1260}}, {21, {0, 1260, 665, 1400}},   {22, {0, 1400, 665, 1540}},
    {23, {665, 1260, 1330, 1400}}, {24, {665, 1400, 1330, 1540}},
};

// Ids 1 and 2 have fixed texts. From id 5 the ids come in groups of four, one template per group,
// and the slot counts 1..4 within the group. For example, id 14 falls in 13..16 (already used)
// with slot (14 - 5) % 4 + 1 = 2. Every id above 20 takes the last template. snprintf cuts a text
// longer than 95 bytes, and the Czech letters take two bytes each in UTF-8.
std::string message_text(int id, int language)
{
    char buf[96];
    if (id == 1) return tr(language, "Level completed!", "Level dokončen!");
    if (id == 2) return tr(language, "Collect every gem first!", "Nejdřív posbírej všechny drahokamy!");
    int slot = (id - 5) % 4 + 1;
    if (id <= 8)
        std::snprintf(buf, sizeof buf, tr(language, "Position saved in slot %d", "Pozice uložena do slotu %d"), slot);
    else if (id <= 12)
        std::snprintf(buf, sizeof buf, tr(language, "Position loaded from slot %d", "Pozice nahrána ze slotu %d"), slot);
    else if (id <= 16)
        std::snprintf(buf, sizeof buf, tr(language, "Slot %d was already used in this attempt", "Slot %d už byl v tomto pokusu použit"),
                      slot);
    else if (id <= 20)
        std::snprintf(buf, sizeof buf, tr(language, "Slot %d holds no saved position", "Ve slotu %d není uložená pozice"), slot);
    else
        std::snprintf(buf, sizeof buf, tr(language, "Position could not be saved in slot %d", "Pozici se nepodařilo uložit do slotu %d"),
                      slot);
    return buf;
}

}  // namespace

// Each area names a rect in the menus picture. The two knob areas are the rects that
// picture_level_menus fills for the plain and the dragged knob.
std::vector<area> areas_gmenu()
{
    return {
        {{0, 0, 430, 450}, "pause menu"},
        {{0, 450, 430, 900}, "death menu"},
        {{450, 50, 810, 190}, "continue highlight"},
        {{450, 190, 810, 290}, "restart highlight"},
        {{450, 195, 810, 295}, "restart highlight (death menu)"},
        {{450, 290, 810, 410}, "quit highlight"},
        {{430, 450, 840, 860}, "volume panel"},
        {{458, 868, 508, 888}, "knob"},
        {{558, 868, 608, 888}, "knob dragged"},
    };
}

std::vector<area> areas_ginfo()
{
    std::vector<area> a;
    // One area per message cell, in the array's order, named by its id.
    for (const message_cell& m : message_cells) a.push_back({m.r, "message " + std::to_string(m.id)});
    return a;
}

canvas picture_level_menus(int language)
{
    // The two 430 x 450 menus are stacked at the left; the highlights and the volume panel lie to
    // their right.
    canvas c = make_canvas(840, 900);
    // The death menu lacks Continue, but its Restart and Quit keep the pause menu's rows, offset
    // only by top.
    for (int top : {0, 450}) {
        bool death = top == 450;
        draw_panel(c, {0, top, 430, top + 450}, death ? rgb(120, 50, 45) : rgb(70, 90, 130));
        draw_text_in(c, {20, top + 20, 410, top + 75},
                     death ? tr(language, "A character died", "Postava zahynula") : tr(language, "Pause", "Pauza"), face::serif, 44,
                     rgb(255, 240, 210), rgb(0, 0, 0, 200));
        if (!death) draw_item(c, item_rect(401, 489, top), tr(language, "Continue", "Pokračovat"));
        draw_item(c, item_rect(511, 594, top), tr(language, "Restart", "Znovu"));
        draw_item(c, item_rect(611, 694, top), tr(language, "Quit", "Konec"));
    }
    draw_highlight(c, {450, 50, 810, 190}, 785, 365, {781, 401, 1149, 489}, tr(language, "Continue", "Pokračovat"));
    // The death menu's restart highlight (from y 195) shares the pause menu's
    // (from y 190); the text sits where both put it on screen.
    draw_highlight(c, {450, 190, 810, 290}, 785, 505, {781, 511, 1149, 594}, tr(language, "Restart", "Znovu"));
    draw_highlight(c, {450, 290, 810, 410}, 785, 605, {781, 611, 1149, 694}, tr(language, "Quit", "Konec"));

    // Volume panel at (760, 342): slider tracks under the knobs at x 859 and
    // 1004, knob tops from y 447 to 627.
    rect panel{430, 450, 840, 860};
    draw_panel(c, panel, rgb(60, 100, 90));
    draw_text_in(c, {panel.left + 20, panel.top + 15, panel.right - 20, panel.top + 60}, tr(language, "Volume", "Hlasitost"),
                 face::serif, 40, rgb(255, 240, 210), rgb(0, 0, 0, 200));
    const char* labels[2] = {tr(language, "Music", "Hudba"), tr(language, "Sounds", "Zvuky")};
    const int knob_x[2] = {859, 1004};
    for (int k = 0; k < 2; ++k) {
        // knob_x is a knob's left edge on screen. Subtracting the panel's screen x of 760 and
        // adding half the 50-wide knob gives the track centre. Example: 859 gives 430 + 99 + 25 =
        // 554, and 1004 gives 699.
        int x = panel.left + knob_x[k] - 760 + 25;  // track centre in the picture
        // The track runs from the top knob position (555) to the lowest knob top plus the knob's
        // 20-pixel height (755).
        int top = panel.top + 447 - 342, bottom = panel.top + 627 - 342 + 20;
        fill_round_rect(c, {x - 6, top, x + 6, bottom}, 6, rgb(30, 30, 30, 220));
        line(c, {static_cast<float>(x), top + 4.0f}, {static_cast<float>(x), bottom - 4.0f}, 2, rgb(120, 220, 160));
        draw_text_in(c, {x - 70, bottom + 8, x + 70, bottom + 48}, labels[k], face::sans_bold, 28, rgb(255, 240, 210),
                     rgb(0, 0, 0, 200));
        // The plus sign marks the track's top and the minus sign (U+2212, as UTF-8) its bottom.
        draw_text_in(c, {x + 12, top - 6, x + 70, top + 16}, "+", face::sans_bold, 20, rgb(255, 255, 255));
        draw_text_in(c, {x + 12, bottom - 20, x + 70, bottom + 2}, "−", face::sans_bold, 20, rgb(255, 255, 255));
    }
    fill_round_rect(c, {458, 868, 508, 888}, 6, rgb(200, 200, 210));
    outline_rect(c, {458, 868, 508, 888}, rgb(60, 60, 70), 2);
    line(c, {466, 878}, {500, 878}, 2, rgb(90, 90, 100));
    fill_round_rect(c, {558, 868, 608, 888}, 6, rgb(255, 220, 90));
    outline_rect(c, {558, 868, 608, 888}, rgb(120, 80, 0), 2);
    line(c, {566, 878}, {600, 878}, 2, rgb(150, 100, 0));
    return c;
}

canvas picture_level_messages(int language)
{
    canvas c = make_canvas(1330, 1540);
    for (const message_cell& m : message_cells) {
        rect r = m.r;
        // Completion is green, and the missing-gem message and every failure message from id 13
        // are red. The save and load messages (5..12) are blue.
        colour base = m.id == 1 ? rgb(70, 140, 70) : m.id == 2 || m.id >= 13 ? rgb(150, 70, 50) : rgb(60, 90, 140);
        // The darker plate, 6 pixels wider on each side, shows as a rim around the inner plate.
        fill_round_rect(c, {r.left + 4, r.top + 4, r.right - 4, r.bottom - 4}, 22, shade(base, 0.5f));
        fill_round_rect(c, {r.left + 10, r.top + 10, r.right - 10, r.bottom - 10}, 18, base);
        draw_text_in(c, {r.left + 30, r.top + 20, r.right - 30, r.bottom - 20}, message_text(m.id, language), face::sans_bold, 46,
                     rgb(255, 250, 230), rgb(0, 0, 0, 200));
    }
    return c;
}

}  // namespace mkdata
