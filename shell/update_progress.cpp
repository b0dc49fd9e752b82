/*
 * Draws the progress screen of the start-up data update. update_progress_display packs
 * prepare_update_progress and draw_update_progress for apply_data_update, which calls them while
 * it rewrites files. Each draw is a whole presented frame.
 */
#include "shell/update_progress.h"

#include <cstdio>

#include "core/language.h"
#include "platform/gfx/gfx.h"
#include "platform/system/system.h"
#include "core/drawing_helpers.h"
#include "core/drawing_objects.h"
#include "core/fonts.h"
#include "core/text_drawing.h"

namespace shell {

namespace {

constexpr uint32_t text_colour = 0xFFC36B2F;
constexpr uint32_t bar_colour = 0xFF0065BB;

const char* const updating_text[2] = {
    "Updating graphical data of the game, please wait...",
    "Aktualizace grafick\xFD" "ch dat hry, \xE8" "ekejte pros\xEDm...",
};

}  // namespace

int32_t update_percent(int32_t done, int32_t total)
{
    if (total == 0) return 0;
    // The product is taken in 64 bits so that done * 100 cannot overflow; 3 of 7 gives 42.
    return static_cast<int32_t>(static_cast<int64_t>(done) * 100 / total);
}

void prepare_update_progress()
{
    load_private_fonts();
    sys::show_cursor(false);
    create_main_font(50);
}

void draw_update_progress(int32_t done, int32_t total)
{
    if (total == 0) return;
    int32_t percent = update_percent(done, total);
    gfx::clear(0x00000000);
    gfx::begin_scene();
    gfx::sprite_begin(main_sprite, gfx::sprite_alpha_blend);
    // Language 0 picks the English line; any other value picks the Czech one.
    snprintf(text_buffer, sizeof text_buffer, "%s", updating_text[files::language == 0 ? 0 : 1]);
    draw_text(0, 350, align_centre, text_colour, 0);
    snprintf(text_buffer, sizeof text_buffer, "%d %%", static_cast<int>(percent));
    draw_text(0, 420, align_centre, text_colour, 0);
    gfx::sprite_end(main_sprite);
    // Three nested outlines, one pixel apart, form a three-pixel frame from 454 to 1466.
    draw_rect(454, 499, 1466, 581, text_colour, 0);
    draw_rect(455, 500, 1465, 580, text_colour, 0);
    draw_rect(456, 501, 1464, 579, text_colour, 0);
    // The bar grows 10 pixels per percent from 460: 42 % reaches 880 and 100 % reaches 1460,
    // inside the inner outline at 1464.
    draw_rect(460, 505, 460 + 10 * percent, 575, bar_colour, 1);
    gfx::end_scene();
    gfx::present();
}

files::update_display update_progress_display() { return {prepare_update_progress, draw_update_progress}; }

}  // namespace shell
