/*
 * Draws the sample data's pictures in code: a figure posed for each animation frame, and blocks,
 * gems, doors, levers, ladders, panels and labelled frames, each drawn clipped to its rectangle. A
 * figure is built in a fixed 30 x 60 model frame by pose_figure, whose limbs are held as angles.
 * bend turns those angles into joints, and place maps model points to the canvas by mirroring,
 * squashing and tilting about the feet, then scaling and moving the result into the box. Depth
 * comes from drawing order alone: far leg and arm first, then torso, near leg, head and near arm.
 */
#include "tools/mkdata/art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mkdata {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// Pose angles are kept in degrees and turned into radians only here, where sin and cos need them.
float rad(float degrees) { return degrees * pi / 180.0f; }

// Figure geometry in a 30 x 60 frame, feet at y 58; angles in degrees from
// straight down, positive toward the way the figure faces.
struct limb {
    // Because lower is added to upper, {30, -40} points the upper part at 30 degrees and the lower
    // part at -10.
    float upper, lower;  // lower is relative to upper
};

// The default is the side-on standing figure facing right, legs 4 degrees apart each way and arms
// 10; index 0 is the near limb, drawn in front of the torso, and index 1 the far one.
struct figure {
    point head{15, 9};
    point shoulder{15, 18};
    point hip{15, 35};
    limb leg[2]{{4, 0}, {-4, 0}};
    limb arm[2]{{10, 0}, {-10, 0}};
    bool front = false;
    bool eyes_closed = false;
};

struct placement {
    // scale is pixels per model unit; x0 and y0 are where the model origin lands on the canvas.
    float scale, x0, y0, dir;  // dir -1 when facing left
    float tilt;                // radians, about the feet
    float squash;              // vertical scale about the feet
    point pivot;
};

// Mirrors x about the pivot by dir, scales y about it by squash, rotates by tilt, then scales and
// offsets. For example, with scale 2, origin (100, 0), dir -1, no tilt and squash 1, model (20,
// 58) about pivot (15, 58) gives dx -5 and so (100 + 10 * 2, 58 * 2) = (120, 116).
point place(const placement& pl, point p)
{
    float dx = (p.x - pl.pivot.x) * pl.dir, dy = (p.y - pl.pivot.y) * pl.squash;
    float s = std::sin(pl.tilt), c = std::cos(pl.tilt);
    float rx = dx * c - dy * s, ry = dx * s + dy * c;
    return {pl.x0 + (pl.pivot.x + rx) * pl.scale, pl.y0 + (pl.pivot.y + ry) * pl.scale};
}

// Angle 0 points straight down (+y) and 90 along +x, so bend({15, 35}, 90, 11) lands at about (26,
// 35).
point bend(point from, float angle, float length)
{
    return {from.x + std::sin(rad(angle)) * length, from.y + std::cos(rad(angle)) * length};
}

// Each segment is drawn twice, first in a darker colour 1.5 pixels wider and then in the limb's
// colour, which leaves an outline; lengths are in model units and the outline's extra width is not
// scaled.
void draw_limb(canvas& c, const placement& pl, point from, limb l, float l1, float l2, float width, colour col)
{
    point mid = bend(from, l.upper, l1);
    point end = bend(mid, l.upper + l.lower, l2);
    colour edge = shade(col, 0.45f);
    float w = width * pl.scale;
    line(c, place(pl, from), place(pl, mid), w + 1.5f, edge);
    line(c, place(pl, mid), place(pl, end), w + 1.5f, edge);
    line(c, place(pl, from), place(pl, mid), w, col);
    line(c, place(pl, mid), place(pl, end), w, col);
}

