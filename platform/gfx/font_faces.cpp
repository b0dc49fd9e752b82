// Faces, sizes and glyph atlases on FreeType; substitution through fontconfig.
#include "platform/gfx/font_faces.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_SIZES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/system/system.h"

namespace gfx::font_faces {

namespace {

// One opened scalable FreeType face: its file and face index, the lower-case family names it
// matches, and its weight and italic flag. It is owned by registered_faces or system_faces, and
// atlases point at it.
struct face_entry {
    std::string path;
    long index;
    FT_Face face;
    std::vector<std::string> names;  // family names, lower case
    int weight;
    bool italic;
};

}  // namespace

// One face at one cell height, width and quality, with its own FreeType size and the glyphs
// rasterised so far. refs counts acquire calls not yet released, and last_used holds the use_clock
// value of the latest acquire, which trim_cache uses to order unused atlases.
struct atlas {
    face_entry* face;
    int height, width;
    font_quality quality;
    FT_Size size;
    int ascent;
    int refs;
    uint64_t last_used;
    std::unordered_map<char32_t, glyph> glyphs;
    std::vector<atlas_page> pages;
};

namespace {

// Sizes past these are no font the game makes; they would only make huge pages.
constexpr int max_height = 1024;
constexpr int max_width = 1024;
// Atlases no font uses any more are kept for the screens that re-make fonts
// every frame; past this many the least recently used go.
constexpr int kept_unused_atlases = 8;

// Started lazily by start_library and freed by shutdown.
FT_Library library = nullptr;
std::vector<std::string> registered_paths;
std::vector<std::unique_ptr<face_entry>> registered_faces;
std::vector<std::unique_ptr<face_entry>> system_faces;  // substitutes found through fontconfig
// Keys look like "arial/700". A null value records a failed lookup so fontconfig is not asked
// again; register_file clears the map.
std::map<std::string, face_entry*> substitutes;  // by requested name and weight
std::vector<std::unique_ptr<atlas>> atlases;
// Bumped on each acquire that finds a face, so a larger last_used means more recently acquired.
uint64_t use_clock = 0;
int missing_glyphs = 0;
// Set by the drawing half. When it is null, dropped pages' textures are not released here.
void (*release_texture)(texture*) = nullptr;

// Letters a substitute must have: the game's texts are Czech and English.
const char16_t czech_letters[] = u"áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ";

std::string lower(const char* s)
{
    std::string out;
    // Only ASCII A-Z is lowered; bytes from 0x80 up pass unchanged.
    for (; *s; s++) out += (*s >= 'A' && *s <= 'Z') ? static_cast<char>(*s - 'A' + 'a') : *s;
    return out;
}

// Returns true when already started; otherwise FreeType's init result 0 means success.
bool start_library() { return library || FT_Init_FreeType(&library) == 0; }

// A name-table string in lower case; the game asks for faces by ASCII names,
// so a name with anything else is not one it can ask for.
std::string decode_name(const FT_SfntName& n)
{
    // Microsoft and Apple Unicode names are 16-bit big-endian, so the loop reads the odd bytes and
    // needs each high byte to be zero. For example, bytes 00 41 00 72 give "ar".
    bool wide = n.platform_id == TT_PLATFORM_MICROSOFT || n.platform_id == TT_PLATFORM_APPLE_UNICODE;
    std::string out;
    for (FT_UInt i = wide ? 1 : 0; i < n.string_len; i += wide ? 2 : 1) {
        // One non-ASCII character discards the whole name; collect_names' add then skips the empty
        // result.
        if ((wide && n.string[i - 1] != 0) || n.string[i] >= 0x80) return "";
        out += static_cast<char>(std::tolower(n.string[i]));
    }
    return out;
}

// The names a face answers to: FreeType's family name and the name table's
// family and typographic family, as lists of fonts show them.
void collect_names(face_entry* e)
{
    // Drops empty and duplicate names, keeping them in first-seen order.
    auto add = [e](const std::string& n) {
        if (!n.empty() && std::find(e->names.begin(), e->names.end(), n) == e->names.end()) e->names.push_back(n);
    };
    if (e->face->family_name) add(lower(e->face->family_name));
    FT_UInt count = FT_Get_Sfnt_Name_Count(e->face);
    for (FT_UInt i = 0; i < count; i++) {
        FT_SfntName n;
        // Entries FreeType cannot read are skipped.
        if (FT_Get_Sfnt_Name(e->face, i, &n) != 0) continue;
        if (n.name_id == TT_NAME_ID_FONT_FAMILY || n.name_id == TT_NAME_ID_TYPOGRAPHIC_FAMILY) add(decode_name(n));
    }
}

std::unique_ptr<face_entry> open_face(const char* path, long index)
{
    FT_Face f = nullptr;
    if (FT_New_Face(library, path, index, &f) != 0) return nullptr;
    // Bitmap-only faces are refused because make_size requests scaled sizes.
    if (!FT_IS_SCALABLE(f)) {
        FT_Done_Face(f);
        return nullptr;
    }
    // Chosen so FT_Get_Char_Index takes Unicode code points; the result is ignored.
    FT_Select_Charmap(f, FT_ENCODING_UNICODE);
    auto e = std::make_unique<face_entry>();
    e->path = path;
    e->index = index;
    e->face = f;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    // Uses the OS/2 weight class when present and non-zero; otherwise 700 for the bold style flag,
    // else 400.
    e->weight = os2 && os2->usWeightClass ? os2->usWeightClass : ((f->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400);
    e->italic = (f->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    collect_names(e.get());
    return e;
}

// The registered face of that family closest to the weight, upright first.
face_entry* find_registered(const std::string& name, int weight)
{
    face_entry* best = nullptr;
    int best_score = 0;
    for (auto& owned : registered_faces) {
        face_entry* e = owned.get();
        if (std::find(e->names.begin(), e->names.end(), name) == e->names.end()) continue;
        // Italic adds 10000, more than any weight gap between 1 and 1000, so any upright face
        // wins. For a request of 700, a regular 400 face scores 300 and a bold italic scores
        // 10000. Ties keep the first registered face.
        int score = std::abs(e->weight - weight) + (e->italic ? 10000 : 0);
        if (!best || score < best_score) {
            best = e;
            best_score = score;
        }
    }
    return best;
}

// Asks fontconfig for the face itself when the system has it, else for a
// sans face with the Czech letters; the answer is kept per name.
face_entry* find_substitute(const char* face, const std::string& name, int weight)
{
    // Cached answers, null included, return at once.
    std::string key = name + "/" + std::to_string(weight);
    auto it = substitutes.find(key);
    if (it != substitutes.end()) return it->second;

    face_entry* found = nullptr;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* letters = FcCharSetCreate();
    for (const char16_t* c = czech_letters; *c; c++) FcCharSetAddChar(letters, *c);
    // The requested family comes first and generic sans-serif second, and the character set asks
    // for the Czech letters. FcFontMatch returns its best match even when neither family is
    // installed.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddCharSet(pattern, FC_CHARSET, letters);
    // Converts the OpenType weight scale to fontconfig's.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Configuration and default substitution must fill in the pattern before FcFontMatch.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            const char* path = reinterpret_cast<const char*>(file);
            // An already-opened file and index is reused, so different keys that resolve to one
            // font share one face_entry and its atlases.
            for (auto& e : system_faces)
                if (e->path == path && e->index == index) found = e.get();
            if (!found) {
                // When open_face fails (an unscalable face), found stays null and the null is
                // cached.
                if (auto e = open_face(path, index)) {
                    system_faces.push_back(std::move(e));
                    found = system_faces.back().get();
                }
            }
        }
        FcPatternDestroy(match);
    }
    FcCharSetDestroy(letters);
    FcPatternDestroy(pattern);
    substitutes[key] = found;
    return found;
}

// The smallest power of two not below n, and 1 for n up to 1. For example, 192 gives 256.
int next_power_of_two(int n)
{
    int p = 1;
    while (p < n) p <<= 1;
    return p;
}

// Sets the atlas's size: height is the cell (the face's Windows ascent plus
// descent), width the average character width, as the classic fonts define them.
bool make_size(atlas* a)
{
    FT_Face f = a->face->face;
    // Each atlas has its own FT_Size, so several sizes of one shared face coexist; each use
    // activates its own.
    if (FT_New_Size(f, &a->size) != 0) return false;
    FT_Activate_Size(a->size);
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    long ascent_units = f->ascender;
    long cell_units = f->ascender - f->descender;
    // The OS/2 Windows metrics are preferred when the table is valid (FreeType marks a missing
    // table with version 0xFFFF). For example, win ascent 1854 and descent 434 give 2288 units; at
    // height 24, y = 24/2288 ≈ 0.0105 pixels per unit and the ascent rounds to 19.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent_units = os2->usWinAscent;
        cell_units = os2->usWinAscent + os2->usWinDescent;
    }
    // Falls back to the em when the cell is not positive.
    if (cell_units <= 0) cell_units = f->units_per_EM;
    long average_units = os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth
                                                                                  : f->units_per_EM / 2;
    double y = static_cast<double>(a->height) / cell_units;
    // Width 0 keeps the x scale equal to y, giving the face's own proportions. A positive width
    // scales x so the average character takes that many pixels.
    double x = a->width > 0 && average_units > 0 ? static_cast<double>(a->width) / average_units : y;
    // Scale requests are 16.16 factors from font units to 26.6 pixels, hence the factor of 64 ×
    // 65536.
    FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_SCALES, std::lround(x * 64 * 65536), std::lround(y * 64 * 65536),
                               0, 0};
    if (FT_Request_Size(f, &request) != 0) {
        FT_Done_Size(a->size);
        return false;
    }
    // The ascent in pixels; rasterise measures glyph tops from the cell's top with it.
    a->ascent = static_cast<int>(std::lround(ascent_units * y));
    return true;
}

