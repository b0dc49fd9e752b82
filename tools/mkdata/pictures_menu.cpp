// The main menu's pictures: background with the item texts, the highlighted
// item rows, the scrolling sky, the river cells and the birds with the splash.
#include <cmath>
#include <numbers>

#include "tools/mkdata/art.h"
#include "tools/mkdata/pictures.h"
#include "tools/mkdata/scenery.h"

namespace mkdata {

namespace {

constexpr float pi = std::numbers::pi_v<float>;
// Screen top-left of the item rows, and the height of one row; the highlight strip is ten rows of
// 800 x 75.
constexpr int strip_x = 562, strip_y = 297, row_height = 75;

// The x range comes per language from main_menu_texts. Row i spans strip_y + 75 i, inset by 4
// pixels. Example: i = 2 gives y 376..447.
rect item_text_rect(int i, int language)
{
    const menu_item_text& t = main_menu_texts[i];
    int l = language == 1 ? t.left_cz : t.left_en, r = language == 1 ? t.right_cz : t.right_en;
    return {l, strip_y + row_height * i + 4, r, strip_y + row_height * (i + 1) - 4};
}

const char* item_text(int i, int language) { return language == 1 ? main_menu_texts[i].cz : main_menu_texts[i].en; }

// Left and right edge of the river's water on screen row y, as the menu's
// splash test walks them.
void river_bounds(int y, int* left, int* right)
{
    // Replays the river's edges row by row from 905 down to y, so a row above 905 keeps 225..245.
    // The right edge widens by 1 per row past 965. The left edge jumps to 200 at row 930 and moves
    // left on the even rows 932..948. It then moves right on rows 971..1059 and jumps 30 at row
    // 1020. Example: y = 950 gives left 191 (nine even rows) and right 245.
    int l = 225, r = 245;
    for (int row = 905; row <= y; ++row) {
        if (row > 965) r += 1;
        if (row == 930)
            l = 200;
        else if (row >= 931 && row <= 949 && row % 2 == 0)
            l -= 1;
        else if (row >= 971 && row <= 1059)
            l += 1;
        if (row == 1020) l += 30;
    }
    *left = l;
    *right = r;
}

}  // namespace

// In the sixth item each language's text names the other language.
const menu_item_text main_menu_texts[10] = {
    {660, 1260, 550, 1370, "Continue playing", "Pokračovat ve hře"},
    {645, 1280, 650, 1280, "Choose an episode", "Výběr epizody"},
    {810, 1120, 850, 1080, "Players", "Hráči"},
    {850, 1080, 840, 1090, "Book", "Kniha"},
    {775, 1160, 700, 1230, "Best results", "Nejlepší výsledky"},
    {675, 1260, 700, 1230, "Čeština (Czech)", "English (angličtina)"},
    {745, 1180, 750, 1180, "Settings", "Nastavení"},
    {860, 1060, 790, 1130, "Help", "Nápověda"},
    {820, 1100, 850, 1080, "Story", "Příběh"},
    {860, 1060, 850, 1080, "Quit", "Konec"},
};

std::vector<area> areas_menup(int)
{
    std::vector<area> a;
    // Ten 800 x 75 rows, matching the row positions picture_menu_items uses.
    for (int i = 0; i < 10; ++i) a.push_back({{0, row_height * i, 800, row_height * (i + 1)}, "item " + std::to_string(i)});
    return a;
}

std::vector<area> areas_river()
{
    std::vector<area> a;
    // Two rows of five 196 x 202 cells with 2-pixel gaps, listed row by row; picture_river takes
    // each cell's phase from this order.
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 5; ++k) a.push_back({{2 + 200 * k, 2 + 210 * r, 198 + 200 * k, 204 + 210 * r}, "river cell"});
    return a;
}

std::vector<area> areas_mscre()
{
    std::vector<area> a;
    for (int c = 0; c < 2; ++c)
        for (int f = 0; f < 84; ++f) {
            // 84 frames per direction, 18 per 27 x 42 row, so the fifth row holds 12. Left-flying
            // frames start 210 lower.
            int x = 27 * (f % 18), y = 42 * (f / 18) + 210 * c;
            a.push_back({{x, y, x + 27, y + 42}, c ? "bird flying left" : "bird flying right"});
        }
    // Two rows of fourteen 20 x 10 splash cells, at y 420 and 440.
    for (int row : {420, 440})
        for (int f = 0; f < 14; ++f) a.push_back({{22 * f, row, 22 * f + 20, row + 10}, "splash"});
    return a;
}

canvas picture_main_screen(int language)
{
    canvas c = make_canvas(1920, 1080);
    // The sky is left transparent: the menu draws the scrolling sky and the
    // birds behind this picture.
    draw_hills(c, 300.0f);
    draw_text_in(c, {0, 60, 1920, 250}, "Tessmor Lumarindale", face::serif, 130, rgb(255, 240, 200), rgb(20, 30, 60, 220));
    fill_round_rect(c, {520, 282, 1400, 1062}, 30, rgb(60, 40, 20, 200));
    fill_round_rect(c, {532, 294, 1388, 1050}, 24, rgb(110, 80, 45, 190));
    for (int i = 0; i < 10; ++i)
        draw_text_in(c, item_text_rect(i, language), item_text(i, language), face::sans_bold, 48, rgb(250, 235, 200),
                     rgb(0, 0, 0, 200));
    // Banks of the river that the menu animates at (179, 878).
    fill_rect(c, {170, 870, 390, 1080}, rgb(85, 70, 45));
    return c;
}

