#pragma once
// The game on the real OpenGL back end without a screen: the sample data
// (made by mkdata) in a folder of its own, the start-up as the program
// runs it at 1920 x 1080, a user logged in, and frames drawn on demand
// without presenting or pacing. For the GL screenshot tests and the frame
// benchmark; SDL_VIDEODRIVER=offscreen gives the context without a display.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/current_level.h"
#include "core/display.h"
#include "core/drawing_objects.h"
#include "core/episode_env.h"
#include "core/level_phase.h"
#include "core/program_state.h"
#include "files/accounts.h"
#include "files/background_images.h"
#include "files/key_stream.h"
#include "files/settings.h"
#include "frame/level_frame.h"
#include "platform/gfx/gfx.h"
#include "platform/system/system.h"
#include "shell/device.h"
#include "shell/frame_dispatch.h"
#include "shell/frame_timer.h"
#include "shell/program.h"
#include "shell/startup_loading.h"

namespace test_support::gl_game {

// Makes `folder`, which holds a data folder, the current folder and starts
// the game there. An empty result means started; otherwise it says what
// failed.
inline std::string start_in(const std::filesystem::path& folder)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::filesystem::current_path(folder);

    shell::init_frame_dispatch();
    shell::init_startup_loading();
    shell::data_version = 6;
    if (!files::load_key_stream()) return "no key stream";
    shell::init_precise_timer(1);
    if (!sys::create_window(shell::window_title, shell::window_proc)) return "no window";
    files::load_settings();
    if (files::install_stamp == 0) {
        files::install_stamp = 4242;
        files::write_accounts_header();
    }
    // The desktop is taken to be 1920 x 1080, whatever the offscreen driver says.
    shell::screen_width = 1920;
    shell::screen_height = 1080;
    shell::resolution_index = 254;
    shell::compute_display_scale();
    shell::present_params = {1920, 1080, 0};
    if (gfx::device_create(sys::native_window(), shell::present_params) != gfx::ok) return "no GL device";
    if (shell::create_drawing_objects()) return "no drawing objects";
    files::create_background_buffers();
    shell::app_active = 1;
    // The loading states draw their own frames until the start-up is done.
    for (int i = 0; i < 100 && (shell::game_state == shell::state_loading ||
                                shell::game_state == shell::state_loading_finish);
         ++i)
        shell::frame_dispatch();
    if (shell::quit_code != 0) return "the start-up failed with quit code " + std::to_string(shell::quit_code);

    std::memset(files::login_name, ' ', 10);
    std::memcpy(files::login_name, "BENCH", 5);
    if (!files::create_user_files()) return "no user";
    shell::change_state(shell::state_main_menu);
    return "";
}

// Fills `folder` with the sample data and starts the game there, as
// start_in. `sample` is a folder mkdata has already filled (the tests'
// shared one), which is copied, or the mkdata program, which is run.
inline std::string start(const std::string& sample, const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    if (std::filesystem::is_directory(sample)) {
        // Its data folder and an empty screenshots folder, as mkdata leaves
        // them: whatever else is there was written by other tests.
        std::error_code failed;
        std::filesystem::copy(std::filesystem::path(sample) / "data", folder / "data",
                              std::filesystem::copy_options::recursive, failed);
        if (!failed && std::filesystem::is_directory(std::filesystem::path(sample) / "screenshots"))
            std::filesystem::create_directories(folder / "screenshots", failed);
        if (failed) return "the sample data could not be copied: " + failed.message();
    } else {
        const std::string command = "\"" + sample + "\" \"" + folder.string() + "\" >/dev/null";
        if (std::system(command.c_str()) != 0) return "mkdata failed";
    }
    return start_in(folder);
}

// One frame of the current screen into the back buffer, as the dispatcher
// draws it, without the present and the pacing.
inline void draw_frame()
{
    gfx::clear(0x00000000);
    gfx::begin_scene();
    if (shell::state_handler h = shell::handler_of(shell::game_state)) h();
    gfx::end_scene();
}

// Starts a level as a menu does and draws frames until it plays and its
// scene has faded in. False when it does not get there.
inline bool enter_level(int episode, int level_number)
{
    level::selected_episode = episode;
    level::level_index = level_number;
    level::level_load_pending = 1;
    frame::restart_flag = 0;
    shell::change_state(shell::state_play);
    shell::play_entered = 1;
    for (int i = 0; i < 200; ++i) {
        draw_frame();
        if (shell::game_state != shell::state_play) return false;
        if (!level::level_load_pending && frame::level_phase == frame::phase_playing && frame::scene_alpha >= 255)
            return true;
    }
    return false;
}

inline void stop()
{
    files::log_out();
    gfx::device_release();
    sys::destroy_window();
}

}  // namespace test_support::gl_game
