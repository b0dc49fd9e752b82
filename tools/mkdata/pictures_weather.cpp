// The weather pictures: rain.vkg holds six lightning bolts (three columns of
// 255 x 460 in two rows, as the bolt rectangles address them) above a row of
// raindrops (six 15 x 60 cells from (0, 920)); rainbow.vkg is the arc drawn after a storm.
#include <cmath>

#include "tools/mkdata/pictures.h"

namespace mkdata {

namespace {

void draw_bolt(canvas& c, int left, int top, unsigned seed)
{
    // A zigzag from the top of its cell to the bottom, with a soft glow.
    float x = left + 127.0f;
    float y = top + 4.0f;
    while (y < top + 456.0f) {
        seed = seed * 1103515245u + 12345u;
        float nx = x + static_cast<float>(static_cast<int>((seed >> 16) % 61) - 30);
        if (nx < left + 20.0f) nx = left + 20.0f;
        if (nx > left + 235.0f) nx = left + 235.0f;
        float ny = y + 40.0f + static_cast<float>((seed >> 8) % 25);
        if (ny > top + 456.0f) ny = top + 456.0f;
        line(c, {x, y}, {nx, ny}, 9.0f, rgb(160, 180, 255, 90));
        line(c, {x, y}, {nx, ny}, 3.0f, rgb(250, 250, 255, 255));
        x = nx;
        y = ny;
    }
}

}  // namespace

canvas picture_rain(int)
{
    canvas c = make_canvas(765, 980);
    for (int row = 0; row < 2; row++)
        for (int col = 0; col < 3; col++) draw_bolt(c, col * 255, row * 460, 7u + static_cast<unsigned>(row * 3 + col));
    // Six drops, each in its 15-unit cell of the row: the first are the
    // long fast ones, the last short and slow.
    for (int i = 0; i < 6; i++) {
        float x = 15.0f * i + 6.0f;
        float len = 46.0f - 6.0f * i;
        line(c, {x, 926.0f}, {x + 2.0f, 926.0f + len}, 2.5f, rgb(200, 220, 255, 220));
    }
    return c;
}

canvas picture_rainbow(int)
{
    canvas c = make_canvas(900, 450);
    const colour bands[7] = {rgb(230, 40, 40), rgb(240, 140, 30), rgb(240, 230, 40), rgb(50, 200, 60),
                             rgb(40, 120, 230), rgb(70, 50, 180), rgb(150, 60, 200)};
    for (int b = 0; b < 7; b++)
        outline_ellipse(c, {450.0f, 450.0f}, 430.0f - b * 14.0f, 430.0f - b * 14.0f, 14.0f, with_alpha(bands[b], 150));
    return c;
}

}  // namespace mkdata
