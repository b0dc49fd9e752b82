/*
 * Paints the outdoor backdrop shared by the full-screen pictures. draw_sky lays a blue gradient
 * over a rectangle and scatters six fixed clouds across it, scaling their x positions from a
 * 1920-wide layout. draw_hills fills two sine-shaped hill bands, a grass shadow and nine trees in
 * fixed 1920 x 1080 coordinates, whatever the canvas size. draw_landscape calls the sky first and
 * the hills second, so the hills cover the lower sky.
 */
#include "tools/mkdata/scenery.h"

#include <cmath>

namespace mkdata {

namespace {

// Three overlapping ellipses centred on (x, y), scaled by s; the cloud reaches about 70 s either
// side of x.
void cloud(canvas& c, float x, float y, float s)
{
    colour white = rgb(255, 255, 255, 210);
    fill_ellipse(c, {x, y}, 60 * s, 22 * s, white);
    fill_ellipse(c, {x - 35 * s, y + 5 * s}, 35 * s, 16 * s, white);
    fill_ellipse(c, {x + 30 * s, y - 10 * s}, 40 * s, 22 * s, white);
}

}  // namespace

void draw_sky(canvas& c, rect r, bool wrap)
{
    vertical_gradient(c, r, rgb(70, 130, 210), rgb(185, 220, 245));
    // The clip keeps clouds, and their wrapped copies, inside r.
    clip_scope clip(c, r);
    const float xs[] = {150, 520, 880, 1260, 1650, 1870};
    const float ys[] = {90, 200, 60, 160, 110, 260};
    const float ss[] = {1.2f, 0.8f, 1.0f, 1.4f, 0.9f, 1.1f};
    for (int i = 0; i < 6; ++i) {
        // Only x is scaled to the rectangle's width; y is a fixed offset from its top.
        float x = r.left + xs[i] * r.width() / 1920.0f, y = r.top + ys[i];
        cloud(c, x, y, ss[i]);
        // The copies one width to each side let a cloud cut by one edge reappear at the other.
        // Example: a cloud at 1870 with s 1.1 reaches 1947, and the copy at -50 shows those 27
        // units at the left.
        if (wrap) {
            cloud(c, x - r.width(), y, ss[i]);
            cloud(c, x + r.width(), y, ss[i]);
        }
    }
}

void draw_hills(canvas& c, float shift)
{
    // Each band is a closed polygon from the bottom-left corner, along the crest, to the
    // bottom-right corner.
    std::vector<point> far{{0, 1080}};
    for (int x = 0; x <= 1920; x += 20)
        far.push_back({static_cast<float>(x), 470 + 40 * std::sin((x + shift) / 260.0f) + 20 * std::sin((x + shift) / 90.0f)});
    far.push_back({1920, 1080});
    fill_polygon(c, far, rgb(95, 150, 110));
    std::vector<point> near{{0, 1080}};
    for (int x = 0; x <= 1920; x += 20)
        near.push_back({static_cast<float>(x), 620 + 50 * std::sin((x + shift) / 330.0f + 1.3f)});
    near.push_back({1920, 1080});
    fill_polygon(c, near, rgb(70, 135, 60));
    // A band from transparent to dark green over y 860 to 1080 shades the foot of the near hills.
    vertical_gradient(c, {0, 860, 1920, 1080}, rgb(70, 135, 60, 0), rgb(50, 100, 40));
    for (int k = 0; k < 9; ++k) {
        float x = 90 + k * 215 + 40 * std::sin(k * 2.1f);
        // The near hills' crest formula, but 20 lower, so each trunk stands just below the crest
        // at its x.
        float y = 640 + 50 * std::sin((x + shift) / 330.0f + 1.3f);
        line(c, {x, y}, {x, y - 60}, 10, rgb(95, 65, 35));
        fill_ellipse(c, {x, y - 80}, 38, 45, rgb(40, 110, 45));
        fill_ellipse(c, {x - 10, y - 92}, 18, 16, rgb(70, 150, 70));
    }
}

void draw_landscape(canvas& c, float shift)
{
    draw_sky(c, {0, 0, c.width, c.height}, false);
    draw_hills(c, shift);
}

}  // namespace mkdata
