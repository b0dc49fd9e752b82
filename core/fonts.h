#pragma once
// The game's four fonts and the font files they come from.
#include <cstddef>
#include <cstdint>

#include "platform/gfx/gfx.h"

namespace shell {

extern gfx::font* main_font;
extern gfx::font* book_font;
extern gfx::font* help_font;
extern gfx::font* small_font;
// The font files were registered; load_private_fonts acts once per run.
extern uint8_t private_fonts_loaded;

// Makes the four fonts at their standard sizes (releasing those made before).
void create_fonts();
// Makes main_font again at another height, antialiased, narrower in proportion.
void create_main_font(int32_t height);
// The same at a height and an average character width of the caller's.
void create_main_font(int32_t height, int32_t width);
// Makes help_font again at another height, antialiased.
void create_help_font(int32_t height);
// Registers the four font files (once per run), then create_fonts.
void load_private_fonts();

// The error-log line for a font that could not be made; false for result 0.
bool font_error_text(int32_t result, const char* face, char* out, size_t out_size);
void log_font_error(int32_t result, const char* face);

}  // namespace shell
