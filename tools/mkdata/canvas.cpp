/*
 * Implements the raster and its drawing operations, with colours kept as straight-alpha bytes and
 * pixels stored in B, G, R, A order. Every shape first turns its float bounding box into a pixel
 * span cut to the clip rectangle and then blends pixel by pixel through blend_pixel. Curved shapes
 * are drawn from a signed distance measured at each pixel centre, which gives a one-pixel soft
 * edge, and polygons from four sub-scanlines per row. clip_scope narrows the shared clip rectangle
 * and restores it when destroyed, so nested scopes unwind in reverse order.
 */
#include "tools/mkdata/canvas.h"

#include <algorithm>
#include <cmath>

namespace mkdata {

namespace {

// Clamps to 0..255 and rounds half up: 127.6 becomes 128.
uint8_t to_byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

// Pixel range of a float bounding box, limited to the clip rectangle.
rect pixel_span(const canvas& c, float l, float t, float r, float b)
{
    // Right and bottom become ceil plus one so the pixel holding the far edge is included: a box
    // from x 2.3 to 5.0 covers pixels 2 to 5 (right 6).
    rect out{static_cast<int>(std::floor(l)), static_cast<int>(std::floor(t)),
             static_cast<int>(std::ceil(r)) + 1, static_cast<int>(std::ceil(b)) + 1};
    // The span may end up empty (right at or below left), and the callers' loops then run zero
    // times.
    out.left = std::max(out.left, c.clip.left);
    out.top = std::max(out.top, c.clip.top);
    out.right = std::min(out.right, c.clip.right);
    out.bottom = std::min(out.bottom, c.clip.bottom);
    return out;
}

// Draws a shape given by a signed distance (negative inside) with one pixel of
// antialiasing at its edge.
template <typename Distance>
void fill_distance(canvas& c, rect span, colour col, Distance dist)
{
    // Coverage is 0.5 minus the distance at the pixel centre: a distance of -0.5 or less is fully
    // covered, 0 is half covered, and 0.5 or more is skipped.
    for (int y = span.top; y < span.bottom; ++y)
        for (int x = span.left; x < span.right; ++x) {
            float d = dist(x + 0.5f, y + 0.5f);
            float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cover > 0) blend_pixel(c, x, y, col, cover);
        }
}

// Estimates the signed distance by dividing the implicit value by its gradient; for a circle of
// radius 10 and a point at (12, 0), k0 is 1.2 and k1 is 0.12, giving exactly 2. The 0.01 floor
// keeps a zero radius from dividing by zero.
float ellipse_distance(float px, float py, float rx, float ry)
{
    rx = std::max(rx, 0.01f);
    ry = std::max(ry, 0.01f);
    float k0 = std::hypot(px / rx, py / ry);
    float k1 = std::hypot(px / (rx * rx), py / (ry * ry));
    // k1 is zero only at the centre, where the estimate would divide by zero; the centre is
    // treated as the smaller radius deep inside.
    if (k1 == 0) return -std::min(rx, ry);
    return k0 * (k0 - 1.0f) / k1;
}

}  // namespace

colour with_alpha(colour c, uint8_t a)
{
    c.a = a;
    return c;
}

