/*
 * Shows the book as two-page spreads. On entry it loads the backgrounds and the text for the
 * current language, paginates it, and picks the opening spread from the account's campaign
 * position, with an intro picture when arriving with book_return_state 1. Each frame book_screen
 * fades in, resets book_read_pos to the spread's start and draws the spread, where draw_page reads
 * lines in sequence so the left page must come before the right. Input is taken only at full fade.
 * Leaving either goes straight to the main menu or lowers book_fade to below 0, when
 * leave_after_fade starts play or the level results.
 */
#include "screens/book_screen.h"

#include <cstdio>
#include <cstring>

#include "audio/bank_samples.h"
#include "audio/music.h"
#include "audio/sound_bank.h"
#include "core/current_level.h"
#include "core/display.h"
#include "core/drawing_objects.h"
#include "core/fonts.h"
#include "core/picture_drawing.h"
#include "core/program_state.h"
#include "core/screen_state.h"
#include "core/text_drawing.h"
#include "files/accounts.h"
#include "files/episode_scan.h"
#include "files/settings.h"
#include "files/texture_cache.h"
#include "platform/gfx/gfx.h"
#include "platform/system/system.h"
#include "screens/book_text.h"
#include "screens/level_results.h"
#include "screens/screen_conventions.h"

namespace screens {

// Spread s shows pages 2s + 1 and 2s + 2. Odd spreads use book_picture_2 as their background.
int32_t book_spread = 0;
// The last chapter the account may read. Forward paging stops at the first spread of any later
// chapter.
int32_t last_open_chapter = 0;
// Alpha applied to everything drawn. Only at 255 is input taken; below 255 with no fade-in under
// way it counts down 5 a frame toward leaving.
int32_t book_fade = 0;
int32_t intro_alpha = 0;
// Starting from 2550 and falling 5 a frame, the picture stays opaque until the countdown drops
// below 255. It then fades with it, 510 frames in all.
int32_t intro_countdown = 0;
// The picture in book_picture, so a line naming the same picture does not reload it.
int32_t book_picture_number = 0;

namespace {

constexpr uint32_t text_colour = 0xC8000000u;

// Every draw goes through this, so book_fade dims the whole screen.
uint32_t shade(int32_t alpha) { return shell::tint(alpha, book_fade); }

void draw_book_text(const char* text, int32_t x, int32_t y)
{
    const char16_t* wide = shell::to_wide_text(text);
    gfx::font_draw(shell::book_font, shell::main_sprite, wide, -1, x, y + static_cast<int32_t>(shell::letterbox_offset),
                   text_colour);
}

int32_t text_width(const char* text)
{
    // The right edge of the measured rectangle is used as the width.
    return gfx::font_measure(shell::book_font, shell::to_wide_text(text), -1).right;
}

// One page of 20 lines; false when a chapter line or the end of the book
// ended the spread.
bool draw_page(int32_t picture_x, int32_t text_x)
{
    for (int j = 0; j < book_page_lines; ++j) {
        int32_t y = 108 + 38 * j;
        read_book_line();
        // A chapter line ends the page without being drawn, and false stops draw_book_pages from
        // drawing the right page.
        if (book_line[0] == '#') return false;
        if (book_picture_line_number(book_line) >= 0)
            draw_book_image(picture_x, y);
        else
            draw_book_text(book_line, text_x, y);
    }
    return true;
}

int32_t chapter_first_spread(int32_t chapter) { return book_chapters[chapter].first_spread; }

// Highest chapter index that both exists and may be read.
int32_t last_readable_chapter()
{
    int32_t last = last_open_chapter;
    // With no chapters this gives -1, and the ctrl-paging loops then do nothing.
    if (last > book_chapter_count - 1) last = book_chapter_count - 1;
    return last;
}

bool spread_is_closed(int32_t spread)
{
    for (int32_t c = last_open_chapter + 1; c < book_chapter_count; ++c)
        if (c >= 0 && chapter_first_spread(c) == spread) return true;
    return false;
}

void choose_opening_spread()
{
    int32_t opening = 0;
    last_open_chapter = 0;
    if (files::logged_in) {
        int32_t p = files::campaign_position;
        int32_t q = files::account_progress;
        // A finished campaign counts as one level further. Level numbers start at 1, so (p - 1) /
        // 10 is the chapter: position 35 opens chapter 3.
        if (p == files::total_levels) p = files::total_levels + 1;
        if (q == files::total_levels) q = files::total_levels + 1;
        opening = (p - 1) / 10;
        last_open_chapter = (q - 1) / 10;
        // For example, with 10 episodes and p = total_levels = 100, the chapter becomes 10 and is
        // clamped to 9.
        if (files::episode_count < 10000) {
            if (opening > files::episode_count - 1) opening = files::episode_count - 1;
            if (last_open_chapter > files::episode_count - 1) last_open_chapter = files::episode_count - 1;
        }
        // These raise the -1 left by an episode_count of 0.
        if (opening < 0) opening = 0;
        if (last_open_chapter < 0) last_open_chapter = 0;
    }
    // A book shorter than the campaign opens on its last chapter.
    if (opening > book_chapter_count - 1) opening = book_chapter_count - 1;
    // opening is -1 only when the book has no chapters.
    book_spread = opening >= 0 ? chapter_first_spread(opening) : 0;
}

void enter()
{
    shell::state_entered = 0;
    files::load_texture(&screen_background, "data\\graphic\\book.vkg", -1);
    files::load_texture(&book_picture_2, "data\\graphic\\book2.vkg", -1);
    if (book_return_state == 1) {
        files::load_episode_texture(&intro_picture, level::selected_episode,
                                    files::language == 1 ? "bkb_cz.vkg" : "bkb_en.vkg");
        intro_alpha = 255;
        intro_countdown = 2550;
    } else {
        intro_alpha = 0;
        intro_countdown = 0;
    }
    // The text is loaded and paginated before choose_opening_spread looks up chapter spreads.
    load_book_text(files::language);
    paginate_book();
    audio::request_music(final_level_flag ? 2 : 1);
    choose_opening_spread();
    // Arriving from the intro or the final level fades in from black. Otherwise the book shows at
    // full alpha and takes input at once.
    if (book_return_state == 1 || final_level_flag) {
        book_fade = 0;
        screen_fading_in = 1;
    } else {
        book_fade = 255;
        screen_fading_in = 0;
    }
    audio::play_sound(audio::sample_page);
}

void page_back(bool ctrl)
{
    if (ctrl) {
        // Goes to the nearest readable chapter start before the current spread. With chapters
        // starting at 0, 4 and 9, spread 6 goes to 4. When none is earlier, nothing moves and no
        // sound plays.
        for (int32_t c = last_readable_chapter(); c >= 0; --c)
            if (chapter_first_spread(c) < book_spread) {
                book_spread = chapter_first_spread(c);
                audio::play_sound(audio::sample_page);
                return;
            }
        return;
    }
    book_spread -= 1;
    if (book_spread < 0)
        book_spread = 0;
    else
        audio::play_sound(audio::sample_page);
}

void page_forward(bool ctrl)
{
    if (ctrl) {
        // Goes to the first readable chapter start after the current spread, so ctrl paging never
        // enters a closed chapter.
        for (int32_t c = 0; c <= last_readable_chapter(); ++c)
            if (chapter_first_spread(c) > book_spread) {
                book_spread = chapter_first_spread(c);
                audio::play_sound(audio::sample_page);
                return;
            }
        return;
    }
    int32_t next = book_spread + 1;
    // A zero start after spread 0 marks a spread that does not exist.
    if (next >= max_book_spreads || spread_starts[next] == 0 || spread_is_closed(next)) return;
    book_spread = next;
    audio::play_sound(audio::sample_page);
}

void take_input()
{
    const bool left_key = sys::key_down(sys::vk_left);
    const bool right_key = sys::key_down(sys::vk_right);
    const bool esc = sys::key_down(sys::vk_escape);
    const bool enter_key = sys::key_down(sys::vk_return);
    const bool left_click = shell::mouse_left_down && !mouse_latch;
    const bool right_click = shell::mouse_right_down && !mouse_latch;

    // While the intro is still opaque, any click or key only cuts the countdown to 255, so the
    // fade-out starts next frame.
    if (intro_countdown > 255) {
        if (left_click || right_click || (!key_latch && (left_key || right_key || enter_key || esc))) {
            mouse_latch = 1;
            key_latch = 1;
            intro_countdown = 255;
        }
        return;
    }
    const bool ctrl = sys::key_down(sys::vk_control);
    // The left half of the screen pages back and the right pages forward. Clicks between x = 960
    // and x = 1000 do nothing.
    if ((left_click && shell::mouse_x < 960) || (left_key && !key_latch)) {
        mouse_latch = 1;
        key_latch = 1;
        page_back(ctrl);
    } else if ((left_click && shell::mouse_x > 1000) || (right_key && !key_latch)) {
        mouse_latch = 1;
        key_latch = 1;
        page_forward(ctrl);
    } else if ((esc && !key_latch) || enter_key || right_click) {
        if (esc || enter_key) key_latch = 1;
        if (shell::mouse_right_down) mouse_latch = 1;
        audio::play_sound_at_volume(audio::sample_accept, files::sound_volume / 2);
        if (book_return_state == 2 && !final_level_flag) {
            free_book_text();
            shell::play_entered = 2;
            shell::change_state(shell::state_main_menu);
            return;
        }
        // 250 is below 255 with no fade-in, so book_screen starts counting down to
        // leave_after_fade.
        book_fade = 250;
        audio::fade_music_to_silence(50);
    }
}

void leave_after_fade()
{
    free_book_text();
    // Both ways out set level_load_pending.
    level::level_load_pending = 1;
    if (final_level_flag) {
        shell::change_state(shell::state_level_results);
        shell::play_entered = shell::state_level_results;
        return;
    }
    shell::play_entered = 1;
    shell::change_state(shell::state_play);
    shell::loading_request = shell::loading_request_wait_sign;
}

}  // namespace

void draw_book_image(int32_t x, int32_t y)
{
    int number = book_picture_line_number(book_line);
    if (number < 0) return;
    if (number != book_picture_number || book_picture_reload) {
        book_picture_reload = 0;
        book_picture_number = number;
        char path[64];
        // For example, picture 7 gives "data\graphic\book\007.vkg".
        snprintf(path, sizeof path, "data\\graphic\\book\\%.3d.vkg", number);
        files::load_texture(&book_picture, path, number);
    }
    // Book pictures are drawn at alpha 230 under the fade.
    shell::draw_picture(book_picture, nullptr, x, y, shade(230));
}

void draw_book_pages()
{
    char number[16];
    // For example, spread 3 shows pages 7 and 8.
    snprintf(number, sizeof number, "%d", 2 * book_spread + 1);
    draw_book_text(number, 400, 890);
    snprintf(number, sizeof number, "%d", 2 * book_spread + 2);
    int32_t x = 1540;
    size_t digits = strlen(number);
    // Shifting left by the width of every digit but the last keeps the last digit at x = 1540. For
    // "12", that is the width of "1".
    if (digits > 1) {
        char head[16];
        snprintf(head, sizeof head, "%.*s", static_cast<int>(digits - 1), number);
        x -= text_width(head);
    }
    draw_book_text(number, x, 890);
    if (draw_page(410, 400)) draw_page(1040, 1030);
}

void book_screen()
{
    // The mouse latch clears only when both buttons are up.
    if (!shell::mouse_left_down && !shell::mouse_right_down) mouse_latch = 0;
    if (!sys::key_down(sys::vk_escape) && !sys::key_down(sys::vk_return) && !sys::key_down(sys::vk_left) &&
        !sys::key_down(sys::vk_right))
        key_latch = 0;
    if (shell::state_entered) enter();

    if (screen_fading_in) {
        // Reaches 255 in 51 frames from 0.
        book_fade += 5;
        if (book_fade >= 255) {
            book_fade = 255;
            screen_fading_in = 0;
        }
    }

    gfx::sprite_begin(shell::main_sprite, gfx::sprite_alpha_blend);
    shell::draw_picture(book_spread % 2 == 1 ? book_picture_2 : screen_background, nullptr, 0, 0, shade(255));
    // draw_page consumes lines from book_read_pos, so it is reset to the spread's start every
    // frame.
    book_read_pos = book_spread >= 0 && book_spread < max_book_spreads ? spread_starts[book_spread] : 0;
    draw_book_pages();
    if (intro_alpha > 0) {
        shell::draw_picture(intro_picture, nullptr, 0, 0, shade(intro_alpha));
        intro_countdown -= 5;
        if (intro_countdown < 255) intro_alpha = intro_countdown;
    }
    shell::draw_pointer(shade(255));
    gfx::sprite_end(shell::main_sprite);

    if (book_fade == 255) {
        take_input();
        // Stops here once take_input has changed the state, so the fade-out code below does not
        // run.
        if (shell::game_state != shell::state_book) return;
    }
    if (book_fade < 255 && !screen_fading_in) {
        // From 250 it reaches 0 after 50 frames, and the next step below 0 leaves.
        book_fade -= 5;
        if (book_fade < 0) leave_after_fade();
    }
}

}  // namespace screens
