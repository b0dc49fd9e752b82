/*
 * Runs the whole program. game_main resets the shared state, takes the single-instance guard,
 * loads the key stream, picks the frame timer, makes the window, loads the settings, starts
 * Direct3D and the drawing objects, applies the data update and then hands control to
 * run_message_loop. The loop dispatches window messages to window_proc, which keeps app_active,
 * the cursor and the mouse buttons current, and it runs frame_dispatch only while the window is
 * active. A non-zero quit_code set by a frame ends the loop with its fatal box; the quit message
 * ends it normally and leads to shutdown.
 */
#include "shell/program.h"

#include <cstdio>

#include "audio/music.h"
#include "audio/sound_bank.h"
#include "core/current_level.h"
#include "core/drawing_objects.h"
#include "core/error_log.h"
#include "core/level_phase.h"
#include "files/accounts.h"
#include "files/background_images.h"
#include "files/data_update.h"
#include "files/key_stream.h"
#include "files/level_state_file.h"
#include "files/settings.h"
#include "files/statistics.h"
#include "files/texture_packs.h"
#include "platform/gfx/gfx.h"
#include "platform/sound/sound.h"
#include "platform/system/system.h"
#include "shell/device.h"
#include "shell/frame_dispatch.h"
#include "shell/frame_timer.h"
#include "shell/startup_loading.h"
#include "shell/update_progress.h"
#include "shell/window_icon.h"

