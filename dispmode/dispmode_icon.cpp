#include "dispmode/dispmode_icon.h"

#include <cstdlib>
#include <cstring>

namespace dispmode {

namespace {

struct colour {
    uint8_t r, g, b;
};

void put(uint8_t* rgba, int x, int y, colour c)
{
    if (x < 0 || y < 0 || x >= icon_size || y >= icon_size) return;
    uint8_t* p = rgba + (y * icon_size + x) * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = 255;
}

void fill(uint8_t* rgba, int x0, int y0, int x1, int y1, colour c)
{
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) put(rgba, x, y, c);
}

}  // namespace

void draw_dispmode_icon(uint8_t rgba[icon_size * icon_size * 4])
{
    std::memset(rgba, 0, icon_size * icon_size * 4);
    const colour bezel{52, 58, 70}, stand{96, 104, 118}, arrow{250, 250, 250};
    // Bezel, then the screen as a vertical blue gradient.
    fill(rgba, 1, 3, 30, 23, bezel);
    for (int y = 5; y <= 21; y++) {
        uint8_t shade = static_cast<uint8_t>(200 - (y - 5) * 6);
        fill(rgba, 3, y, 28, y, colour{30, static_cast<uint8_t>(shade / 2 + 40), shade});
    }
    // Neck and foot of the stand.
    fill(rgba, 13, 24, 18, 26, stand);
    fill(rgba, 7, 27, 24, 29, stand);
    // A double arrow from corner to corner of the screen: the size changes.
    for (int i = 0; i <= 12; i++) put(rgba, 9 + i, 7 + i, arrow), put(rgba, 10 + i, 7 + i, arrow);
    for (int i = 0; i < 4; i++) {
        fill(rgba, 8, 6 + i, 8 + 4 - i, 6 + i, arrow);
        fill(rgba, 23 - 4 + i, 20 - i, 23, 20 - i, arrow);
    }
}

}  // namespace dispmode