void drop_atlas(size_t i)
{
    atlas* a = atlases[i].get();
    // Uploaded textures are released before the atlas is erased; erasing shifts later indices.
    for (atlas_page& p : a->pages)
        if (p.uploaded && release_texture) release_texture(p.uploaded);
    FT_Done_Size(a->size);
    atlases.erase(atlases.begin() + static_cast<long>(i));
}

void trim_cache()
{
    // Each pass drops the unreferenced atlas with the smallest last_used until at most eight
    // remain. With ten unused atlases, two passes drop the two oldest. The list is rescanned
    // because erasing shifts indices.
    for (;;) {
        int unused = 0;
        size_t oldest = 0;
        for (size_t i = 0; i < atlases.size(); i++) {
            if (atlases[i]->refs > 0) continue;
            // The first unused atlas seeds oldest; ties keep the earlier one.
            if (unused == 0 || atlases[i]->last_used < atlases[oldest]->last_used) oldest = i;
            unused++;
        }
        if (unused <= kept_unused_atlases) return;
        drop_atlas(oldest);
    }
}

// Finds room for a w x h block (one pixel apart from its neighbours).
bool place(atlas* a, int w, int h, int* page, int* x, int* y)
{
    // When the block overflows the current shelf's width, the shelf is closed and a new one starts
    // below it. This changes the page even when the check then fails. The +1 keeps a one-pixel gap
    // right and below.
    auto fits = [w, h](atlas_page& p) {
        if (p.shelf_x + w + 1 > p.side) {
            p.shelf_y += p.shelf_height;
            p.shelf_x = 0;
            p.shelf_height = 0;
        }
        return p.shelf_x + w + 1 <= p.side && p.shelf_y + h + 1 <= p.side;
    };
    // Only the last page takes blocks; earlier pages are never filled again.
    if (a->pages.empty() || !fits(a->pages.back())) {
        // Room for about eight cells of the larger dimension, rounded up to a power of two and
        // clamped to 128..2048. For example, height 24 gives 192, then 256; height 1024 gives
        // 8192, clamped to 2048.
        int side = std::clamp(next_power_of_two(std::max(a->height, a->width) * 8), 128, 2048);
        // A block larger than an empty page fails, and the glyph keeps no pixels.
        if (w + 1 > side || h + 1 > side) return false;
        // Shelves start at (1,1) for a border from the edges. The dirty range is empty and there
        // is no texture yet.
        a->pages.push_back(atlas_page{side, std::vector<uint8_t>(static_cast<size_t>(side) * side, 0), 1, 1, 0, 0, 0,
                                      nullptr});
        if (!fits(a->pages.back())) return false;
    }
    atlas_page& p = a->pages.back();
    *page = static_cast<int>(a->pages.size()) - 1;
    *x = p.shelf_x;
    *y = p.shelf_y;
    p.shelf_x += w + 1;
    p.shelf_height = std::max(p.shelf_height, h + 1);
    return true;
}

