/*
 * Runs one frame: it resumes paused audio, clears and begins a scene, and calls the handler
 * state_table gives for game_state, or draws the wait sign once when a level load asks for it. It
 * then ends the scene, takes a Ctrl+P screenshot, ticks the music, presents and paces. The
 * loading-finish state skips all of this and runs its own frame. init_frame_dispatch connects the
 * settings screen's shell_calls to the device and timer functions, sets the start-up state, and
 * resets the frame timer.
 */
#include "shell/frame_dispatch.h"

#include "audio/bank_samples.h"
#include "audio/music.h"
#include "audio/sound_bank.h"
#include "frame/level_frame.h"
#include "platform/gfx/gfx.h"
#include "platform/sound/sound.h"
#include "platform/system/system.h"
#include "screens/best_results.h"
#include "screens/book_screen.h"
#include "screens/episode_select.h"
#include "screens/intro_video.h"
#include "screens/level_results.h"
#include "screens/login_screen.h"
#include "screens/main_menu.h"
#include "screens/settings_boxes.h"
#include "screens/settings_screen.h"
#include "screens/picture_screens.h"
#include "screens/text_scroll.h"
#include "screens/wait_sign.h"
#include "shell/device.h"
#include "shell/frame_timer.h"
#include "shell/program.h"
#include "shell/screenshot.h"
#include "shell/startup_loading.h"

namespace shell {

// Set while P is still held after a screenshot, so one press takes one picture.
uint8_t shot_latch = 0;

namespace {

// The screens, by game_state. A state without a handler draws nothing: its
// frames are cleared black, presented and paced.
struct state_entry {
    uint8_t state;
    state_handler handler;
};

// An entry with a null handler is skipped by handler_of, so state 0 draws nothing.
const state_entry state_table[] = {
    {0, nullptr},
    {state_display_test, screens::display_test_screen},
    {state_text_scroll, screens::text_scroll_screen},
    {state_book, screens::book_screen},
    {state_picture_help, screens::picture_help_screen},
    {state_episode_select, screens::episode_select_screen},
    {state_best_results, screens::best_results_screen},
    {state_level_results, screens::level_results_screen},
    {state_intro_start, screens::intro_video_start},
    {state_intro_frames, screens::intro_video_frame},
    {state_main_menu, screens::main_menu_screen},
    {state_settings, screens::settings_screen},
    {state_login, screens::login_screen},
    {state_loading, loading_state},
    {state_loading_finish, startup_loading_screen},
    {state_play, frame::level_frame},
};

}  // namespace

state_handler handler_of(uint8_t state)
{
    for (const state_entry& e : state_table)
        if (e.handler && e.state == state) return e.handler;
    return nullptr;
}

void init_frame_dispatch()
{
    // The settings screen reaches the device and the frame timer through these.
    screens::shell_calls = {change_display_mode, init_precise_timer, &use_secondary_timer, &not_xp};
    change_state(state_loading);
    play_entered = 100;
    loading_request = 0;
    loading_shown = 0;
    shot_latch = 0;
    reset_frame_timer();
}

void frame_dispatch()
{
    if (!gfx::device_exists()) return;
    if (audio::audio_paused && audio::audio_ok) {
        snd::resume();
        audio::audio_paused = 0;
    }

    if (game_state == state_loading_finish) {
        // This state clears, draws and presents its own frames, unpaced.
        if (state_handler h = handler_of(state_loading_finish)) h();
        return;
    }

    // On the first frame with the precise timer, the counter's start is taken here, so that
    // frame's pacing is measured from this point.
    if (hires_timer && hires_first_frame) {
        frame_timer.start = static_cast<int64_t>(sys::counter());
        hires_first_frame = 0;
    }

    gfx::clear(0x00000000);
    gfx::begin_scene();
    // For that frame the wait sign replaces the screen, and loading_shown records that it has been
    // seen.
    if (loading_request == loading_request_wait_sign) {
        loading_request = 0;
        loading_shown = 1;
        screens::draw_wait_sign();
    } else {
        // Leaving play with play_entered at 1 stops all samples, and setting it to 0 keeps this
        // from repeating.
        if (game_state != state_play && play_entered == 1) {
            audio::stop_all_samples();
            play_entered = 0;
        }
        if (state_handler h = handler_of(game_state)) h();
    }
    gfx::end_scene();

    int8_t state = static_cast<int8_t>(game_state);
    // No screenshots are taken during the intro or loading states.
    if (state != state_intro_start && state != state_intro_frames && state != state_loading) {
        bool p_held = sys::key_down('P');
        // The latch is released only once P is up, so holding Ctrl+P takes a single shot.
        if (shot_latch && !p_held) shot_latch = 0;
        if (!shot_latch && p_held && sys::key_down(sys::vk_control)) {
            shot_latch = 1;
            audio::play_sound(audio::sample_screenshot);
            take_screenshot();
        }
    }

    audio::music_tick();

    gfx::present();
    // game_state is read after the handler, so a state just entered already gets its own frame
    // period.
    pace_frame(static_cast<int8_t>(game_state));
}

}  // namespace shell
