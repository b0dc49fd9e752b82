#pragma once
// The GL-independent half of the fonts: registered font files and their faces
// by family name, substitution through fontconfig, and glyph atlases that are
// rasterised on the CPU and shared by every font of the same face and size.
// The drawing half (font_gl.cpp) uploads the atlas pages and draws quads.
#include <cstdint>
#include <vector>

#include "platform/gfx/gfx.h"

namespace gfx::font_faces {

struct glyph {
    int page;        // atlas page, -1 when the glyph has no pixels (a space)
    rect source;     // its pixels in the page
    int left, top;   // offset of the pixels from the pen, top from the cell's top
    int advance;     // pixels to the next pen position
};

struct atlas_page {
    int side;                    // square pages
    std::vector<uint8_t> alpha;  // coverage, side x side
    int shelf_x, shelf_y, shelf_height;
    int dirty_top, dirty_bottom;  // rows changed since the last upload (none when top >= bottom)
    texture* uploaded;            // the drawing half's texture of this page, or null
};

// One face at one size and quality.
struct atlas;

bool register_file(const char* path);
// Finds the face (or a substitute) and the atlas for that size, making them
// when needed. Null when no usable face exists or the size is out of range.
atlas* acquire(const char* face, int height, int width, int weight, font_quality quality);
void release(atlas* a);

// The glyph of a UTF-32 character, rasterised on first use.
const glyph* find_glyph(atlas* a, char32_t c);
int cell_height(const atlas* a);
std::vector<atlas_page>& pages(atlas* a);

// Width of the longest line and lines x cell height; '\n' breaks a line,
// '\r' takes no room. length -1: up to the terminator.
rect measure(atlas* a, const char16_t* text, int length);

// Calls `fn(c, index_after)` for each character of the text: UTF-16 pairs
// joined, reading stopped at length or at the terminator.
template <typename F>
void for_each_char(const char16_t* text, int length, F fn)
{
    for (int i = 0; (length < 0 || i < length) && text[i] != 0;) {
        char32_t c = text[i++];
        if (c >= 0xD800 && c < 0xDC00 && (length < 0 || i < length) && text[i] >= 0xDC00 && text[i] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
        fn(c);
    }
}

// Who releases a page's texture when its atlas is dropped from the cache.
void set_texture_release(void (*fn)(texture*));

// For tests and diagnostics.
const char* family_name(const atlas* a);
bool face_has_char(const atlas* a, char32_t c);
int missing_glyph_count();
int cached_atlas_count();
// Drops every atlas, face and registration (and fontconfig's state).
void shutdown();

}  // namespace gfx::font_faces