glyph rasterise(atlas* a, char32_t c)
{
    // The default has page -1 and zero advance and is returned on load failure. find_glyph caches
    // it, so the character is never retried and draws nothing.
    glyph g{-1, {0, 0, 0, 0}, 0, 0, 0};
    FT_Face f = a->face->face;
    // The face is shared by atlases of other sizes, so this atlas's size must be active.
    FT_Activate_Size(a->size);
    FT_UInt index = FT_Get_Char_Index(f, c);
    // Index 0 is the face's missing-glyph shape; it is still loaded and drawn, only counted.
    if (index == 0) missing_glyphs++;
    // font_antialiased uses light hinting and other qualities normal hinting; both render 8-bit
    // grey.
    FT_Int32 load = a->quality == font_antialiased ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_NORMAL;
    if (FT_Load_Glyph(f, index, load) != 0 || FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0) return g;
    FT_GlyphSlot slot = f->glyph;
    // The advance is in 26.6 units, rounded to the nearest pixel: 851 gives (851+32)>>6 = 13.
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bm = slot->bitmap;
    int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    // Empty bitmaps, such as a space, keep page -1 but still advance the pen.
    if (w == 0 || h == 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
    int page = 0, x = 0, y = 0;
    if (!place(a, w, h, &page, &x, &y)) return g;
    atlas_page& p = a->pages[static_cast<size_t>(page)];
    for (int row = 0; row < h; row++) {
        // Rows are pitch bytes apart in FreeType's buffer, which can exceed the width.
        const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
        std::copy(src, src + w, p.alpha.begin() + static_cast<ptrdiff_t>(y + row) * p.side + x);
    }
    // Merges into the pending dirty row range; top ≥ bottom means empty, which font_gl's upload
    // restores after sending.
    if (p.dirty_top >= p.dirty_bottom) {
        p.dirty_top = y;
        p.dirty_bottom = y + h;
    } else {
        p.dirty_top = std::min(p.dirty_top, y);
        p.dirty_bottom = std::max(p.dirty_bottom, y + h);
    }
    g.page = page;
    g.source = {x, y, x + w, y + h};
    g.left = slot->bitmap_left;
    // For example, ascent 19 and bitmap_top 17 put the pixels 2 rows below the cell's top.
    g.top = a->ascent - slot->bitmap_top;
    return g;
}

}  // namespace

