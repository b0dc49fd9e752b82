#pragma once
// Font packs: the DejaVu faces under the game's own face names.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkdata/text.h"

namespace mkdata {

struct font_pack {
    const char* file;       // "pack6.vkd"
    const char* face_name;  // "ZELFONT_01"
    face source;
    // The face's average character width in percent of its own: where the
    // game sets a font at a fixed average width, a larger figure draws it
    // narrower.
    int average_width_percent;
};

// main_font, book_font, help_font, small_font in that order.
extern const font_pack font_packs[4];

// A TrueType file with the family, full, PostScript, unique and typographic
// family names (IDs 1, 3, 4, 6, 16) set to new_name in every record, the name
// table rebuilt and every checksum recomputed. Empty on a malformed font.
std::vector<uint8_t> rename_font(const std::vector<uint8_t>& ttf, const std::string& new_name);

// The TrueType file with the average character width of its OS/2 table set to
// `percent` of what it was; the checksums are left to rename_font. Empty on a
// malformed font.
std::vector<uint8_t> with_average_width(std::vector<uint8_t> ttf, int percent);

}  // namespace mkdata
