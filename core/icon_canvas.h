#pragma once
// A 32 x 32 RGBA picture drawn pixel by pixel: the program icons are drawn in
// code with these (the game's window icon, and Dispmode's and Satchel's).
#include <cstdint>
#include <cstring>

namespace icon {

constexpr int size = 32;
constexpr int bytes = size * size * 4;

struct rgb {
    uint8_t r, g, b;
};

// Clears the picture to transparent.
inline void clear(uint8_t* rgba) { std::memset(rgba, 0, bytes); }

// A pixel at (x, y) in the colour; outside the picture nothing.
inline void dot(uint8_t* rgba, int x, int y, rgb c)
{
    if (x < 0 || y < 0 || x >= size || y >= size) return;
    uint8_t* p = rgba + (y * size + x) * 4;
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
}

// A box from (x0, y0) to (x1, y1), both corners inside.
inline void fill(uint8_t* rgba, int x0, int y0, int x1, int y1, rgb c)
{
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) dot(rgba, x, y, c);
}

// A box with its corners cut by `round` pixels.
inline void rounded_box(uint8_t* rgba, int left, int top, int right, int bottom, int round, rgb c)
{
    for (int y = top; y <= bottom; y++)
        for (int x = left; x <= right; x++) {
            int dx = x < left + round ? left + round - x : x > right - round ? x - (right - round) : 0;
            int dy = y < top + round ? top + round - y : y > bottom - round ? y - (bottom - round) : 0;
            if (dx * dx + dy * dy <= round * round) dot(rgba, x, y, c);
        }
}

}  // namespace icon
