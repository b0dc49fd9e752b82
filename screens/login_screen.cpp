/*
 * Runs the login screen once a frame. login_screen resets its state on entry and draws the prompt,
 * the typed name and any message. It then either counts a shown success message down to the main
 * menu or takes keys. type_keys builds username_input; Enter hands a name of at least 5 characters
 * to files::login_user, and an unknown name raises a create prompt answered by Y, A or Backspace.
 * key_latch stops a held key acting again until all watched keys are up. A corrupt accounts file
 * replaces the screen with a notice left only by Esc or the right button.
 */
#include "screens/login_screen.h"

#include <cstdio>
#include <cstring>

#include "audio/bank_samples.h"
#include "audio/sound_bank.h"
#include "core/drawing_objects.h"
#include "core/fonts.h"
#include "core/picture_drawing.h"
#include "core/program_state.h"
#include "core/screen_state.h"
#include "core/text_drawing.h"
#include "files/accounts.h"
#include "files/settings.h"
#include "files/texture_cache.h"
#include "platform/gfx/gfx.h"
#include "platform/system/system.h"
#include "screens/login_texts.h"
#include "screens/screen_conventions.h"

namespace screens {

// Ten name characters plus the terminator.
char username_input[11] = "";
int32_t username_length = 0;
uint8_t login_too_short_shown = 0, login_create_prompt = 0;
uint8_t login_loaded_shown = 0, login_created_shown = 0, login_default_changed_shown = 0;
int32_t login_exit_countdown = 75;
uint8_t login_default_box = 0;

namespace {

constexpr int32_t message_frames = 75;
constexpr int32_t min_name = 5, max_name = 10;
// Codes 0x3A to 0x40 lie between the digits and the capitals; type_keys skips them, but
// watched_keys_down still watches them.
constexpr int key_first = 0x30, key_last = 0x5A;  // digits, letters and the codes between
constexpr uint32_t red = 0xFFFA5050, yellow = 0xFFC8C814, green = 0xFF50DC50, dark_green = 0xFF14B414;
constexpr int32_t shadow = 3;

int lang() { return files::language; }

void text(const char* s) { snprintf(shell::text_buffer, sizeof shell::text_buffer, "%s", s); }

// A text with the current user's name in it; the name is never a format.
void text_with_name(const char* format)
{
    snprintf(shell::text_buffer, sizeof shell::text_buffer, format, files::current_username);
}

// key_latch is released only when none of these keys is down, so a held key does not type twice.
bool watched_keys_down()
{
    for (int k = key_first; k <= key_last; k++)
        if (sys::key_down(k)) return true;
    return sys::key_down(sys::vk_back) || sys::key_down(sys::vk_return);
}

bool success_showing() { return login_loaded_shown || login_created_shown || login_default_changed_shown; }

void enter_main_menu()
{
    shell::change_state(shell::state_main_menu);
}

// Esc or the right button, each taken once.
bool take_leave()
{
    bool esc = sys::key_down(sys::vk_escape) && !key_latch;
    bool right = shell::mouse_right_down && !mouse_latch;
    if (!esc && !right) return false;
    key_latch = 1;
    mouse_latch = 1;
    return true;
}

// On entry the name and messages are cleared and the accounts file is checked again. A mismatch
// marks it corrupt and logs out; otherwise a logged-in user's campaign position is saved and the
// default box is shown.
void enter_login()
{
    shell::state_entered = 0;
    files::load_texture(&screen_background, "data\\graphic\\passscr.vkg", -1);
    std::memset(username_input, 0, sizeof username_input);
    username_length = 0;
    login_too_short_shown = 0;
    login_create_prompt = 0;
    login_loaded_shown = 0;
    login_created_shown = 0;
    login_default_changed_shown = 0;
    login_exit_countdown = message_frames;
    files::accounts_file_corrupt = files::accounts_file_mismatch() ? 1 : 0;
    if (files::accounts_file_corrupt) {
        files::log_out();
    } else if (files::logged_in) {
        files::save_campaign_position();
        login_default_box = 1;
    }
}

void draw_corrupt_file()
{
    shell::create_main_font(60);
    text(login_texts::corrupt_1.of(lang()));
    shell::draw_text(0, 500, shell::align_centre, red, shadow);
    text(login_texts::corrupt_2.of(lang()));
    shell::draw_text(0, 570, shell::align_centre, red, shadow);
    // Ends the sprite batch here, since login_screen returns right after this call.
    gfx::sprite_end(shell::main_sprite);
    if (take_leave()) enter_main_menu();
}

void default_box_click()
{
    // Acts only before any success countdown has started (the countdown is still at its full 75)
    // and on a fresh left click; the hit area is x 610..640, y 314..344.
    if (login_exit_countdown != message_frames || !take_left_click()) return;
    if (shell::mouse_x < 610 || shell::mouse_x > 640 || shell::mouse_y < 314 || shell::mouse_y > 344) return;
    play_click_sound();
    audio::play_sound(audio::sample_success);
    // Setting this starts the success countdown in login_screen and hides the typed name.
    login_default_changed_shown = 1;
    files::save_default_user(files::is_default_user());
}

void draw_account()
{
    shell::create_main_font(40);
    text_with_name(login_texts::current_user.of(lang()));
    shell::draw_text(0, 270, shell::align_centre, green, shadow);
    if (!login_default_box) return;
    text(login_texts::default_box.of(lang()));
    shell::draw_text(650, 310, shell::align_left, green, shadow);
    gfx::rect box = files::is_default_user() ? gfx::rect{1860, 525, 1893, 558} : gfx::rect{1920, 525, 1953, 558};
    shell::draw_picture(anim_atlas, &box, 610, 314, 0xFFFFFFFF);
    default_box_click();
}

void draw_messages()
{
    shell::create_main_font(60);
    if (login_too_short_shown) {
        text(login_texts::too_short.of(lang()));
        shell::draw_text(0, 550, shell::align_centre, red, shadow);
    }
    if (login_create_prompt) {
        const login_texts::pair* lines[4] = {&login_texts::create_question, &login_texts::create_yes,
                                             &login_texts::create_no, &login_texts::create_exit};
        const int32_t ys[4] = {550, 620, 680, 740};
        for (int k = 0; k < 4; k++) {
            text(lines[k]->of(lang()));
            shell::draw_text(550, ys[k], shell::align_left, dark_green, shadow);
        }
    }
    if (login_loaded_shown) {
        text(login_texts::loaded.of(lang()));
        shell::draw_text(0, 550, shell::align_centre, green, shadow);
    }
    if (login_created_shown) {
        text(login_texts::created.of(lang()));
        shell::draw_text(0, 550, shell::align_centre, green, shadow);
    }
    if (login_default_changed_shown) {
        const login_texts::pair& t = files::is_default_user() ? login_texts::default_set : login_texts::default_cancelled;
        text_with_name(t.of(lang()));
        shell::draw_text(0, 550, shell::align_centre, green, shadow);
    }
}

// Digits and capitals in key-code order; true when anything was typed.
bool type_keys()
{
    // A full name or an open create prompt stops typing.
    if (username_length >= max_name || login_create_prompt) return false;
    bool typed = false;
    // Every accepted key held in the frame is added in key-code order until the name is full:
    // holding B and 3 together adds "3B".
    for (int k = key_first; k <= key_last && username_length < max_name; k++) {
        bool digit = k <= '9', capital = k >= 'A';
        if (!sys::key_down(k) || !(digit || capital)) continue;
        username_input[username_length++] = static_cast<char>(k);
        username_input[username_length] = 0;
        login_too_short_shown = 0;
        key_latch = 1;
        audio::play_sound(audio::sample_click);
        typed = true;
    }
    return typed;
}

void confirm_name()
{
    if (username_length < min_name) {
        login_too_short_shown = 1;
        return;
    }
    // files::login_name gets the name padded with spaces to 10 and terminated, so "ABCDE" becomes
    // "ABCDE" followed by five spaces; it needs 11 bytes.
    std::memset(files::login_name, ' ', max_name);
    std::memcpy(files::login_name, username_input, static_cast<size_t>(username_length));
    files::login_name[max_name] = 0;
    if (files::login_user()) {
        login_loaded_shown = 1;
        audio::play_sound(audio::sample_success);
    } else {
        login_create_prompt = 1;
    }
}

void answer_create_prompt()
{
    // Y and A are both accepted whichever language is shown.
    if (sys::key_down('Y') || sys::key_down('A')) {
        key_latch = 1;
        login_create_prompt = 0;
        // A refused creation (a full or unwritable accounts file) is not
        // reported as a success.
        if (!files::create_user_files()) {
            play_unavailable_sound();
            return;
        }
        login_created_shown = 1;
        audio::play_sound(audio::sample_click);
        audio::play_sound(audio::sample_success);
    } else if (sys::key_down(sys::vk_back)) {
        key_latch = 1;
        login_create_prompt = 0;
        audio::play_sound(audio::sample_click);
    }
}

void take_keys()
{
    // Nothing is taken while a key from an earlier action is held. Typing is tried first, so a
    // letter and Enter held together only type the letter.
    if (key_latch) return;
    if (type_keys()) return;
    if (login_create_prompt) {
        answer_create_prompt();
        return;
    }
    if (sys::key_down(sys::vk_back)) {
        key_latch = 1;
        // Backspace on an empty name only clicks.
        if (username_length > 0) username_input[--username_length] = 0;
        audio::play_sound(audio::sample_click);
    } else if (sys::key_down(sys::vk_return)) {
        key_latch = 1;
        confirm_name();
        audio::play_sound(audio::sample_click);
    }
}

}  // namespace

void login_screen()
{
    release_mouse_latch();
    if (!watched_keys_down()) key_latch = 0;
    if (shell::state_entered) enter_login();

    gfx::sprite_begin(shell::main_sprite, gfx::sprite_alpha_blend);
    shell::draw_picture(screen_background, nullptr, 0, 0, 0xFFFFFFFF);
    // The main font is recreated at height 60 every frame, because draw_account and the name field
    // change its height.
    gfx::font_release(shell::main_font);
    shell::main_font = gfx::font_create("ZELFONT_01", 60, 26, 400, gfx::font_antialiased);

    if (files::accounts_file_corrupt) {
        draw_corrupt_file();
        return;
    }

    text(login_texts::prompt.of(lang()));
    shell::draw_text(0, 200, shell::align_centre, yellow, shadow);
    if (files::logged_in) draw_account();
    if (!login_default_changed_shown) {
        shell::create_main_font(100);
        snprintf(shell::text_buffer, sizeof shell::text_buffer, "%s%s", username_input,
                 username_length < max_name ? "_" : "");
        shell::draw_text(0, 400, shell::align_centre, yellow, shadow);
    }
    draw_messages();
    shell::draw_pointer(0xFFFFFFFF);
    gfx::sprite_end(shell::main_sprite);

    // While a success message shows, keys and Esc are ignored; after 75 frames the menu opens.
    if (success_showing()) {
        if (--login_exit_countdown <= 0) enter_main_menu();
        return;
    }
    take_keys();
    if (take_leave()) enter_main_menu();
}

}  // namespace screens