canvas picture_menu_items(int language)
{
    canvas c = make_canvas(800, 750);
    for (int i = 0; i < 10; ++i) {
        rect t = item_text_rect(i, language);
        // Shifting by the strip's origin puts row i at y 75 i + 4, inside its areas_menup row. The
        // 2-pixel vertical padding still leaves a 2-pixel margin.
        rect local{t.left - strip_x, t.top - strip_y, t.right - strip_x, t.bottom - strip_y};
        fill_round_rect(c, {local.left - 10, local.top - 2, local.right + 10, local.bottom + 2}, 20, rgb(255, 210, 80, 90));
        draw_text_in(c, local, item_text(i, language), face::sans_bold, 48, rgb(255, 255, 140), rgb(120, 60, 0, 220));
    }
    return c;
}

canvas picture_menu_sky(int)
{
    canvas c = make_canvas(1920, 540);
    draw_sky(c, {0, 0, 1920, 540}, true);
    return c;
}

canvas picture_river(int)
{
    canvas c = make_canvas(1004, 414);
    std::vector<area> cells = areas_river();
    for (size_t k = 0; k < cells.size(); ++k) {
        rect r = cells[k].r;
        clip_scope clip(c, r);
        // The ten cells step the wave through one full cycle, so they loop when played in order.
        float phase = static_cast<float>(k) / cells.size();
        for (int y = 0; y < r.height(); ++y) {
            // Cell row y is screen row 878 + y. Rows above 905 use a fixed 228..242. The range is
            // then widened by 6 pixels each side, and its outer 3 pixels are drawn pale as foam.
            int sy = 878 + y;
            int l = 228, rr = 242;
            if (sy >= 905) river_bounds(sy, &l, &rr);
            l -= 6;
            rr += 6;
            for (int x = l; x < rr; ++x) {
                float wave = std::sin((x * 0.15f) + (sy * 0.3f) - phase * 2 * pi) * 0.5f + 0.5f;
                colour water = mix(rgb(40, 100, 170), rgb(120, 190, 235), wave * 0.7f);
                if (x < l + 3 || x >= rr - 3) water = rgb(220, 235, 245);
                // The river stands at screen x 179. Example: at row 878 the columns 222..247 land
                // in cell columns 43..68.
                put_pixel(c, r.left + x - 179, r.top + y, water);
            }
        }
    }
    return c;
}

canvas picture_menu_creatures(int)
{
    canvas c = make_canvas(486, 450);
    std::vector<area> a = areas_mscre();
    for (const area& cell : a) {
        rect r = cell.r;
        clip_scope clip(c, r);
        // Cells 42 high are bird frames; the 10-high cells are splash frames.
        if (r.height() == 42) {
            bool left = r.top >= 210;
            // Inverts areas_mscre's layout. Example: left 54, top 252 is a left-flying bird, frame
            // (42 / 42) * 18 + 2 = 20.
            int f = (r.top % 210) / 42 * 18 + r.left / 27;
            // Six wing beats over the 84 frames.
            float wing = std::sin(2 * pi * f * 6 / 84.0f);
            // d mirrors every x offset for left-flying birds.
            float cx = r.left + 13.5f, cy = r.top + 22.0f, d = left ? -1.0f : 1.0f;
            colour body = left ? rgb(90, 60, 130) : rgb(60, 60, 70);
            fill_ellipse(c, {cx, cy}, 9, 4.5f, body);
            fill_ellipse(c, {cx + 8 * d, cy - 2}, 3.5f, 3.5f, body);
            fill_polygon(c, {{cx + 11 * d, cy - 2}, {cx + 14 * d, cy - 1}, {cx + 11 * d, cy}}, rgb(240, 170, 40));
            line(c, {cx - 2 * d, cy - 1}, {cx - 6 * d, cy - 1 - 10 * wing}, 3, shade(body, 1.3f));
            line(c, {cx - 9 * d, cy}, {cx - 13 * d, cy - 2}, 2, body);
        } else {
            int f = r.left / 22;
            // t runs 0..1 over the fourteen frames. The middle drop rises 8 pixels and the outer
            // ones 0.6 of that, and the alpha fades from 255 to 76.
            float t = f / 13.0f;
            for (int k = 0; k < 3; ++k) {
                float x = r.left + 4 + 6 * k, y = r.top + 9 - 8 * std::sin(pi * t) * (k == 1 ? 1.0f : 0.6f);
                fill_ellipse(c, {x, y}, 1.5f, 1.5f, rgb(200, 230, 255, static_cast<uint8_t>(255 * (1 - t * 0.7f))));
            }
        }
    }
    return c;
}

}  // namespace mkdata
