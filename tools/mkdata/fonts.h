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
};

// main_font, book_font, help_font, small_font in that order.
extern const font_pack font_packs[4];

// A TrueType file with the family, full, PostScript, unique and typographic
// family names (IDs 1, 3, 4, 6, 16) set to new_name in every record, the name
// table rebuilt and every checksum recomputed. Empty on a malformed font.
std::vector<uint8_t> rename_font(const std::vector<uint8_t>& ttf, const std::string& new_name);

}  // namespace mkdata
