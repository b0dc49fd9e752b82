#pragma once
// A small BGRA raster (row 0 at the top, straight alpha) with the drawing
// operations the sample pictures need. Every operation clips to the canvas and
// to its clip rectangle, so art for one atlas cell never spills into the next.
#include <cstdint>
#include <vector>

namespace mkdata {

struct colour {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

constexpr colour rgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { return {r, g, b, a}; }
colour with_alpha(colour c, uint8_t a);
colour mix(colour a, colour b, float t);  // t 0 gives a, 1 gives b
colour shade(colour c, float f);          // f < 1 darker, > 1 lighter

struct rect {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

struct point {
    float x = 0, y = 0;
};

struct canvas {
    int width = 0, height = 0;
    std::vector<uint8_t> bgra;
    rect clip;  // drawing is limited to this rectangle
};

canvas make_canvas(int width, int height);  // fully transparent

// Narrows the clip rectangle for the life of the object.
class clip_scope {
public:
    clip_scope(canvas& c, rect r);
    ~clip_scope();
    clip_scope(const clip_scope&) = delete;
    clip_scope& operator=(const clip_scope&) = delete;

private:
    canvas& c_;
    rect saved_;
};

colour get_pixel(const canvas& c, int x, int y);
void put_pixel(canvas& c, int x, int y, colour col);                    // replaces
void blend_pixel(canvas& c, int x, int y, colour col, float coverage);  // source over

void fill_rect(canvas& c, rect r, colour col);
void clear_rect(canvas& c, rect r);  // back to transparent
void outline_rect(canvas& c, rect r, colour col, int thickness = 1);
void fill_round_rect(canvas& c, rect r, float radius, colour col);
void vertical_gradient(canvas& c, rect r, colour top, colour bottom);
void horizontal_gradient(canvas& c, rect r, colour left, colour right);
void line(canvas& c, point a, point b, float width, colour col);  // round caps
void fill_ellipse(canvas& c, point centre, float rx, float ry, colour col);
void outline_ellipse(canvas& c, point centre, float rx, float ry, float width, colour col);
void fill_polygon(canvas& c, const std::vector<point>& pts, colour col);
void radial_glow(canvas& c, point centre, float radius, colour col);  // alpha falls to 0 at radius
void draw_canvas(canvas& dst, const canvas& src, int x, int y);       // source over

std::vector<uint8_t> encode_png(const canvas& c);

}  // namespace mkdata
