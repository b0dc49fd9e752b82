// Fonts of the GL back end: the glyph atlases of font_faces uploaded as
// textures, and text drawn as sprite quads through the caller's batch, so the
// batch's transform and blending apply to it as to any picture.
#include <algorithm>

#include "platform/gfx/font_faces.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/gl_internal.h"

namespace gfx {

struct font {
    font_faces::atlas* atlas;
};

namespace {

// Sends the rows rasterised since the last upload to the page's texture, a
// one-channel texture that samples white with the coverage as alpha, so the
// draw colour tints it. Only the changed rows travel; nothing is read back.
void upload(font_faces::atlas_page& p)
{
    if (p.dirty_top >= p.dirty_bottom) return;
    if (!p.uploaded) {
        p.uploaded = gl::create_coverage_texture(p.side, p.side);
        if (!p.uploaded) return;
    }
    gl::upload_coverage_rows(p.uploaded, p.dirty_top, p.dirty_bottom, p.alpha.data());
    p.dirty_top = p.dirty_bottom = 0;
}

}  // namespace

bool register_font_file(const char* path) { return path && font_faces::register_file(path); }

font* font_create(const char* face, int height, int width, int weight, font_quality quality)
{
    font_faces::set_texture_release(texture_release);
    font_faces::atlas* a = font_faces::acquire(face, height, width, weight, quality);
    return a ? new font{a} : nullptr;
}

void font_release(font* f)
{
    if (!f) return;
    font_faces::release(f->atlas);
    delete f;
}

rect font_measure(font* f, const char16_t* text, int length)
{
    if (!f) return {0, 0, 0, 0};
    return font_faces::measure(f->atlas, text, length);
}

int font_draw(font* f, sprite* s, const char16_t* text, int length, int x, int y, uint32_t argb)
{
    if (!f || !text) return 0;
    // Every glyph first, so each page is uploaded once for the whole text.
    rect size = font_faces::measure(f->atlas, text, length);
    if (!s) return size.bottom;
    for (font_faces::atlas_page& p : font_faces::pages(f->atlas)) upload(p);
    int pen_x = x, line_top = y;
    int cell = font_faces::cell_height(f->atlas);
    std::vector<font_faces::atlas_page>& pages = font_faces::pages(f->atlas);
    font_faces::for_each_char(text, length, [&](char32_t c) {
        if (c == u'\n') {
            pen_x = x;
            line_top += cell;
            return;
        }
        if (c == u'\r') return;
        const font_faces::glyph* g = font_faces::find_glyph(f->atlas, c);
        if (g->page >= 0) {
            texture* t = pages[static_cast<size_t>(g->page)].uploaded;
            if (t)
                sprite_draw(s, t, &g->source, 0, 0, static_cast<float>(pen_x + g->left),
                            static_cast<float>(line_top + g->top), argb);
        }
        pen_x += g->advance;
    });
    return size.bottom;
}

}  // namespace gfx
