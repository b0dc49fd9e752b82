#include "satchel/satchel_icon.h"

#include <cstdlib>
#include <cstring>

namespace satchel {

namespace {

struct rgb {
    uint8_t r, g, b;
};

// A pixel at (x, y) in the colour; outside the picture nothing.
void dot(uint8_t* rgba, int x, int y, rgb c)
{
    if (x < 0 || y < 0 || x >= icon_size || y >= icon_size) return;
    uint8_t* p = rgba + (y * icon_size + x) * 4;
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
}

// A box with its corners cut by `round` pixels.
void rounded_box(uint8_t* rgba, int left, int top, int right, int bottom, int round, rgb c)
{
    for (int y = top; y <= bottom; y++)
        for (int x = left; x <= right; x++) {
            int dx = x < left + round ? left + round - x : x > right - round ? x - (right - round) : 0;
            int dy = y < top + round ? top + round - y : y > bottom - round ? y - (bottom - round) : 0;
            if (dx * dx + dy * dy <= round * round) dot(rgba, x, y, c);
        }
}

}  // namespace

void draw_satchel_icon(uint8_t rgba[icon_size * icon_size * 4])
{
    std::memset(rgba, 0, icon_size * icon_size * 4);
    const rgb seam{74, 44, 20}, leather{150, 96, 46}, flap{118, 72, 32}, buckle{232, 184, 48};
    // The handle: a ring above the bag, its inside left clear.
    for (int y = 2; y <= 12; y++)
        for (int x = 9; x <= 22; x++) {
            int dx = 2 * x - 31, dy = 2 * y - 20;  // twice the offset from the ring's centre
            int d = dx * dx + dy * dy;
            if (d >= 8 * 8 && d <= 13 * 13) dot(rgba, x, y, seam);
        }
    // Body with a darker seam around it, then the flap over its top half.
    rounded_box(rgba, 2, 10, 29, 29, 4, seam);
    rounded_box(rgba, 3, 11, 28, 28, 3, leather);
    rounded_box(rgba, 3, 11, 28, 19, 3, flap);
    for (int x = 4; x <= 27; x++) dot(rgba, x, 20, seam);
    // The buckle on the flap's edge.
    rounded_box(rgba, 13, 17, 18, 23, 1, buckle);
    rounded_box(rgba, 15, 19, 16, 21, 0, flap);
}

}  // namespace satchel
