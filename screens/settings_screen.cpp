/*
 * Runs one frame of the settings screen. It draws the background, the current display-mode row,
 * the screenshot options, the check boxes and the texts in the chosen language, then either runs
 * an open message box or hit-tests the controls under the mouse. The screenshot hover flags are
 * read while drawing, then cleared, then set again by the hit tests, so each control shows the
 * hover look found in the previous frame. Every accepted change is saved at once, and the mode
 * change and the timer switch reach the shell through shell_calls. The mode-list highlight pulses
 * through menu_highlight_alpha, which is stepped once at the end of each frame.
 */
#include "screens/settings_screen.h"

#include <cstdio>

#include "audio/bank_samples.h"
#include "audio/sound_bank.h"
#include "core/display.h"
#include "core/drawing_objects.h"
#include "core/fonts.h"
#include "core/picture_drawing.h"
#include "core/program_state.h"
#include "core/screen_state.h"
#include "core/text_drawing.h"
#include "files/settings.h"
#include "files/texture_cache.h"
#include "platform/gfx/gfx.h"
#include "platform/system/system.h"
#include "screens/main_menu.h"
#include "screens/screen_conventions.h"
#include "screens/settings_boxes.h"

namespace screens {

// test_rows compares the newly hovered row with this value, so the hover sound and the highlight
// restart happen only when the mouse moves onto a different row.
int32_t hovered_resolution_row = no_resolution_row;
// draw_screenshot_section reads these before settings_screen clears them, so the drawn hover state
// always comes from the previous frame's tests.
uint8_t size_hovered = 0, jpg_hovered = 0, bmp_hovered = 0, quality_hovered = 0;

namespace {

constexpr uint32_t label_colour = 0xFF2C88D6;
constexpr uint32_t hovered_colour = 0xFF6EC8FF;
// Source rectangles are written as left, top, right, bottom, the same layout row_source builds for
// the mode rows.
constexpr gfx::rect test_button_source{0, 870, 325, 940};
constexpr gfx::rect check_source{1860, 390, 1894, 424};

// The strings of one language. hint_x is the x at which both hint lines start.
struct texts {
    const char* size_label;
    const char* half;
    const char* full;
    const char* type_label;
    const char* quality_label;
    const char* skip_intro;
    const char* secondary_timer;
    const char* recommended;
    const char* hint[2];
    int32_t hint_x;
    const char* title;
};

const texts english{
    "Screenshots size", "<   HALF   >", "<   FULL   >", "Type of picture", "JPG quality", "Skip intro video",
    "Use a secondary version of timer", "Recommended", {"Press ESC or right mouse button", "to return to the main menu"},
    1300, "Resolution setting",
};

// Where a letter follows a hex escape, the literal is split in two (as in "\xF8" "e"); otherwise
// the letter, being a hex digit, would be read as part of the escape.
const texts czech{
    "Velikost screenshot\xF9",
    "<POLOVI\xC8N\xCD>",
    "<    PLN\xC1    >",
    "Typ obr\xE1zku",
    "Kvalita JPG",
    "P\xF8" "eskakovat \xFAvodn\xED intro",
    "Pou\x9E\xEDt sekund\xE1rn\xED verzi timeru",
    "Doporu\xE8" "en\xE9",
    {"Stiskn\xECte ESC nebo prav\xE9 tla\xE8\xEDtko", "my\x9Ai pro n\xE1vrat do hlavn\xEDho menu"},
    1290,
    "Nastaven\xED rozli\x9A" "en\xED",
};

// Language 1 selects the Czech texts, and any other value falls back to English.
const texts& text() { return files::language == 1 ? czech : english; }

// draw_text draws from the shared text buffer rather than from an argument, so each text is copied
// there first, truncated to the buffer's size.
void put(const char* s) { snprintf(shell::text_buffer, sizeof shell::text_buffer, "%s", s); }

void label(const char* s, int32_t x, int32_t y, bool hovered, int32_t shadow)
{
    put(s);
    shell::draw_text(x, y, shell::align_left, hovered ? hovered_colour : label_colour, shadow);
}

// All four edges are inclusive, so a mouse exactly on the right or bottom edge still counts as
// inside.
bool inside(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return left <= shell::mouse_x && shell::mouse_x <= right && top <= shell::mouse_y && shell::mouse_y <= bottom;
}

// Row r is a 40-pixel strip of the menu items picture and is drawn on screen at y = 120 + 40r. For
// example, row 3 takes 120..160 from the picture and is drawn at y 240.
gfx::rect row_source(int32_t r) { return {0, 40 * r, 325, 40 * r + 40}; }

uint32_t icon_colour() { return shell::tint(menu_brightness, 255); }

// The four radio looks sit side by side in anim_atlas, 29 pixels wide: chosen at x 1710, not
// chosen at 1740, each 60 further right when hovered. Chosen and hovered therefore takes
// 1770..1799.
void radio(int32_t x, bool chosen, bool hovered)
{
    int32_t source_x = (chosen ? 1710 : 1740) + (hovered ? 60 : 0);
    gfx::rect source{source_x, 540, source_x + 29, 569};
    shell::draw_picture(anim_atlas, &source, static_cast<float>(x), 506, icon_colour());
}

// With BMP chosen, the section stops after the type row, so the quality row is neither drawn here
// nor tested in test_controls.
void draw_screenshot_section()
{
    const texts& t = text();
    label(t.size_label, 280, 350, false, 2);
    label(files::screenshot_half ? t.half : t.full, 280, 400, size_hovered, 2);
    label(t.type_label, 280, 450, false, 2);
    label("JPG", 320, 500, jpg_hovered, 2);
    label("BMP", 502, 500, bmp_hovered, 2);
    radio(280, !files::screenshot_bmp, jpg_hovered);
    radio(462, files::screenshot_bmp, bmp_hovered);
    if (files::screenshot_bmp) return;
    label(t.quality_label, 280, 550, false, 2);
    label("<             >", 280, 600, quality_hovered, 2);
    char value[16];
    // The precision pads the number with zeros to that many digits, and %% prints the percent
    // sign. 100 is placed 20 pixels further left so that its third digit still fits between the
    // arrows.
    if (files::jpg_quality == 100)
        snprintf(value, sizeof value, "%.3d %%", static_cast<int>(files::jpg_quality));
    else
        snprintf(value, sizeof value, "%.2d %%", static_cast<int>(files::jpg_quality));
    label(value, files::jpg_quality == 100 ? 320 : 340, 600, quality_hovered, 2);
}

void save() { files::save_settings(); }

// r is a row the player clicked. change_display_mode returns 0 when the device refuses that mode.
void change_mode(int32_t r)
{
    play_click_sound();
    // The reset may swallow the buttons' release.
    shell::mouse_left_down = 0;
    shell::mouse_right_down = 0;
    if (!shell_calls.change_display_mode(r)) {
        // Refused: the previous mode is back; the player is told so.
        audio::play_sound(audio::sample_settings_box);
        open_message_box(box_information, info_mode_refused);
    }
}

// The list of modes: only rows the adapter offers, not the current one.
void test_rows()
{
    for (int32_t r = 0; r < shell::resolution_rows; ++r) {
        if (r == shell::resolution_index || !shell::resolution_table[r].present) continue;
        // The hit box spans x 800..1125 and y from just below 120 + 40r up to 160 + 40r. A y on
        // the border between two rows, such as 160, belongs to the upper row.
        if (!(800 <= shell::mouse_x && shell::mouse_x <= 1125 && 120 + 40 * r < shell::mouse_y && shell::mouse_y <= 160 + 40 * r))
            continue;
        gfx::rect source = row_source(r);
        shell::draw_picture(menu_items_picture, &source, 800, static_cast<float>(120 + 40 * r), shell::tint(menu_highlight_alpha, 255));
        // Only when the mouse enters a new row does the hover sound play and the pulse restart
        // from alpha 150, rising.
        if (r != hovered_resolution_row) {
            audio::play_sound(audio::sample_mode_hover);
            menu_highlight_alpha = 150;
            menu_highlight_step = 6;
        }
        hovered_resolution_row = r;
        if (take_left_click()) change_mode(r);
        // At most one row is hovered. Returning here keeps hovered_resolution_row from being
        // cleared below.
        return;
    }
    hovered_resolution_row = no_resolution_row;
}

// When the secondary timer is off, a box asks before turning it on. When it is on and not_xp is
// zero, the player is told the timer stays. Otherwise the precise timer is tried: on success
// init_precise_timer clears use_secondary_timer and the change is saved; on failure an information
// box opens.
void switch_timer()
{
    if (!*shell_calls.use_secondary_timer) {
        audio::play_sound(audio::sample_settings_box);
        open_message_box(box_secondary_timer);
    } else if (!*shell_calls.not_xp) {
        audio::play_sound(audio::sample_settings_box);
        open_message_box(box_information, info_timer_kept);
    } else if (shell_calls.init_precise_timer(1)) {
        play_click_sound();
        save();
    } else {
        audio::play_sound(audio::sample_settings_box);
        open_message_box(box_information, info_no_precise_timer);
    }
}

void test_controls()
{
    test_rows();
    // The display-test button is highlighted with the same pulsing alpha as the hovered mode row.
    if (inside(800, 991, 1125, 1060)) {
        shell::draw_picture(menu_items_picture, &test_button_source, 800, 990, shell::tint(menu_highlight_alpha, 255));
        if (take_left_click()) {
            play_click_sound();
            shell::change_state(shell::state_display_test);
        }
    }
    // The two check boxes at x 102..152 sit 66 pixels apart. Skip intro toggles at once between 0
    // and 1, while the timer goes through switch_timer.
    if (inside(102, 928, 152, 977) && take_left_click()) {
        play_click_sound();
        files::skip_intro = files::skip_intro ? 0 : 1;
        save();
    }
    if (inside(102, 994, 152, 1043) && take_left_click()) switch_timer();
    if (inside(270, 382, 519, 461)) {
        size_hovered = 1;
        if (take_left_click()) {
            files::screenshot_half = files::screenshot_half ? 0 : 1;
            play_click_sound();
            save();
        }
    }
    if (inside(270, 482, 400, 561)) {
        jpg_hovered = 1;
        // The click is taken first, so a click on JPG while JPG is already chosen is used up and
        // changes nothing.
        if (take_left_click() && files::screenshot_bmp) {
            play_click_sound();
            files::screenshot_bmp = 0;
            save();
        }
    }
    if (inside(455, 482, 600, 561)) {
        bmp_hovered = 1;
        // Switching to BMP is asked in a box first, and confirm_bmp_screenshots, reached through
        // run_box, handles the answer.
        if (take_left_click() && !files::screenshot_bmp) {
            audio::play_sound(audio::sample_settings_box);
            open_message_box(box_bmp_screenshots);
        }
    }
    if (files::screenshot_bmp) return;
    // The left half of the quality row (270..374) lowers the quality and the right half (375..479)
    // raises it, both in steps of 10.
    if (inside(270, 582, 374, 661)) {
        quality_hovered = 1;
        if (take_left_click()) {
            play_click_sound();
            // Clicking the left arrow at 20 plays the click but changes nothing. From 100, one
            // click gives 90.
            if (files::jpg_quality > 20) {
                files::jpg_quality = static_cast<int8_t>(files::jpg_quality - 10);
                save();
            }
        }
    }
    if (inside(375, 582, 479, 661)) {
        quality_hovered = 1;
        if (take_left_click()) {
            play_click_sound();
            // This bound stops the raise at 100, so the int8_t never passes it.
            if (files::jpg_quality < 100) {
                files::jpg_quality = static_cast<int8_t>(files::jpg_quality + 10);
                save();
            }
        }
    }
}

void run_box()
{
    // While a box is open it alone gets the input. Every kind other than the two confirmations is
    // run as an information box.
    switch (message_box.kind) {
    case box_bmp_screenshots: confirm_bmp_screenshots(); break;
    case box_secondary_timer: confirm_secondary_timer(); break;
    default: timer_info_box(); break;
    }
}

void draw_checks_and_texts()
{
    if (files::skip_intro) shell::draw_picture(anim_atlas, &check_source, 110, 935, icon_colour());
    // The timer tick follows the shell's use_secondary_timer through its pointer, so it shows the
    // timer actually in use.
    if (*shell_calls.use_secondary_timer) shell::draw_picture(anim_atlas, &check_source, 110, 1001, icon_colour());
    const texts& t = text();
    label(t.skip_intro, 165, 932, false, 0);
    label(t.secondary_timer, 165, 1002, false, 0);
    label(t.recommended, 1200, 741, false, 0);
    label(t.hint[0], t.hint_x, 990, false, 0);
    label(t.hint[1], t.hint_x, 1030, false, 0);
    // The title uses size 60. The next frame's create_main_font(40) at the top of settings_screen
    // restores the label size.
    shell::create_main_font(60);
    put(t.title);
    shell::draw_text(0, 50, shell::align_centre, label_colour, 0);
}

// Bounces the alpha between 50 and 255 by 6 per frame. Starting from 150 and rising it reaches
// 252; the next step gives 258, which is clamped to 255, and the step turns to -6.
void pulse_highlight()
{
    menu_highlight_alpha += menu_highlight_step;
    if (menu_highlight_alpha > 255) {
        menu_highlight_alpha = 255;
        menu_highlight_step = -6;
    } else if (menu_highlight_alpha < 50) {
        menu_highlight_alpha = 50;
        menu_highlight_step = 6;
    }
}

}  // namespace

void settings_screen()
{
    release_mouse_latch();
    // key_latch is cleared only once Esc is up, so an Esc still held from the previous screen does
    // not leave this one at once.
    if (!sys::key_down(sys::vk_escape)) key_latch = 0;
    // The two pictures are loaded once per entry into the state.
    if (shell::state_entered) {
        shell::state_entered = 0;
        files::load_texture(&menu_items_picture, "data\\graphic\\resmenu.vkg", -1);
        files::load_texture(&screen_background, "data\\graphic\\resscr.vkg", -1);
    }

    shell::create_main_font(40);
    gfx::sprite_begin(shell::main_sprite, gfx::sprite_alpha_blend);
    shell::draw_picture(screen_background, nullptr, 0, 0, 0xFFFFFFFF);
    // Only a real table row is drawn as current. The desktop and automatic index values lie past
    // the table and draw nothing here.
    if (shell::resolution_index < shell::resolution_rows) {
        gfx::rect source = row_source(shell::resolution_index);
        shell::draw_picture(menu_items_picture, &source, 800, static_cast<float>(120 + 40 * shell::resolution_index), 0xFFFFFFFF);
    }
    draw_screenshot_section();
    // The flags are cleared after drawing, so only the tests below can set them again for the next
    // frame.
    size_hovered = jpg_hovered = bmp_hovered = quality_hovered = 0;
    if (message_box.active)
        run_box();
    else
        test_controls();
    // The font is set to 40 again before the texts, whatever size the box or control code left.
    shell::create_main_font(40);
    draw_checks_and_texts();
    shell::draw_pointer(0xFFFFFFFF);
    gfx::sprite_end(shell::main_sprite);
    // The pulse is stepped after drawing, so this frame used the alpha from before the step.
    pulse_highlight();

    // Esc counts only when it was up at least once since entry, through key_latch.
    const bool esc = sys::key_down(sys::vk_escape) && !key_latch;
    if (esc || take_right_click()) shell::change_state(shell::state_main_menu);
    // A click that no control took is used up here, so it cannot act in a later frame.
    take_left_click();  // a click on nothing is used up
}

}  // namespace screens
