/*
 * Draws and fades the help panel. help_panel_fade moves help_alpha by help_fade_step each frame
 * and turns the fade to closing at help_autoclose. draw_help_panel_step begins help_sprite and
 * scales it by the current alpha until the panel is fully shown, then draws the panel picture and
 * the texts through draw_help_panel. Every text is offset by help_panel_y, which keeps the panel's
 * distance from the letterbox edge while the scale changes. The open, zoomed, alpha, step and
 * frame values are shared with the rest of the frame through core/level_panels.h.
 */
#include "frame/help_panel.h"

#include <cstdio>

#include "audio/bank_samples.h"
#include "audio/sound_bank.h"
#include "core/display.h"
#include "core/drawing_objects.h"
#include "core/fonts.h"
#include "core/language.h"
#include "core/level_panels.h"
#include "core/level_phase.h"
#include "core/level_records.h"
#include "core/picture_drawing.h"
#include "core/text_drawing.h"
#include "files/help_text.h"
#include "frame/level_textures.h"
#include "platform/gfx/gfx.h"

namespace frame {

float help_panel_y = 0;

namespace {

// Alpha change per frame once the fade turns to closing: from 255 this takes about 43 frames to
// fall below zero.
constexpr int32_t help_step = 6;
constexpr int32_t panel_centre_x = 280;

int32_t panel_y() { return static_cast<int32_t>(help_panel_y); }

int32_t text_width(const char16_t* text) { return gfx::font_measure(shell::help_font, text, -1).right; }

void draw_at(const char* text, int32_t x, int32_t y, uint32_t colour)
{
    // Every text is shifted down by the panel's current top, so callers give y relative to the
    // panel.
    gfx::font_draw(shell::help_font, shell::help_sprite, shell::to_wide_text(text), -1, x, y + panel_y(), colour);
}

// Centred on x 280: the width is measured first and halved toward zero.
void draw_centred(const char* text, int32_t y, uint32_t colour)
{
    const char16_t* wide = shell::to_wide_text(text);
    // The halved width is subtracted from the centre; for example, a text 201 wide starts at 280 -
    // 100 = 180.
    draw_at(text, panel_centre_x - text_width(wide) / 2, y, colour);
}

void draw_hints(int32_t n, uint32_t colour)
{
    // The block is centred as a whole; the rows are left-aligned in it.
    const int32_t top = (n < 10 ? 230 : 240) - static_cast<int32_t>((n - 1) * 0.5 * 25);
    // Rows are 25 apart, and the block is centred on 230, or on 240 from ten lines on; for
    // example, n = 5 gives a top of 230 - 2 * 25 = 180.
    int32_t widest = 0;
    for (int32_t k = 1; k < n; ++k) {
        const int32_t w = text_width(shell::to_wide_text(files::help_lines[k]));
        if (w > widest) widest = w;
    }
    for (int32_t k = 1; k < n; ++k) {
        // An empty line is not drawn but still takes its row, so it leaves a gap.
        if (files::help_lines[k][0] == 0) continue;
        draw_at(files::help_lines[k], panel_centre_x - widest / 2, top + 25 * (k - 1), colour);
    }
}

const char* notice()
{
    const bool czech = files::language == 1;
    // The notice depends on whether the level has a help object at all; language 1 selects the
    // second text of each pair.
    if (level::level_has_help)
        return czech ? "Zat\xEDm jsi nena\x9A" "el \x9E\xE1" "dnou n\xE1pov\xEC" "du." : "You haven't found any help yet.";
    return czech ? "V tomto levelu nen\xED n\xE1pov\xEC" "da k dispozici." : "Help is not available in this level.";
}

}  // namespace

void help_panel_fade()
{
    if (!help_open) return;
    help_alpha += help_fade_step;
    help_frames += 1;
    // Opening stops at full alpha. Closing ends once alpha goes below zero, which also clears
    // help_open, so later steps draw nothing.
    if (help_alpha > 255) help_alpha = 255;
    if (help_alpha < 0) {
        help_alpha = 0;
        help_open = 0;
        return;
    }
    // help_frames is at least 1 here, so an autoclose of 0 never closes it.
    if (help_frames == help_autoclose) {
        help_fade_step = -help_step;
        audio::play_sound(audio::sample_help_close);
    }
}

void draw_help_panel()
{
    // Alpha goes in the top byte only, with the colour bytes left 0. Dividing by 1.3 keeps the
    // texts below full opacity: 255 gives 196.
    const uint32_t colour = static_cast<uint32_t>(static_cast<int32_t>(help_alpha / 1.3)) << 24;
    // The number of lines drawn is capped at the table's row count.
    const int32_t n = files::help_line_count < files::help_rows ? files::help_line_count : files::help_rows;

    // The font is created again at each size on every frame: 25 for the title, then 22 for the
    // rest.
    shell::create_help_font(25);
    draw_centred(files::help_lines[0], 80, colour);

    shell::create_help_font(22);
    // The taken/total count appears only in levels that have collectibles.
    if (level::collectibles_total != 0) {
        char count[32];
        snprintf(count, sizeof count, "%d/%d", static_cast<int>(level::collectibles_taken),
                 static_cast<int>(level::collectibles_total));
        draw_at(count, 457, 360, colour);
    }
    if (help_available)
        draw_hints(n, colour);
    else
        draw_centred(notice(), 220, colour);
}

void draw_help_panel_step()
{
    if (!help_open) return;
    gfx::sprite_begin(shell::help_sprite, gfx::sprite_alpha_blend);
    if (!help_zoomed) {
        // The panel grows out of the top-left corner of the screen.
        const float f = static_cast<float>(help_alpha) / 255.0f;
        const float s = f * shell::display_scale;
        gfx::sprite_set_transform(shell::help_sprite, gfx::matrix_scaling(s, s));
        // The small constant keeps the division finite at alpha 0. Dividing by f means that once
        // the transform multiplies by f again, the offset from the top comes out as
        // letterbox_offset in display units.
        help_panel_y = shell::letterbox_offset / (f + 0.001f);
    }
    // From full alpha on, the transform and help_panel_y are left as they were, so they are not
    // recomputed until alpha drops below 255 again.
    help_zoomed = help_alpha == 255;
    gfx::sprite_draw(shell::help_sprite, help_picture.texture, nullptr, 0, 0, 50, help_panel_y + 40,
                     shell::tint(help_alpha, scene_alpha));
    draw_help_panel();
    gfx::sprite_end(shell::help_sprite);
}

}  // namespace frame
