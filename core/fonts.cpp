/*
 * Keeps the game's four fonts in shared pointers and makes them again on demand.
 * load_private_fonts registers the font files once per run and then makes all four at their
 * standard sizes, logging any that fail through font_error_text. The resizing calls replace one
 * slot each and log nothing, so a failed make there leaves that font null.
 */
#include "core/fonts.h"

#include <cstdio>

#include "core/display.h"
#include "core/error_log.h"
#include "core/sprite_scale.h"

namespace shell {

gfx::font* main_font = nullptr;
gfx::font* book_font = nullptr;
gfx::font* help_font = nullptr;
gfx::font* small_font = nullptr;
uint8_t private_fonts_loaded = 0;

namespace {

constexpr int32_t err_out_of_memory = static_cast<int32_t>(0x8007000Eu);
constexpr int32_t err_invalid_data = static_cast<int32_t>(0x88760B59u);

const char* const font_files[] = {
    "data\\graphic\\pack6.vkd",
    "data\\graphic\\pack7.vkd",
    "data\\graphic\\pack8.vkd",
    "data\\graphic\\pack9.vkd",
};

// A font the seam could not make is reported as an invalid call: bad sizes
// and a system without any usable face are all it refuses.
gfx::font* make(gfx::font** slot, const char* face, int height, int width, gfx::font_quality quality)
{
    // The old font is released first, so a failed create leaves the slot null instead of keeping
    // the previous font.
    gfx::font_release(*slot);
    *slot = gfx::font_create(face, height, width, 400, quality);
    return *slot;
}

void make_logged(gfx::font** slot, const char* face, int height, int width)
{
    // A null font is logged as the invalid-call code, so the log line names that error for every
    // failure here.
    log_font_error(make(slot, face, height, width, gfx::font_default) ? 0 : gfx::err_invalid_call, face);
}

}  // namespace

void create_fonts()
{
    make_logged(&main_font, "ZELFONT_01", 50, 0);
    make_logged(&book_font, "ZELFONT_02", 40, 12);
    make_logged(&help_font, "ZELFONT_03", 22, 0);
    make_logged(&small_font, "ZELFONT_04", 20, 0);
}

void create_main_font(int32_t height)
{
    // The width follows the height at 0.45, truncated: a height of 50 gives a width of 22.
    int width = static_cast<int>(static_cast<float>(height) * 0.45f);
    make(&main_font, "ZELFONT_01", height, width, gfx::font_antialiased);
}

void create_main_font(int32_t height, int32_t width) { make(&main_font, "ZELFONT_01", height, width, gfx::font_antialiased); }

void create_help_font(int32_t height) { make(&help_font, "ZELFONT_03", height, 0, gfx::font_antialiased); }

void load_private_fonts()
{
    if (private_fonts_loaded) return;
    // Set before the work, so a second call returns at once even if the first is still running the
    // steps below.
    private_fonts_loaded = 1;
    set_sprite_scale(&display_scale);
    // All four files are registered before create_fonts makes any font from them.
    for (const char* path : font_files) gfx::register_font_file(path);
    create_fonts();
}

bool font_error_text(int32_t result, const char* face, char* out, size_t out_size)
{
    // Result 0 means the font was made, so no text is written and nothing gets logged.
    if (result == 0) return false;
    // Codes other than the three known ones are named UNKNOWN.
    const char* name = "UNKNOWN";
    if (result == err_out_of_memory) name = "E_OUTOFMEMORY";
    if (result == gfx::err_invalid_call) name = "D3DERR_INVALIDCALL";
    if (result == err_invalid_data) name = "D3DXERR_INVALIDDATA";
    snprintf(out, out_size, "Volani funkce D3DXCreateFont pro font '%s' skoncilo chybou > %s", face, name);
    return true;
}

void log_font_error(int32_t result, const char* face)
{
    // The text is cut to 256 bytes if a long face name would not fit.
    char line[256];
    if (font_error_text(result, face, line, sizeof line)) log_error(1, line);
}

}  // namespace shell