figure pose_figure(pose p)
{
    figure f;
    // w = sin(2 pi t) swings once per unit of phase: 0 at t 0, 1 at t 0.25, -1 at t 0.75; it
    // drives the cyclic poses.
    float t = p.phase, w = std::sin(2 * pi * t);
    switch (p.kind) {
    case pose_kind::stand: break;
    case pose_kind::front:
        f.front = true;
        f.leg[0] = {6, 0};
        f.leg[1] = {-6, 0};
        f.arm[0] = {14, 0};
        f.arm[1] = {-14, 0};
        break;
    case pose_kind::sleep:
        f.front = true;
        f.eyes_closed = true;
        f.head = {17, 12};
        f.leg[0] = {6, 0};
        f.leg[1] = {-6, 0};
        f.arm[0] = {6, 0};
        f.arm[1] = {-6, 0};
        break;
    case pose_kind::walk:
        // The legs swing opposite each other by up to 28 degrees, and only the leg swinging back
        // bends its knee, by up to 40 more; head and shoulder bob down by up to one unit.
        f.leg[0] = {28 * w, -std::max(0.0f, -w) * 40};
        f.leg[1] = {-28 * w, -std::max(0.0f, w) * 40};
        f.arm[0] = {-30 * w, 20};
        f.arm[1] = {30 * w, 20};
        f.head.y += std::abs(w);
        f.shoulder.y += std::abs(w);
        break;
    case pose_kind::climb:
        // Arms reach up at 150 and 130 degrees from straight down, alternating by 20; each leg
        // lifts and folds only during its own half of the cycle.
        f.arm[0] = {150 + 20 * w, 10};
        f.arm[1] = {130 - 20 * w, 10};
        f.leg[0] = {70 * std::max(0.0f, w) + 10, -80 * std::max(0.0f, w)};
        f.leg[1] = {70 * std::max(0.0f, -w) - 5, -80 * std::max(0.0f, -w)};
        f.head.x += 2;
        f.shoulder.x += 2;
        break;
    case pose_kind::jump: {
        // tuck is 0 at t 0 and t 1 and 1 at t 0.5, so the arms swing up from 60 and 40 to 160 and
        // 140 degrees and the legs fold most at mid-jump.
        float tuck = std::sin(pi * t);
        f.arm[0] = {60 + 100 * tuck, 0};
        f.arm[1] = {40 + 100 * tuck, 10};
        f.leg[0] = {50 * tuck, -90 * tuck};
        f.leg[1] = {20 * tuck, -60 * tuck};
        break;
    }
    case pose_kind::push:
        f.head.x += 5;
        f.shoulder.x += 5;
        f.arm[0] = {85, -10};
        f.arm[1] = {95, -20};
        f.leg[0] = {25 * w - 10, -std::max(0.0f, -w) * 30};
        f.leg[1] = {-25 * w - 10, -std::max(0.0f, w) * 30};
        break;
    case pose_kind::strain: {
        // sin(8 pi t) gives four swings per unit of phase, moving head and shoulder by up to 0.8
        // units on top of the 6-unit lean.
        float shake = std::sin(t * 8 * pi) * 0.8f;
        f.head.x += 6 + shake;
        f.shoulder.x += 6 + shake;
        f.arm[0] = {88, -15};
        f.arm[1] = {98, -25};
        f.leg[0] = {-30, 10};
        f.leg[1] = {20, -20};
        break;
    }
    case pose_kind::pull: {
        // Bends to the lever at its feet, throws it over and straightens up.
        float reach = std::sin(pi * t);
        f.head.x += 4 * reach;
        f.head.y += 3 * reach;
        f.shoulder.x += 4 * reach;
        f.shoulder.y += 3 * reach;
        f.arm[0] = {20 + 100 * reach, 20 * reach};
        f.arm[1] = {10 + 40 * reach, 25 * reach};
        f.leg[0] = {8, 0};
        f.leg[1] = {-8, 0};
        break;
    }
    case pose_kind::fall:
        f.arm[0] = {150 + 15 * w, 0};
        f.arm[1] = {-150 - 15 * w, 0};
        f.leg[0] = {20 + 10 * w, -20};
        f.leg[1] = {-20 - 10 * w, 20};
        break;
    case pose_kind::land: {
        // The crouch peaks at 8 units at t 0.5; head, shoulder and hip drop by it, and the legs
        // bend in proportion, reaching 60 / -120 and 50 / -100 degrees at the deepest.
        float crouch = std::sin(pi * t) * 8;
        f.head.y += crouch;
        f.shoulder.y += crouch;
        f.hip.y += crouch;
        f.leg[0] = {60 * crouch / 8, -120 * crouch / 8};
        f.leg[1] = {50 * crouch / 8, -100 * crouch / 8};
        f.arm[0] = {40, 30};
        f.arm[1] = {-30, 30};
        break;
    }
    case pose_kind::rope:
        // Both arms point almost straight up, at 175 and 185 degrees.
        f.arm[0] = {175, 0};
        f.arm[1] = {185, 0};
        f.leg[0] = {10 * w, -10};
        f.leg[1] = {-10 * w, -10};
        break;
    case pose_kind::teleport:
    case pose_kind::death:
    case pose_kind::crushed:
        // These three share one pose, and only teleport faces front; draw_character sets them
        // apart by tilt, squash or fade.
        f.front = p.kind == pose_kind::teleport;
        f.arm[0] = {45, 20};
        f.arm[1] = {-45, 20};
        f.leg[0] = {10, 0};
        f.leg[1] = {-10, 0};
        break;
    }
    return f;
}

}  // namespace

