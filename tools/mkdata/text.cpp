/*
 * Draws and measures UTF-8 text with FreeType. Each thread keeps its own library and the four
 * faces in ft_state, which text_init fills; sized opens them on demand. measure_text and draw_text
 * decode the string and walk the glyphs with a pen kept in 1/64 pixels. draw_text_in shrinks the
 * size until measure_text fits the rectangle, then centres the text and draws an optional shadow
 * first.
 */
#include "tools/mkdata/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>

namespace mkdata {

namespace {

// FreeType faces are not safe to share between threads: each thread that
// draws text opens its own.
struct freetype {
    FT_Library library = nullptr;
    // Indexed by the face enum's value, in the order sans, sans_bold, serif, mono.
    FT_Face faces[4] = {};
    bool failed = false;
    ~freetype()
    {
        // The faces are released before the library that owns them.
        for (FT_Face f : faces)
            if (f) FT_Done_Face(f);
        if (library) FT_Done_FreeType(library);
    }
};

// Destroyed at thread exit, which closes that thread's faces.
thread_local freetype ft_state;

std::u32string decode_utf8(const std::string& s)
{
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte alone sets the length, and continuation bytes are taken as they come.
        // Example: C3 A1 gives (0x03 << 6) | 0x21 = U+00E1.
        int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

FT_Face sized(face f, int pixel_size)
{
    // If FreeType itself failed to start, the library stays null, so each later call tries again.
    if (!ft_state.library) text_init();
    FT_Face ft = ft_state.faces[static_cast<int>(f)];
    if (!ft) return nullptr;
    // The size is set at every call because one face serves all sizes.
    FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixel_size));
    return ft;
}

}  // namespace

const char* face_path(face f)
{
    switch (f) {
    case face::sans: return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    case face::sans_bold: return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    case face::serif: return "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
    case face::mono: return "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    }
    return "";
}

bool text_init()
{
    freetype& st = ft_state;
    // Later calls report the first result without reopening anything.
    if (st.library) return !st.failed;
    if (FT_Init_FreeType(&st.library)) {
        std::fprintf(stderr, "mkdata: FreeType cannot start\n");
        st.library = nullptr;
        return false;
    }
    for (int i = 0; i < 4; ++i)
        if (FT_New_Face(st.library, face_path(static_cast<face>(i)), 0, &st.faces[i])) {
            std::fprintf(stderr, "mkdata: cannot open %s\n", face_path(static_cast<face>(i)));
            st.faces[i] = nullptr;
            st.failed = true;
        }
    return !st.failed;
}

text_size measure_text(const std::string& utf8, face f, int pixel_size)
{
    FT_Face ft = sized(f, pixel_size);
    text_size s;
    if (!ft) return s;
    // FreeType metrics are in 1/64 pixels; the descender is negative below the baseline, hence the
    // negation.
    s.ascent = static_cast<int>(ft->size->metrics.ascender >> 6);
    s.descent = static_cast<int>(-(ft->size->metrics.descender >> 6));
    long pen = 0;
    for (char32_t cp : decode_utf8(utf8))
        if (!FT_Load_Char(ft, cp, FT_LOAD_DEFAULT)) pen += ft->glyph->advance.x;
    // The width is rounded up: a pen of 650 gives 11 pixels.
    s.width = static_cast<int>((pen + 63) >> 6);
    return s;
}

void draw_text(canvas& c, int x, int baseline, const std::string& utf8, face f, int pixel_size, colour col)
{
    FT_Face ft = sized(f, pixel_size);
    if (!ft) return;
    long pen = static_cast<long>(x) << 6;
    for (char32_t cp : decode_utf8(utf8)) {
        if (FT_Load_Char(ft, cp, FT_LOAD_RENDER)) continue;
        const FT_Bitmap& bm = ft->glyph->bitmap;
        int gx = static_cast<int>(pen >> 6) + ft->glyph->bitmap_left;
        // bitmap_top is the glyph's height above the baseline.
        int gy = baseline - ft->glyph->bitmap_top;
        for (unsigned row = 0; row < bm.rows; ++row)
            for (unsigned col_i = 0; col_i < bm.width; ++col_i) {
                uint8_t v = bm.buffer[row * bm.pitch + col_i];
                // Coverage 0..255 becomes the blend weight; zero pixels are skipped.
                if (v) blend_pixel(c, gx + static_cast<int>(col_i), gy + static_cast<int>(row), col, v / 255.0f);
            }
        pen += ft->glyph->advance.x;
    }
}

void draw_text_in(canvas& c, rect r, const std::string& utf8, face f, int max_pixel_size, colour col, colour shadow)
{
    int size = max_pixel_size;
    text_size s = measure_text(utf8, f, size);
    // The size drops one pixel at a time, to no less than 6. The width must leave 4 pixels spare,
    // and ascent plus descent must fit the height.
    while (size > 6 && (s.width > r.width() - 4 || s.ascent + s.descent > r.height())) {
        --size;
        s = measure_text(utf8, f, size);
    }
    int x = r.left + (r.width() - s.width) / 2;
    // Example: a height of 90 with ascent 52 and descent 13 puts the baseline at top + 12 + 52.
    int baseline = r.top + (r.height() - (s.ascent + s.descent)) / 2 + s.ascent;
    if (shadow.a) {
        // The shadow is offset by a sixteenth of the size, at least 1 pixel, and drawn before the
        // text so the text covers it.
        int off = std::max(1, size / 16);
        draw_text(c, x + off, baseline + off, utf8, f, size, shadow);
    }
    draw_text(c, x, baseline, utf8, f, size, col);
}

}  // namespace mkdata
