#pragma once
// Text on screen: callers format into text_buffer (code page 1250), then draw
// it left-aligned, right-aligned or centred on the design space.
#include <cstdint>

namespace shell {

constexpr int text_buffer_size = 1024;
constexpr int wide_text_buffer_size = 2048;

extern char text_buffer[text_buffer_size];
extern char16_t wide_text_buffer[wide_text_buffer_size];

// align: 1 centred on x = 960 (x ignored), -1 right edge at x, else left edge at x.
constexpr int32_t align_left = 0;
constexpr int32_t align_centre = 1;
constexpr int32_t align_right = -1;

// The text in UTF-16, in wide_text_buffer (cut at its size).
char16_t* to_wide_text(const char* text);

// Draw text_buffer through main_sprite, which the caller has begun. A shadow
// above 0 draws a black copy that far right and down first.
void draw_text(int32_t x, int32_t y, int32_t align, uint32_t colour, int32_t shadow);
void draw_text_shadow_alpha(int32_t x, int32_t y, int32_t align, uint32_t colour, int32_t shadow,
                            uint8_t shadow_alpha);
// With small_font, never a shadow.
void draw_text_small(int32_t x, int32_t y, uint8_t centred, uint32_t colour);

}  // namespace shell