colour character_colour(int which)
{
    // Index 0 is red, 1 blue, 2 green, and any other value, negative ones included, yellow.
    switch (which) {
    case 0: return rgb(225, 55, 45);
    case 1: return rgb(55, 105, 235);
    case 2: return rgb(50, 185, 70);
    default: return rgb(235, 195, 40);
    }
}

void draw_character(canvas& c, rect box, colour body, pose p)
{
    clip_scope clip(c, box);
    figure f = pose_figure(p);
    placement pl{};
    // Crushed pictures are taller than the figure, which keeps its size.
    pl.scale = p.kind == pose_kind::crushed ? 1.0f : box.height() / 60.0f;
    // The figure is centred across the box, and since y0 is 60 units above the bottom, the feet at
    // model y 58 sit 2 units above the box's bottom edge.
    pl.x0 = box.left + (box.width() - 30 * pl.scale) / 2;
    pl.y0 = box.bottom - 60 * pl.scale;
    pl.dir = p.facing_left ? -1.0f : 1.0f;
    // Tilt and squash both turn about the feet at (15, 58).
    pl.pivot = {15, 58};
    pl.squash = 1;
    uint8_t alpha = 255;
    if (p.kind == pose_kind::death) {
        // A dying figure tilts away from its facing, reaching the full 85 degrees at phase 2/3,
        // and its body turns fully grey at phase 1.
        pl.tilt = -rad(85) * std::min(1.0f, p.phase * 1.5f) * pl.dir;
        body = mix(body, rgb(120, 120, 120), p.phase);
    }
    // Squash falls from 1 at phase 0 to 0.25 at phase 1, flattening the figure down onto its feet.
    if (p.kind == pose_kind::crushed) pl.squash = 1.0f - 0.75f * p.phase;
    if (p.kind == pose_kind::teleport) {
        // Alpha is 0 at phases 0 and 1 and 255 at 0.5; the three beam lines at quarter widths use
        // 255 - alpha / 2, so they are strongest while the figure is invisible and 128 at the
        // midpoint.
        alpha = static_cast<uint8_t>(255 * (1 - std::abs(2 * p.phase - 1)));
        for (int i = 0; i < 3; ++i) {
            float x = box.left + box.width() * (0.25f + 0.25f * i);
            line(c, {x, static_cast<float>(box.top)}, {x, static_cast<float>(box.bottom)}, 1.5f,
                 rgb(200, 240, 255, static_cast<uint8_t>(255 - alpha / 2)));
        }
    }
    body.a = alpha;
    // Leg colour is derived from body after the alpha is set; skin and hair, like the belt and
    // eyes, are given alpha directly.
    colour legs = shade(body, 0.6f), skin = rgb(245, 205, 165, alpha), hair = rgb(70, 45, 25, alpha);

    // Far leg and far arm go first and are shaded by 0.8, so the torso is drawn over them.
    draw_limb(c, pl, f.hip, f.leg[1], 11, 12, 4, shade(legs, 0.8f));
    draw_limb(c, pl, f.shoulder, f.arm[1], 8, 8, 3, shade(body, 0.8f));
    // Torso: a thick line from shoulder to hip with a belt.
    colour edge = shade(body, 0.45f);
    line(c, place(pl, f.shoulder), place(pl, f.hip), 9 * pl.scale + 1.5f, edge);
    line(c, place(pl, f.shoulder), place(pl, f.hip), 9 * pl.scale, body);
    // The belt sits 20% of the way across from hip to shoulder and 3 units above the hip, so it
    // follows the lean.
    point belt{f.hip.x + (f.shoulder.x - f.hip.x) * 0.2f, f.hip.y - 3};
    fill_ellipse(c, place(pl, belt), 4.5f * pl.scale, 1.3f * pl.scale, rgb(60, 40, 20, alpha));
    draw_limb(c, pl, f.hip, f.leg[0], 11, 12, 4, legs);
    // Head with hair and eyes.
    point head = place(pl, f.head);
    // A darker disc 0.8 units wider than the face leaves a rim; the hair ellipse covers the top
    // and moves 1.5 units back when the figure is side-on.
    fill_ellipse(c, head, 6.3f * pl.scale, 6.3f * pl.scale, shade(skin, 0.5f));
    fill_ellipse(c, head, 5.5f * pl.scale, 5.5f * pl.scale, skin);
    fill_ellipse(c, place(pl, {f.head.x - (f.front ? 0 : 1.5f), f.head.y - 4}), 5.5f * pl.scale, 2.5f * pl.scale,
                 hair);
    colour eye = rgb(20, 20, 30, alpha);
    // Closed eyes are two short lines, a front figure gets two dots, and a side-on one gets a
    // single dot 3 units forward.
    if (f.eyes_closed) {
        line(c, place(pl, {f.head.x - 3, f.head.y + 1}), place(pl, {f.head.x - 1, f.head.y + 1}), pl.scale, eye);
        line(c, place(pl, {f.head.x + 1, f.head.y + 1}), place(pl, {f.head.x + 3, f.head.y + 1}), pl.scale, eye);
    } else if (f.front) {
        fill_ellipse(c, place(pl, {f.head.x - 2, f.head.y + 0.5f}), 1.1f * pl.scale, 1.3f * pl.scale, eye);
        fill_ellipse(c, place(pl, {f.head.x + 2, f.head.y + 0.5f}), 1.1f * pl.scale, 1.3f * pl.scale, eye);
    } else {
        fill_ellipse(c, place(pl, {f.head.x + 3, f.head.y + 0.5f}), 1.1f * pl.scale, 1.3f * pl.scale, eye);
    }
    draw_limb(c, pl, f.shoulder, f.arm[0], 8, 8, 3, body);
    if (p.kind == pose_kind::sleep) {
        // The z is 8 pixels per unit of scale, but never under 6.
        int s = std::max(6, static_cast<int>(8 * pl.scale));
        draw_text(c, static_cast<int>(head.x + 4 * pl.scale), static_cast<int>(head.y - 5 * pl.scale), "z", face::sans_bold,
                  s, rgb(255, 255, 255, alpha));
    }
}