colour mix(colour a, colour b, float t)
{
    // The result is rounded and clamped per channel, so t = 0.5 between 0 and 255 gives 128, and t
    // outside 0..1 extrapolates and then clamps.
    auto m = [t](uint8_t x, uint8_t y) { return to_byte(x + (y - x) * t); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Below 1 the channels are scaled toward black; above 1 they move toward white by f - 1, capped at
// 1, so 100 at f 1.5 becomes 178. Alpha is kept in both cases.
colour shade(colour c, float f)
{
    if (f <= 1.0f) return {to_byte(c.r * f), to_byte(c.g * f), to_byte(c.b * f), c.a};
    float t = std::min(f - 1.0f, 1.0f);
    return {to_byte(c.r + (255 - c.r) * t), to_byte(c.g + (255 - c.g) * t), to_byte(c.b + (255 - c.b) * t), c.a};
}

canvas make_canvas(int width, int height)
{
    canvas c;
    c.width = width;
    c.height = height;
    // Zeroed bytes are transparent black, and the clip starts as the whole canvas.
    c.bgra.assign(static_cast<size_t>(width) * height * 4, 0);
    c.clip = {0, 0, width, height};
    return c;
}

// Takes the intersection with the current clip, so a scope can only narrow it and never widen it.
clip_scope::clip_scope(canvas& c, rect r) : c_(c), saved_(c.clip)
{
    c.clip.left = std::max(c.clip.left, r.left);
    c.clip.top = std::max(c.clip.top, r.top);
    c.clip.right = std::min(c.clip.right, r.right);
    c.clip.bottom = std::min(c.clip.bottom, r.bottom);
}

clip_scope::~clip_scope() { c_.clip = saved_; }

colour get_pixel(const canvas& c, int x, int y)
{
    // Reads the stored B, G, R, A bytes back into a colour; it ignores the clip, and outside the
    // canvas it gives transparent black.
    if (x < 0 || y < 0 || x >= c.width || y >= c.height) return {0, 0, 0, 0};
    const uint8_t* p = &c.bgra[(static_cast<size_t>(y) * c.width + x) * 4];
    return {p[2], p[1], p[0], p[3]};
}

void put_pixel(canvas& c, int x, int y, colour col)
{
    // Only the clip is checked, so the write stays inside the canvas as long as the clip does,
    // which make_canvas and clip_scope keep.
    if (x < c.clip.left || y < c.clip.top || x >= c.clip.right || y >= c.clip.bottom) return;
    uint8_t* p = &c.bgra[(static_cast<size_t>(y) * c.width + x) * 4];
    p[0] = col.b;
    p[1] = col.g;
    p[2] = col.r;
    p[3] = col.a;
}

// Straight-alpha source over: the channels are weighted by both alphas and divided by the output
// alpha. Half-transparent red over opaque blue gives r 128, b 128 and alpha 255.
void blend_pixel(canvas& c, int x, int y, colour col, float coverage)
{
    if (x < c.clip.left || y < c.clip.top || x >= c.clip.right || y >= c.clip.bottom) return;
    float sa = col.a / 255.0f * std::clamp(coverage, 0.0f, 1.0f);
    // Returning here also keeps oa above zero, so the division in over never divides by zero.
    if (sa <= 0) return;
    uint8_t* p = &c.bgra[(static_cast<size_t>(y) * c.width + x) * 4];
    float da = p[3] / 255.0f;
    float oa = sa + da * (1.0f - sa);
    auto over = [&](uint8_t s, uint8_t d) { return to_byte((s * sa + d * da * (1.0f - sa)) / oa); };
    p[0] = over(col.b, p[0]);
    p[1] = over(col.g, p[1]);
    p[2] = over(col.r, p[2]);
    p[3] = to_byte(oa * 255.0f);
}

void fill_rect(canvas& c, rect r, colour col)
{
    // Passing right - 1 cancels the +1 in pixel_span, so {0, 0, 10, 10} fills exactly pixels 0 to
    // 9. Filling blends, so translucent colours add onto what is there.
    rect s = pixel_span(c, static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right - 1),
                        static_cast<float>(r.bottom - 1));
    for (int y = s.top; y < s.bottom; ++y)
        for (int x = s.left; x < s.right; ++x) blend_pixel(c, x, y, col, 1.0f);
}

void clear_rect(canvas& c, rect r)
{
    rect s = pixel_span(c, static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right - 1),
                        static_cast<float>(r.bottom - 1));
    for (int y = s.top; y < s.bottom; ++y)
        for (int x = s.left; x < s.right; ++x) put_pixel(c, x, y, {0, 0, 0, 0});
}

void outline_rect(canvas& c, rect r, colour col, int t)
{
    fill_rect(c, {r.left, r.top, r.right, r.top + t}, col);
    fill_rect(c, {r.left, r.bottom - t, r.right, r.bottom}, col);
    // The sides run only between the top and bottom bands, so no corner pixel is blended twice,
    // which would darken translucent outlines there.
    fill_rect(c, {r.left, r.top + t, r.left + t, r.bottom - t}, col);
    fill_rect(c, {r.right - t, r.top + t, r.right, r.bottom - t}, col);
}

void fill_round_rect(canvas& c, rect r, float radius, colour col)
{
    float cx = (r.left + r.right) * 0.5f, cy = (r.top + r.bottom) * 0.5f;
    float hx = r.width() * 0.5f, hy = r.height() * 0.5f;
    // The radius is limited to half the shorter side, so a large value gives a capsule or a
    // circle.
    radius = std::min({radius, hx, hy});
    fill_distance(c, pixel_span(c, r.left, r.top, r.right, r.bottom), col, [&](float x, float y) {
        float qx = std::abs(x - cx) - (hx - radius), qy = std::abs(y - cy) - (hy - radius);
        float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    });
}

void vertical_gradient(canvas& c, rect r, colour top, colour bottom)
{
    for (int y = r.top; y < r.bottom; ++y) {
        // t runs from 0 on the first row to 1 on the last; three rows get 0, 0.5 and 1, and a
        // single row gets the top colour only.
        float t = r.height() > 1 ? static_cast<float>(y - r.top) / (r.height() - 1) : 0.0f;
        fill_rect(c, {r.left, y, r.right, y + 1}, mix(top, bottom, t));
    }
}

void horizontal_gradient(canvas& c, rect r, colour left, colour right)
{
    for (int x = r.left; x < r.right; ++x) {
        float t = r.width() > 1 ? static_cast<float>(x - r.left) / (r.width() - 1) : 0.0f;
        fill_rect(c, {x, r.top, x + 1, r.bottom}, mix(left, right, t));
    }
}

