// The shared in-level atlases: anim.vkg (HUD, marks, progress and wait sign,
// objects drawn from fixed rectangles), anim2.vkg (blocks) and anim3.vkg
// (block sparkles).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/mkdata/art.h"
#include "tools/mkdata/pictures.h"

namespace mkdata {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

enum class art {
    frame,        // labelled placeholder
    hud_face,     // character indicator frame (param: character * 8 + frame)
    fall_proof,   // indicator of a fall-proof character
    death_mark,
    pair_mark,    // param 1..3, +10 for the fall-proof row
    push_mark,
    hud_bar,      // param: rows of text (1 or 2)
    gem,          // flying collectible
    progress,     // level-loading strip cell (param: cell)
    wait_sign,
    spotlight,
    crack,        // param: stage
    moon,
    fish,         // param: frame
    walker,       // param: frame, +8 walking left
    generator,    // param 0 off, 1 on
    laser_off,
    projectile,   // param 0 normal, 1 fast, 2 episode 3
    teleport_b,   // param: frame
    door,         // param: frame
    lever,        // param: frame
    ladder,
    check_box,    // param 1 ticked
    collectible,  // param: frame
    help_pickup,
};

struct piece {
    rect r;
    const char* what;
    art kind;
    int param = 0;
};

std::vector<piece> anim_pieces()
{
    std::vector<piece> p;
    // HUD: the character indicator, seven frames per character.
    for (int ch = 0; ch < 3; ++ch)
        for (int f = 0; f < 7; ++f)
            p.push_back({{(f + 25) * 60, (ch + 10) * 60, (f + 26) * 60, (ch + 11) * 60}, "character indicator", art::hud_face, ch * 8 + f});
    p.push_back({{1500, 810, 1560, 870}, "fall-proof indicator", art::fall_proof});
    p.push_back({{1290, 390, 1350, 450}, "death mark", art::death_mark});
    for (int m = 1; m <= 3; ++m) {
        p.push_back({{1500 + 60 * m, 784, 1560 + 60 * m, 800}, "pair mark", art::pair_mark, m});
        p.push_back({{1500 + 60 * m, 814, 1560 + 60 * m, 830}, "pair mark (fall-proof)", art::pair_mark, 10 + m});
    }
    p.push_back({{1500, 786, 1560, 796}, "push needs Ctrl", art::push_mark});
    p.push_back({{1125, 1802, 1325, 1842}, "HUD bar: steps", art::hud_bar, 1});
    p.push_back({{1710, 1802, 2031, 1842}, "HUD bar: steps and time", art::hud_bar, 1});
    p.push_back({{900, 1802, 1100, 1872}, "HUD bar: steps and best", art::hud_bar, 2});
    p.push_back({{1350, 1802, 1671, 1872}, "HUD bar: all", art::hud_bar, 2});
    p.push_back({{1875, 915, 1975, 975}, "flying collectible", art::gem});
    // Level loading: the frame (also the wait sign) and 13 progress cells.
    p.push_back({{930, 1380, 1350, 1470}, "wait sign", art::wait_sign});
    for (int n = 0; n < 13; ++n) p.push_back({{90 * n, 599, 90 * n + 90, 689}, "progress", art::progress, n});
    // Environment.
    p.push_back({{1860, 1860, 2040, 2040}, "spotlight", art::spotlight});
    // The login screen's default-account box.
    p.push_back({{1860, 525, 1893, 558}, "check box ticked", art::check_box, 1});
    p.push_back({{1920, 525, 1953, 558}, "check box empty", art::check_box, 0});
    for (int n = 0; n < 8; ++n) p.push_back({{30 * n, 930, 30 * n + 30, 960}, "crack mask", art::crack, n});
    p.push_back({{1530, 510, 1596, 576}, "night picture", art::moon});
    for (int f = 0; f < 13; ++f) p.push_back({{(f + 16) * 60, 875, (f + 17) * 60, 925}, "fish", art::fish, f});
    for (int f = 0; f < 16; ++f) p.push_back({{f * 30, 965, f * 30 + 30, 995}, "walker", art::walker, f});
    // Objects with fixed rectangles.
    p.push_back({{1530, 1410, 1620, 1500}, "generator", art::generator, 0});
    p.push_back({{1620, 1410, 1710, 1500}, "generator on", art::generator, 1});
    for (int g = 0; g < 22; ++g) p.push_back({{40 * g + 1170, 1620, 40 * g + 1210, 1635}, "gen strip", art::frame});
    for (int s = 0; s < 10; ++s) p.push_back({{30 * (s + 58), 1410, 30 * (s + 59), 1440}, "sel", art::frame});
    p.push_back({{1740, 1440, 1770, 1470}, "sel", art::frame});
    p.push_back({{1770, 1440, 1800, 1470}, "sel", art::frame});
    p.push_back({{1800, 1440, 1830, 1470}, "sel", art::frame});
    p.push_back({{1260, 1470, 1320, 1530}, "laser off", art::laser_off});
    p.push_back({{1380, 436, 1440, 466}, "tp self", art::frame});
    p.push_back({{1440, 436, 1500, 466}, "tp A", art::frame});
    p.push_back({{1500, 436, 1560, 466}, "tp B", art::frame});
    for (int f = 0; f < 10; ++f) {
        p.push_back({{1740, 390 + 6 * f, 1780, 394 + 6 * f}, "", art::frame});
        p.push_back({{1782, 390 + 6 * f, 1822, 394 + 6 * f}, "", art::frame});
    }
    p.push_back({{1980, 870, 2040, 1170}, "crane rope", art::ladder});
    p.push_back({{1995, 0, 2025, 400}, "scroll", art::frame});
    for (int f = 0; f < 24; ++f) p.push_back({{60 * f, 1015, 60 * f + 60, 1075}, "anim", art::frame});
    for (int c = 0; c < 17; ++c) p.push_back({{45 * c, 1650, 45 * c + 45, 1695}, "plant", art::frame});
    for (int d = 0; d < 34; ++d) p.push_back({{45 * d, 1695, 45 * d + 45, 1740}, "plant", art::frame});
    for (int f = 0; f < 12; ++f) {
        p.push_back({{62 * f, 1540, 62 * f + 60, 1600}, "wall", art::door, f});
        p.push_back({{806 + 62 * f, 1540, 866 + 62 * f, 1600}, "wall", art::door, f});
        p.push_back({{62 * f, 1815, 62 * f + 60, 1875}, "plant", art::lever, f});
    }
    const rect looks[] = {{1560, 1680, 1680, 1740}, {1800, 1680, 1920, 1740}, {1710, 1650, 1770, 1770}, {1950, 1650, 2010, 1770},
                          {1410, 1883, 1530, 1943}, {1560, 1883, 1680, 1943}, {1710, 1860, 1770, 1980}, {1785, 1860, 1845, 1980},
                          {1110, 1883, 1230, 1943}, {1260, 1883, 1380, 1943}, {1380, 1380, 1440, 1500}, {1455, 1380, 1515, 1500}};
    for (int k = 0; k < 12; ++k) p.push_back({looks[k], k % 2 ? "wall B" : "wall A", art::frame});
    p.push_back({{960, 60, 990, 90}, "shot", art::projectile, 0});
    p.push_back({{990, 60, 1020, 90}, "shot", art::projectile, 0});
    p.push_back({{960, 90, 990, 120}, "fast", art::projectile, 1});
    p.push_back({{990, 90, 1020, 120}, "fast", art::projectile, 1});
    p.push_back({{930, 90, 960, 120}, "shot", art::projectile, 2});
    p.push_back({{930, 60, 960, 90}, "shot", art::projectile, 2});
    // The level objects of the sample episodes: a gem of 8 frames and the help pick-up.
    for (int f = 0; f < 8; ++f) p.push_back({{1100 + 32 * f, 1100, 1130 + 32 * f, 1130}, "collectible", art::collectible, f});
    p.push_back({{1380, 1100, 1410, 1130}, "help pick-up", art::help_pickup});
    // Teleport B: the effect strip drawn over the arriving character.
    for (int f = 0; f < 36; ++f) p.push_back({{40 * f, 1740, 40 * f + 40, 1800}, "teleport", art::teleport_b, f});
    return p;
}

void draw_piece(canvas& c, const piece& p)
{
    clip_scope clip(c, p.r);
    rect r = p.r;
    float cx = (r.left + r.right) / 2.0f, cy = (r.top + r.bottom) / 2.0f;
    switch (p.kind) {
    case art::frame: draw_labelled_frame(c, r, p.what, rgb(200, 120, 255)); break;
    case art::hud_face: {
        int ch = p.param / 8, f = p.param % 8;
        fill_round_rect(c, {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, 10, rgb(20, 20, 30, 200));
        outline_ellipse(c, {cx, cy}, 27, 27, 2, character_colour(ch));
        draw_character(c, {r.left + 15, r.top + 2, r.right - 15, r.bottom - 2}, character_colour(ch),
                       {f == 0 ? pose_kind::front : pose_kind::walk, f / 7.0f, false});
        break;
    }
    case art::fall_proof:
        fill_round_rect(c, {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, 10, rgb(20, 20, 30, 200));
        draw_character(c, {r.left + 15, r.top + 2, r.right - 15, r.bottom - 2}, character_colour(3), {pose_kind::front, 0, false});
        break;
    case art::death_mark:
        fill_ellipse(c, {cx, cy}, 26, 26, rgb(40, 0, 0, 220));
        line(c, {cx - 14, cy - 14}, {cx + 14, cy + 14}, 7, rgb(230, 40, 30));
        line(c, {cx + 14, cy - 14}, {cx - 14, cy + 14}, 7, rgb(230, 40, 30));
        break;
    case art::pair_mark: {
        int m = p.param % 10;
        fill_round_rect(c, r, 5, p.param > 10 ? rgb(120, 100, 20, 220) : rgb(20, 20, 30, 200));
        for (int k = 0; k < 3; ++k)
            if (k != 3 - m) fill_ellipse(c, {r.left + 15.0f + 15 * k, cy}, 5, 5, character_colour(k));
        break;
    }
    case art::push_mark:
        fill_round_rect(c, r, 3, rgb(230, 230, 230, 230));
        draw_text_in(c, r, "CTRL", face::sans_bold, 9, rgb(20, 20, 20));
        break;
    case art::hud_bar:
        fill_round_rect(c, r, 10, rgb(15, 20, 35, 170));
        outline_rect(c, {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, rgb(200, 180, 120, 200), 1);
        break;
    case art::gem: draw_gem(c, {static_cast<int>(cx) - 28, r.top + 2, static_cast<int>(cx) + 28, r.bottom - 2}, rgb(60, 200, 230)); break;
    case art::progress: {
        fill_ellipse(c, {cx, cy}, 42, 42, rgb(20, 30, 50, 200));
        for (int k = 0; k < 12; ++k) {
            float a = -pi / 2 + 2 * pi * k / 12;
            colour dot = k < p.param ? rgb(120, 255, 140) : rgb(70, 80, 100);
            fill_ellipse(c, {cx + 30 * std::cos(a), cy + 30 * std::sin(a)}, 5, 5, dot);
        }
        break;
    }
    case art::wait_sign:
        draw_panel(c, r, rgb(60, 70, 110));
        draw_text_in(c, {r.left + 20, r.top + 10, r.right - 20, r.bottom - 10}, "Please wait · Čekejte", face::sans_bold, 40,
                     rgb(255, 245, 220), rgb(0, 0, 0, 200));
        break;
    case art::spotlight:
        // Opaque black around a clear centre: the darkness around the lit character.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / 90.0f;
                float a = std::clamp((d - 0.45f) / 0.55f, 0.0f, 1.0f);
                put_pixel(c, x, y, rgb(0, 0, 0, static_cast<uint8_t>(255 * a)));
            }
        break;
    case art::crack: {
        // Opaque where the tile is erased: more cracks with each stage.
        for (int k = 0; k <= p.param; ++k) {
            float a = k * 2.4f;
            line(c, {cx, cy}, {cx + 14 * std::cos(a), cy + 14 * std::sin(a)}, 1.5f + 0.3f * p.param, rgb(0, 0, 0));
        }
        break;
    }
    case art::moon:
        radial_glow(c, {cx, cy}, 33, rgb(255, 255, 220, 120));
        fill_ellipse(c, {cx, cy}, 20, 20, rgb(250, 245, 210));
        fill_ellipse(c, {cx + 8, cy - 5}, 17, 17, rgb(30, 40, 80, 0));
        fill_ellipse(c, {cx - 6, cy + 4}, 3, 3, rgb(220, 215, 180));
        break;
    case art::fish: {
        float tail = std::sin(2 * pi * p.param / 13.0f) * 6;
        fill_ellipse(c, {cx, cy}, 18, 9, rgb(240, 140, 40));
        fill_polygon(c, {{cx - 15, cy}, {cx - 27, cy - 9 + tail}, {cx - 27, cy + 9 + tail}}, rgb(220, 110, 30));
        fill_ellipse(c, {cx + 10, cy - 2}, 2, 2, rgb(20, 20, 20));
        break;
    }
    case art::walker: {
        bool left = p.param >= 8;
        draw_character(c, r, rgb(150, 110, 70), {pose_kind::walk, (p.param % 8) / 8.0f, left});
        break;
    }
    case art::generator:
        draw_block(c, r, rgb(100, 110, 130), block_style::metal);
        fill_ellipse(c, {cx, cy}, 22, 22, p.param ? rgb(120, 255, 140) : rgb(40, 50, 60));
        break;
    case art::laser_off:
        draw_block(c, r, rgb(90, 90, 100), block_style::metal);
        fill_ellipse(c, {cx, cy}, 8, 8, rgb(80, 0, 0));
        break;
    case art::projectile: {
        colour col = p.param == 1 ? rgb(255, 80, 40) : p.param == 2 ? rgb(120, 220, 255) : rgb(255, 230, 80);
        radial_glow(c, {cx, cy}, 14, col);
        fill_ellipse(c, {cx, cy}, 5, 5, rgb(255, 255, 255));
        break;
    }
    case art::teleport_b: {
        float t = p.param / 35.0f;
        for (int k = 0; k < 6; ++k) {
            float a = t * 6 * pi + k * pi / 3;
            fill_ellipse(c, {cx + 14 * std::cos(a), cy + 20 * std::sin(a * 0.5f)}, 2.5f, 2.5f, rgb(200, 240, 255));
        }
        radial_glow(c, {cx, cy}, 26 * (1 - t) + 4, rgb(180, 230, 255, 200));
        break;
    }
    case art::door: draw_door(c, r, rgb(130, 90, 50), p.param / 11.0f); break;
    case art::lever: draw_lever(c, r, -1 + p.param / 5.5f); break;
    case art::ladder: draw_ladder(c, r, rgb(150, 110, 60)); break;
    case art::check_box:
        fill_rect(c, {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, rgb(20, 30, 20, 220));
        outline_rect(c, {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, rgb(80, 220, 80), 3);
        if (p.param) {
            line(c, {r.left + 8.0f, cy}, {cx - 2, r.bottom - 9.0f}, 4, rgb(80, 220, 80));
            line(c, {cx - 2, r.bottom - 9.0f}, {r.right - 7.0f, r.top + 8.0f}, 4, rgb(80, 220, 80));
        }
        break;
    case art::collectible: {
        draw_gem(c, {r.left + 3, r.top + 3, r.right - 3, r.bottom - 3}, rgb(60, 200, 230));
        float a = 2 * pi * p.param / 8;
        radial_glow(c, {cx + 7 * std::cos(a), cy + 7 * std::sin(a)}, 5, rgb(255, 255, 255, 220));
        break;
    }
    case art::help_pickup:
        fill_ellipse(c, {cx, cy}, 13, 13, rgb(250, 220, 90));
        outline_ellipse(c, {cx, cy}, 13, 13, 2, rgb(120, 80, 20));
        draw_text_in(c, {r.left + 6, r.top + 4, r.right - 6, r.bottom - 4}, "?", face::sans_bold, 20, rgb(90, 50, 10));
        break;
    }
}

// Blocks: one 60 x 60 look per column of frames (pitch 62), rows by style.
struct block_row {
    block_style style;
    colour base;
};

const block_row block_rows[] = {
    {block_style::stone, rgb(150, 140, 130)}, {block_style::crate, rgb(170, 120, 60)}, {block_style::stone, rgb(60, 170, 200)},
    {block_style::metal, rgb(140, 150, 170)}, {block_style::ice, rgb(170, 220, 250)},  {block_style::stone, rgb(200, 80, 180)},
    {block_style::bomb, rgb(90, 90, 90)},     {block_style::metal, rgb(200, 60, 50)},  {block_style::stone, rgb(120, 160, 80)},
    {block_style::crate, rgb(120, 90, 50)},   {block_style::metal, rgb(220, 180, 60)}, {block_style::stone, rgb(110, 100, 160)},
    {block_style::ice, rgb(130, 240, 200)},   {block_style::bomb, rgb(150, 40, 40)},   {block_style::stone, rgb(180, 170, 120)},
    {block_style::metal, rgb(90, 120, 110)},
};

}  // namespace

std::vector<area> areas_anim()
{
    std::vector<area> a;
    for (const piece& p : anim_pieces()) a.push_back({p.r, p.what});
    return a;
}

canvas picture_anim(int)
{
    canvas c = make_canvas(2056, 2048);
    for (const piece& p : anim_pieces()) draw_piece(c, p);
    return c;
}

std::vector<area> areas_anim2()
{
    std::vector<area> a;
    for (int row = 0; row < 16; ++row)
        for (int f = 0; f < 32; ++f) a.push_back({{62 * f, 62 * row, 62 * f + 60, 62 * row + 60}, "block"});
    return a;
}

canvas picture_blocks(int)
{
    canvas c = make_canvas(2048, 1024);
    for (int row = 0; row < 16; ++row)
        for (int f = 0; f < 32; ++f) {
            rect r{62 * f, 62 * row, 62 * f + 60, 62 * row + 60};
            const block_row& b = block_rows[row];
            // Frames of a row pulse slightly, and the bomb rows burst.
            float t = f / 31.0f;
            draw_block(c, r, shade(b.base, 0.92f + 0.16f * std::sin(2 * pi * t)), b.style);
            if (b.style == block_style::bomb && f >= 16) {
                clip_scope clip(c, r);
                radial_glow(c, {r.left + 30.0f, r.top + 30.0f}, 12 + 30 * (f - 16) / 15.0f, rgb(255, 200, 60, 230));
            }
        }
    return c;
}

std::vector<area> areas_anim3()
{
    std::vector<area> a;
    for (int i = 0; i < 24; ++i)
        for (int j = 0; j < 32; ++j) a.push_back({{28 * j + 1, 28 * i + 1, 28 * j + 27, 28 * i + 27}, "sparkle"});
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 24; ++j) a.push_back({{28 * j + 1, 28 * i + 701, 28 * j + 27, 28 * i + 727}, "glint"});
    return a;
}

canvas picture_sparkles(int)
{
    canvas c = make_canvas(896, 812);
    for (const area& a : areas_anim3()) {
        rect r = a.r;
        clip_scope clip(c, r);
        bool glint = r.top >= 701;
        int frame = glint ? (r.top - 701) / 28 * 24 + r.left / 28 : r.top / 28 * 32 + r.left / 28;
        float t = frame / (glint ? 96.0f : 768.0f);
        float cx = r.left + 13.0f, cy = r.top + 13.0f;
        if (glint) {
            float s = std::abs(std::sin(pi * t * 4)) * 11 + 1;
            line(c, {cx - s, cy}, {cx + s, cy}, 2, rgb(255, 255, 255, 230));
            line(c, {cx, cy - s}, {cx, cy + s}, 2, rgb(255, 255, 255, 230));
        } else {
            // A star that circles the block face and turns as it goes.
            float a = 2 * pi * t * 8;
            point o{cx + 7 * std::cos(a), cy + 7 * std::sin(a)};
            float spin = 2 * pi * t * 24;
            for (int k = 0; k < 4; ++k) {
                float b = spin + k * pi / 2;
                line(c, o, {o.x + 5 * std::cos(b), o.y + 5 * std::sin(b)}, 1.6f, rgb(255, 255, 200, 230));
            }
            radial_glow(c, o, 5, rgb(255, 255, 255, 200));
        }
    }
    return c;
}

}  // namespace mkdata