void draw_block(canvas& c, rect r, colour base, block_style style)
{
    clip_scope clip(c, r);
    float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
    float l = static_cast<float>(r.left), t = static_cast<float>(r.top);
    // The bevel is a twelfth of the width, at least 2 pixels; for example, a 48-pixel block gets a
    // 4-pixel bevel.
    int bevel = std::max(2, r.width() / 12);
    switch (style) {
    case block_style::stone:
    case block_style::metal:
    case block_style::ice: {
        // Ice's alpha of 200 makes it see-through, and the bevel strips take the fill's alpha so
        // they match it; top and left strips are lighter, bottom and right darker.
        colour fill = style == block_style::ice ? with_alpha(base, 200) : base;
        vertical_gradient(c, r, shade(fill, 1.15f), shade(fill, 0.8f));
        fill_rect(c, {r.left, r.top, r.right, r.top + bevel}, with_alpha(shade(base, 1.5f), fill.a));
        fill_rect(c, {r.left, r.top, r.left + bevel, r.bottom}, with_alpha(shade(base, 1.3f), fill.a));
        fill_rect(c, {r.left, r.bottom - bevel, r.right, r.bottom}, with_alpha(shade(base, 0.5f), fill.a));
        fill_rect(c, {r.right - bevel, r.top, r.right, r.bottom}, with_alpha(shade(base, 0.6f), fill.a));
        if (style == block_style::stone) {
            line(c, {l + w * 0.3f, t + h * 0.25f}, {l + w * 0.45f, t + h * 0.5f}, 1.2f, shade(base, 0.55f));
            line(c, {l + w * 0.45f, t + h * 0.5f}, {l + w * 0.4f, t + h * 0.7f}, 1.2f, shade(base, 0.55f));
            line(c, {l + w * 0.65f, t + h * 0.6f}, {l + w * 0.8f, t + h * 0.7f}, 1.2f, shade(base, 0.55f));
        } else if (style == block_style::metal) {
            for (float fx : {0.2f, 0.8f})
                for (float fy : {0.2f, 0.8f}) fill_ellipse(c, {l + w * fx, t + h * fy}, w / 20, w / 20, shade(base, 0.5f));
        } else {
            line(c, {l + w * 0.25f, t + h * 0.2f}, {l + w * 0.45f, t + h * 0.4f}, 2, rgb(255, 255, 255, 180));
            line(c, {l + w * 0.2f, t + h * 0.35f}, {l + w * 0.3f, t + h * 0.45f}, 2, rgb(255, 255, 255, 150));
        }
        break;
    }
    case block_style::crate:
        fill_rect(c, r, shade(base, 0.55f));
        fill_rect(c, {r.left + bevel, r.top + bevel, r.right - bevel, r.bottom - bevel}, base);
        // Three plank seams at the quarter heights, then a diagonal cross a tenth of the width
        // thick.
        for (int k = 1; k < 4; ++k) {
            int y = r.top + r.height() * k / 4;
            fill_rect(c, {r.left + bevel, y, r.right - bevel, y + 1}, shade(base, 0.7f));
        }
        line(c, {l + bevel, t + bevel}, {l + w - bevel, t + h - bevel}, w / 10, shade(base, 0.75f));
        line(c, {l + w - bevel, t + bevel}, {l + bevel, t + h - bevel}, w / 10, shade(base, 0.75f));
        break;
    case block_style::bomb:
        // The body sits a little below centre, leaving room for the fuse and spark at the top
        // right.
        fill_ellipse(c, {l + w / 2, t + h * 0.56f}, w * 0.38f, h * 0.38f, shade(base, 0.35f));
        fill_ellipse(c, {l + w * 0.4f, t + h * 0.45f}, w * 0.1f, h * 0.08f, rgb(255, 255, 255, 120));
        line(c, {l + w * 0.6f, t + h * 0.22f}, {l + w * 0.75f, t + h * 0.1f}, 2, rgb(150, 120, 80));
        fill_ellipse(c, {l + w * 0.77f, t + h * 0.09f}, 3, 3, rgb(255, 200, 40));
        break;
    }
}

