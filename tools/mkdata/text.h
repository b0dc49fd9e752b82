#pragma once
// Text drawn into canvases through FreeType with the DejaVu faces; input is
// UTF-8 so that Czech diacritics come through.
#include <string>

#include "tools/mkdata/canvas.h"

namespace mkdata {

enum class face { sans, sans_bold, serif, mono };

// Where the DejaVu files live (fonts-dejavu-core).
const char* face_path(face f);

// False (with a message on stderr) when FreeType or a face cannot be opened.
bool text_init();

struct text_size {
    int width = 0, ascent = 0, descent = 0;  // pixels; descent positive below the baseline
};

text_size measure_text(const std::string& utf8, face f, int pixel_size);

// Draws with the baseline at y.
void draw_text(canvas& c, int x, int baseline, const std::string& utf8, face f, int pixel_size, colour col);

// Centres the text in the rectangle, shrinking the size until it fits.
void draw_text_in(canvas& c, rect r, const std::string& utf8, face f, int max_pixel_size, colour col,
                  colour shadow = {0, 0, 0, 0});

}  // namespace mkdata