bool register_file(const char* path)
{
    char native[4096];
    sys::native_path(path, native, sizeof native);
    // A path already registered returns true without being reopened.
    if (std::find(registered_paths.begin(), registered_paths.end(), native) != registered_paths.end()) return true;
    if (!start_library()) return false;
    FT_Face probe = nullptr;
    bool any = false;
    // Face index -1 only reads how many faces the file holds.
    if (FT_New_Face(library, native, -1, &probe) == 0) {
        long count = probe->num_faces;
        FT_Done_Face(probe);
        for (long i = 0; i < count; i++)
            if (auto e = open_face(native, i)) {
                registered_faces.push_back(std::move(e));
                any = true;
            }
    }
    // A face once substituted may be registered now.
    if (any) {
        // The path is recorded only when a face was added, so a file that gave none can be tried
        // again.
        registered_paths.push_back(native);
        substitutes.clear();
    }
    return any;
}

atlas* acquire(const char* face, int height, int width, int weight, font_quality quality)
{
    // Height must be 1..1024 and width 0..1024.
    if (!face || height <= 0 || height > max_height || width < 0 || width > max_width) return nullptr;
    if (!start_library()) return nullptr;
    std::string name = lower(face);
    // Registered files win over fontconfig, which gets the name in its original case.
    face_entry* e = find_registered(name, weight);
    if (!e) e = find_substitute(face, name, weight);
    if (!e) return nullptr;
    use_clock++;
    // Atlases are shared by face, height, width and quality. Weight is not compared here; it only
    // chose the face.
    for (auto& a : atlases)
        if (a->face == e && a->height == height && a->width == width && a->quality == quality) {
            a->refs++;
            a->last_used = use_clock;
            return a.get();
        }
    auto a = std::make_unique<atlas>();
    a->face = e;
    a->height = height;
    a->width = width;
    a->quality = quality;
    a->refs = 1;
    a->last_used = use_clock;
    // The unowned atlas is freed when make_size fails.
    if (!make_size(a.get())) return nullptr;
    atlases.push_back(std::move(a));
    atlas* made = atlases.back().get();
    // The new atlas has refs 1, so trimming never drops it, and the pointer stays valid because
    // only owners move.
    trim_cache();
    return made;
}

