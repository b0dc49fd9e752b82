// The decorations' pictures of pack 2: a dripping rock, an analogue and a
// digital clock, the machine that runs in the light, lamps, a water wheel, a
// pendulum, a wall clock whose hands turn on their own, and a vase that
// topples, and the Nim terminal.
#include <cmath>
#include <cstdio>

#include "tools/mkdata/decoration_looks.h"

namespace mkdata {

namespace {

constexpr float pi = 3.14159265f;
const colour ink = rgb(30, 25, 20);
const colour brass = rgb(200, 160, 70);
const colour stone = rgb(120, 112, 100);

point at_angle(point c, float radius, float turns)
{
    const float a = turns * 2 * pi;
    return {c.x + radius * std::sin(a), c.y - radius * std::cos(a)};
}

// A rock lip with a drop growing under it, falling and bursting; the last
// picture (held a while) is the lip alone.
canvas picture_drip(int)
{
    canvas c = make_canvas(512, 60);
    for (int f = 0; f < 16; ++f) {
        const int x = 32 * f;
        clip_scope keep(c, {x, 0, x + 30, 60});
        fill_polygon(c, {{float(x), 0}, {float(x + 30), 0}, {float(x + 20), 10}, {float(x + 10), 10}}, stone);
        const colour water = rgb(90, 170, 255), rim = rgb(20, 70, 160);
        if (f < 10) {
            const point at{x + 15.0f, 12.0f + f * 0.6f};
            fill_ellipse(c, at, 2.5f + f * 0.3f, 2.5f + f * 0.45f, rim);
            fill_ellipse(c, at, 1.5f + f * 0.3f, 1.5f + f * 0.45f, water);
        } else if (f < 14) {
            const point at{x + 15.0f, 18.0f + (f - 10) * 11.0f};
            fill_ellipse(c, at, 5, 7, rim);
            fill_ellipse(c, at, 4, 6, water);
        } else if (f == 14) {
            // The drop bursts into a crown of small drops.
            for (const point at : {point{x + 7.0f, 54}, point{x + 11.0f, 49}, point{x + 15.0f, 47}, point{x + 19.0f, 49},
                                   point{x + 23.0f, 54}})
                fill_ellipse(c, at, 2, 2, water);
        }
    }
    return c;
}

// Hand n of 60 (n minutes past the hour) in the 60 x 60 picture at (left, top).
void draw_hand(canvas& c, int left, int top, int n, float length, float width, colour col)
{
    clip_scope keep(c, {left, top, left + 60, top + 60});
    const point centre{left + 30.0f, top + 30.0f};
    line(c, centre, at_angle(centre, length, n / 60.0f), width, col);
}

void draw_dial(canvas& c, point centre, float radius, colour face)
{
    fill_ellipse(c, centre, radius, radius, face);
    outline_ellipse(c, centre, radius - 1, radius - 1, radius / 12, brass);
    for (int h = 0; h < 12; ++h)
        line(c, at_angle(centre, radius * 0.72f, h / 12.0f), at_angle(centre, radius * 0.86f, h / 12.0f),
             h % 3 == 0 ? radius / 10 : radius / 20, ink);
}

// Rows 7 and 8 the hour hand, 9 and 10 the minute hand, 11 and 12 the
// second hand, each 60 pictures of 60 x 60; the four dials in the last
// column from y 540.
canvas picture_clock(int)
{
    canvas c = make_canvas(1920, 780);
    for (int n = 0; n < 60; ++n) {
        const int left = 60 * (n % 30), row = n / 30;
        draw_hand(c, left, 60 * (7 + row), n, 15, 4, ink);
        draw_hand(c, left, 60 * (9 + row), n, 23, 3, ink);
        draw_hand(c, left, 60 * (11 + row), n, 25, 1.2f, rgb(200, 30, 30));
    }
    const colour faces[4] = {rgb(250, 245, 225), rgb(225, 235, 250), rgb(240, 220, 200), rgb(215, 240, 215)};
    for (int d = 0; d < 4; ++d) draw_dial(c, {1890, 570.0f + 60 * d}, 29, faces[d]);
    return c;
}

// Seven segments of a digit in the box at (left, top), 6 x 12.
void draw_digit(canvas& c, int left, int top, int d, colour col)
{
    static const char* const lit[10] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};
    const float l = left + 0.5f, r = left + 5.5f, t = top + 0.5f, m = top + 6.0f, b = top + 11.5f;
    for (const char* s = lit[d]; *s; ++s) {
        switch (*s) {
        case 'a': line(c, {l, t}, {r, t}, 1.2f, col); break;
        case 'b': line(c, {r, t}, {r, m}, 1.2f, col); break;
        case 'c': line(c, {r, m}, {r, b}, 1.2f, col); break;
        case 'd': line(c, {l, b}, {r, b}, 1.2f, col); break;
        case 'e': line(c, {l, m}, {l, b}, 1.2f, col); break;
        case 'f': line(c, {l, t}, {l, m}, 1.2f, col); break;
        default: line(c, {l, m}, {r, m}, 1.2f, col); break;
        }
    }
}

// The body {0, 0, 60, 18} with the colons; the digits 0-9 at (10 d, 40).
canvas picture_digital_clock(int)
{
    canvas c = make_canvas(100, 52);
    fill_round_rect(c, {0, 0, 60, 18}, 3, rgb(25, 30, 35));
    outline_rect(c, {0, 0, 60, 18}, rgb(110, 120, 130));
    const colour green = rgb(80, 255, 120);
    for (float x : {20.5f, 39.5f}) {
        fill_ellipse(c, {x, 7}, 1, 1, green);
        fill_ellipse(c, {x, 12}, 1, 1, green);
    }
    for (int d = 0; d < 10; ++d) draw_digit(c, 10 * d, 40, d, green);
    return c;
}

// A turbine of three blades, turned by `turn` of a whole turn, in a box.
void draw_turbine(canvas& c, rect box, float turn)
{
    const point centre{box.left + box.width() / 2.0f, box.top + box.height() / 2.0f};
    fill_rect(c, box, rgb(40, 45, 55));
    for (int b = 0; b < 3; ++b) {
        const float t = turn + b / 3.0f;
        fill_polygon(c, {centre, at_angle(centre, 42, t - 0.03f), at_angle(centre, 44, t + 0.04f)}, rgb(230, 190, 60));
    }
    fill_ellipse(c, centre, 7, 7, rgb(90, 90, 100));
}

// Fifteen pictures of 91 x 91, five a row from (1, 158) with a step of 93
// and rows 97 apart; the housing {180, 0, 360, 150} with a window where the
// picture shows through at (44, 49).
canvas picture_light_machine(int)
{
    canvas c = make_canvas(465, 449);
    for (int f = 0; f < 15; ++f) {
        const int left = 93 * (f % 5) + 1, top = 158 + 97 * (f / 5);
        clip_scope keep(c, {left, top, left + 91, top + 91});
        draw_turbine(c, {left, top, left + 91, top + 91}, f / 45.0f);
    }
    const rect housing{180, 0, 360, 150};
    fill_round_rect(c, housing, 10, rgb(90, 100, 120));
    outline_rect(c, housing, rgb(40, 45, 55), 3);
    clear_rect(c, {224, 49, 315, 140});
    outline_rect(c, {222, 47, 317, 142}, rgb(200, 200, 210), 2);
    fill_rect(c, {196, 14, 344, 36}, rgb(30, 35, 45));
    for (int i = 0; i < 6; ++i) fill_ellipse(c, {208.0f + 25 * i, 25}, 5, 5, i % 2 ? rgb(90, 220, 90) : rgb(230, 80, 60));
    return c;
}

void draw_lamp(canvas& c, int left, float glow)
{
    clip_scope keep(c, {left, 0, left + 30, 60});
    fill_rect(c, {left + 13, 30, left + 17, 60}, rgb(50, 50, 55));
    fill_rect(c, {left + 8, 56, left + 22, 60}, rgb(50, 50, 55));
    if (glow > 0) radial_glow(c, {left + 15.0f, 16}, 15, rgb(255, 230, 140, static_cast<uint8_t>(200 * glow)));
    fill_ellipse(c, {left + 15.0f, 16}, 7, 10, mix(rgb(90, 85, 70), rgb(255, 245, 190), glow));
    outline_ellipse(c, {left + 15.0f, 16}, 8, 11, 2, rgb(50, 50, 55));
}

// Eight 30 x 60 pictures of a street lamp flickering (the last one dark, held
// a while), and at x 300 the lamp burning steadily while the level is dark.
canvas picture_lamp(int)
{
    canvas c = make_canvas(330, 60);
    const float glow[8] = {1, 0.8f, 1, 0.5f, 0.9f, 0.3f, 0.7f, 0};
    for (int f = 0; f < 8; ++f) draw_lamp(c, 30 * f, glow[f]);
    draw_lamp(c, 300, 1);
    return c;
}

// A bulb on its cord: twenty 60 x 60 pictures side by side, no gap. The
// level start puts it on picture 18 at x 1080; the last picture, alight, is
// held a long while, then the strip runs from picture 0 again: a flicker
// whose buzz starts with the flash of picture 1.
canvas picture_bulb(int)
{
    constexpr int frames = 20, size = 60;
    canvas c = make_canvas(frames * size, size);
    const float glow[frames] = {0,    1, 0.1f, 0.8f, 0.5f, 1,    0.3f, 0.9f, 1, 1,
                                0.1f, 1, 0.1f, 0.6f, 0,    0.9f, 0.2f, 0.7f, 1, 1};
    for (int f = 0; f < frames; ++f) {
        const int left = size * f;
        clip_scope keep(c, {left, 0, left + size, size});
        const point centre{left + 30.0f, 36};
        if (glow[f] > 0) radial_glow(c, centre, 28, rgb(255, 240, 160, static_cast<uint8_t>(230 * glow[f])));
        line(c, {left + 30.0f, 0}, {left + 30.0f, 20}, 2, rgb(40, 40, 40));
        fill_rect(c, {left + 25, 18, left + 35, 26}, rgb(110, 110, 100));
        fill_ellipse(c, centre, 9, 11, mix(rgb(90, 90, 80), rgb(255, 250, 215), glow[f]));
        outline_ellipse(c, centre, 9, 11, 1.5f, rgb(60, 60, 55));
    }
    return c;
}

canvas picture_wheel(int)
{
    canvas c = make_canvas(120, 120);
    const point centre{60, 60};
    const colour wood = rgb(150, 100, 50);
    outline_ellipse(c, centre, 56, 56, 6, wood);
    for (int s = 0; s < 8; ++s) {
        line(c, centre, at_angle(centre, 54, s / 8.0f), 4, wood);
        const point tip = at_angle(centre, 56, s / 8.0f + 1 / 16.0f);
        fill_ellipse(c, tip, 5, 5, s == 0 ? rgb(220, 40, 40) : rgb(110, 70, 35));
    }
    fill_ellipse(c, centre, 9, 9, rgb(80, 60, 40));
    return c;
}

// The rod hangs from (30, 0).
canvas picture_pendulum(int)
{
    canvas c = make_canvas(60, 210);
    line(c, {30, 2}, {30, 180}, 3, brass);
    fill_ellipse(c, {30, 182}, 24, 24, brass);
    fill_ellipse(c, {26, 178}, 10, 10, rgb(240, 215, 140));
    fill_ellipse(c, {30, 3}, 3, 3, ink);
    return c;
}

canvas picture_wall_clock(int)
{
    canvas c = make_canvas(120, 120);
    draw_dial(c, {60, 60}, 58, rgb(250, 245, 225));
    return c;
}

// A hand pointing at twelve from the centre (60, 60) of a 120 x 120 picture.
canvas hand_picture(float length, float width, colour col)
{
    canvas c = make_canvas(120, 120);
    line(c, {60, 60}, {60, 60 - length}, width, col);
    fill_ellipse(c, {60, 60}, width + 1, width + 1, col);
    return c;
}
canvas picture_hour_hand(int) { return hand_picture(28, 5, ink); }
canvas picture_minute_hand(int) { return hand_picture(42, 3.5f, ink); }
canvas picture_second_hand(int) { return hand_picture(48, 1.5f, rgb(200, 30, 30)); }

// A vase standing on its foot; it topples about its bottom right corner.
canvas picture_vase(int)
{
    canvas c = make_canvas(60, 90);
    const colour clay = rgb(190, 95, 55);
    fill_polygon(c, {{18, 0}, {42, 0}, {38, 14}, {56, 40}, {48, 78}, {40, 90}, {20, 90}, {12, 78}, {4, 40}, {22, 14}}, clay);
    fill_rect(c, {6, 40, 54, 48}, rgb(40, 30, 25));
    fill_rect(c, {10, 60, 50, 64}, rgb(230, 200, 140));
    return c;
}

// The Nim terminal: a cabinet with a dark screen for three heaps of pebbles,
// and beside it on the same texture the pebble, the heap markers, the lost
// and your-turn bars and the thinking lights.
canvas picture_nim_terminal(int)
{
    canvas c = make_canvas(330, 300);
    fill_round_rect(c, {0, 0, 150, 180}, 8, brass);
    outline_rect(c, {0, 0, 150, 180}, ink, 2);
    fill_rect(c, {30, 6, 120, 136}, rgb(10, 30, 20));
    outline_rect(c, {30, 6, 120, 136}, ink, 2);
    for (int h = 0; h < 3; ++h) line(c, {45.0f + 30 * h, 124}, {45.0f + 30 * h, 132}, 2, rgb(60, 120, 80));
    fill_rect(c, {20, 146, 130, 170}, shade(brass, 0.7f));
    for (int b = 0; b < 5; ++b) fill_ellipse(c, {33.0f + 21 * b, 158}, 6, 6, b == 0 ? rgb(60, 140, 220) : rgb(200, 60, 40));
    fill_ellipse(c, {6, 216}, 6, 6, rgb(120, 230, 140));
    outline_ellipse(c, {6, 216}, 5.5f, 5.5f, 1, rgb(20, 90, 40));
    for (int h = 0; h < 3; ++h)
        fill_polygon(c, {{225.0f + 30 * h, 20}, {219.0f + 30 * h, 8}, {231.0f + 30 * h, 8}}, rgb(250, 220, 60));
    fill_rect(c, {187, 52, 207, 121}, rgb(200, 40, 30));
    fill_rect(c, {304, 52, 324, 121}, rgb(60, 200, 80));
    for (int q = 0; q < 7; ++q) {
        const point at{30 * q + 15.0f, 285};
        fill_ellipse(c, at, 8, 8, ink);
        fill_ellipse(c, at, 6, 6, mix(rgb(80, 20, 20), rgb(255, 90, 60), q / 6.0f));
    }
    return c;
}

}  // namespace

