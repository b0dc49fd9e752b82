/*
 * Shared input rules and actions for the screens. Each press acts once: a take function consumes a
 * press only while the latch is clear and then sets it, and release_mouse_latch clears it again
 * once both buttons are up. The sound helpers wrap the bank samples. start_level records the level
 * to load and picks the next state.
 */
#include "screens/screen_conventions.h"

#include "audio/bank_samples.h"
#include "audio/sound_bank.h"
#include "core/current_level.h"
#include "core/program_state.h"
#include "core/screen_state.h"
#include "files/episode_scan.h"
#include "files/settings.h"
#include "platform/system/system.h"

namespace screens {

void release_mouse_latch()
{
    // While either button is still held the latch stays set.
    if (!shell::mouse_left_down && !shell::mouse_right_down) mouse_latch = 0;
}

bool take_left_click()
{
    if (!shell::mouse_left_down || mouse_latch) return false;
    mouse_latch = 1;
    return true;
}

bool take_right_click()
{
    if (!shell::mouse_right_down || mouse_latch) return false;
    mouse_latch = 1;
    return true;
}

bool take_plain_back()
{
    bool esc = sys::key_down(sys::vk_escape);
    bool right = shell::mouse_right_down && !mouse_latch;
    if (!esc && !right) return false;
    // Setting key_latch keeps a following check that needs key_latch clear from taking the same
    // Esc press.
    if (esc) key_latch = 1;
    if (right) mouse_latch = 1;
    return true;
}

void play_hover_sound() { audio::play_sound(audio::sample_hover); }

// The click plays at half the sound volume.
void play_click_sound() { audio::play_sound_at_volume(audio::sample_accept, files::sound_volume / 2); }

void play_unavailable_sound() { audio::play_sound(audio::sample_unavailable); }

// Valid positions run from 1 to total_levels.
bool campaign_level_exists(int32_t position) { return position >= 1 && position <= files::total_levels; }

void start_level(int32_t episode, int32_t index)
{
    level::selected_episode = episode;
    level::level_index = index;
    level::level_load_pending = 1;
    if (index == 0) {
        // The book shows the episode's opening page and starts the level after it.
        book_return_state = 1;
        shell::change_state(shell::state_book);
        return;
    }
    shell::play_entered = 1;
    shell::change_state(shell::state_play);
    // The play state shows the wait sign before the level loads.
    shell::loading_request = shell::loading_request_wait_sign;
}

}  // namespace screens
