// The last step of the level frame: in-level keys, fades, the changes of
// phase, the level clock, the Ctrl and Q toggles, the animation clock and
// the episode's ambient sounds.
#include <cstdint>

#include "audio/bank_samples.h"
#include "audio/music.h"
#include "audio/sound_bank.h"
#include "core/current_level.h"
#include "core/episode_env.h"
#include "core/level_panels.h"
#include "core/level_phase.h"
#include "core/level_records.h"
#include "core/program_state.h"
#include "core/screen_state.h"
#include "files/level_state_file.h"
#include "files/settings.h"
#include "files/statistics.h"
#include "frame/level_frame.h"
#include "frame/level_frame_parts.h"
#include "frame/level_menus.h"
#include "frame/saved_positions.h"
#include "level/controller_state.h"
#include "platform/system/system.h"

namespace frame {

namespace {

bool playing() { return level_phase == phase_playing; }

// F1 works only in play and is latched, so holding it acts once. A press opens the panel with a
// fade-in step of 6. A later press starts the fade-out only while the step is still positive, so a
// press during the fade-out does nothing.
void help_key()
{
    if (screens::key_latch || !sys::key_down(sys::vk_f1) || !playing()) return;
    screens::key_latch = 1;
    if (!help_open) {
        audio::play_sound(audio::sample_help_open);
        help_open = 1;
        help_alpha = 0;
        help_frames = 0;
        help_fade_step = 6;
        // The auto-close count is 0 when help_available is set and 200 otherwise.
        help_autoclose = help_available ? 0 : 200;
    } else if (help_fade_step > 0) {
        audio::play_sound(audio::sample_help_close);
        help_fade_step = -6;
    }
}

// F5..F8 save into slots 1..4, F9..F12 load from them. Not latched: the
// message they show keeps them quiet until it has faded.
void quick_save_and_load_keys()
{
    // The keys are read in play with the menu closed while no message shows, or only the
    // collect-first message shows. They are also read with the menu open while a character is dead
    // and no message shows. As a result, the message shown for a slot keeps further F keys out
    // until it has faded.
    const bool shown = level_message.shown;
    const bool readable = (!menu_open && playing() && (!shown || level_message.id == message_collect_first)) ||
                          (menu_open && level::character_dead && !shown);
    if (!readable) return;
    fkey_request = 0;
    // The lowest held key wins: with F5 and F9 both down, the request is 5.
    for (int32_t f = 5; f <= 12 && fkey_request == 0; ++f)
        if (sys::key_down(sys::vk_f1 + f - 1)) fkey_request = f;
    // No saving while a character lies dead.
    if (level::character_dead && fkey_request < 9) fkey_request = 0;
    if (fkey_request == 0) return;

    const int32_t request = fkey_request;
    // Saves and loads share the four slots: F5 and F9 give slot 0, and F8 and F12 give slot 3.
    const int32_t slot = (request - 5) % 4;
    // show_slot_message below shows the message again, with the id and duration that fit the
    // outcome.
    show_level_message(request, 100);
    slot_outcome outcome = slot_outcome::done;
    if (request <= 8) {
        // A slot takes one save per attempt, and a second save into it reports slot_used.
        if (save_slot_used[slot]) {
            outcome = slot_outcome::slot_used;
        } else {
            // The slot is marked before writing so that a failed write can free it again.
            save_slot_used[slot] = 1;
            // A save that could not be written leaves the slot free.
            if (!save_position(level::selected_episode, slot)) {
                save_slot_used[slot] = 0;
                outcome = slot_outcome::save_failed;
            }
        }
    } else if (!load_position(level::selected_episode, slot)) {
        outcome = slot_outcome::slot_empty;
    }
    show_slot_message(request, outcome);
}

void pause_menu_key()
{
    // Nothing happens until the scene is fully faded in. Esc and the right button have separate
    // latches, and each latch is set only while its own input is down.
    if (scene_alpha != 255) return;
    const bool esc = !screens::key_latch && sys::key_down(sys::vk_escape);
    const bool right = !screens::mouse_latch && shell::mouse_right_down;
    if (!esc && !right) return;
    if (sys::key_down(sys::vk_escape)) screens::key_latch = 1;
    if (shell::mouse_right_down) screens::mouse_latch = 1;
    pause_key_action();
}

void volume_panel_key()
{
    if (scene_alpha != 255 || screens::key_latch || !sys::key_down('U') || menu_open) return;
    screens::key_latch = 1;
    volume_key_action();
}

void death_and_menu_keys()
{
    // The frame count is matched exactly, so the menu opens once per death as the counter passes
    // death_menu_frame.
    if (frames_since_death == death_menu_frame) open_death_menu();
    // Quit wins over restart when both keys are down.
    if (menu_open && !screens::key_latch && playing() && sys::key_down(sys::vk_back)) {
        screens::key_latch = 1;
        menu_quit(true);
    }
    // The latch set by the quit branch above keeps this branch out for the same frame.
    if (menu_open && !screens::key_latch && playing() && sys::key_down(sys::vk_return)) {
        screens::key_latch = 1;
        menu_restart(true);
    }
}

void phase_change_after_fade()
{
    // This acts only when a fade-out, with a negative step, has brought the scene alpha to exactly
    // 0. The phase set by menu_quit, menu_restart or completion then picks the next state.
    if (scene_alpha != 0 || scene_fade_step >= 0) return;
    switch (level_phase) {
    case phase_quitting:
        audio::stop_all_samples();
        screens::menu_play_pending = 0;
        screens::menu_cover_alpha = 255;
        files::save_level_state(level::selected_episode, level::level_index, false);
        shell::change_state(shell::state_main_menu);
        break;
    case phase_restarting:
        audio::stop_all_samples();
        restart_flag = 1;
        level::level_load_pending = 1;
        shell::change_state(shell::state_play);  // the same state: the next frame reloads the level
        break;
    case phase_completed:
        audio::stop_all_samples();
        level::level_load_pending = 1;
        // final_level_flag decides between the book and the results screen.
        shell::change_state(screens::final_level_flag ? shell::state_book : shell::state_level_results);
        break;
    default: break;
    }
}

void switch_blink()
{
    // A blink ramps the value up by 40 a frame. When the value reaches 200 or more, one blink is
    // counted off and the value drops to -200, so from -200 a blink lasts 10 frames.
    if (switch_blink_count <= 0) return;
    switch_blink_value += 40;
    if (switch_blink_value >= 200) {
        switch_blink_count -= 1;
        switch_blink_value = -200;
    }
}

void hud_keys()
{
    // F2 toggles the step counter, and F3 and F4 act only while steps are shown. The new value is
    // copied into the matching files:: setting.
    if (screens::key_latch) return;
    uint8_t* toggled = nullptr;
    uint8_t* setting = nullptr;
    if (sys::key_down(sys::vk_f1 + 1)) {
        toggled = &show_steps;
        setting = &files::setting_show_steps;
    } else if (show_steps && sys::key_down(sys::vk_f1 + 2)) {
        toggled = &show_best;
        setting = &files::setting_show_best;
    } else if (show_steps && sys::key_down(sys::vk_f1 + 3)) {
        toggled = &show_time;
        setting = &files::setting_show_time;
    }
    if (!toggled) return;
    *toggled = !*toggled;
    *setting = *toggled;
    screens::key_latch = 1;
}

void scene_fade()
{
    // This runs every frame, and a step of 0 leaves the alpha alone. The clamp gives exact ends,
    // which the checks for 0 and 255 elsewhere rely on.
    scene_alpha += scene_fade_step;
    if (scene_alpha < 0) scene_alpha = 0;
    if (scene_alpha > 255) scene_alpha = 255;
    first_frame_done = 1;
}

bool all_characters_present()
{
    for (const level::character& ch : level::characters)
        if (!ch.present) return false;
    return true;
}

void level_clock_and_toggles()
{
    if (!playing()) return;
    // The clock runs only in play, and it keeps counting while a character is dead. For example,
    // 1,500,000 microseconds gives time_ms 1500.
    level_clock_us += frame_period_us;
    time_ms = static_cast<uint32_t>(level_clock_us / 1000);
    if (level::character_dead) return;

    // Holding both Ctrl keys flips push_needs_ctrl once. The latch clears when either key is
    // released.
    if (sys::key_down(sys::vk_lcontrol) && sys::key_down(sys::vk_rcontrol)) {
        if (!ctrl_pair_latch) {
            files::push_needs_ctrl = !files::push_needs_ctrl;
            ctrl_pair_latch = 1;
        }
    } else {
        ctrl_pair_latch = 0;
    }

    // Q cycles the pair mode through 0, 1, 2, 3 and back to 0, but only when every character is
    // present. While one is missing, the latch is left as it is.
    if (!all_characters_present()) return;
    if (sys::key_down('Q')) {
        if (!pair_key_latch) {
            level::character_pair_mode = static_cast<uint8_t>((level::character_pair_mode + 1) % 4);
            pair_key_latch = 1;
        }
    } else {
        pair_key_latch = 0;
    }
}

void advance_anim_clock()
{
    anim_clock += 1;
    // The clock takes the values 0 through anim_clock_max inclusive, then wraps to 0.
    if (anim_clock > anim_clock_max) anim_clock = 0;
}

// An episode without samples, or with a negative random range, still counts
// its waits; nothing divides by zero.
void ambient_sounds()
{
    level::episode_record& e = level::episode_env;
    // An ambient_min_frames of 0 turns ambient sounds off.
    if (e.ambient_min_frames == 0) return;
    if (e.ambient_countdown != 0) {
        e.ambient_countdown -= 1;
        return;
    }
    // With a minimum of 100 and a random range of 50, the wait is 100 plus 0 to 50 frames. A
    // random range of 0 or less gives a modulus of 1, so the wait is exactly the minimum.
    const int64_t range = e.ambient_random_frames > 0 ? static_cast<int64_t>(e.ambient_random_frames) + 1 : 1;
    const int64_t wait = e.ambient_min_frames + sys::crt_rand() % range;
    e.ambient_countdown = static_cast<int32_t>(wait < INT32_MAX ? wait : INT32_MAX);
    // The first wait after skip_first is set passes silently, so the first sound comes one wait
    // later.
    if (e.ambient_skip_first) {
        e.ambient_skip_first = 0;
        return;
    }
    if (e.episode_sample_count > 0) audio::play_episode_sample(sys::crt_rand() % e.episode_sample_count);
}

}  // namespace

void level_keys_and_clocks()
{
    // Order matters. The key steps run before phase_change_after_fade and scene_fade, so a quit
    // chosen in this frame only starts the fade, and the phase changes on a later frame once the
    // alpha is 0.
    help_key();
    quick_save_and_load_keys();
    pause_menu_key();
    volume_panel_key();
    death_and_menu_keys();
    phase_change_after_fade();
    switch_blink();
    hud_keys();
    scene_fade();
    level_clock_and_toggles();
    advance_anim_clock();
    ambient_sounds();
}

}  // namespace frame
