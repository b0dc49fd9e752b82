// Start-up pictures: the loading screen, the covers, the progress frames, the
// pointer strip and the help panel.
#include <cmath>
#include <cstdio>
#include <numbers>

#include "tools/mkdata/art.h"
#include "tools/mkdata/pictures.h"
#include "tools/mkdata/scenery.h"

namespace mkdata {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// Progress frame by its place in the strip: the step shown there.
constexpr int frame_percent[6] = {20, 40, 60, 80, 100, 0};

}  // namespace

std::vector<area> areas_loadingp()
{
    std::vector<area> a;
    for (int i = 0; i < 6; ++i) a.push_back({{200 * i, 0, 200 * i + 200, 200}, std::to_string(frame_percent[i]) + " %"});
    return a;
}

std::vector<area> areas_cursor()
{
    std::vector<area> a{{{0, 0, 50, 70}, "pointer"}};
    for (int size = 50; size <= 650; size += 60) a.push_back({{size, 0, size + 60, 60}, "ripple"});
    return a;
}

canvas picture_loading(int)
{
    canvas c = make_canvas(1920, 1080);
    draw_landscape(c, 0.0f);
    draw_text_in(c, {0, 170, 1920, 330}, "Tessmor Lumarindale", face::serif, 120, rgb(255, 240, 200), rgb(0, 0, 0, 180));
    for (int k = 0; k < 3; ++k)
        draw_character(c, {760 + 150 * k, 780, 760 + 150 * k + 100, 980}, character_colour(k), {pose_kind::front, 0, false});
    return c;
}

canvas picture_blank(int) { return make_canvas(1920, 1080); }

canvas picture_black(int)
{
    canvas c = make_canvas(1920, 1080);
    fill_rect(c, {0, 0, 1920, 1080}, rgb(0, 0, 0));
    return c;
}

canvas picture_loading_frames(int)
{
    canvas c = make_canvas(1200, 200);
    for (const area& a : areas_loadingp()) {
        int i = a.r.left / 200, percent = frame_percent[i];
        point o{a.r.left + 100.0f, 100};
        fill_ellipse(c, o, 92, 92, rgb(20, 30, 50, 200));
        outline_ellipse(c, o, 80, 80, 14, rgb(70, 80, 100));
        // The filled share of the ring, as short segments.
        int steps = percent * 2;
        for (int s = 0; s < steps; ++s) {
            float a0 = -pi / 2 + 2 * pi * s / 200, a1 = -pi / 2 + 2 * pi * (s + 1) / 200;
            line(c, {o.x + 80 * std::cos(a0), o.y + 80 * std::sin(a0)}, {o.x + 80 * std::cos(a1), o.y + 80 * std::sin(a1)}, 13,
                 mix(rgb(80, 200, 255), rgb(120, 255, 140), s / 200.0f));
        }
        char label[8];
        std::snprintf(label, sizeof label, "%d %%", percent);
        draw_text_in(c, {a.r.left + 40, 70, a.r.left + 160, 130}, label, face::sans_bold, 40, rgb(255, 255, 255));
    }
    return c;
}

canvas picture_cursor_strip(int)
{
    canvas c = make_canvas(710, 70);
    std::vector<point> arrow{{2, 2}, {2, 52}, {14, 41}, {23, 62}, {32, 58}, {23, 38}, {40, 38}};
    std::vector<point> shadow;
    for (point p : arrow) shadow.push_back({p.x + 3, p.y + 3});
    fill_polygon(c, shadow, rgb(0, 0, 0, 110));
    fill_polygon(c, arrow, rgb(20, 20, 20));
    std::vector<point> inner{{5, 9}, {5, 45}, {15, 36}, {24, 56}, {28, 54}, {19, 34}, {32, 34}};
    fill_polygon(c, inner, rgb(255, 250, 235));
    // Click ripple: rings that grow and fade, one per 60-pixel cell.
    std::vector<area> a = areas_cursor();
    for (size_t k = 1; k < a.size(); ++k) {
        float t = static_cast<float>(k - 1) / (a.size() - 2);
        point o{a[k].r.left + 30.0f, 30};
        outline_ellipse(c, o, 6 + 20 * t, 6 + 20 * t, 4 - 2 * t, rgb(255, 255, 200, static_cast<uint8_t>(255 * (1 - t * 0.8f))));
        outline_ellipse(c, o, 3 + 12 * t, 3 + 12 * t, 2, rgb(255, 220, 120, static_cast<uint8_t>(200 * (1 - t))));
    }
    return c;
}

canvas picture_help(int)
{
    // The panel behind the level's title, hints and the collectible counter;
    // the game draws the texts (title centred on x 230, counter at 407, 320).
    canvas c = make_canvas(470, 420);
    fill_round_rect(c, {0, 0, 470, 420}, 24, rgb(90, 60, 30));
    fill_round_rect(c, {6, 6, 464, 414}, 20, rgb(240, 225, 185));
    vertical_gradient(c, {30, 24, 440, 70}, rgb(225, 200, 150), rgb(240, 225, 185));
    line(c, {40, 72}, {420, 72}, 2, rgb(150, 110, 60));
    line(c, {40, 300}, {420, 300}, 1, rgb(170, 140, 90));
    draw_gem(c, {360, 310, 396, 346}, rgb(60, 200, 230));
    return c;
}

}  // namespace mkdata
