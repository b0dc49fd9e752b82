// anim2.vkg, the blocks: every material's looks at the places the game takes
// them from (60 x 60 at a pitch of 62), the animation strips of the rolling
// blocks and of the pair reaction, the explosion frames and the 90 x 90
// frames of a vanishing block.
#include <cmath>
#include <numbers>

#include "tools/mkdata/art.h"
#include "tools/mkdata/pictures.h"

namespace mkdata {

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr int pitch = 62;

enum class look {
    stone,      // plain materials (param: row colour)
    heavy,      // material 8
    crate,      // material 11
    barrel,     // material 9
    reactive,   // material 6, the pair reaction's frames
    magnetic,   // material 7 (param 1: held by a magnet)
    roller,     // material 4's wheel (param: frame)
    glowing,    // material 2
    spinning,   // material 12's frames
    wheel,      // material 13
    floating,   // materials 5 and 14
    explosive,  // material 3 (param: frame; 0 is the block)
    vanishing,  // material 2 dissolving (param: frame)
};

struct strip {
    int x, y;       // the first picture
    int count;      // pictures in the strip
    int step;       // pixels from one picture to the next
    int size;       // width and height
    look kind;
    int param;      // look parameter of the first picture; frames count on from it
    bool frames;    // the pictures are frames of one animation (param + i)
    const char* what;
};

// The pictures, at the places the game's material table and reaction tables
// name them.
const std::vector<strip>& strips()
{
    static const std::vector<strip> list = {
        // Plain materials: fifteen looks in a row of the left half.
        {1, 32, 15, pitch, 60, look::stone, 0, false, "plain block"},
        {1, 94, 15, pitch, 60, look::stone, 1, false, "plain block, look 1"},
        {1, 590, 15, pitch, 60, look::stone, 2, false, "plain block, look 2"},
        {1, 652, 15, pitch, 60, look::stone, 3, false, "plain block, look 3"},
        {1, 1195, 15, pitch, 60, look::stone, 4, false, "plain block, look 6"},
        {1, 1629, 15, pitch, 60, look::stone, 5, false, "plain block, look 7"},
        {1, 280, 15, pitch, 60, look::crate, 0, false, "crate"},
        {1, 342, 15, pitch, 60, look::crate, 1, false, "crate"},
        {1, 404, 15, pitch, 60, look::crate, 2, false, "crate"},
        {1, 466, 15, pitch, 60, look::crate, 3, false, "crate"},
        {1, 156, 15, pitch, 60, look::heavy, 1, false, "heavy block, look 1"},
        {1, 218, 15, pitch, 60, look::heavy, 0, false, "heavy block"},
        {1, 714, 15, pitch, 60, look::heavy, 2, false, "heavy block, look 2"},
        {1, 528, 15, pitch, 60, look::barrel, 0, false, "barrel"},
        {1, 1753, 10, pitch, 60, look::wheel, 0, false, "wheel"},
        // Animated materials: the pair reaction, the rollers.
        {1, 776, 30, pitch, 60, look::reactive, 0, true, "reacting block"},
        {1, 838, 18, pitch, 60, look::roller, 0, true, "roller"},
        {1, 1257, 18, pitch, 60, look::roller, 0, true, "roller, look 1"},
        {1, 1319, 18, pitch, 60, look::roller, 0, true, "roller, look 2"},
        {1, 900, 30, pitch, 60, look::spinning, 0, true, "spinning barrel"},
        // Magnetic, free and held by a magnet (one row lower).
        {1861, 776, 1, pitch, 60, look::magnetic, 0, false, "magnetic block"},
        {1861, 838, 1, pitch, 60, look::magnetic, 1, false, "magnetic block, held"},
        // Glowing material 2 and its vanishing frames.
        {1, 976, 1, pitch, 60, look::glowing, 0, false, "glowing block"},
        {1117, 838, 4, pitch, 60, look::glowing, 1, true, "glowing block, looks 1 to 3 and the dark one"},
        {1427, 838, 1, pitch, 60, look::glowing, 5, false, "glowing block without a sparkle"},
        {61, 976, 15, 90, 90, look::vanishing, 0, true, "vanishing"},
        {61, 1958, 15, 90, 90, look::vanishing, 100, true, "vanishing, dark look"},
        // The right half: floating blocks by look, the explosive ones and
        // their explosion frames.
        {931, 32, 15, pitch, 60, look::floating, 0, false, "floating block"},
        {931, 94, 15, pitch, 60, look::floating, 1, false, "floating block"},
        {931, 156, 15, pitch, 60, look::floating, 2, false, "floating block"},
        {931, 218, 15, pitch, 60, look::floating, 3, false, "floating block"},
        {931, 280, 15, pitch, 60, look::floating, 4, false, "floating block"},
        {931, 342, 15, pitch, 60, look::floating, 5, false, "floating block"},
        {931, 404, 15, pitch, 60, look::floating, 6, false, "floating block"},
        {931, 466, 17, pitch, 60, look::explosive, 0, true, "explosive block and its explosion"},
        {931, 528, 17, pitch, 60, look::explosive, 0, true, "explosive block and its explosion, look 1"},
        {931, 590, 17, pitch, 60, look::explosive, 0, true, "explosive block and its explosion, look 2"},
        {931, 652, 17, pitch, 60, look::explosive, 0, true, "explosive block and its explosion, look 3"},
    };
    return list;
}

const colour stone_colours[6] = {rgb(150, 140, 130), rgb(175, 150, 110), rgb(120, 135, 150),
                                 rgb(160, 120, 110), rgb(135, 150, 115), rgb(170, 165, 150)};

// A look varies a little from column to column, so rows of blocks do not tile.
colour vary(colour c, int i) { return shade(c, 0.9f + 0.2f * static_cast<float>((i * 7) % 15) / 14.0f); }

void draw_wheel(canvas& c, rect r, colour tyre, float angle)
{
    const float cx = r.left + 30.0f, cy = r.top + 30.0f;
    fill_ellipse(c, {cx, cy}, 27, 27, shade(tyre, 0.5f));
    fill_ellipse(c, {cx, cy}, 22, 22, tyre);
    for (int k = 0; k < 4; ++k) {
        const float a = angle + k * pi / 4;
        line(c, {cx - 20 * std::cos(a), cy - 20 * std::sin(a)}, {cx + 20 * std::cos(a), cy + 20 * std::sin(a)}, 3,
             shade(tyre, 0.6f));
    }
    fill_ellipse(c, {cx, cy}, 6, 6, rgb(220, 210, 190));
}

void draw_look(canvas& c, rect r, look kind, int param, int column)
{
    clip_scope clip(c, r);
    const float cx = (r.left + r.right) / 2.0f, cy = (r.top + r.bottom) / 2.0f;
    switch (kind) {
    case look::stone: draw_block(c, r, vary(stone_colours[param % 6], column), block_style::stone); break;
    case look::heavy: {
        const colour base = vary(param == 2 ? rgb(95, 95, 110) : param == 1 ? rgb(110, 100, 90) : rgb(85, 90, 100), column);
        draw_block(c, r, base, block_style::metal);
        fill_rect(c, {r.left + 12, r.top + 26, r.right - 12, r.top + 34}, shade(base, 0.5f));
        break;
    }
    case look::crate: draw_block(c, r, vary(param % 2 ? rgb(150, 105, 55) : rgb(175, 125, 65), column), block_style::crate); break;
    case look::barrel: {
        draw_block(c, r, rgb(60, 45, 35, 255), block_style::stone);
        fill_ellipse(c, {cx, cy}, 26, 26, vary(rgb(150, 95, 45), column));
        for (float dy : {-12.0f, 12.0f}) fill_rect(c, {r.left + 6, static_cast<int>(cy + dy) - 2, r.right - 6, static_cast<int>(cy + dy) + 2}, rgb(70, 70, 75));
        break;
    }
    case look::reactive: {
        // Frame 0 at rest; the reaction pulses round the 30 frames.
        const float pulse = 0.5f + 0.5f * std::sin(2 * pi * param / 30.0f);
        draw_block(c, r, mix(rgb(90, 80, 200), rgb(200, 230, 255), param == 0 ? 0.0f : pulse), block_style::ice);
        if (param > 0) radial_glow(c, {cx, cy}, 14 + 14 * pulse, rgb(230, 240, 255, 200));
        break;
    }
    case look::magnetic:
        draw_block(c, r, rgb(190, 50, 45), block_style::metal);
        fill_rect(c, {r.left + 10, r.top + 10, static_cast<int>(cx), r.bottom - 10}, rgb(200, 200, 210));
        if (param == 1) radial_glow(c, {cx, static_cast<float>(r.top)}, 26, rgb(140, 200, 255, 200));
        break;
    case look::roller: draw_wheel(c, r, rgb(110, 110, 120), 2 * pi * param / 18.0f / 4.0f); break;
    case look::glowing: {
        const colour base = param == 4 ? rgb(40, 110, 60) : param == 5 ? rgb(120, 200, 120) : vary(rgb(60, 200, 100), param);
        draw_block(c, r, base, block_style::ice);
        if (param != 5) radial_glow(c, {cx, cy}, 20, rgb(200, 255, 200, 150));
        break;
    }
    case look::spinning:
        draw_block(c, r, rgb(60, 45, 35), block_style::stone);
        draw_wheel(c, r, rgb(170, 110, 50), 2 * pi * param / 30.0f / 4.0f);
        break;
    case look::wheel: draw_wheel(c, r, vary(rgb(140, 120, 90), column), 0.3f * column); break;
    case look::floating: {
        const colour base = vary(param % 2 ? rgb(170, 225, 250) : rgb(210, 240, 255), column);
        draw_block(c, r, base, block_style::ice);
        for (int k = 0; k < 3; ++k)
            outline_ellipse(c, {r.left + 15.0f + 14 * k, r.top + 40.0f - 9 * k}, 4, 4, 1.5f, rgb(255, 255, 255, 220));
        break;
    }
    case look::explosive:
        if (param < 3) {
            draw_block(c, r, rgb(70, 60, 55), block_style::stone);
            draw_block(c, {r.left + 6, r.top + 6, r.right - 6, r.bottom - 6}, rgb(90, 90, 90), block_style::bomb);
            if (param > 0) radial_glow(c, {r.left + 46.0f, r.top + 11.0f}, 6.0f + 3 * param, rgb(255, 220, 80, 230));
        } else {
            // The burst grows to the block's edges, then fades.
            const float t = (param - 3) / 13.0f;
            const uint8_t a = static_cast<uint8_t>(255 * (1 - 0.85f * t * t));
            radial_glow(c, {cx, cy}, 10 + 24 * std::sqrt(t), rgb(255, 180, 40, a));
            fill_ellipse(c, {cx, cy}, 4 + 18 * t, 4 + 18 * t, rgb(255, 240, 160, static_cast<uint8_t>(a * 0.8f)));
            for (int k = 0; k < 8; ++k) {
                const float ang = k * pi / 4 + t;
                line(c, {cx + 8 * std::cos(ang), cy + 8 * std::sin(ang)},
                     {cx + (12 + 16 * t) * std::cos(ang), cy + (12 + 16 * t) * std::sin(ang)}, 2, rgb(255, 120, 30, a));
            }
        }
        break;
    case look::vanishing: {
        // The block shrinks in a spreading glow over 15 frames; from 100 on
        // the dark look.
        const float t = (param % 100) / 14.0f;
        const colour body = param >= 100 ? rgb(40, 110, 60) : rgb(60, 200, 100);
        radial_glow(c, {cx, cy}, 20 + 25 * t, rgb(190, 255, 200, static_cast<uint8_t>(230 * (1 - t))));
        const int half = static_cast<int>(30 * (1 - t));
        if (half > 1)
            draw_block(c, {static_cast<int>(cx) - half, static_cast<int>(cy) - half, static_cast<int>(cx) + half,
                           static_cast<int>(cy) + half},
                       body, block_style::ice);
        else
            fill_ellipse(c, {cx, cy}, 3, 3, rgb(230, 255, 230, 200));
        break;
    }
    }
}

template <typename F>
void for_each_picture(F&& f)
{
    for (const strip& s : strips())
        for (int i = 0; i < s.count; ++i) {
            const rect r{s.x + s.step * i, s.y, s.x + s.step * i + s.size, s.y + s.size};
            f(s, r, s.frames ? s.param + i : s.param, i);
        }
}

}  // namespace

std::vector<area> areas_anim2()
{
    std::vector<area> a;
    for_each_picture([&](const strip& s, rect r, int, int) { a.push_back({r, s.what}); });
    return a;
}

canvas picture_blocks(int)
{
    canvas c = make_canvas(2048, 2048);
    for_each_picture([&](const strip& s, rect r, int param, int column) { draw_look(c, r, s.kind, param, column); });
    return c;
}

}  // namespace mkdata
