/*
 * Runs the game with no window, on the recording back ends. start_headless_game brings the program
 * to the main menu with default settings, a fixed installation stamp and a fake clock that leaps a
 * millisecond at each reading, and logs in a newly created account when a name is given.
 * enter_level sets the episode and level to load and switches to play. run_frame turns a list of
 * held keys into press and release events on the recording window, then runs one dispatcher frame.
 * The set of held keys is shared by run_frame and release_keys, so a key stays down from frame to
 * frame until a list leaves it out or release_keys lets it go.
 */
#include "tools/levelplay/headless_game.h"

#include <cstring>
#include <set>

#include "audio/sound_bank.h"
#include "core/current_level.h"
#include "core/drawing_objects.h"
#include "core/episode_env.h"
#include "core/program_state.h"
#include "files/accounts.h"
#include "files/key_stream.h"
#include "files/settings.h"
#include "frame/level_frame.h"
#include "platform/gfx/gfx.h"
#include "platform/system/system.h"
#include "platform/system/system_record.h"
#include "shell/frame_dispatch.h"
#include "shell/frame_timer.h"

namespace levelplay {

namespace {

// Keys the recording window has down, as the last run_frame or release_keys left them.
std::set<int> held;

// A whole millisecond per reading of the clock, so the frame pacing ends
// after a few readings.
void leap_clock() { sys::advance_fake_clock_ns(1000000); }

}  // namespace

void start_headless_game(const char* user)
{
    files::load_key_stream();
    files::reset_settings();
    files::install_stamp = 4242;
    files::cached_level_key = -1;
    files::sound_volume = 200;
    sys::set_fake_clock_hook(leap_clock);
    shell::init_frame_dispatch();
    shell::init_precise_timer(1);
    gfx::device_create(nullptr, {1920, 1080, 0});
    shell::create_drawing_objects();
    audio::init_audio();
    level::episode_env = {};
    files::write_accounts_header();
    files::start_accounts();
    if (user) {
        std::memset(files::login_name, ' ', 10);
        // The name is padded with spaces to ten characters, and a longer one is cut at ten.
        std::memcpy(files::login_name, user, std::strlen(user) < 10 ? std::strlen(user) : 10);
        files::create_user_files();
        // Creating an account leaves episode 1's built-in record loaded;
        // play as at a later start, where no episode record is loaded yet.
        level::episode_env = {};
    }
    // No level is waiting to load and no restart is flagged, so frames stay in the main menu until
    // enter_level asks for a level.
    level::level_load_pending = 0;
    frame::restart_flag = 0;
    shell::game_state = shell::state_main_menu;
}

void stop_headless_game()
{
    // Keys go up first, so the held set is empty when the game starts again.
    release_keys();
    audio::shutdown_audio();
    audio::audio_ok = 0;
    files::log_out();
    gfx::device_release();
}

void enter_level(int episode, int level)
{
    level::selected_episode = episode;
    level::level_index = level;
    level::level_load_pending = 1;
    shell::change_state(shell::state_play);
    shell::play_entered = 1;
}

void run_frame(const std::vector<int>& keys)
{
    std::set<int> now(keys.begin(), keys.end());
    // Only keys dropped since the last frame get a release; every key in the list is set down
    // again, whether it was already held or is new.
    for (int vk : held)
        if (!now.count(vk)) sys::record_window::set_key(vk, false);
    for (int vk : now) sys::record_window::set_key(vk, true);
    held = now;
    shell::frame_dispatch();
}

void release_keys()
{
    for (int vk : held) sys::record_window::set_key(vk, false);
    held.clear();
}

}  // namespace levelplay