void draw_gem(canvas& c, rect r, colour base)
{
    clip_scope clip(c, r);
    float l = static_cast<float>(r.left), t = static_cast<float>(r.top);
    float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
    // The gem's five points are a flat top, shoulders at 40% height and a tip at 88% height.
    point top_l{l + w * 0.3f, t + h * 0.2f}, top_r{l + w * 0.7f, t + h * 0.2f};
    point mid_l{l + w * 0.12f, t + h * 0.4f}, mid_r{l + w * 0.88f, t + h * 0.4f};
    point tip{l + w * 0.5f, t + h * 0.88f};
    radial_glow(c, {l + w / 2, t + h / 2}, w * 0.5f, with_alpha(shade(base, 1.5f), 90));
    // A dark silhouette goes first, then the base colour inset a pixel or so, a lighter crown from
    // the top four points, a shaded lower left facet and a white glint.
    fill_polygon(c, {top_l, top_r, mid_r, tip, mid_l}, shade(base, 0.4f));
    fill_polygon(c, {{top_l.x + 1, top_l.y + 1}, {top_r.x - 1, top_r.y + 1}, {mid_r.x - 1.5f, mid_r.y}, {tip.x, tip.y - 2},
                     {mid_l.x + 1.5f, mid_l.y}},
                 base);
    fill_polygon(c, {{top_l.x + 1, top_l.y + 1}, {top_r.x - 1, top_r.y + 1}, {mid_r.x - 1.5f, mid_r.y}, {mid_l.x + 1.5f, mid_l.y}},
                 shade(base, 1.4f));
    fill_polygon(c, {{mid_l.x + 1.5f, mid_l.y}, {l + w * 0.5f, mid_l.y}, {tip.x, tip.y - 2}}, shade(base, 0.75f));
    line(c, {l + w * 0.35f, t + h * 0.26f}, {l + w * 0.45f, t + h * 0.26f}, std::max(1.0f, w / 20), rgb(255, 255, 255, 220));
}

