/*
 * Runs the episode selection state each frame. episode_select_screen draws the background, the
 * titles and the rows whose episodes exist, and takes paging and clicks only while episode_fade is
 * 255. load_episode_page fills episode_rows, the captions and the pictures for the four episodes
 * from episode_page_first, and resets each row's animation. draw_row animates that state each
 * frame. choosing a level drops episode_fade to 250, and the screen fades 5 a frame until
 * start_level. init_episode_select must lay out the buttons before the first frame.
 */
#include "screens/episode_select.h"

#include <cstdio>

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
#include "files/help_text.h"
#include "files/level_files.h"
#include "files/settings.h"
#include "files/texture_cache.h"
#include "platform/gfx/gfx.h"
#include "platform/system/system.h"
#include "screens/screen_conventions.h"

namespace screens {

int32_t episode_page_first = 1;
int32_t episode_fade = 255;
int32_t chosen_row = 0, chosen_level = 0;
files::texture_slot episode_pictures[episode_page_rows];
char episode_captions[episode_page_rows][episode_caption_size];
episode_row episode_rows[episode_page_rows];

namespace {

// The page of the account's current episode is chosen on the first visit of
// a run only; afterwards the screen reopens the page it was left on.
bool page_chosen = false;

constexpr uint32_t green = 0x50DC50;
constexpr uint32_t yellow = 0xC8C814;
constexpr uint32_t blue = 0x64B4FA;
constexpr gfx::rect banner_source{0, 0, 1885, 205};
constexpr gfx::rect lock_source{1480, 970, 1640, 1060};
constexpr gfx::rect glow_source{1806, 791, 1974, 889};

struct texts {
    const char* title;
    const char* previous;
    const char* next;
    const char* back_hint;
    const char* caption;
    const char* locked;
};

const texts english{
    "Select episode and the level that you want to play",
    "Prev. 4 episodes",
    "Next 4 episodes",
    "Press ESC or right mouse button to return to the main menu.",
    "Episode %d - %s",
    "(Locked)",
};

const texts czech{
    "Vyberte epizodu a level kter\xFD chcete hr\xE1t",
    "P\xF8" "edchoz\xED 4 epizody",
    "Dal\x9A\xED 4 epizody",
    "Stiskn\xECte ESC nebo prav\xE9 tla\xE8\xEDtko my\x9Ai pro n\xE1vrat do hlavn\xEDho menu.",
    "Epizoda %d - %s",
    "(Zam\xE8" "en)",
};

const texts& text() { return files::language == 1 ? czech : english; }

// Only the low 8 bits of alpha are kept; argb(255, green) gives 0xFF50DC50.
uint32_t argb(int32_t alpha, uint32_t rgb) { return (static_cast<uint32_t>(alpha) & 0xFF) << 24 | rgb; }

// Each draw_text here is preceded by a fill of shell::text_buffer, which truncates to the buffer's
// size.
void put_text(const char* s)
{
    snprintf(shell::text_buffer, sizeof shell::text_buffer, "%s", s);
}

// With 10 episodes and page first 9, rows 0 and 1 (episodes 9, 10) are shown and rows 2 and 3 are
// not.
bool row_shown(int k) { return episode_page_first + k <= files::episode_count; }

// A button's face is cut from the episode picture 20 units left of its screen place: the button at
// 47..207 takes 27..187, rows 214..304.
gfx::rect button_source(const gfx::rect& b) { return {b.left - 20, 214, b.right - 20, 304}; }

void draw_titles()
{
    const texts& t = text();
    shell::create_main_font(50);
    put_text(t.title);
    shell::draw_text(0, 10, shell::align_centre, argb(episode_fade, green), 3);
    shell::create_main_font(35);
    if (files::episode_count > episode_page_rows) {
        // Dimmed whether or not that page exists; the live one lights up below.
        put_text(t.previous);
        shell::draw_text(10, 10, shell::align_left, argb(episode_fade / 3, yellow), 0);
        put_text(t.next);
        shell::draw_text(1650, 10, shell::align_left, argb(episode_fade / 3, yellow), 0);
    }
    put_text(t.back_hint);
    shell::draw_text(0, 1040, shell::align_centre, argb(episode_fade, blue), 3);
}

// The number and title of the level under the pointer, beside it, or to its
// left where it would leave the screen.
void draw_tooltip(int k, int i)
{
    const episode_row& row = episode_rows[k];
    char first[32];
    char second[files::title_chars + 1];
    snprintf(first, sizeof first, "Level %d", row.level_number[i] + 1);
    // level_titles holds levels_per_slot titles per page row, filled by load_help_titles(episode,
    // k) in load_episode_page.
    snprintf(second, sizeof second, "%s",
             row.unlocked[i] ? files::level_titles[k * files::levels_per_slot + i] : text().locked);

    shell::create_main_font(28, 12);
    int32_t w1 = gfx::font_measure(shell::main_font, shell::to_wide_text(first), -1).right;
    shell::create_main_font(25, 11);
    int32_t w2 = gfx::font_measure(shell::main_font, shell::to_wide_text(second), -1).right;
    int32_t widest = w1 > w2 ? w1 : w2;

    int32_t x = shell::cursor_x + 40;
    int32_t align = shell::align_left;
    // Width is measured with the same two fonts used for drawing, so the flip to the pointer's
    // left uses the wider line.
    if (shell::cursor_x + widest + 40 > 1918) {
        x = shell::cursor_x - 10;
        align = shell::align_right;
    }
    // draw_text adds the letterbox, which the pointer's position holds already.
    int32_t top = shell::cursor_y - static_cast<int32_t>(shell::letterbox_offset);
    uint32_t colour = argb(episode_fade, yellow);
    shell::create_main_font(28, 12);
    put_text(first);
    shell::draw_text(x, top, align, colour, 2);
    shell::create_main_font(25, 11);
    put_text(second);
    shell::draw_text(x, top + 25, align, colour, 2);
}

void choose_level(int k, int i)
{
    episode_row& row = episode_rows[k];
    if (!row.unlocked[i]) {
        play_unavailable_sound();
        return;
    }
    play_click_sound();
    // campaign_position is 1-based while level_number is 0-based; level_index is the button's
    // place within the episode.
    level::selected_episode = episode_page_first + k;
    files::campaign_position = row.level_number[i] + 1;
    level::level_index = i;
    // Any value below 255 turns off hover and clicks; from 250 in steps of 5 the screen takes 50
    // frames, matching the 50-frame music fade.
    episode_fade = 250;
    chosen_row = k;
    chosen_level = i;
    // The account moves to the chosen level at the click, before the fade.
    files::save_account_number(files::campaign_position_field, static_cast<uint32_t>(files::campaign_position));
    audio::fade_music_to_silence(50);
}

void pulse_level(episode_row& row, int i)
{
    bool hot = row.hot[i];
    // While hot, glow climbs by 15 to 255 and the step turns to +10 only when pulse is exactly 0
    // and to -10 only when it is exactly 250.
    if (hot) {
        if (row.glow[i] < 255) row.glow[i] += 15;
        if (row.pulse[i] == 0) row.pulse_step[i] = 10;
        if (row.pulse[i] == 250) row.pulse_step[i] = -10;
    } else {
        if (row.glow[i] > 0) row.glow[i] -= 15;
        // pulse is cut down to a multiple of 15 so the -15 steps land on 0: 130 becomes 120, then
        // 105, and so on.
        row.pulse[i] -= row.pulse[i] % 15;
        row.pulse_step[i] = -15;
    }
    int32_t step = row.pulse_step[i];
    if ((row.pulse[i] < 250 && step > 0) || (row.pulse[i] > 0 && step < 0)) row.pulse[i] += step;
}

void draw_row(int k)
{
    episode_row& row = episode_rows[k];
    const files::texture_slot& picture = episode_pictures[k];
    // load_episode_page sets 60, so for 60 frames after a page load an unhovered row keeps full
    // alpha before dimming.
    if (row.row_countdown > 0) row.row_countdown--;

    const bool live = episode_fade == 255;
    if (live) {
        int32_t x = shell::mouse_x, y = shell::mouse_y;
        // Hovering anywhere on the row's band brightens it by 10 a frame; otherwise it dims by 5 a
        // frame down to 64.
        if (x >= 21 && x <= 1904 && y > 80 + 240 * k && y < 280 + 240 * k) {
            row.row_alpha += 10;
            if (row.row_alpha > 255) row.row_alpha = 255;
        } else if (row.row_countdown == 0) {
            row.row_alpha -= 5;
            if (row.row_alpha < 64) row.row_alpha = 64;
        }
    }

    shell::draw_picture(picture, &banner_source, 20, static_cast<float>(80 + 240 * k), shell::tint(row.row_alpha, episode_fade));
    for (int i = 0; i < row_levels; ++i) {
        const gfx::rect& b = row.button[i];
        if (!row.unlocked[i]) {
            shell::draw_picture(anim_atlas, &lock_source, static_cast<float>(b.left), static_cast<float>(b.top),
                                shell::tint(row.row_alpha, episode_fade));
        } else {
            gfx::rect source = button_source(b);
            // Unlocked faces are drawn at half the row's alpha; the glow pass below redraws them
            // at the glow's alpha.
            shell::draw_picture(picture, &source, static_cast<float>(b.left), static_cast<float>(b.top),
                                shell::tint(row.row_alpha / 2, episode_fade));
        }
    }

    shell::create_main_font(40);
    snprintf(shell::text_buffer, sizeof shell::text_buffer, "%s", episode_captions[k]);
    // Caption alpha is the fade's share of row_alpha: fade 255 with row_alpha 64 gives 64, fade
    // 125 with row_alpha 255 gives 125.
    int32_t a = static_cast<int32_t>(static_cast<float>(episode_fade) / 255.0f * static_cast<float>(row.row_alpha));
    shell::draw_text_shadow_alpha(50, 100 + 240 * k, shell::align_left, argb(a, yellow), 2, static_cast<uint8_t>(a));

    // While fading, no hover state, sound, tooltip or click is handled.
    if (!live) return;
    for (int i = 0; i < row_levels; ++i) {
        const gfx::rect& b = row.button[i];
        row.hovered[i] = b.left < shell::mouse_x && shell::mouse_x < b.right && b.top < shell::mouse_y && shell::mouse_y < b.bottom;
        row.hot[i] = row.hovered[i] && row.unlocked[i];
        pulse_level(row, i);
        if (row.glow[i] > 0) {
            gfx::rect source = button_source(b);
            shell::draw_picture(anim_atlas, &glow_source, static_cast<float>(b.left - 4), static_cast<float>(b.top - 4),
                                shell::tint(row.pulse[i], 255));
            shell::draw_picture(picture, &source, static_cast<float>(b.left), static_cast<float>(b.top),
                                shell::tint(row.glow[i], 255));
        }
        if (!row.hovered[i]) {
            // Cleared when the pointer leaves, so the hover sound plays again on the next entry.
            row.hover_sounded[i] = 0;
            continue;
        }
        // Locked levels show the tooltip but make no hover sound; a click on them plays the
        // unavailable sound in choose_level.
        if (row.unlocked[i] && !row.hover_sounded[i]) {
            play_hover_sound();
            row.hover_sounded[i] = 1;
        }
        draw_tooltip(k, i);
        if (take_left_click()) choose_level(k, i);
    }
}

void turn_page(int32_t by)
{
    play_click_sound();
    episode_page_first += by;
    // Loading the page resets every row's alpha, countdown, pulse and hover flags.
    load_episode_page(episode_page_first);
}

void handle_paging()
{
    const texts& t = text();
    const bool can_go_back = episode_page_first > 1;
    // With 10 episodes, first 5 can go on (5 + 4 <= 10) and first 9 cannot.
    const bool can_go_on = episode_page_first + episode_page_rows <= files::episode_count;
    shell::create_main_font(35);
    if (shell::mouse_y < 50 && shell::mouse_x < 350 && can_go_back) {
        put_text(t.previous);
        shell::draw_text(10, 10, shell::align_left, argb(episode_fade, yellow), 3);
        if (take_left_click()) {
            turn_page(-episode_page_rows);
            // Returning skips the second check and the keys, so one click turns at most one page.
            return;
        }
    }
    if (shell::mouse_y < 50 && shell::mouse_x > 1620 && can_go_on) {
        put_text(t.next);
        shell::draw_text(1650, 10, shell::align_left, argb(episode_fade, yellow), 3);
        if (take_left_click()) {
            turn_page(episode_page_rows);
            return;
        }
    }
    // A held arrow turns one page; the latch clears in episode_select_screen only when Escape,
    // Return, Left and Right are all up.
    if (key_latch) return;
    if (sys::key_down(sys::vk_left) && can_go_back) {
        key_latch = 1;
        turn_page(-episode_page_rows);
    } else if (sys::key_down(sys::vk_right) && can_go_on) {
        key_latch = 1;
        turn_page(episode_page_rows);
    }
}

void draw_chosen_level()
{
    episode_row& row = episode_rows[chosen_row];
    // The chosen button's glow frame brightens by 10 a frame toward 255 while the screen fades.
    if (row.pulse[chosen_level] < 245) row.pulse[chosen_level] += 10;
    const gfx::rect& b = row.button[chosen_level];
    gfx::rect source = button_source(b);
    shell::draw_picture(anim_atlas, &glow_source, static_cast<float>(b.left - 4), static_cast<float>(b.top - 4),
                        shell::tint(row.pulse[chosen_level], episode_fade));
    shell::draw_picture(episode_pictures[chosen_row], &source, static_cast<float>(b.left), static_cast<float>(b.top),
                        shell::tint(255, episode_fade));
}

void enter()
{
    shell::state_entered = 0;
    if (!page_chosen) {
        page_chosen = true;
        // Campaign position 57 gives (56 / 10) / 4 * 4 + 1 = 5: the page of episodes 5 to 8, where
        // episode 6 holds levels 50 to 59.
        episode_page_first = (files::campaign_position - 1) / 10 / episode_page_rows * episode_page_rows + 1;
        if (episode_page_first < 1) episode_page_first = 1;
    }
    files::load_texture(&screen_background, "data\\graphic\\epps.vkg", -1);
    load_episode_page(episode_page_first);
    episode_fade = 255;
}

// The fade after a choice has ended: the level starts.
void leave_to_level()
{
    // The latches keep the click or key that ended this screen from acting in the next state.
    key_latch = 1;
    mouse_latch = 1;
    free_episode_pictures();
    start_level(level::selected_episode, level::level_index);
}

void leave_to_menu()
{
    key_latch = 1;
    mouse_latch = 1;
    free_episode_pictures();
    shell::change_state(shell::state_main_menu);
}

}  // namespace

void init_episode_select()
{
    page_chosen = false;
    episode_page_first = 1;
    episode_fade = 255;
    // Buttons are 160 by 90, 185 apart across and 240 apart down: row 0's first is 47, 161, 207,
    // 251.
    for (int k = 0; k < episode_page_rows; ++k)
        for (int i = 0; i < row_levels; ++i)
            episode_rows[k].button[i] = {47 + 185 * i, 161 + 240 * k, 207 + 185 * i, 251 + 240 * k};
}

void free_episode_pictures()
{
    for (files::texture_slot& slot : episode_pictures) files::release_texture_slot(&slot);
}

void load_episode_page(int32_t first)
{
    free_episode_pictures();
    for (int k = 0; k < episode_page_rows; ++k) {
        episode_row& row = episode_rows[k];
        row.row_alpha = 255;
        row.row_countdown = 60;
        for (int i = 0; i < row_levels; ++i) {
            row.hover_sounded[i] = 0;
            row.unlocked[i] = 0;
            // first 5, row 1, button 7 gives 40 + 10 + 7 = 57.
            row.level_number[i] = (first - 1) * 10 + 10 * k + i;
            row.pulse[i] = 0;
            row.glow[i] = 0;
            row.pulse_step[i] = -10;
        }
        episode_captions[k][0] = 0;
    }
    // Rows past episode_count keep the reset above: all locked, empty caption, no picture.
    for (int k = 0; k < episode_page_rows && first + k <= files::episode_count; ++k) {
        const int32_t episode = first + k;
        episode_row& row = episode_rows[k];
        files::load_episode_texture(&episode_pictures[k], episode, "epp.vkg");
        // Account progress 12 unlocks levels 0 to 11.
        for (int i = 0; i < row_levels; ++i) row.unlocked[i] = row.level_number[i] < files::account_progress;
        // A record that cannot be read leaves the name empty.
        char name_en[level::episode_name_size + 1], name_cz[level::episode_name_size + 1];
        files::read_episode_names(episode, name_en, name_cz);
        snprintf(episode_captions[k], sizeof episode_captions[k], text().caption, static_cast<int>(episode),
                 files::language == 1 ? name_cz : name_en);
        files::load_help_titles(episode, k);
    }
}

void episode_select_screen()
{
    release_mouse_latch();
    if (!sys::key_down(sys::vk_escape) && !sys::key_down(sys::vk_return) && !sys::key_down(sys::vk_left) &&
        !sys::key_down(sys::vk_right))
        key_latch = 0;
    if (shell::state_entered) enter();

    gfx::sprite_begin(shell::main_sprite, gfx::sprite_alpha_blend);
    shell::draw_picture(screen_background, nullptr, 0, 0, shell::tint(255, episode_fade));
    draw_titles();
    for (int k = 0; k < episode_page_rows && row_shown(k); ++k) draw_row(k);
    if (episode_fade == 255) handle_paging();
    take_left_click();  // a press on nothing is used up
    if (episode_fade < 255) draw_chosen_level();
    shell::draw_pointer(shell::tint(255, episode_fade));
    gfx::sprite_end(shell::main_sprite);

    // The fade runs 250, 245 and so on down to 0, when leave_to_level starts the chosen level.
    if (episode_fade < 255) {
        episode_fade -= 5;
        if (episode_fade < 1) leave_to_level();
        return;
    }
    // Reached only while live, so Escape or a right click cannot cancel a chosen level.
    bool esc = sys::key_down(sys::vk_escape) && !key_latch;
    if (esc || take_right_click()) leave_to_menu();
}

}  // namespace screens
