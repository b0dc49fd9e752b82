/*
 * Draws and drives the panels over a running level from two textures chosen by language: gmenu for
 * the menus, highlights, volume panel and knobs, and ginfo for the message pictures. Each panel
 * fades by its own alpha and step, and it switches itself off once a fade-out goes below zero. A
 * panel takes the mouse only while it is fully shown. The key actions and the menus' clicks share
 * menu_quit and menu_restart, which start the scene fade-out and set the phase that the level
 * frame acts on once the scene is dark. show_slot_message turns an F-key request and its outcome
 * into a message id, and message_picture turns that id into a rectangle in ginfo.
 */
#include "frame/level_menus.h"

#include <algorithm>
#include <cstdio>

#include "audio/bank_samples.h"
#include "audio/music.h"
#include "audio/sound_bank.h"
#include "core/current_level.h"
#include "core/fonts.h"
#include "core/language.h"
#include "core/level_panels.h"
#include "core/level_phase.h"
#include "core/level_records.h"
#include "core/picture_drawing.h"
#include "core/program_state.h"
#include "core/screen_state.h"
#include "core/text_drawing.h"
#include "files/settings.h"
#include "files/statistics.h"
#include "files/texture_cache.h"
#include "frame/draw_support.h"
#include "frame/level_frame.h"
#include "platform/gfx/gfx.h"

