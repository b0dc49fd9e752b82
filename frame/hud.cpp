/*
 * Draws the in-level HUD from anim_atlas: the pictures flying from a taken collectible to the
 * corner, the character indicator with its marks, and the bar with steps, best result and time.
 * draw_zoom_effects ends main_sprite, draws through card_sprite and begins main_sprite again. The
 * other two drawing functions use main_sprite, which must already be begun. The indicator's timing
 * lives in record 0 of the level object table and advances one tick per call. hud_time_text
 * formats into a static buffer that the bar uses for both the current and the best time.
 */
#include "frame/hud.h"

#include <cstdio>

#include "core/display.h"
#include "core/drawing_objects.h"
#include "core/fonts.h"
#include "core/formatters.h"
#include "core/language.h"
#include "core/level_panels.h"
#include "core/level_phase.h"
#include "core/level_records.h"
#include "core/picture_drawing.h"
#include "core/screen_state.h"
#include "core/text_drawing.h"
#include "core/zoom_effects.h"
#include "files/settings.h"
#include "frame/draw_support.h"
#include "level/controller_state.h"
#include "platform/gfx/gfx.h"

namespace frame {

uint32_t hud_step_colour = 0;

namespace {

// Alpha of the indicator and its marks, a little short of opaque.
constexpr int32_t mark_alpha = 230;
// The indicator strip: seven frames of 60 units per character row.
constexpr int32_t indicator_frames = 7;

const files::texture_slot& atlas() { return screens::anim_atlas; }

uint32_t text_colour(uint32_t rgb)
{
    // scene_alpha is clamped to 0..255 before it becomes the top byte of the colour.
    const uint32_t a = static_cast<uint32_t>(scene_alpha < 0 ? 0 : scene_alpha > 255 ? 255 : scene_alpha);
    return a << 24 | rgb;
}

// Record 0 of the object table holds no object; its animation block times
// the indicator: the first frame stays 60 frames after a load and 25 after
// each turn, the others 5 frames each.
int32_t advance_indicator()
{
    int32_t* a = level::level_objects[0].anim;
    // As soon as the strip reaches frame 1 the period drops to 5, so only frame 0 keeps the long
    // hold set at load or at a wrap.
    if (a[anim_frame] == 1) a[anim_period] = 5;
    a[anim_tick] += 1;
    if (a[anim_tick] >= a[anim_period]) {
        a[anim_tick] = 0;
        a[anim_frame] += 1;
        // The strip wraps one frame before anim_frame_count. With a count of 8 the frames shown
        // are 0 to 6, and each wrap restores the 25-frame hold.
        if (a[anim_frame] == a[anim_frame_count] - 1) {
            a[anim_frame] = 0;
            a[anim_period] = 25;
        }
    }
    // A frame outside the strip (a loaded position's) starts it again.
    if (a[anim_frame] < 0 || a[anim_frame] >= indicator_frames) a[anim_frame] = 0;
    return a[anim_frame];
}

bool any_character_present()
{
    for (const level::character& ch : level::characters)
        if (ch.present) return true;
    return false;
}

bool active_fall_proof()
{
    const int32_t c = level::active_character;
    // The active index is range-checked before the table is read; an index out of range counts as
    // not fall-proof.
    return c >= 0 && c < level::character_count && level::characters[c].fall_proof;
}

void draw_text_at(int32_t x, int32_t y, uint32_t colour) { shell::draw_text(x, y, shell::align_left, colour, 0); }

}  // namespace

void draw_zoom_effects()
{
    if (!zoom_effects_running) return;
    gfx::sprite_end(shell::main_sprite);
    gfx::sprite_begin(shell::card_sprite, gfx::sprite_alpha_blend);
    const gfx::rect gem{1875, 915, 1975, 975};
    for (const zoom_effect& z : zoom_effects) {
        if (!z.active) continue;
        // Scaled about the origin: the picture's corner lands at (x, y) on
        // screen while it grows.
        const float s = z.scale * shell::display_scale;
        gfx::sprite_set_transform(shell::card_sprite, gfx::matrix_scaling(s, s));
        const uint32_t colour = shell::tint(static_cast<int32_t>(z.alpha), scene_alpha);
        // The position is divided by the scale because the transform multiplies it back.
        // letterbox_offset is added before the division so that it survives the scaling too. For
        // example, z.y 100 with an offset of 60 and a scale of 2 gives 80 in sprite units.
        gfx::sprite_draw(shell::card_sprite, atlas().texture, &gem, 0, 0, z.x / z.scale,
                         (z.y + shell::letterbox_offset) / z.scale, colour);
    }
    gfx::sprite_end(shell::card_sprite);
    gfx::sprite_begin(shell::main_sprite, gfx::sprite_alpha_blend);
}

void draw_character_indicator()
{
    // A dead character replaces the whole indicator with the death mark, and the push mark is
    // skipped as well.
    if (level::character_dead) {
        shell::draw_picture(atlas(), {1290, 390, 1350, 450}, 1860, 1015, scene_tint());
        return;
    }
    if (any_character_present()) {
        // The indicator advances only while some character is present, so its timing pauses
        // otherwise.
        const int32_t frame = advance_indicator();
        const bool proof = active_fall_proof();
        const int32_t c = level::active_character;
        const uint32_t colour = tint_with_alpha(mark_alpha);
        // Fall-proof shows a fixed picture in place of the animated one. The animated cell takes
        // its column from the frame and its row from the character; for example, character 2 at
        // frame 3 reads the cell from (1680, 720) to (1740, 780).
        if (proof)
            shell::draw_picture(atlas(), {1500, 810, 1560, 870}, 1860, 1020, colour);
        else if (c >= 0 && c < level::character_count)
            shell::draw_picture(atlas(), {(frame + 25) * 60, (c + 10) * 60, (frame + 26) * 60, (c + 11) * 60}, 1860,
                                1020, colour);
        const int32_t pair = level::character_pair_mode;
        // Pair modes 1 to 3 each take a mark 60 wide and 16 high, side by side from x 1560. The
        // row of the mark differs with fall-proof.
        if (pair >= 1 && pair <= 3) {
            const int32_t left = 1500 + 60 * pair;
            const int32_t top = proof ? 814 : 784;
            shell::draw_picture(atlas(), {left, top, left + 60, top + 16}, 1860, 1005, colour);
        }
    }
    // The push mark depends only on the setting being 1, whether or not a character is present.
    if (files::push_needs_ctrl == 1)
        shell::draw_picture(atlas(), {1500, 786, 1560, 796}, 1860, 1068, tint_with_alpha(mark_alpha));
}

void draw_hud_texts()
{
    if (!show_steps) return;
    shell::create_main_font(30);
    // The count takes the past-best colour only when a best exists (above 0) and the count is
    // strictly greater than it.
    const bool past_best = best_steps > 0 && step_count > best_steps;
    hud_step_colour = text_colour(past_best ? 0xFA5050u : 0xC8C814u);
    const uint32_t best_colour = text_colour(0x14B414u);

    static const level::pixel_rect bars[2][2] = {
        {{1125, 1802, 1325, 1842}, {1710, 1802, 2031, 1842}},  // without the best: steps; steps and time
        {{900, 1802, 1100, 1872}, {1350, 1802, 1671, 1872}},   // with it
    };
    // The bar picture is picked from two switches: the row by show_best and the column by
    // show_time.
    shell::draw_picture(atlas(), bars[show_best ? 1 : 0][show_time ? 1 : 0], 5, 5, scene_tint());

    const bool czech = files::language == 1;
    snprintf(shell::text_buffer, sizeof shell::text_buffer, czech ? "Krok\xF9:   %d" : "Steps:  %d",
             static_cast<int>(step_count));
    draw_text_at(15, 10, hud_step_colour);
    if (show_best) {
        snprintf(shell::text_buffer, sizeof shell::text_buffer, czech ? "Rekord: %d" : "Best:    %d",
                 static_cast<int>(best_steps));
        draw_text_at(15, 40, best_colour);
    }
    if (show_time) {
        // The time is passed through %s, so its text is copied as it is rather than read as a
        // format.
        snprintf(shell::text_buffer, sizeof shell::text_buffer, "%s", hud_time_text(time_ms));
        draw_text_at(200, 10, hud_step_colour);
        if (show_best) {
            snprintf(shell::text_buffer, sizeof shell::text_buffer, "%s", hud_time_text(best_time));
            draw_text_at(200, 40, best_colour);
        }
    }
}

const char* hud_time_text(uint32_t ms)
{
    // Each call overwrites this static buffer. The caller copies the current time into text_buffer
    // before asking for the best time.
    static char text[32];
    // split_milliseconds leaves its parts in shell globals, which are read right after the call.
    shell::split_milliseconds(ms);
    if (shell::time_hours == 0)
        snprintf(text, sizeof text, "/ %.2d:%.2d", static_cast<int>(shell::time_minutes),
                 static_cast<int>(shell::time_seconds));
    else
        snprintf(text, sizeof text, "/%d:%.2d:%.2d", static_cast<int>(shell::time_hours),
                 static_cast<int>(shell::time_minutes), static_cast<int>(shell::time_seconds));
    return text;
}

}  // namespace frame