void draw_door(canvas& c, rect r, colour base, float open)
{
    clip_scope clip(c, r);
    float l = static_cast<float>(r.left), t = static_cast<float>(r.top);
    float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
    // The arch's radius is half the width, so its circle centre is arch pixels below the top and
    // the rectangle fills down from that centre line.
    float arch = w / 2;
    colour frame = shade(base, 0.5f);
    fill_ellipse(c, {l + w / 2, t + arch}, arch, arch, frame);
    fill_rect(c, {r.left, static_cast<int>(t + arch), r.right, r.bottom}, frame);
    // The frame is a tenth of the width thick, at least 2 pixels, and the opening inside it is
    // painted dark before any leaf.
    float in = std::max(2.0f, w / 10);
    fill_ellipse(c, {l + w / 2, t + arch}, arch - in, arch - in, rgb(20, 15, 10));
    fill_rect(c, {static_cast<int>(l + in), static_cast<int>(t + arch), static_cast<int>(l + w - in), r.bottom},
              rgb(20, 15, 10));
    // The leaf narrows with open: for a 40-pixel door, in is 4 and open 0.25 leaves 32 * 0.75 = 24
    // pixels. The full door shape is drawn clipped to that width from the left inner edge, and
    // nothing is drawn once the leaf is a pixel wide or less.
    float leaf = (w - 2 * in) * (1 - open);
    if (leaf > 1) {
        clip_scope leaf_clip(c, {static_cast<int>(l + in), r.top, static_cast<int>(l + in + leaf), r.bottom});
        fill_ellipse(c, {l + w / 2, t + arch}, arch - in, arch - in, base);
        fill_rect(c, {static_cast<int>(l + in), static_cast<int>(t + arch), static_cast<int>(l + w - in), r.bottom}, base);
        for (int k = 1; k < 3; ++k) {
            float x = l + in + (w - 2 * in) * k / 3;
            line(c, {x, t + in * 2}, {x, t + h}, 1, shade(base, 0.7f));
        }
        fill_ellipse(c, {l + in + leaf * 0.8f, t + h * 0.6f}, std::max(1.5f, w / 14), std::max(1.5f, w / 14),
                     rgb(240, 210, 80));
    }
}

void draw_lever(canvas& c, rect r, float angle)
{
    clip_scope clip(c, r);
    float l = static_cast<float>(r.left), t = static_cast<float>(r.top);
    float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
    point pivot{l + w / 2, t + h * 0.8f};
    // The handle runs from a pivot at 80% height, 0.6 of the height long, at 0.8 of the angle;
    // angle 0 points straight up, and the knob is green only for a positive angle.
    point knob{pivot.x + std::sin(angle * 0.8f) * h * 0.6f, pivot.y - std::cos(angle * 0.8f) * h * 0.6f};
    line(c, pivot, knob, std::max(2.0f, w / 10), rgb(110, 110, 120));
    fill_ellipse(c, knob, w / 8, w / 8, angle > 0 ? rgb(60, 200, 60) : rgb(220, 50, 40));
    fill_round_rect(c, {static_cast<int>(l + w * 0.15f), static_cast<int>(t + h * 0.75f), static_cast<int>(l + w * 0.85f),
                        r.bottom},
                    3, rgb(80, 70, 60));
}

void draw_ladder(canvas& c, rect r, colour wood)
{
    clip_scope clip(c, r);
    float l = static_cast<float>(r.left), w = static_cast<float>(r.width());
    // Rungs are drawn every 10 pixels from 5 below the top, under the rails at 20% and 80% of the
    // width.
    for (int y = r.top + 5; y < r.bottom; y += 10)
        line(c, {l + w * 0.2f, static_cast<float>(y)}, {l + w * 0.8f, static_cast<float>(y)}, 2.5f, shade(wood, 0.85f));
    for (float fx : {0.2f, 0.8f})
        line(c, {l + w * fx, static_cast<float>(r.top)}, {l + w * fx, static_cast<float>(r.bottom)}, 3, wood);
}

void draw_panel(canvas& c, rect r, colour base)
{
    // A darker rounded outer rectangle, an inner gradient inset by 4, then a faint outline a
    // further 6 pixels in.
    fill_round_rect(c, r, 18, shade(base, 0.4f));
    rect inner{r.left + 4, r.top + 4, r.right - 4, r.bottom - 4};
    clip_scope clip(c, inner);
    vertical_gradient(c, inner, shade(base, 1.2f), shade(base, 0.8f));
    outline_rect(c, {inner.left + 6, inner.top + 6, inner.right - 6, inner.bottom - 6}, with_alpha(shade(base, 1.6f), 120), 2);
}

void draw_labelled_frame(canvas& c, rect r, const std::string& label, colour col)
{
    clip_scope clip(c, r);
    fill_rect(c, r, with_alpha(col, 70));
    // The outline is 2 pixels only when both sides exceed 8; the label is drawn only in frames at
    // least 12 by 8, at the height less 2, at most 18.
    outline_rect(c, r, col, r.width() > 8 && r.height() > 8 ? 2 : 1);
    if (r.width() >= 12 && r.height() >= 8)
        draw_text_in(c, {r.left + 2, r.top + 1, r.right - 2, r.bottom - 1}, label, face::sans_bold,
                     std::min(18, r.height() - 2), rgb(255, 255, 255), rgb(0, 0, 0, 200));
}

}  // namespace mkdata