void release(atlas* a)
{
    // A null atlas or one at zero is ignored. At zero the atlas stays cached until trim_cache
    // finds more than eight unused.
    if (!a || a->refs <= 0) return;
    a->refs--;
    trim_cache();
}

const glyph* find_glyph(atlas* a, char32_t c)
{
    auto it = a->glyphs.find(c);
    // Rasterises on the first lookup and caches the result, failures included. Map nodes do not
    // move, so returned pointers survive later insertions.
    if (it == a->glyphs.end()) it = a->glyphs.emplace(c, rasterise(a, c)).first;
    return &it->second;
}

int cell_height(const atlas* a) { return a->height; }

std::vector<atlas_page>& pages(atlas* a) { return a->pages; }

rect measure(atlas* a, const char16_t* text, int length)
{
    if (!a || !text) return {0, 0, 0, 0};
    // lines starts at 1, so empty text measures one cell high and 0 wide. For advances a=10, b=11,
    // c=9, "ab\nc" gives width 21 and height two cells.
    int longest = 0, current = 0, lines = 1;
    for_each_char(text, length, [&](char32_t c) {
        if (c == u'\n') {
            lines++;
            current = 0;
        } else if (c != u'\r') {
            current += find_glyph(a, c)->advance;
            longest = std::max(longest, current);
        }
    });
    return {0, 0, longest, lines * a->height};
}

void set_texture_release(void (*fn)(texture*)) { release_texture = fn; }

const char* family_name(const atlas* a) { return a->face->face->family_name ? a->face->face->family_name : ""; }

// Checks the face's character map directly, without rasterising or counting misses.
bool face_has_char(const atlas* a, char32_t c) { return FT_Get_Char_Index(a->face->face, c) != 0; }

int missing_glyph_count() { return missing_glyphs; }

int cached_atlas_count() { return static_cast<int>(atlases.size()); }

void shutdown()
{
    while (!atlases.empty()) drop_atlas(atlases.size() - 1);
    // Sizes were freed with the atlases before their faces, and the faces are freed before the
    // library.
    for (auto& e : registered_faces) FT_Done_Face(e->face);
    for (auto& e : system_faces) FT_Done_Face(e->face);
    registered_faces.clear();
    system_faces.clear();
    registered_paths.clear();
    substitutes.clear();
    if (library) FT_Done_FreeType(library);
    library = nullptr;
    missing_glyphs = 0;
    FcFini();
}

}  // namespace gfx::font_faces