void line(canvas& c, point a, point b, float width, colour col)
{
    float h = width * 0.5f;
    // The box is widened by half the width plus one pixel so the soft edge and the round caps fit
    // inside it.
    rect s = pixel_span(c, std::min(a.x, b.x) - h - 1, std::min(a.y, b.y) - h - 1, std::max(a.x, b.x) + h + 1,
                        std::max(a.y, b.y) + h + 1);
    float dx = b.x - a.x, dy = b.y - a.y;
    float len2 = dx * dx + dy * dy;
    fill_distance(c, s, col, [&](float x, float y) {
        // Projecting onto the segment with t clamped to 0..1 gives the round caps; a zero-length
        // line draws a dot as wide as the line.
        float t = len2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0f, 1.0f) : 0.0f;
        return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy)) - h;
    });
}

void fill_ellipse(canvas& c, point o, float rx, float ry, colour col)
{
    rect s = pixel_span(c, o.x - rx - 1, o.y - ry - 1, o.x + rx + 1, o.y + ry + 1);
    fill_distance(c, s, col, [&](float x, float y) { return ellipse_distance(x - o.x, y - o.y, rx, ry); });
}

void outline_ellipse(canvas& c, point o, float rx, float ry, float width, colour col)
{
    float h = width * 0.5f;
    rect s = pixel_span(c, o.x - rx - h - 1, o.y - ry - h - 1, o.x + rx + h + 1, o.y + ry + h + 1);
    // The absolute distance minus half the width gives a band of that width centred on the
    // ellipse's edge.
    fill_distance(c, s, col,
                  [&](float x, float y) { return std::abs(ellipse_distance(x - o.x, y - o.y, rx, ry)) - h; });
}

void fill_polygon(canvas& c, const std::vector<point>& pts, colour col)
{
    // Fewer than three points draw nothing.
    if (pts.size() < 3) return;
    float l = pts[0].x, t = pts[0].y, r = l, b = t;
    for (const point& p : pts) {
        l = std::min(l, p.x);
        r = std::max(r, p.x);
        t = std::min(t, p.y);
        b = std::max(b, p.y);
    }
    rect s = pixel_span(c, l, t, r, b);
    if (s.right <= s.left || s.bottom <= s.top) return;
    constexpr int sub = 4;
    std::vector<float> cover(static_cast<size_t>(s.right - s.left));
    std::vector<float> xs;
    for (int y = s.top; y < s.bottom; ++y) {
        std::fill(cover.begin(), cover.end(), 0.0f);
        for (int k = 0; k < sub; ++k) {
            float sy = y + (k + 0.5f) / sub;
            xs.clear();
            for (size_t i = 0; i < pts.size(); ++i) {
                point p = pts[i], q = pts[(i + 1) % pts.size()];
                // The half-open test counts a vertex lying on the scanline once and skips
                // horizontal edges; the sorted crossings are then filled in pairs, which is the
                // even-odd rule.
                if ((p.y <= sy && q.y > sy) || (q.y <= sy && p.y > sy))
                    xs.push_back(p.x + (sy - p.y) / (q.y - p.y) * (q.x - p.x));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t i = 0; i + 1 < xs.size(); i += 2) {
                float x0 = std::max(xs[i], static_cast<float>(s.left));
                float x1 = std::min(xs[i + 1], static_cast<float>(s.right));
                for (int x = static_cast<int>(std::floor(x0)); x < x1; ++x) {
                    // Each sub-scanline adds a quarter of the covered length, so a span from 2.25
                    // to 3.5 adds 0.75/4 to pixel 2 and 0.5/4 to pixel 3.
                    float covered = std::min(x1, x + 1.0f) - std::max(x0, static_cast<float>(x));
                    if (covered > 0) cover[x - s.left] += covered / sub;
                }
            }
        }
        for (int x = s.left; x < s.right; ++x)
            if (cover[x - s.left] > 0) blend_pixel(c, x, y, col, cover[x - s.left]);
    }
}

void radial_glow(canvas& c, point o, float radius, colour col)
{
    rect s = pixel_span(c, o.x - radius, o.y - radius, o.x + radius, o.y + radius);
    for (int y = s.top; y < s.bottom; ++y)
        for (int x = s.left; x < s.right; ++x) {
            // Coverage falls off as (1 - d) squared of the relative distance, so at half the
            // radius the colour blends at a quarter strength.
            float d = std::hypot(x + 0.5f - o.x, y + 0.5f - o.y) / radius;
            if (d < 1) blend_pixel(c, x, y, col, (1 - d) * (1 - d));
        }
}

void draw_canvas(canvas& dst, const canvas& src, int x0, int y0)
{
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            colour p = get_pixel(src, x, y);
            // Fully transparent source pixels are skipped, and the rest blend by their own alpha
            // under the destination's clip.
            if (p.a) blend_pixel(dst, x0 + x, y0 + y, p, 1.0f);
        }
}

}  // namespace mkdata