const std::vector<decoration_look>& decoration_looks()
{
    // name, texture, picture size, first picture, frames, period, gap, centre
    static const std::vector<decoration_look> looks = {
        {"drip", 512, 60, 30, 60, 0, 0, 16, 8, 2, 0, 0, "16 pictures of 30 x 60: a drop forms, falls and splashes",
         picture_drip},
        {"clock", 1920, 780, 60, 60, 0, 0, 1, 1, 0, 0, 0, "hands of 60 x 60 in rows 7 to 12, four dials from (1860, 540)",
         picture_clock},
        {"digital_clock", 100, 52, 60, 18, 0, 0, 1, 1, 0, 0, 0, "the body {0, 0, 60, 18}, digits of 6 x 12 at (10 d, 40)",
         picture_digital_clock},
        {"light_machine", 465, 449, 180, 150, 0, 158, 1, 6, 0, 0, 0,
         "fifteen 91 x 91 turbine pictures from (1, 158), the housing {180, 0, 360, 150}", picture_light_machine},
        {"lamp", 330, 60, 30, 60, 0, 0, 8, 20, 0, 0, 0, "eight 30 x 60 pictures of a flickering lamp, the steady one at x 300",
         picture_lamp},
        {"bulb", 1200, 60, 60, 60, 0, 0, 20, 4, 0, 0, 0,
         "twenty 60 x 60 pictures of a flickering bulb, the last alight", picture_bulb},
        {"wheel", 120, 120, 120, 120, 0, 0, 1, 1, 0, 60, 60, "a water wheel turning about its centre", picture_wheel},
        {"pendulum", 60, 210, 60, 210, 0, 0, 1, 1, 0, 30, 0, "a pendulum hanging from (30, 0)", picture_pendulum},
        {"wall_clock", 120, 120, 120, 120, 0, 0, 1, 1, 0, 60, 60, "a clock face for the turning hands", picture_wall_clock},
        {"hour_hand", 120, 120, 120, 120, 0, 0, 1, 1, 0, 60, 60, "the hour hand about (60, 60)", picture_hour_hand},
        {"minute_hand", 120, 120, 120, 120, 0, 0, 1, 1, 0, 60, 60, "the minute hand about (60, 60)", picture_minute_hand},
        {"second_hand", 120, 120, 120, 120, 0, 0, 1, 1, 0, 60, 60, "the second hand about (60, 60)", picture_second_hand},
        {"vase", 60, 90, 60, 90, 0, 0, 1, 1, 0, 60, 90, "a vase that topples about its bottom right corner", picture_vase},
        {"nim_terminal", 330, 300, 150, 180, 0, 0, 1, 1, 0, 0, 0,
         "the Nim terminal {0, 0, 150, 180}, its pebble, heap markers, bars and thinking lights", picture_nim_terminal},
    };
    return looks;
}

int decoration_look_index(const std::string& name)
{
    const std::vector<decoration_look>& looks = decoration_looks();
    for (size_t i = 0; i < looks.size(); ++i)
        if (name == looks[i].name) return static_cast<int>(i);
    return -1;
}

const std::vector<picture_spec>& pack2_pictures()
{
    static const std::vector<picture_spec> list = [] {
        std::vector<picture_spec> l;
        const std::vector<decoration_look>& looks = decoration_looks();
        for (size_t i = 0; i < looks.size(); ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "animx_%.4d.vkg", static_cast<int>(i));
            const decoration_look& k = looks[i];
            l.push_back({name, k.texture_w, k.texture_h, -1, k.holds, {{{0, 0, k.texture_w, k.texture_h}, k.name}}, k.make});
        }
        return l;
    }();
    return list;
}

}  // namespace mkdata
