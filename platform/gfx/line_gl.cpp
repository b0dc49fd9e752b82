// The line object on OpenGL: a line strip in target pixels, one pixel wide,
// alpha blended. Antialiasing and other widths are not drawn.
#include "platform/gfx/gl_internal.h"

namespace gfx {

struct line {
    bool antialias = false;
    float width = 1.0f;
};

namespace {
std::vector<std::unique_ptr<line>> lines;
std::vector<gl::vertex> strip;
}  // namespace

namespace gl {
void release_lines() { lines.clear(); }
}  // namespace gl

line* line_create()
{
    if (!gl::context_ready()) return nullptr;
    lines.push_back(std::make_unique<line>());
    return lines.back().get();
}

void line_set_antialias(line* l, bool on)
{
    if (l) l->antialias = on;
}

void line_set_width(line* l, float width)
{
    if (l) l->width = width;
}

void line_draw(line* l, const point* points, int count, uint32_t argb)
{
    if (!l || !points || count < 2 || !gl::context_ready()) return;
    strip.clear();
    gl::vertex v{};
    gl::colour_bytes(argb, v.rgba);
    for (int i = 0; i < count; i++) {
        // Whole coordinates name pixels; GL rasterises through their centres.
        v.x = points[i].x + 0.5f;
        v.y = points[i].y + 0.5f;
        strip.push_back(v);
    }
    gl::draw_line_strip(strip.data(), count);
}

void line_on_lost(line*) {}
void line_on_reset(line*) {}

}  // namespace gfx
