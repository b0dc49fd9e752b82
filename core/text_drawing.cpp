/*
 * Each text draw converts text_buffer into wide_text_buffer, measures it with the chosen font and
 * places it by the alignment. It then draws it through main_sprite, with the shadow first if there
 * is one.
 */
#include "core/text_drawing.h"

#include "core/display.h"
#include "core/drawing_objects.h"
#include "core/fonts.h"
#include "platform/gfx/gfx.h"
#include "platform/system/system.h"

namespace shell {

char text_buffer[text_buffer_size];
char16_t wide_text_buffer[wide_text_buffer_size];

namespace {

void draw_placed(gfx::font* font, int32_t x, int32_t y, int32_t align, uint32_t colour, int32_t shadow,
                 uint32_t shadow_colour)
{
    const char16_t* text = to_wide_text(text_buffer);
    // Only the right edge of the measured rectangle is taken as the text's width.
    gfx::rect size = gfx::font_measure(font, text, -1);
    int32_t width = size.right;
    int32_t left = x;
    // Centring ignores x: for a width of 200 the left edge is design_width / 2 - 100.
    if (align == align_centre) left = design_width / 2 - width / 2;
    if (align == align_right) left = x - width;
    // Only y gets the letterbox; x is used as given.
    int32_t top = y + static_cast<int32_t>(letterbox_offset);
    // The shadow goes first so the text itself is drawn over it.
    if (shadow > 0) gfx::font_draw(font, main_sprite, text, -1, left + shadow, top + shadow, shadow_colour);
    gfx::font_draw(font, main_sprite, text, -1, left, top, colour);
}

}  // namespace

char16_t* to_wide_text(const char* text)
{
    sys::to_wide_text(text, wide_text_buffer, wide_text_buffer_size);
    return wide_text_buffer;
}

void draw_text(int32_t x, int32_t y, int32_t align, uint32_t colour, int32_t shadow)
{
    draw_placed(main_font, x, y, align, colour, shadow, 0xFF000000u);
}

void draw_text_shadow_alpha(int32_t x, int32_t y, int32_t align, uint32_t colour, int32_t shadow,
                            uint8_t shadow_alpha)
{
    // The shadow stays black; only its alpha comes from shadow_alpha, put in the top byte.
    draw_placed(main_font, x, y, align, colour, shadow, static_cast<uint32_t>(shadow_alpha) << 24);
}

void draw_text_small(int32_t x, int32_t y, uint8_t centred, uint32_t colour)
{
    draw_placed(small_font, x, y, centred ? align_centre : align_left, colour, 0, 0);
}

}  // namespace shell
