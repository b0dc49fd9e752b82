// The shared in-level atlases: anim.vkg (HUD, marks, progress and wait sign,
// objects drawn from fixed rectangles) and anim3.vkg (block sparkles); the
// blocks' anim2.vkg has a file of its own.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/mkdata/art.h"
#include "tools/mkdata/level_compiler.h"
#include "tools/mkdata/pictures.h"

namespace mkdata {

namespace {

// A float pi keeps all the angle arithmetic below in float, the type of the centre coordinates it
// is combined with.
constexpr float pi = std::numbers::pi_v<float>;

// Chooses the case of draw_piece that paints a piece; the comments on each kind give what its
// param means there.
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
    bird,         // param: frame (7 gliding), +10 flying left
    generator,    // param 0 off, 1 on
    laser_off,
    projectile,   // param 0 normal, 1 fast, 2 episode 3
    teleport_b,   // param: frame
    door,         // param: frame
    lever,        // param: frame
    ladder,
    check_box,    // param 1 ticked
    level_lock,   // a locked level button of the episode selection
    level_glow,   // the glow frame around a hovered level button
    radio,        // param 0 chosen, 1 not chosen, 2 and 3 the same hovered
    check_mark,   // the tick in the settings screen's check boxes
    collectible,  // param: frame
    help_pickup,
    hatch,        // a toggle wall's look: param 0 open, 1 closed; upright when taller than wide
    portal,       // an output's swirl (param: frame of 24)
    selection,    // a generator's selection sign (param: option 0..9, 10..12 the special looks)
    gen_strip,    // a running generator's lights (param: frame of 22)
    opening,      // a plant or output opening (param: frame of 12)
    one_way,      // a one-way gate; its dots move on with each frame (param: frame of 4)
    hazard,       // the deadly object: a spiked mine in warning colours
};

// One rectangle of anim.vkg: r is both where it is drawn and the area the table reports, what
// becomes that area's description, and kind and param pick and steer the drawing.
struct piece {
    rect r;
    const char* what;
    art kind;
    int param = 0;
};

// Builds the whole list afresh on each call; areas_anim and picture_anim both call it, so the
// table and the picture always agree on every rectangle.
std::vector<piece> anim_pieces()
{
    // The first loop puts frame f of character ch at x (f+25)*60, y (ch+10)*60, so character 2,
    // frame 6 is {1860, 720, 1920, 780}; param packs both as ch*8+f (here 22), which draw_piece
    // splits again with /8 and %8.
    std::vector<piece> p;
    // HUD: the character indicator, seven frames per character.
    for (int ch = 0; ch < 3; ++ch)
        for (int f = 0; f < 7; ++f)
            p.push_back({{(f + 25) * 60, (ch + 10) * 60, (f + 26) * 60, (ch + 11) * 60}, "character indicator", art::hud_face, ch * 8 + f});
    // Sits in column 1500, below the indicator rows, which end at y 780.
    p.push_back({{1500, 810, 1560, 870}, "fall-proof indicator", art::fall_proof});
    p.push_back({{1290, 390, 1350, 450}, "death mark", art::death_mark});
    // Marks 1 to 3 take columns 1560 to 1740, 60 apart, in two 16-px rows; the lower row's param
    // 11..13 is what gives it its yellow-brown ground in draw_piece (param > 10).
    for (int m = 1; m <= 3; ++m) {
        p.push_back({{1500 + 60 * m, 784, 1560 + 60 * m, 800}, "pair mark", art::pair_mark, m});
        p.push_back({{1500 + 60 * m, 814, 1560 + 60 * m, 830}, "pair mark (fall-proof)", art::pair_mark, 10 + m});
    }
    // Only 10 px tall, left of the first pair mark and between the two pair-mark rows' heights.
    p.push_back({{1500, 786, 1560, 796}, "push needs Ctrl", art::push_mark});
    // The param is the bar's rows of text: one-row bars are 40 px tall, two-row bars 70; width
    // follows what the bar holds (200 or 321 px).
    p.push_back({{1125, 1802, 1325, 1842}, "HUD bar: steps", art::hud_bar, 1});
    p.push_back({{1710, 1802, 2031, 1842}, "HUD bar: steps and time", art::hud_bar, 1});
    p.push_back({{900, 1802, 1100, 1872}, "HUD bar: steps and best", art::hud_bar, 2});
    p.push_back({{1350, 1802, 1671, 1872}, "HUD bar: all", art::hud_bar, 2});
    // 100 by 60, but the gem itself is drawn 56 wide about the centre: x 1897 to 1953 here.
    p.push_back({{1875, 915, 1975, 975}, "flying collectible", art::gem});
    // Level loading: the frame (also the wait sign) and 13 progress cells.
    p.push_back({{930, 1380, 1350, 1470}, "wait sign", art::wait_sign});
    // Cells 0 to 12 of 90 px in one row, the last at x 1080..1170; cell n lights the first n of
    // its 12 dots, so cell 0 shows none and cell 12 all.
    for (int n = 0; n < 13; ++n) p.push_back({{90 * n, 599, 90 * n + 90, 689}, "progress", art::progress, n});
    // Environment.
    p.push_back({{1860, 1860, 2040, 2040}, "spotlight", art::spotlight});
    // The login screen's default-account box.
    p.push_back({{1860, 525, 1893, 558}, "check box ticked", art::check_box, 1});
    // Both boxes are 33 px squares; param 1 is what adds the tick.
    p.push_back({{1920, 525, 1953, 558}, "check box empty", art::check_box, 0});
    // A crumbling cell's crack stages 1 to 61.
    for (int n = 0; n < 61; ++n) p.push_back({{30 * n, 930, 30 * n + 30, 960}, "crack mask", art::crack, n});
    // The episode selection and the settings screen.
    p.push_back({{1480, 970, 1640, 1060}, "level lock", art::level_lock});
    // 168 by 98, drawn as four nested outlines fading inwards.
    p.push_back({{1806, 791, 1974, 889}, "level glow", art::level_glow});
    // Four 29-px squares at a 30-px pitch; k runs chosen, not chosen, then the same two hovered,
    // as draw_piece reads param % 2 and param >= 2.
    for (int k = 0; k < 4; ++k) p.push_back({{1710 + 30 * k, 540, 1739 + 30 * k, 569}, "radio button", art::radio, k});
    p.push_back({{1860, 390, 1894, 424}, "check mark", art::check_mark});
    // A 66-px square holding the moon and its glow.
    p.push_back({{1530, 510, 1596, 576}, "night picture", art::moon});
    // Thirteen 60 by 50 frames from x 960 to 1740.
    for (int f = 0; f < 13; ++f) p.push_back({{(f + 16) * 60, 875, (f + 17) * 60, 925}, "fish", art::fish, f});
    // Sixteen 30-px frames from x 0 to 480; frames 8..15 walk left.
    for (int f = 0; f < 16; ++f) p.push_back({{f * 30, 965, f * 30 + 30, 995}, "walker", art::walker, f});
    // The two swarms, flying right and flying left, ten frames each.
    for (int f = 0; f < 10; ++f) {
        // The birds carry on the walker's row: flying right at x 480..780 and flying left (param
        // 10..19) at x 780..1080.
        p.push_back({{(f + 16) * 30, 965, (f + 17) * 30, 995}, "bird", art::bird, f});
        p.push_back({{(f + 26) * 30, 965, (f + 27) * 30, 995}, "bird", art::bird, 10 + f});
    }
    // Objects with fixed rectangles.
    p.push_back({{1530, 1410, 1620, 1500}, "generator", art::generator, 0});
    // Beside the off look at the same height, 90 px to the right.
    p.push_back({{1620, 1410, 1710, 1500}, "generator on", art::generator, 1});
    // Twenty-two 40 by 15 frames from x 1170; frame 21 ends at x 2050, just inside the 2056-px
    // canvas.
    for (int g = 0; g < 22; ++g) p.push_back({{40 * g + 1170, 1620, 40 * g + 1210, 1635}, "generator lights", art::gen_strip, g});
    // Options 0 to 9 are 30-px squares from x 1740 to 2040; the three special looks that follow
    // take params 10 to 12 on the row below.
    for (int s = 0; s < 10; ++s) p.push_back({{30 * (s + 58), 1410, 30 * (s + 59), 1440}, "selection", art::selection, s});
    p.push_back({{1740, 1440, 1770, 1470}, "selection: plain, look 4 or 5", art::selection, 10});
    p.push_back({{1770, 1440, 1800, 1470}, "selection: plain, look 2", art::selection, 11});
    p.push_back({{1800, 1440, 1830, 1470}, "selection: rolling, look 1", art::selection, 12});
    // A 60-px metal block with a dark red centre.
    p.push_back({{1260, 1470, 1320, 1530}, "laser off", art::laser_off});
    // The three teleport rectangles are labelled purple placeholder frames, 60 by 30 side by side.
    p.push_back({{1380, 436, 1440, 466}, "tp self", art::frame});
    p.push_back({{1440, 436, 1500, 466}, "tp A", art::frame});
    p.push_back({{1500, 436, 1560, 466}, "tp B", art::frame});
    // Twenty unlabelled 40 by 4 slivers in two columns, 6 px apart down the rows, drawn as
    // placeholder frames with no text.
    for (int f = 0; f < 10; ++f) {
        p.push_back({{1740, 390 + 6 * f, 1780, 394 + 6 * f}, "", art::frame});
        p.push_back({{1782, 390 + 6 * f, 1822, 394 + 6 * f}, "", art::frame});
    }
    // The rope is drawn with the ladder look, 60 wide and 300 tall.
    p.push_back({{1980, 870, 2040, 1170}, "crane rope", art::ladder});
    // A 30 by 400 placeholder strip at the top right.
    p.push_back({{1995, 0, 2025, 400}, "scroll", art::frame});
    // Twenty-four 60-px swirl frames from x 0 to 1440; param steps the swirl 15 degrees per frame.
    for (int f = 0; f < 24; ++f) p.push_back({{60 * f, 1015, 60 * f + 60, 1075}, "output", art::portal, f});
    // Placeholder plant cells of 45 px: 17 in this row, 34 in the next, which reaches x 1530.
    for (int c = 0; c < 17; ++c) p.push_back({{45 * c, 1650, 45 * c + 45, 1695}, "plant", art::frame});
    for (int d = 0; d < 34; ++d) p.push_back({{45 * d, 1695, 45 * d + 45, 1740}, "plant", art::frame});
    // Each frame is 60 px wide on a 62-px pitch, leaving 2-px gaps; the second wall strip starts
    // at 806, so frame 11 sits at 682..742 in the first and 1488..1548 in the second.
    for (int f = 0; f < 12; ++f) {
        p.push_back({{62 * f, 1540, 62 * f + 60, 1600}, "wall", art::door, f});
        p.push_back({{806 + 62 * f, 1540, 866 + 62 * f, 1600}, "wall", art::door, f});
        p.push_back({{62 * f, 1815, 62 * f + 60, 1875}, "plant opening", art::opening, f});
    }
    // Twelve toggle-wall rectangles in open, closed pairs: 120 by 60 ones lie flat, 60 by 120 ones
    // stand upright, which draw_piece decides from the shape alone.
    const rect looks[] = {{1560, 1680, 1680, 1740}, {1800, 1680, 1920, 1740}, {1710, 1650, 1770, 1770}, {1950, 1650, 2010, 1770},
                          {1410, 1883, 1530, 1943}, {1560, 1883, 1680, 1943}, {1710, 1860, 1770, 1980}, {1785, 1860, 1845, 1980},
                          {1110, 1883, 1230, 1943}, {1260, 1883, 1380, 1943}, {1380, 1380, 1440, 1500}, {1455, 1380, 1515, 1500}};
    // Even indices give param 0 (open), odd ones param 1 (closed), matching the labels.
    for (int k = 0; k < 12; ++k) p.push_back({looks[k], k % 2 ? "toggle wall, closed" : "toggle wall, open", art::hatch, k % 2});
    // Six 30-px shots in pairs: param 0 and 1 fill the 960..1020 columns, param 2 the 930 column.
    p.push_back({{960, 60, 990, 90}, "shot", art::projectile, 0});
    p.push_back({{990, 60, 1020, 90}, "shot", art::projectile, 0});
    p.push_back({{960, 90, 990, 120}, "fast", art::projectile, 1});
    p.push_back({{990, 90, 1020, 120}, "fast", art::projectile, 1});
    p.push_back({{930, 90, 960, 120}, "shot", art::projectile, 2});
    p.push_back({{930, 60, 960, 90}, "shot", art::projectile, 2});
    // The level objects of the sample episodes: a gem of 8 frames and the help pick-up.
    for (int f = 0; f < 8; ++f) p.push_back({{1100 + 32 * f, 1100, 1130 + 32 * f, 1130}, "collectible", art::collectible, f});
    // Right after the collectible's eighth frame, which ends at x 1354.
    p.push_back({{1380, 1100, 1410, 1130}, "help pick-up", art::help_pickup});
    // The machines of the sample levels, where the level compiler points them.
    {
        // The *_look positions are read from level_compiler.h, so these rectangles move whenever
        // those values change; the lift is 60 by 120.
        const rect lift{lift_look.x, lift_look.y, lift_look.x + 60, lift_look.y + 120};
        p.push_back({lift, "lift", art::frame});
        p.push_back({{crane_look.x, crane_look.y, crane_look.x + 60, crane_look.y + 60}, "crane", art::frame});
        // The holding crane is the next frame, 62 px right of the plain one.
        p.push_back({{crane_look.x + 62, crane_look.y, crane_look.x + 122, crane_look.y + 60}, "crane holding", art::frame});
        p.push_back({{lever_look.x, lever_look.y, lever_look.x + 30, lever_look.y + 30}, "lever", art::lever, 0});
        // draw_lever maps param to -1 + param / 5.5, so 0 gives -1 and 11 gives 1, the two ends of
        // the throw, drawn 60 px apart.
        p.push_back({{lever_look.x + 60, lever_look.y, lever_look.x + 90, lever_look.y + 30}, "lever", art::lever, 11});
        p.push_back({{plate_look.x, plate_look.y, plate_look.x + 30, plate_look.y + 30}, "plate", art::frame});
        // Four 30 by 60 frames on a 32-px pitch; param moves the dots along.
        for (int f = 0; f < 4; ++f)
            p.push_back({{gate_look.x + 32 * f, gate_look.y, gate_look.x + 32 * f + 30, gate_look.y + 60}, "gate", art::one_way, f});
        // A 30-px square, so the hazard's reach is 15 px.
        p.push_back({{deadly_look.x, deadly_look.y, deadly_look.x + 30, deadly_look.y + 30}, "deadly", art::hazard});
        // Two 60-px laser frames, 62 px apart.
        for (int f = 0; f < 2; ++f)
            p.push_back({{laser_look.x + 62 * f, laser_look.y, laser_look.x + 62 * f + 60, laser_look.y + 60}, "laser", art::frame});
        // Five 60-px frames from x 1 on a 62-px pitch; only the first is labelled plain, the other
        // four "magnet on".
        for (int f = 0; f < 5; ++f)
            p.push_back({{1 + 62 * f, magnet_look_y, 61 + 62 * f, magnet_look_y + 60}, f ? "magnet on" : "magnet", art::frame});
        // Three belt pieces of ten 30-px frames each; x = 1 + 300 * piece + 30 * f, so piece 2,
        // frame 9 is x 871..901.
        for (int piece = 0; piece < 3; ++piece)
            for (int f = 0; f < 10; ++f) {
                const int x = 1 + 300 * piece + 30 * f;
                p.push_back({{x, conveyor_look_y, x + 30, conveyor_look_y + 30}, "belt", art::frame});
            }
    }
    // Teleport B: the effect strip drawn over the arriving character.
    for (int f = 0; f < 36; ++f) p.push_back({{40 * f, 1740, 40 * f + 40, 1800}, "teleport", art::teleport_b, f});
    // The teleport strip, placed last, runs from x 0 to 1440 in the row 1740..1800: frame 35 is
    // {1400, 1740, 1440, 1800}, where draw_piece's t reaches 1.
    return p;
}

// Paints one piece by its kind, using only its rectangle, centre and param, so the pieces may be
// drawn in any order.
void draw_piece(canvas& c, const piece& p)
{
    // Limits the piece's drawing to its own rectangle for the rest of the call, so glows and
    // spikes sized past it, such as the hazard's diagonal spikes, are cut at its edge.
    clip_scope clip(c, p.r);
    rect r = p.r;
    // The centre in float: progress cell 0, {0, 599, 90, 689}, gives cx 45, cy 644.
    float cx = (r.left + r.right) / 2.0f, cy = (r.top + r.bottom) / 2.0f;
    switch (p.kind) {
    case art::frame: draw_labelled_frame(c, r, p.what, rgb(200, 120, 255)); break;
    case art::hud_face: {
        // Param 22 gives ch 2, f 6; frame 0 shows the character front on, frames 1..6 walk with
        // phase f / 7.
        int ch = p.param / 8, f = p.param % 8;
        fill_round_rect(c, {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, 10, rgb(20, 20, 30, 200));
        outline_ellipse(c, {cx, cy}, 27, 27, 2, character_colour(ch));
        draw_character(c, {r.left + 15, r.top + 2, r.right - 15, r.bottom - 2}, character_colour(ch),
                       {f == 0 ? pose_kind::front : pose_kind::walk, f / 7.0f, false});
        break;
    }
    case art::fall_proof:
        fill_round_rect(c, {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, 10, rgb(20, 20, 30, 200));
        // Colour index 3, one past the three characters of the indicator rows.
        draw_character(c, {r.left + 15, r.top + 2, r.right - 15, r.bottom - 2}, character_colour(3), {pose_kind::front, 0, false});
        break;
    case art::death_mark:
        fill_ellipse(c, {cx, cy}, 26, 26, rgb(40, 0, 0, 220));
        line(c, {cx - 14, cy - 14}, {cx + 14, cy + 14}, 7, rgb(230, 40, 30));
        line(c, {cx + 14, cy - 14}, {cx - 14, cy + 14}, 7, rgb(230, 40, 30));
        break;
    case art::pair_mark: {
        // The mark shows the dots of two of the three characters, leaving out k = 3 - m: m 1 drops
        // character 2, m 3 drops character 0.
        int m = p.param % 10;
        fill_round_rect(c, r, 5, p.param > 10 ? rgb(120, 100, 20, 220) : rgb(20, 20, 30, 200));
        for (int k = 0; k < 3; ++k)
            if (k != 3 - m) fill_ellipse(c, {r.left + 15.0f + 15 * k, cy}, 5, 5, character_colour(k));
        break;
    }
    case art::push_mark:
        fill_round_rect(c, r, 3, rgb(230, 230, 230, 230));
        // Nine-point text fills a mark only 10 px tall.
        draw_text_in(c, r, "CTRL", face::sans_bold, 9, rgb(20, 20, 20));
        break;
    case art::hud_bar:
        fill_round_rect(c, r, 10, rgb(15, 20, 35, 170));
        outline_rect(c, {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, rgb(200, 180, 120, 200), 1);
        break;
    // The gem is 56 wide about the centre, whatever the rectangle's width.
    case art::gem: draw_gem(c, {static_cast<int>(cx) - 28, r.top + 2, static_cast<int>(cx) + 28, r.bottom - 2}, rgb(60, 200, 230)); break;
    case art::progress: {
        fill_ellipse(c, {cx, cy}, 42, 42, rgb(20, 30, 50, 200));
        for (int k = 0; k < 12; ++k) {
            // Dot 0 starts at the top (-pi/2) and, with y growing downwards, they go clockwise;
            // dot k is lit while k < param, so cell 5 lights dots 0 to 4.
            float a = -pi / 2 + 2 * pi * k / 12;
            colour dot = k < p.param ? rgb(120, 255, 140) : rgb(70, 80, 100);
            fill_ellipse(c, {cx + 30 * std::cos(a), cy + 30 * std::sin(a)}, 5, 5, dot);
        }
        break;
    }
    case art::wait_sign:
        draw_panel(c, r, rgb(60, 70, 110));
        // The bilingual text is inset 20 px at the sides and 10 px at top and bottom.
        draw_text_in(c, {r.left + 20, r.top + 10, r.right - 20, r.bottom - 10}, "Please wait · Čekejte", face::sans_bold, 40,
                     rgb(255, 245, 220), rgb(0, 0, 0, 200));
        break;
    case art::spotlight:
        // Opaque black around a clear centre: the darkness around the lit character.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                // Distance from the centre in units of 90 px, the half-width of the 180-px square.
                float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / 90.0f;
                // Alpha is 0 within 40.5 px (d 0.45) and full from 90 px; at 65 px, d is about
                // 0.72 and alpha about 126. The corners beyond 90 px stay fully opaque.
                float a = std::clamp((d - 0.45f) / 0.55f, 0.0f, 1.0f);
                put_pixel(c, x, y, rgb(0, 0, 0, static_cast<uint8_t>(255 * a)));
            }
        break;
    case art::crack: {
        // Opaque where the tile is erased: the cracks spread and widen with
        // each stage until the cell is nearly gone.
        const float t = p.param / 60.0f;
        const int cracks = 2 + p.param / 6;
        for (int k = 0; k < cracks; ++k) {
            // Steps of 2.4 radians spread successive cracks around the centre rather than bunching
            // them.
            float a = k * 2.4f;
            float len = 6 + 16 * std::min(1.0f, t * 2 + k * 0.05f);
            line(c, {cx, cy}, {cx + len * std::cos(a), cy + len * std::sin(a)}, 1.2f + 3.5f * t, rgb(0, 0, 0));
        }
        // From stage 31 (t past 0.5) a black core grows, reaching radius 16 at stage 60.
        if (t > 0.5f) fill_ellipse(c, {cx, cy}, 16 * (t - 0.5f) * 2, 16 * (t - 0.5f) * 2, rgb(0, 0, 0));
        break;
    }
    case art::moon:
        radial_glow(c, {cx, cy}, 33, rgb(255, 255, 220, 120));
        fill_ellipse(c, {cx, cy}, 20, 20, rgb(250, 245, 210));
        fill_ellipse(c, {cx + 8, cy - 5}, 17, 17, rgb(30, 40, 80, 0));
        fill_ellipse(c, {cx - 6, cy + 4}, 3, 3, rgb(220, 215, 180));
        break;
    case art::fish: {
        // The tail swings up to 6 px and comes back to 0 after 13 frames, so the loop closes.
        float tail = std::sin(2 * pi * p.param / 13.0f) * 6;
        fill_ellipse(c, {cx, cy}, 18, 9, rgb(240, 140, 40));
        fill_polygon(c, {{cx - 15, cy}, {cx - 27, cy - 9 + tail}, {cx - 27, cy + 9 + tail}}, rgb(220, 110, 30));
        fill_ellipse(c, {cx + 10, cy - 2}, 2, 2, rgb(20, 20, 20));
        break;
    }
    case art::walker: {
        // Params 8..15 face left; the walk phase is (param % 8) / 8 in both directions.
        bool left = p.param >= 8;
        draw_character(c, r, rgb(150, 110, 70), {pose_kind::walk, (p.param % 8) / 8.0f, left});
        break;
    }
    case art::bird: {
        const int f = p.param % 10;
        const float dir = p.param >= 10 ? -1.0f : 1.0f;
        // Wings up and down through the frames; frame 7 glides, wings level.
        const float flap = f == 7 ? 0 : std::sin(2 * pi * f / 10.0f) * 9;
        const colour body = rgb(40, 40, 50);
        fill_ellipse(c, {cx, cy + 2}, 7, 3, body);
        fill_ellipse(c, {cx + 7 * dir, cy}, 3, 3, body);
        line(c, {cx, cy + 1}, {cx - 11, cy - flap}, 2, body);
        line(c, {cx, cy + 1}, {cx + 11, cy - flap}, 2, body);
        break;
    }
    case art::generator:
        draw_block(c, r, rgb(100, 110, 130), block_style::metal);
        // Only param 1 lights the centre green; param 0 leaves it dark.
        fill_ellipse(c, {cx, cy}, 22, 22, p.param ? rgb(120, 255, 140) : rgb(40, 50, 60));
        break;
    case art::laser_off:
        draw_block(c, r, rgb(90, 90, 100), block_style::metal);
        fill_ellipse(c, {cx, cy}, 8, 8, rgb(80, 0, 0));
        break;
    case art::projectile: {
        // Param 1 is red-orange, param 2 pale blue, anything else yellow, all under a white core.
        colour col = p.param == 1 ? rgb(255, 80, 40) : p.param == 2 ? rgb(120, 220, 255) : rgb(255, 230, 80);
        radial_glow(c, {cx, cy}, 14, col);
        fill_ellipse(c, {cx, cy}, 5, 5, rgb(255, 255, 255));
        break;
    }
    case art::teleport_b: {
        // t runs 0 to 1 over the 36 frames; the six dots make three turns, while the glow shrinks
        // from radius 30 to 4.
        float t = p.param / 35.0f;
        for (int k = 0; k < 6; ++k) {
            float a = t * 6 * pi + k * pi / 3;
            fill_ellipse(c, {cx + 14 * std::cos(a), cy + 20 * std::sin(a * 0.5f)}, 2.5f, 2.5f, rgb(200, 240, 255));
        }
        radial_glow(c, {cx, cy}, 26 * (1 - t) + 4, rgb(180, 230, 255, 200));
        break;
    }
    // The door's open share is param / 11, 0 to 1 over its 12 frames.
    case art::door: draw_door(c, r, rgb(130, 90, 50), p.param / 11.0f); break;
    case art::lever: draw_lever(c, r, -1 + p.param / 5.5f); break;
    case art::one_way:
        // Run forwards the dots move right, backwards left: the way it lets through.
        draw_labelled_frame(c, r, p.what, rgb(200, 120, 255));
        // Each frame moves every dot 2.5 px to the right, wrapping after 30: frame 1 puts them
        // 7.5, 17.5 and 27.5 px from the left edge.
        for (int k = 0; k < 3; ++k)
            fill_ellipse(c, {r.left + 5 + std::fmod(10.0f * k + 2.5f * p.param, 30.0f), r.bottom - 12.0f}, 2.5f, 2.5f,
                         rgb(255, 230, 120));
        break;
    case art::hazard: {
        // It hangs where a head passes: spikes and red say "keep off" without a word.
        const float reach = std::min(r.width(), r.height()) / 2.0f, core = reach * 0.42f;
        const colour edge = rgb(45, 15, 5);
        // The dark pass (outline 1) draws wider spikes 1.5 px longer first; the yellow pass over
        // them leaves a dark rim.
        for (int outline = 1; outline >= 0; --outline)
            for (int k = 0; k < 8; ++k) {
                // The diagonal spikes reach into the corners.
                const float a = 2 * pi * k / 8, side = 0.5f + 0.14f * outline;
                // Odd k are the diagonals, reaching 1.2 times as far (18 px for reach 15) into the
                // corners.
                const float tip = (k % 2 ? reach * 1.2f : reach) - 1.5f + 1.5f * outline;
                fill_polygon(c,
                             {{cx + core * std::cos(a - side), cy + core * std::sin(a - side)},
                              {cx + tip * std::cos(a), cy + tip * std::sin(a)},
                              {cx + core * std::cos(a + side), cy + core * std::sin(a + side)}},
                             outline ? edge : rgb(255, 205, 30));
            }
        // A dark ring 1.5 px wide around the red core, then a light spot up and to the left.
        fill_ellipse(c, {cx, cy}, core + 1.5f, core + 1.5f, edge);
        fill_ellipse(c, {cx, cy}, core, core, rgb(220, 35, 25));
        fill_ellipse(c, {cx - core * 0.35f, cy - core * 0.35f}, core * 0.3f, core * 0.3f, rgb(255, 140, 100));
        break;
    }
    case art::ladder: draw_ladder(c, r, rgb(150, 110, 60)); break;
    case art::check_box:
        fill_rect(c, {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, rgb(20, 30, 20, 220));
        outline_rect(c, {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, rgb(80, 220, 80), 3);
        // Only a nonzero param draws the tick, so param 0 is the empty box.
        if (p.param) {
            line(c, {r.left + 8.0f, cy}, {cx - 2, r.bottom - 9.0f}, 4, rgb(80, 220, 80));
            line(c, {cx - 2, r.bottom - 9.0f}, {r.right - 7.0f, r.top + 8.0f}, 4, rgb(80, 220, 80));
        }
        break;
    case art::level_lock:
        fill_round_rect(c, {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, 12, rgb(40, 40, 50, 220));
        // The shackle ring sits above the body drawn next, whose upper part covers its lower half.
        outline_ellipse(c, {cx, cy - 12}, 14, 16, 5, rgb(200, 200, 210));
        fill_round_rect(c, {static_cast<int>(cx) - 22, static_cast<int>(cy) - 8, static_cast<int>(cx) + 22, static_cast<int>(cy) + 28},
                        5, rgb(210, 170, 60));
        fill_ellipse(c, {cx, cy + 6}, 5, 5, rgb(60, 40, 10));
        line(c, {cx, cy + 8}, {cx, cy + 18}, 3, rgb(60, 40, 10));
        break;
    case art::level_glow:
        for (int k = 0; k < 4; ++k)
            outline_rect(c, {r.left + k, r.top + k, r.right - k, r.bottom - k}, rgb(255, 240, 120, static_cast<uint8_t>(250 - 55 * k)), 1);
        break;
    case art::radio: {
        // Param 0 is chosen, 1 not chosen, 2 chosen and hovered, 3 hovered only.
        bool chosen = p.param % 2 == 0, hovered = p.param >= 2;
        colour ring = hovered ? rgb(110, 200, 255) : rgb(44, 136, 214);
        fill_ellipse(c, {cx, cy}, 13, 13, rgb(10, 20, 30, 220));
        outline_ellipse(c, {cx, cy}, 12, 12, 3, ring);
        if (chosen) fill_ellipse(c, {cx, cy}, 6, 6, ring);
        break;
    }
    case art::check_mark:
        line(c, {r.left + 6.0f, cy}, {cx - 2, r.bottom - 7.0f}, 5, rgb(110, 200, 255));
        line(c, {cx - 2, r.bottom - 7.0f}, {r.right - 5.0f, r.top + 6.0f}, 5, rgb(110, 200, 255));
        break;
    case art::collectible: {
        draw_gem(c, {r.left + 3, r.top + 3, r.right - 3, r.bottom - 3}, rgb(60, 200, 230));
        // The highlight steps 45 degrees round the gem per frame, back to the start after 8.
        float a = 2 * pi * p.param / 8;
        radial_glow(c, {cx + 7 * std::cos(a), cy + 7 * std::sin(a)}, 5, rgb(255, 255, 255, 220));
        break;
    }
    case art::hatch: {
        // The posts at the ends (the wall's solid side cells) and the opening
        // between: dark and barred while open, a stone slab while closed.
        const bool upright = r.height() > r.width();
        const rect first = upright ? rect{r.left, r.top, r.right, r.top + 30} : rect{r.left, r.top, r.left + 30, r.bottom};
        const rect last = upright ? rect{r.left, r.bottom - 30, r.right, r.bottom} : rect{r.right - 30, r.top, r.right, r.bottom};
        const rect gap = upright ? rect{r.left, r.top + 30, r.right, r.bottom - 30} : rect{r.left + 30, r.top, r.right - 30, r.bottom};
        draw_block(c, first, rgb(120, 125, 140), block_style::metal);
        draw_block(c, last, rgb(120, 125, 140), block_style::metal);
        // Param 0 is open (a dark, barred gap); any other value closes the gap with a stone slab.
        if (p.param == 0) {
            fill_rect(c, gap, rgb(20, 20, 30, 170));
            for (int k = 1; k < 4; ++k) {
                if (upright)
                    fill_rect(c, {gap.left, gap.top + 15 * k - 1, gap.right, gap.top + 15 * k + 1}, rgb(200, 170, 60, 200));
                else
                    fill_rect(c, {gap.left + 15 * k - 1, gap.top, gap.left + 15 * k + 1, gap.bottom}, rgb(200, 170, 60, 200));
            }
        } else {
            draw_block(c, gap, rgb(150, 140, 120), block_style::stone);
        }
        break;
    }
    case art::portal: {
        // The swirl turns 15 degrees per frame; its three arms are 120 degrees apart, each bent
        // 0.8 radians as it runs outwards.
        const float a = 2 * pi * p.param / 24.0f;
        radial_glow(c, {cx, cy}, 28, rgb(120, 230, 255, 200));
        for (int k = 0; k < 3; ++k) {
            const float b = a + k * 2 * pi / 3;
            line(c, {cx + 6 * std::cos(b), cy + 6 * std::sin(b)}, {cx + 22 * std::cos(b + 0.8f), cy + 22 * std::sin(b + 0.8f)}, 3,
                 rgb(230, 250, 255, 230));
        }
        outline_ellipse(c, {cx, cy}, 26, 26, 2, rgb(90, 160, 220, 220));
        break;
    }
    case art::selection: {
        // A little block of the material the option gives.
        static const colour shown[13] = {rgb(150, 140, 130), rgb(60, 200, 100), rgb(60, 60, 60),  rgb(85, 90, 100),
                                         rgb(150, 95, 45),   rgb(90, 80, 200),  rgb(190, 50, 45), rgb(110, 110, 120),
                                         rgb(200, 235, 255), rgb(150, 200, 230), rgb(175, 150, 110), rgb(120, 135, 150),
                                         rgb(170, 110, 50)};
        fill_rect(c, r, rgb(20, 25, 35, 220));
        draw_block(c, {r.left + 5, r.top + 5, r.right - 5, r.bottom - 5}, shown[p.param % 13], block_style::stone);
        break;
    }
    case art::gen_strip: {
        fill_rect(c, r, rgb(30, 35, 45));
        for (int k = 0; k < 5; ++k) {
            // One light in five is lit, where (k + param) % 5 is 0: param 0 lights the leftmost
            // light, param 1 the rightmost, so the lit one steps left each frame.
            const bool lit = (k + p.param) % 5 == 0;
            fill_ellipse(c, {r.left + 4.0f + 8 * k, cy}, 3, 3, lit ? rgb(140, 255, 160) : rgb(40, 90, 50));
        }
        break;
    }
    case art::opening: {
        // t runs 0 to 1 over the 12 frames: the glow grows from radius 8 to 28 and fades from
        // alpha 230 to 80, and the ring grows from 6 to 26.
        const float t = p.param / 11.0f;
        radial_glow(c, {cx, cy}, 8 + 20 * t, rgb(180, 255, 200, static_cast<uint8_t>(230 - 150 * t)));
        outline_ellipse(c, {cx, cy}, 6 + 20 * t, 6 + 20 * t, 2, rgb(120, 220, 150, 220));
        break;
    }
    case art::help_pickup:
        fill_ellipse(c, {cx, cy}, 13, 13, rgb(250, 220, 90));
        outline_ellipse(c, {cx, cy}, 13, 13, 2, rgb(120, 80, 20));
        // The question mark is drawn in the disc, inset 6 px at the sides and 4 at top and bottom.
        draw_text_in(c, {r.left + 6, r.top + 4, r.right - 6, r.bottom - 4}, "?", face::sans_bold, 20, rgb(90, 50, 10));
        break;
    }
}

}  // namespace

// One area per piece in list order, with the piece's label; none is marked transparent.
std::vector<area> areas_anim()
{
    std::vector<area> a;
    for (const piece& p : anim_pieces()) a.push_back({p.r, p.what});
    return a;
}

// Pieces are painted in list order, each within its own rectangle; anything outside every piece is
// left as make_canvas made it.
canvas picture_anim(int)
{
    canvas c = make_canvas(2056, 2048);
    for (const piece& p : anim_pieces()) draw_piece(c, p);
    return c;
}

// 24 rows of 32 sparkle cells (768 frames) and 4 rows of 24 glints (96 frames), each 26 px on a
// 28-px pitch with a 1-px inset; the last glint row ends at y 811, inside the 812-px canvas.
std::vector<area> areas_anim3()
{
    std::vector<area> a;
    for (int i = 0; i < 24; ++i)
        for (int j = 0; j < 32; ++j) a.push_back({{28 * j + 1, 28 * i + 1, 28 * j + 27, 28 * i + 27}, "sparkle"});
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 24; ++j) a.push_back({{28 * j + 1, 28 * i + 701, 28 * j + 27, 28 * i + 727}, "glint"});
    return a;
}

// Draws each cell listed by areas_anim3 and works out its frame from where the cell is, so the
// table and the picture cannot drift apart.
canvas picture_sparkles(int)
{
    canvas c = make_canvas(896, 812);
    for (const area& a : areas_anim3()) {
        rect r = a.r;
        clip_scope clip(c, r);
        bool glint = r.top >= 701;
        // A glint at top 729, left 57 is row 1, column 2, frame 26; a sparkle at top 29, left 1 is
        // frame 32. t is the frame as a share of its set's count.
        int frame = glint ? (r.top - 701) / 28 * 24 + r.left / 28 : r.top / 28 * 32 + r.left / 28;
        float t = frame / (glint ? 96.0f : 768.0f);
        // Centres within the cell: left + 13 is the middle of its 26 px.
        float cx = r.left + 13.0f, cy = r.top + 13.0f;
        if (glint) {
            // The cross grows from 1 to 12 and back four times over the 96 frames, once per
            // 24-frame row; frame 12 (t 0.125) is the largest.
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