namespace frame {

files::texture_slot gmenu_texture;
files::texture_slot ginfo_texture;

namespace {

constexpr int32_t slider_top = 455;
constexpr int32_t slider_range = 180;

// One frame of a fade; false once the panel has faded out (it is then off).
bool fade(int32_t& alpha, int32_t step, uint8_t& open)
{
    // With menu_step 10, a panel fading in from 0 is held at 255 after 26 frames, and it stays
    // there while the step is positive.
    alpha += step;
    if (alpha > 255) alpha = 255;
    if (alpha < 0) {
        alpha = 0;
        open = 0;
        return false;
    }
    return true;
}

bool clicked()
{
    // The latch set here keeps later frames, and any other panel in the same frame, from taking
    // the same press.
    if (!shell::mouse_left_down || screens::mouse_latch) return false;
    screens::mouse_latch = 1;
    return true;
}

void hover(int32_t item)
{
    // The hover sound plays only when the hovered item changes. Leaving the rows does not reset
    // menu_hover, so coming back to the same item plays no sound.
    if (menu_hover == item) return;
    menu_hover = item;
    audio::play_sound(audio::sample_hover);
}

// Menus take the mouse only when fully shown and while the pointer is in columns 781 to 1149.
bool menu_mouse_live() { return menu_alpha == 255 && shell::mouse_x >= 781 && shell::mouse_x <= 1149; }

bool in_rows(int32_t top, int32_t bottom) { return shell::mouse_y >= top && shell::mouse_y <= bottom; }

void book_attempt()
{
    files::update_level_stats(level::selected_episode, level::level_index, static_cast<uint32_t>(step_count), time_ms,
                              false, false);
}

void death_menu()
{
    if (!fade(menu_alpha, menu_fade_step, menu_open)) return;
    uint32_t colour = tint_with_alpha(menu_alpha);
    // The death menu uses rows 450 to 900 of gmenu, and the pause menu uses rows 0 to 450. A
    // highlight is drawn over a row only while the pointer is on it.
    shell::draw_picture(gmenu_texture, {0, 450, 430, 900}, 765, 315, colour);
    if (menu_mouse_live()) {
        if (in_rows(511, 594)) {
            hover(2);
            if (clicked()) menu_restart(false);
            shell::draw_picture(gmenu_texture, {450, 195, 810, 295}, 785, 510, colour);
        } else if (in_rows(611, 694)) {
            hover(3);
            if (clicked()) menu_quit(false);
            shell::draw_picture(gmenu_texture, {450, 290, 810, 410}, 785, 605, colour);
        }
    }
    shell::draw_pointer(tint_with_alpha(menu_alpha));
}

void pause_menu()
{
    if (!fade(menu_alpha, menu_fade_step, menu_open)) return;
    uint32_t colour = tint_with_alpha(menu_alpha);
    shell::draw_picture(gmenu_texture, {0, 0, 430, 450}, 765, 315, colour);
    if (menu_mouse_live()) {
        if (in_rows(401, 489)) {
            hover(1);
            if (clicked()) {
                audio::play_sound(audio::sample_click);
                // The menu only starts to fade out here. fade() then clears menu_open once the
                // alpha falls below 0.
                menu_fade_step = -menu_step;
            }
            shell::draw_picture(gmenu_texture, {450, 50, 810, 190}, 785, 365, colour);
        } else if (in_rows(511, 594)) {
            hover(2);
            if (clicked()) menu_restart(true);
            shell::draw_picture(gmenu_texture, {450, 190, 810, 290}, 785, 505, colour);
        } else if (in_rows(611, 694)) {
            hover(3);
            if (clicked()) menu_quit(true);
            shell::draw_picture(gmenu_texture, {450, 290, 810, 410}, 785, 605, colour);
        }
    }
    shell::draw_pointer(tint_with_alpha(menu_alpha));
}

// The not-saved messages lie below the 1260 rows that the other message
// pictures fill; a picture without those rows gets their text written in the
// message's box instead. Other ids have no text here.
const char* message_text(int32_t id)
{
    // show_slot_message makes ids 21 to 24 for saves that failed. The slot number is id - 20, so
    // id 22 gives slot 2. The text lives in a static buffer, which each call overwrites.
    if (id < 21 || id > last_message_id) return nullptr;
    static char text[64];
    // A files::language of 1 also picks the _cz pictures in load_level_menu_pictures.
    snprintf(text, sizeof text,
             files::language == 1 ? "Pozici se nepoda\xF8ilo ulo\x9Eit do slotu %d"
                                  : "Position could not be saved in slot %d",
             static_cast<int>(id - 20));
    return text;
}

// Checked against the texture's own size: a source rectangle past its foot
// would only stretch its last row.
bool picture_holds(const files::texture_slot& slot, const source_rect& r)
{
    const gfx::texture_desc size = gfx::texture_level_desc(slot.texture);
    return r.right <= size.width && r.bottom <= size.height;
}

// Centred in the 665 x 140 box at (635, 480) where the pictures go, with a
// shadow to read it over the level; narrowed to fit inside the box.
void write_in_message_box(const char* text, int32_t alpha)
{
    constexpr int32_t box_x = 635, box_y = 480, box_width = 665, box_height = 140, margin = 30;
    // The text is staged in shell::text_buffer, which both measurements read. The draw call below
    // is given no other text.
    snprintf(shell::text_buffer, sizeof shell::text_buffer, "%s", text);
    int32_t height = 40;
    shell::create_main_font(height);
    gfx::rect size = gfx::font_measure(shell::main_font, shell::to_wide_text(shell::text_buffer), -1);
    if (size.right > box_width - 2 * margin) {
        // The height shrinks in proportion to the measured width. A 40-high line that measures
        // 1010 wide against the 605 allowed becomes 40 * 605 / 1010 = 23 high.
        height = height * (box_width - 2 * margin) / size.right;
        shell::create_main_font(height);
        size = gfx::font_measure(shell::main_font, shell::to_wide_text(shell::text_buffer), -1);
    }
    const int32_t x = box_x + (box_width - size.right) / 2;
    const int32_t y = box_y + (box_height - size.bottom) / 2;
    shell::draw_text_shadow_alpha(x, y, shell::align_left, tint_with_alpha(alpha), 2,
                                  static_cast<uint8_t>(std::clamp(alpha, 0, 255)));
}

void message()
{
    message_record& m = level_message;
    if (level_phase == phase_completed) {
        // When the level is completed, an open menu and help panel are made to fade out.
        if (menu_open && menu_fade_step >= 0) menu_fade_step = -menu_step;
        if (help_open && help_fade_step >= 0) help_fade_step = -6;
    }
    m.frames += 1;
    if (!fade(m.alpha, m.fade_step, m.shown)) return;
    // Exactly at duration frames, a message in play starts its fade-out. In the completed phase,
    // the message stays on and the scene fade-out of -2 begins instead, which later leads to
    // results or the book.
    if (m.frames == m.duration) {
        if (level_phase == phase_playing) m.fade_step = -menu_step;
        if (level_phase == phase_completed) scene_fade_step = -2;
    }
    source_rect r = message_picture(m.id);
    if (r.right <= r.left || r.bottom <= r.top) return;  // an id without a picture
    const char* text = message_text(m.id);
    // Only the not-saved ids have text. The text is used only when ginfo is too short to hold rows
    // 1260 to 1540.
    if (text && !picture_holds(ginfo_texture, r)) {
        write_in_message_box(text, m.alpha);
        return;
    }
    shell::draw_picture(ginfo_texture, {r.left, r.top, r.right, r.bottom}, 635, 480, tint_with_alpha(m.alpha));
}

// The value is the pointer's row below 455, held within 0 to 180. The knob is drawn 8 rows higher,
// at 447 plus the value.
int32_t slider_at_mouse() { return std::clamp(shell::mouse_y - slider_top, 0, slider_range); }

void volume_panel()
{
    if (!fade(volume_panel_alpha, volume_panel_fade_step, volume_panel_open)) return;
    uint32_t colour = tint_with_alpha(volume_panel_alpha);
    shell::draw_picture(gmenu_texture, {430, 450, 840, 860}, 760, 342, colour);
    const gfx::rect knob{458, 868, 508, 888};
    const gfx::rect knob_held{558, 868, 608, 888};
    shell::draw_picture(gmenu_texture, music_drag ? &knob_held : &knob, 859, 447 + files::music_slider, colour);
    shell::draw_picture(gmenu_texture, sound_drag ? &knob_held : &knob, 1004, 447 + files::sound_slider, colour);
    if (volume_panel_alpha == 255) {
        // Releasing the button ends both drags. A press that lands outside both knobs still takes
        // the mouse latch.
        if (!shell::mouse_left_down && (music_drag || sound_drag)) {
            music_drag = 0;
            sound_drag = 0;
        } else if (shell::mouse_left_down && !screens::mouse_latch && !music_drag && !sound_drag) {
            screens::mouse_latch = 1;
            bool rows = shell::mouse_y >= 446 && shell::mouse_y <= 644;
            if (rows && shell::mouse_x >= 851 && shell::mouse_x <= 914) music_drag = 1;
            if (rows && shell::mouse_x >= 996 && shell::mouse_x <= 1059) sound_drag = 1;
        }
        // The volume is applied on every frame of a drag, not only on release.
        if (music_drag) {
            files::music_slider = slider_at_mouse();
            audio::apply_music_volume();
        }
        if (sound_drag) {
            files::sound_slider = slider_at_mouse();
            audio::apply_sound_volume();
        }
    }
    shell::draw_pointer(tint_with_alpha(volume_panel_alpha));
}

void close_volume_panel()
{
    audio::play_sound(audio::sample_click);
    volume_panel_fade_step = -menu_step;
    music_drag = 0;
    sound_drag = 0;
    files::save_settings();
}

}  // namespace

source_rect message_picture(int32_t id)
{
    // Saved, loaded, already used, empty and not saved: one picture per slot
    // 1..4. The not-saved row lies below the others, at the picture's foot.
    static const source_rect slot_pictures[5][4] = {
        {{0, 0, 665, 140}, {0, 420, 665, 560}, {665, 0, 1330, 140}, {665, 420, 1330, 560}},
        {{0, 140, 665, 280}, {0, 560, 665, 700}, {665, 140, 1330, 280}, {665, 560, 1330, 700}},
        {{0, 280, 665, 420}, {0, 700, 665, 840}, {665, 280, 1330, 420}, {665, 700, 1330, 840}},
        {{0, 980, 665, 1120}, {0, 1120, 665, 1260}, {665, 980, 1330, 1120}, {665, 1120, 1330, 1260}},
        {{0, 1260, 665, 1400}, {0, 1400, 665, 1540}, {665, 1260, 1330, 1400}, {665, 1400, 1330, 1540}},
    };
    if (id == message_completed) return {0, 840, 665, 980};
    if (id == message_collect_first) return {665, 840, 1330, 980};
    // The id selects a row of four: for example, id 14 gives (14 - 5) / 4 = 2 and (14 - 5) % 4 =
    // 1, which is the already-used picture for slot 2. Ids 5 to 24 match the ids that
    // show_slot_message makes.
    if (id >= 5 && id <= last_message_id) return slot_pictures[(id - 5) / 4][(id - 5) % 4];
    return {0, 0, 0, 0};
}

void load_level_menu_pictures()
{
    bool czech = files::language == 1;
    files::load_texture(&gmenu_texture, czech ? "data\\graphic\\gmenu_cz.vkg" : "data\\graphic\\gmenu_en.vkg", -1);
    files::load_texture(&ginfo_texture, czech ? "data\\graphic\\ginfo_cz.vkg" : "data\\graphic\\ginfo_en.vkg", -1);
}

void reset_level_menus()
{
    menu_open = 0;
    menu_alpha = 0;
    menu_fade_step = 0;
    menu_hover = 0;
    level_message = {0, {}, 0, 0, 255, 0, 0};
    volume_panel_open = 0;
    volume_panel_alpha = 0;
    volume_panel_fade_step = 0;
    music_drag = 0;
    sound_drag = 0;
}

void draw_level_menus()
{
    // The death menu and the pause menu share menu_open, and character_dead tells them apart. The
    // volume panel is not drawn while a character is dead.
    if (menu_open && level::character_dead) death_menu();
    if (level_message.shown) message();
    if (menu_open && !level::character_dead) pause_menu();
    if (volume_panel_open && !level::character_dead) volume_panel();
}

void pause_key_action()
{
    if (level::character_dead) return;
    // A second press closes the menu only while its step is positive, so a press during the
    // fade-out is ignored.
    if (!menu_open && level_phase == phase_playing && !volume_panel_open) {
        audio::play_sound(audio::sample_click);
        menu_open = 1;
        menu_alpha = 0;
        menu_fade_step = menu_step;
        menu_hover = 0;
    } else if (menu_open && menu_fade_step > 0) {
        audio::play_sound(audio::sample_click);
        menu_fade_step = -menu_step;
    } else if (volume_panel_open && volume_panel_fade_step > 0) {
        close_volume_panel();
    }
}

void volume_key_action()
{
    // This itself does not check the menu, but the U key handler in the key step refuses it while
    // the menu is open.
    if (!volume_panel_open && level_phase == phase_playing) {
        audio::play_sound(audio::sample_click);
        volume_panel_open = 1;
        volume_panel_alpha = 0;
        volume_panel_fade_step = menu_step;
    } else if (volume_panel_open && volume_panel_fade_step > 0) {
        close_volume_panel();
    }
}

void open_death_menu()
{
    // The sample plays even when the menu stays closed.
    audio::play_sound(audio::sample_death_menu);
    if (menu_open || level_phase != phase_playing) return;
    menu_open = 1;
    menu_alpha = 0;
    menu_fade_step = menu_step;
}

void menu_quit(bool book)
{
    audio::play_sound(audio::sample_click);
    audio::fade_music_to_silence(100);
    menu_fade_step = -menu_step;
    // Quit fades the scene by 2 a frame, which takes 128 frames from 255. Restart fades it by 5 a
    // frame, which takes 51 frames.
    scene_fade_step = -2;
    level_phase = phase_quitting;
    if (book) book_attempt();
}

void menu_restart(bool book)
{
    audio::play_sound(audio::sample_click);
    menu_fade_step = -menu_step;
    scene_fade_step = -5;
    level_phase = phase_restarting;
    if (book) book_attempt();
}

void show_slot_message(int32_t request, slot_outcome outcome)
{
    // Requests outside 5 to 12 show nothing.
    if (request < 5 || request > 12) return;
    const bool save = request <= 8;
    const int32_t slot = (request - 5) % 4;
    int32_t id = request;
    int32_t duration = 100;
    int32_t sample = audio::sample_refused;
    if (outcome == slot_outcome::slot_used) {
        // The failure ids 13, 17 and 21 plus the slot match the rows in message_picture. A success
        // keeps id = request: 5 to 8 for saves, 9 to 12 for loads.
        id = 13 + slot;
    } else if (outcome == slot_outcome::slot_empty) {
        id = 17 + slot;
    } else if (outcome == slot_outcome::save_failed) {
        id = 21 + slot;
    } else if (save) {
        sample = audio::sample_position_saved;
    } else {
        // A load message lasts 40 frames, while every other message lasts 100.
        duration = 40;
        sample = audio::sample_position_loaded;
    }
    show_level_message(id, duration);
    audio::play_sound(sample);
}

}  // namespace frame