namespace shell {

// Used both as the window's caption and as the name of the single-instance guard.
const char window_title[] = "Tessmor Lumarindale";
int32_t screen_width = 0, screen_height = 0;
uint8_t not_xp = 1;
uint32_t app_active = 0;
int32_t aspect_class = 0;

namespace {

// Returned by game_main when the window cannot be created.
constexpr int exit_fail = static_cast<int>(0x80004005u);

struct quit_text {
    const char* english;
    const char* czech;
};

// Indexed by quit_code. Entry 0 stands for no error and is never shown, since show_quit_code_box
// accepts only 1 to 8.
const quit_text quit_texts[9] = {
    {nullptr, nullptr},
    {"Primary game textures loading failed.", "Nepodarilo se nacteni primarnich textur hry."},
    {"Pixel shader 2.0 initialization failed.", "Nepodarilo se inicializovat pixel shader 2.0."},
    {"Secondary game textures initialization failed.", "Nepodarilo se inicializovat sekundarni textury hry."},
    {"Dynamic shadows function initialization failed.", "Nepodarilo se inicializovat funkci dynamickych stinu."},
    {"Offscreen surface initialization failed.", "Nepodarilo se inicializovat offscreen surface."},
    {"Offscreen backbuffer initialization failed.", "Nepodarilo se inicializovat offscreen backbuffer."},
    {"Loading of packed textures files failed.", "Nepodarilo se otevrit pack soubory textur."},
    {"Shader sampler surface initialization failed.", "Nepodarilo se inicializovat surface pro sampler shaderu."},
};

// Language 0 gets the English caption; any other value gets the Czech one.
const char* error_caption() { return files::language == 0 ? "Error" : "Chyba"; }

// game_main calls this before anything else, so every run starts from these values.
void reset_program_state()
{
    data_version = 0;
    screen_width = screen_height = 0;
    not_xp = 1;
    app_active = 0;
    quit_code = 0;
    cursor_x = cursor_y = mouse_x = mouse_y = 0;
    mouse_left_down = mouse_right_down = 0;
    aspect_class = 0;
}

// Nothing is booked for a level that was asked for but not yet loaded. A
// quit, restart or completion fading out has booked its attempt already;
// booking it again would count its steps and time twice.
void book_unfinished_level()
{
    if (level::level_load_pending) return;
    // Statistics are booked only while the phase is playing; the level state below is saved in any
    // phase.
    if (frame::level_phase == frame::phase_playing)
        files::update_level_stats(level::selected_episode, level::level_index,
                                  static_cast<uint32_t>(frame::step_count), frame::time_ms, false, false);
    files::save_level_state(level::selected_episode, level::level_index, false);
}

// Settings and the campaign position are written first, before audio, textures and the device are
// released; the single-instance guard is let go last, after the window is destroyed.
void shutdown()
{
    files::save_settings();
    files::save_campaign_position();
    // Only a run that ends in play can have an unfinished level to book.
    if (game_state == state_play) book_unfinished_level();
    audio::shutdown_audio();
    audio::mark_all_music_files();
    files::release_background_buffers();
    files::close_texture_packs();
    gfx::device_release();
    log_separator_if_used();
    sys::destroy_window();
    sys::single_instance_release();
}

}  // namespace

int32_t aspect_class_of(int32_t width, int32_t height)
{
    // The ratio is taken in double and narrowed to float before the comparisons. Example: 1920 x
    // 1080 gives about 1.778, class 0; 1680 x 1050 gives 1.6, class 1; 1280 x 1024 gives 1.25,
    // class 2.
    float ratio = static_cast<float>(static_cast<double>(width) / static_cast<double>(height));
    if (ratio < 1.45f) return 2;
    if (ratio < 1.76f) return 1;
    return 0;
}

void report_d3d_init_failure(const char* code_text)
{
    char text[256];
    // snprintf cuts the message to 255 characters if the code text is long.
    if (files::language == 0)
        snprintf(text, sizeof text, "Direct3D9 initialization failed. Error code %s", code_text);
    else
        snprintf(text, sizeof text, "Selhala inicializace Direct3D9. Kod chyby %s", code_text);
    sys::destroy_window();
    sys::message_box(error_caption(), text);
}

void show_fatal_error(const char* english, const char* czech)
{
    char text[256];
    // Going through snprintf caps the chosen text at 255 characters.
    snprintf(text, sizeof text, "%s", files::language == 0 ? english : czech);
    sys::destroy_window();
    sys::message_box(error_caption(), text);
}

bool show_quit_code_box(uint32_t code)
{
    // Code 0 means no quit, and codes above 8 have no entry in quit_texts.
    if (code == 0 || code > 8) return false;
    show_fatal_error(quit_texts[code].english, quit_texts[code].czech);
    return true;
}

intptr_t window_proc(uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    switch (message) {
    case sys::msg_destroy:
    case sys::msg_close:
        sys::post_quit(0);
        return 0;
    case sys::msg_activate:
    case sys::msg_activateapp:
        // The wParam is stored as it comes, so any non-zero value counts as active.
        app_active = static_cast<uint32_t>(wparam);
        if (app_active != 0) {
            // On activation the window is restored and raised before handle_device_lost runs.
            sys::restore_and_raise_window();
            handle_device_lost();
        } else if (audio::audio_ok) {
            snd::pause();
            audio::audio_paused = 1;  // the next frame resumes
        }
        return 0;
    case sys::msg_setcursor:
        // The system cursor is hidden whenever the window asks for one, and 1 is returned without
        // calling the default procedure.
        sys::show_cursor(false);
        return 1;
    case sys::msg_keydown:
        // The Pause key quits the program the same way as closing the window.
        if (wparam == static_cast<uintptr_t>(sys::vk_pause)) sys::post_quit(0);
        return 0;
    case sys::msg_mousemove: {
        // The low 16 bits hold x and the next 16 bits hold y, in window pixels; dividing by
        // display_scale turns them into design coordinates. Example: with display_scale 0.5, x 480
        // becomes 960. Only mouse_y is shifted by letterbox_offset; cursor_y keeps the unshifted
        // value.
        uint32_t bits = static_cast<uint32_t>(lparam);
        float x = static_cast<float>(bits & 0xFFFF);
        float y = static_cast<float>((bits >> 16) & 0xFFFF);
        cursor_x = mouse_x = static_cast<int32_t>(x / display_scale);
        cursor_y = static_cast<int32_t>(y / display_scale);
        mouse_y = static_cast<int32_t>(static_cast<float>(cursor_y) - letterbox_offset);
        return 0;
    }
    case sys::msg_lbuttondown: mouse_left_down = 1; return 0;
    case sys::msg_lbuttonup: mouse_left_down = 0; return 0;
    case sys::msg_rbuttondown: mouse_right_down = 1; return 0;
    case sys::msg_rbuttonup: mouse_right_down = 0; return 0;
    default: return sys::default_window_proc(message, wparam, lparam);
    }
}

bool run_message_loop(int* exit_code)
{
    // m starts empty, so the loop condition has a defined id before the first peek.
    sys::message m{0, 0, 0};
    do {
        if (sys::peek_message(&m)) {
            // The quit message is not dispatched; continue reaches the loop condition, which ends
            // the loop with its wParam.
            if (m.id != sys::msg_quit) sys::dispatch_message(m);
            continue;
        }
        // With no message waiting, the id is cleared so that only a freshly peeked quit message
        // can end the loop.
        m.id = 0;
        // quit_code is checked between frames, so a frame that sets it ends the loop before
        // another frame runs.
        if (quit_code != 0) {
            show_quit_code_box(quit_code);  // a code above 8 has no box
            *exit_code = 1;
            return false;
        }
        // An inactive window idles in 100 ms sleeps instead of running frames.
        if (app_active != 0)
            frame_dispatch();
        else
            sys::sleep_ms(100);
    } while (m.id != sys::msg_quit);
    *exit_code = static_cast<int>(m.wparam);
    return true;
}

int game_main()
{
    // The shared state and the frame dispatch and start-up loading modules are reset before the
    // single-instance guard is taken.
    reset_program_state();
    init_frame_dispatch();
    init_startup_loading();
    // data_version is handed to apply_data_update further down.
    data_version = 6;

    // The single-instance guard: a second process asks the first to come to
    // the front and leaves without touching anything.
    if (!sys::single_instance_acquire(window_title)) return 0;

    // Nothing can be unmasked without the key stream: stop before anything
    // is written.
    if (!files::load_key_stream()) {
        show_fatal_error("Loading of the key file failed.", "Nepodarilo se nacist soubor klicu.");
        return 1;
    }

    // Seeds the C random generator from the wall clock; the first-run install stamp below is drawn
    // from it.
    sys::crt_srand(static_cast<uint32_t>(sys::wall_time()));

    // Frame timer choice. There is no old-system branch here: not_xp is
    // always 1, so the counter paces unless it cannot be read.
    not_xp = 1;
    hires_timer = 0;
    hires_first_frame = 1;
    if (not_xp == 1 && use_secondary_timer == 0) {
        // hires_timer, read after this call, decides the outcome: when it is still 0, the
        // secondary timer is used.
        init_precise_timer(1);
        if (hires_timer == 0) use_secondary_timer = 1;
    }

    if (!sys::create_window(window_title, window_proc)) {
        // The guard is released before this early return because shutdown is never reached from
        // here.
        sys::single_instance_release();
        return exit_fail;
    }
    // The icon is drawn into a local RGBA buffer of icon::bytes and handed to the window as an
    // icon::size square.
    uint8_t icon_pixels[icon::bytes];
    draw_window_icon(icon_pixels);
    sys::set_window_icon(icon_pixels, icon::size, icon::size);
    sys::screen_size(&screen_width, &screen_height);

    files::load_settings();
    if (files::install_stamp == 0) {
        // First run.
        files::install_stamp = static_cast<uint32_t>(sys::crt_rand()) + 1;
        files::write_accounts_header();
        files::save_settings();
    }

    // Only a resolution_index of 255 derives aspect_class from the desktop size; otherwise it
    // stays at the 0 set by reset_program_state.
    if (resolution_index == 255) aspect_class = aspect_class_of(screen_width, screen_height);

    if (init_direct3d() < 0) {
        // init_direct3d gives no code text of its own, so a fixed one is shown.
        report_d3d_init_failure("0xF0000000");
        return 1;
    }
    // create_drawing_objects returns null on success and the error's code text otherwise.
    if (const char* code_text = create_drawing_objects()) {
        report_d3d_init_failure(code_text);
        return 1;
    }

    // The data update draws through the two update_progress functions while it rewrites files,
    // before the background buffers are made.
    files::apply_data_update(data_version, update_progress_display());
    files::create_background_buffers();

    int code = 0;
    if (!run_message_loop(&code)) return code;  // fatal box: nothing is saved or released
    shutdown();
    return code;
}

}  // namespace shell
