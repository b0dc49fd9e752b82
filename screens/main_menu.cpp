/*
 * Runs the main menu once a frame. main_menu_screen sets the menu up on entry, then draws idle
 * frames with hover highlights, clicks and scenery. Once Play or Quit sets a pending flag, 70
 * closing frames dim the scene while the music fades. finish_closing then quits or starts the
 * stored campaign level. Item hit boxes come from init_menu_layout, one set per language, which
 * must run before menu_item_at is used.
 */
#include "screens/main_menu.h"

#include <cstdio>

#include "audio/bank_samples.h"
#include "audio/music.h"
#include "audio/sound_bank.h"
#include "core/current_level.h"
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
#include "screens/best_results.h"
#include "screens/book_screen.h"
#include "screens/menu_parts.h"
#include "screens/screen_conventions.h"

namespace screens {

menu_rect main_menu_items[2][menu_item_count];
item_strip menu_item_strip{562, 297, 75};
int32_t menu_hovered_item = no_menu_item;
int32_t menu_highlight_alpha = 150, menu_highlight_step = 6;
int32_t menu_zoom_alpha = 0, menu_zoom_item = 0;
float menu_zoom_scale = 1.0f, menu_zoom_growth = 0.05f;
uint8_t menu_quit_pending = 0;
int16_t menu_close_countdown = 0;
int32_t menu_brightness = 255;
float menu_sky_x = 0;
river_cells river_frames{2, 2, 202, 2, 0};
menu_creature menu_creatures[2];
splash_state river_splash{0, 0, -1, 0, 0};
int32_t creature_cooldown = 0;
ripple_state click_ripple{-10, 0, 0, 0};

namespace {

constexpr int16_t close_frames = 70;

// Left and right edge of each item: English, then Czech.
constexpr int32_t item_columns[menu_item_count][4] = {
    {660, 1260, 550, 1370}, {645, 1280, 650, 1280}, {810, 1120, 850, 1080}, {850, 1080, 840, 1090},
    {775, 1160, 700, 1230}, {675, 1260, 700, 1230}, {745, 1180, 750, 1180}, {860, 1060, 790, 1130},
    {820, 1100, 850, 1080}, {860, 1060, 850, 1080},
};

// The screens the items open; 0 for the items that act in the menu itself.
constexpr uint8_t item_states[menu_item_count] = {
    0, shell::state_episode_select, shell::state_login, shell::state_book, shell::state_best_results,
    0, shell::state_settings, shell::state_picture_help, shell::state_text_scroll, 0,
};

const char* const main_screen_pictures[2] = {"data\\graphic\\mainscr_en.vkg", "data\\graphic\\mainscr_cz.vkg"};
const char* const item_pictures[2] = {"data\\graphic\\menup_en.vkg", "data\\graphic\\menup_cz.vkg"};

// Language 1 uses the Czech table, anything else the English one.
int language_table() { return files::language == 1 ? 1 : 0; }

void enter_menu()
{
    // The book's second spread picture and the results' pop-up frame are not
    // kept while the menu shows.
    files::release_texture_slot(&book_picture_2);
    files::release_texture_slot(&detail_frame_picture);
    shell::state_entered = 0;
    menu_play_pending = 0;
    final_level_flag = 0;
    menu_brightness = 255;
    menu_zoom_alpha = 0;
    menu_zoom_item = 0;

    int lang = language_table();
    files::load_texture(&screen_background, main_screen_pictures[lang], -1);
    files::load_texture(&menu_items_picture, item_pictures[lang], -1);
    // The sky, river and creature pictures load only while menu_pictures_pending is set, along
    // with a scenery reset; later entries keep them.
    if (menu_pictures_pending) {
        files::load_texture(&menu_sky_picture, "data\\graphic\\sky.vkg", -1);
        files::load_texture(&river_picture, "data\\graphic\\river.vkg", -1);
        files::load_texture(&menu_creatures_picture, "data\\graphic\\mscre.vkg", -1);
        reset_menu_scenery();
        menu_pictures_pending = 0;
    }
    audio::request_music(0);

    menu_close_countdown = 0;
    // An item already under the mouse is taken as entered: no hover sound.
    menu_hovered_item = menu_item_at(shell::mouse_x, shell::mouse_y);
    click_ripple.size = -10;
    click_ripple.tick = 0;

    gfx::font_release(shell::small_font);
    shell::small_font = gfx::font_create("ZELFONT_04", 20, 0, 400, gfx::font_antialiased);
}

void draw_version()
{
    // The version shows only while the pointer is in the top-left 300 by 300 corner, and it fades
    // with menu_brightness. For example, 12 episodes and data version 5 print "12.005".
    if (shell::mouse_x >= 300 || shell::mouse_y >= 300) return;
    shell::create_main_font(30);
    snprintf(shell::text_buffer, sizeof shell::text_buffer, "%d.%.3d", files::episode_count,
             static_cast<int>(shell::data_version));
    uint32_t colour = (static_cast<uint32_t>(menu_brightness) & 0xFF) << 24 | 0x6EBED2;
    shell::draw_text(5, 5, shell::align_left, colour, 1);
}

// The hovered item's highlight; a newly entered item sounds and zooms.
void hover_items()
{
    int32_t i = menu_item_at(shell::mouse_x, shell::mouse_y);
    if (i == no_menu_item) {
        menu_hovered_item = no_menu_item;
        return;
    }
    const item_strip& s = menu_item_strip;
    // Each row of the items picture is 75 pixels high: item 2 copies y 150..225 and draws it at y
    // 447.
    gfx::rect source{0, s.row_height * i, 800, s.row_height * (i + 1)};
    shell::draw_picture(menu_items_picture, &source, s.x, s.y + s.row_height * i,
                        shell::tint(menu_highlight_alpha, 255));
    // Entering a new item restarts the zoom at alpha 128 and the highlight pulse at 150.
    if (i != menu_hovered_item) {
        play_hover_sound();
        menu_zoom_scale = 1.0f;
        menu_zoom_growth = 0.05f;
        menu_zoom_alpha = 128;
        menu_zoom_item = i;
        menu_highlight_alpha = 150;
        menu_highlight_step = 6;
    }
    menu_hovered_item = i;
}

void start_closing(uint8_t* pending)
{
    *pending = 1;
    menu_close_countdown = close_frames;
    audio::fade_music_to_silence(50);
}

void act_on_item(int32_t i)
{
    // A stored level number that names no level starts nothing.
    if (i == item_play && !campaign_level_exists(files::campaign_position)) {
        play_unavailable_sound();
        return;
    }
    play_click_sound();
    switch (i) {
    case item_play: start_closing(&menu_play_pending); return;
    case item_quit: start_closing(&menu_quit_pending); return;
    case item_language:
        // Toggles between 0 and 1.
        files::language = static_cast<uint8_t>(1 - files::language);
        files::save_settings();
        shell::change_state(shell::state_main_menu);  // the menu comes back with the other pictures
        return;
    case item_book: book_return_state = 2; break;
    default: break;
    }
    shell::change_state(item_states[i]);
}

// A press on empty space may hit a bird, once per 180 frames.
bool hit_creature()
{
    if (shell::game_state != shell::state_main_menu || creature_cooldown != 0) return false;
    for (const menu_creature& c : menu_creatures) {
        if (c.x <= shell::mouse_x && shell::mouse_x <= c.x + 27 && c.y + 10 <= shell::mouse_y &&
            shell::mouse_y <= c.y + 32) {
            audio::play_sound(audio::sample_menu_bird);
            // handle_clicks skips the decrement on the frame of the hit, so the cooldown reaches 0
            // after 179 more frames.
            creature_cooldown = 179;
            return true;
        }
    }
    return false;
}

void handle_clicks()
{
    bool hit = false;
    if (take_left_click()) {
        start_click_ripple();
        if (menu_hovered_item != no_menu_item)
            act_on_item(menu_hovered_item);
        else
            hit = hit_creature();
    }
    if (!hit && creature_cooldown > 0) creature_cooldown--;
}

void pulse_highlight()
{
    menu_highlight_alpha += menu_highlight_step;
    // At the top, the pulse turns down only once the zoom has faded (menu_zoom_alpha 0); until
    // then it holds at 255.
    if (menu_highlight_alpha > 255) {
        menu_highlight_alpha = 255;
        if (menu_zoom_alpha == 0) menu_highlight_step = -6;
    } else if (menu_highlight_alpha < 50) {
        menu_highlight_alpha = 50;
        menu_highlight_step = 6;
    }
}

void draw_effects()
{
    // Ends the caller's sprite batch so the zoom draws outside it; the overlays get their own
    // batch, and the frame ends with no batch open.
    gfx::sprite_end(shell::main_sprite);
    draw_menu_zoom();
    gfx::sprite_begin(shell::main_sprite, gfx::sprite_alpha_blend);
    draw_menu_overlays();
    gfx::sprite_end(shell::main_sprite);
}

void idle_frame()
{
    gfx::sprite_begin(shell::main_sprite, gfx::sprite_alpha_blend);
    draw_menu_scene(255, false, true);
    draw_version();
    hover_items();
    handle_clicks();
    draw_effects();
    try_river_splash();
    pulse_highlight();
}

void closing_frame()
{
    menu_close_countdown--;
    // 3.642857 is 255/70, so brightness runs from 251 after the first closing frame down to 0 at
    // the last one.
    menu_brightness = static_cast<int32_t>(menu_close_countdown * 3.642857f);
    gfx::sprite_begin(shell::main_sprite, gfx::sprite_alpha_blend);
    draw_menu_scene(menu_brightness, true, false);
    draw_effects();
}

void finish_closing()
{
    audio::stop_music();
    if (menu_quit_pending) {
        sys::post_quit(0);  // the message loop ends the program
        return;
    }
    if (!campaign_level_exists(files::campaign_position)) {
        shell::change_state(shell::state_main_menu);  // back into the menu
        return;
    }
    // Turns the 1-based campaign position back into episode and level index: position 23 gives
    // episode 3 and index 23 - 30 + 9 = 2.
    int32_t episode = (files::campaign_position - 1) / 10 + 1;
    start_level(episode, files::campaign_position - 10 * episode + 9);
}

}  // namespace

void init_menu_layout()
{
    for (int i = 0; i < menu_item_count; i++) {
        // Items are stacked 75 pixels apart: item 2 spans y 441..515.
        int32_t top = 291 + 75 * i, bottom = 365 + 75 * i;
        main_menu_items[0][i] = {item_columns[i][0], top, item_columns[i][1], bottom};
        main_menu_items[1][i] = {item_columns[i][2], top, item_columns[i][3], bottom};
    }
    menu_item_strip = {562, 297, 75};
}

int32_t menu_item_at(int32_t x, int32_t y)
{
    const menu_rect* items = main_menu_items[language_table()];
    for (int32_t i = 0; i < menu_item_count; i++) {
        // Items up to item_episodes cannot be hovered or clicked until a user logs in; the
        // rectangle edges themselves are outside the item.
        if (i <= item_episodes && !files::logged_in) continue;
        const menu_rect& r = items[i];
        if (r.left < x && x < r.right && r.top < y && y < r.bottom) return i;
    }
    return no_menu_item;
}

void main_menu_screen()
{
    release_mouse_latch();
    if (shell::state_entered) enter_menu();
    // The pending flags choose between idle frames and closing frames; finish_closing runs once
    // the countdown reaches 0.
    if (!menu_play_pending && !menu_quit_pending)
        idle_frame();
    else if (menu_close_countdown > 0)
        closing_frame();
    else
        finish_closing();
}

}  // namespace screens
