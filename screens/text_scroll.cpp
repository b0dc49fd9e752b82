/*
 * Scrolls a text up the screen by one design pixel per frame. On entry, the masked file for the
 * current language is read, split by read_scroll_text into scroll_lines, and scroll_top is set to
 * 1080. Each frame, draw_lines places the lines from scroll_top downwards, 50 pixels apart, fading
 * them near both edges. When the last line has passed the top, scroll_top returns to 1080 and the
 * text starts again. Leaving through take_plain_back frees the lines.
 */
#include "screens/text_scroll.h"

#include <cstdio>

#include "core/display.h"
#include "core/drawing_objects.h"
#include "core/fonts.h"
#include "core/picture_drawing.h"
#include "core/program_state.h"
#include "core/screen_state.h"
#include "core/text_drawing.h"
#include "files/masked_text.h"
#include "files/settings.h"
#include "files/texture_cache.h"
#include "platform/gfx/gfx.h"
#include "screens/screen_conventions.h"

namespace screens {

std::vector<scroll_line> scroll_lines;
int32_t scroll_top = 1080;

namespace {

constexpr int32_t line_height = 50;
constexpr uint32_t text_rgb = 0xDEAE9D;
constexpr uint32_t heading_rgb = 0xF56857;

// Index 0 is read for English and index 1 for Czech, the same choice files::language makes
// elsewhere.
const char* const text_paths[2] = {"data\\opdata\\stdqqy.vkd", "data\\opdata\\stdqqx.vkd"};

void draw_hint()
{
    shell::create_main_font(25, 11);
    const bool czech = files::language == 1;
    snprintf(shell::text_buffer, sizeof shell::text_buffer, "%s",
             czech ? "Stiskn\xECte ESC nebo prav\xE9 tla\xE8\xEDtko my\x9Ai pro n\xE1vrat do hlavn\xEDho menu"
                   : "Press ESC or the right mouse button to return to the main menu");
    // The heading colour, with full alpha set in the top byte.
    shell::draw_text(czech ? 1165 : 1185, 1045, shell::align_left, 0xFF000000u | heading_rgb, 0);
}

// A line fades in over its first 255 units from the bottom and out over the
// top 256.
int32_t line_alpha(int32_t y)
{
    if (y < 256) return y;
    // Near the bottom the alpha is 1030 - y, clamped to 0..255: y 900 gives 130, and any y from
    // 1030 down gives 0.
    if (y > 775) {
        int32_t a = 1030 - y;
        return a < 0 ? 0 : a > 255 ? 255 : a;
    }
    return 255;
}

void draw_lines()
{
    shell::create_main_font(40, 17);
    // The text rises by one design pixel before each frame's drawing.
    scroll_top -= 1;
    int32_t y = scroll_top;
    const size_t count = scroll_lines.size();
    for (size_t i = 0; i < count; ++i) {
        const scroll_line& line = scroll_lines[i];
        // Empty lines and lines above the top still take their 50 pixels without being drawn. The
        // last line restarts the text only once its own top plus 50 is still above 0.
        if (y < 0 || line.text.empty()) {
            y += line_height;
            // The last line has passed the top: the text starts again from the bottom.
            if (i == count - 1 && y < 0) scroll_top = 1080;
            continue;
        }
        int32_t a = line_alpha(y);
        // The alpha goes into the top byte of the colour, and the lower bytes hold the heading or
        // text colour.
        uint32_t colour = static_cast<uint32_t>(a) << 24 | (line.heading ? heading_rgb : text_rgb);
        snprintf(shell::text_buffer, sizeof shell::text_buffer, "%s", line.text.c_str());
        shell::draw_text_shadow_alpha(0, y, shell::align_centre, colour, 2, static_cast<uint8_t>(a));
        y += line_height;
        // Drawing stops once the next line would start below 1080.
        if (y > 1080) break;
    }
}

void enter()
{
    shell::state_entered = 0;
    files::load_texture(&screen_background, "data\\graphic\\myscr.vkg", -1);
    // A text that cannot be read scrolls nothing; Esc still leaves.
    std::vector<uint8_t> text;
    // An unreadable file leaves the text empty, and the scroll then draws nothing.
    files::read_masked_text(text_paths[files::language == 1 ? 1 : 0], '^', &text);
    read_scroll_text(text.data(), text.size());
    scroll_top = 1080;
}

}  // namespace

void read_scroll_text(const uint8_t* text, size_t size)
{
    scroll_lines.clear();
    scroll_line line{{}, 0};
    int32_t chars = 0;  // of the current line, '^' included
    bool open = false;  // the current line holds something
    size_t i = 0;
    // A '#' ends the text. Anything after it is never read.
    for (; i < size && text[i] != '#'; ++i) {
        if (static_cast<int>(scroll_lines.size()) == max_scroll_lines) break;
        // Only the pair CR LF ends a line. A lone CR or LF is kept in the line as an ordinary
        // character.
        if (text[i] == '\r' && i + 1 < size && text[i + 1] == '\n') {
            scroll_lines.push_back(std::move(line));
            line = {{}, 0};
            chars = 0;
            open = false;
            ++i;
            continue;
        }
        open = true;
        // Characters past the limit are dropped, but the line still ends at its CR LF.
        if (chars >= max_scroll_line_chars) continue;
        ++chars;
        // '^' counts toward the limit but is not stored; it only marks the line as a heading.
        if (text[i] == '^')
            line.heading = 1;
        else
            line.text.push_back(static_cast<char>(text[i]));
    }
    // open keeps a trailing CR LF from adding an empty line: "A\r\nB" gives two lines, while
    // "A\r\n" gives one.
    if (open && static_cast<int>(scroll_lines.size()) < max_scroll_lines) scroll_lines.push_back(std::move(line));
}

void text_scroll_screen()
{
    release_mouse_latch();
    if (shell::state_entered) enter();

    gfx::sprite_begin(shell::main_sprite, gfx::sprite_alpha_blend);
    shell::draw_picture(screen_background, nullptr, 0, 0, 0xFFFFFFFF);
    draw_hint();
    draw_lines();
    shell::draw_pointer(0xFFFFFFFF);
    gfx::sprite_end(shell::main_sprite);

    // The lines are freed along with their capacity, and the next entry reads the file again.
    if (take_plain_back()) {
        scroll_lines.clear();
        scroll_lines.shrink_to_fit();
        shell::change_state(shell::state_main_menu);
    }
}

}  // namespace screens
