// The controller's frame in its fixed order, the hand-over between
// characters, the level's completion, characters waiting at a teleport and
// the idle timers.
#include "level/character_controller.h"

#include "audio/bank_samples.h"
#include "audio/loop_sounds.h"
#include "audio/sound_bank.h"
#include "core/current_level.h"
#include "core/episode_env.h"
#include "core/level_panels.h"
#include "core/level_phase.h"
#include "core/random_numbers.h"
#include "files/accounts.h"
#include "files/level_state_file.h"
#include "files/settings.h"
#include "files/statistics.h"
#include "level/controller_parts.h"
#include "level/controller_state.h"
#include "level/movement_queries.h"
#include "platform/sound/sound.h"
#include "platform/system/system.h"

namespace level {

namespace controller {

// Arrow keys and WASD both count.
bool right_held() { return sys::key_down(sys::vk_right) || sys::key_down('D'); }
bool left_held() { return sys::key_down(sys::vk_left) || sys::key_down('A'); }
bool up_held() { return sys::key_down(sys::vk_up) || sys::key_down('W'); }
bool down_held() { return sys::key_down(sys::vk_down) || sys::key_down('S'); }
bool enter_or_space_held() { return sys::key_down(sys::vk_return) || sys::key_down(sys::vk_space); }

// A character is alive only when it is not flagged dead and its state lies below the death states.
bool character_alive(const character& ch) { return !ch.dead && ch.state < first_death_state; }

int32_t effect_slot(int32_t normal, int32_t underwater) { return episode_env.underwater ? underwater : normal; }

void play_effect(int32_t slot) { audio::play_sound(slot); }

// Slots outside the bank are ignored. The sample plays at the given frequency with the settings
// volume.
void play_effect_at(int32_t slot, int32_t frequency)
{
    if (slot < 0 || slot >= audio::bank_size) return;
    audio::play_sample(audio::sound_samples[slot], frequency, files::sound_volume);
}


bool character_cells_inside(int x, int y) { return cell_inside(x, y) && cell_inside(x, y + 1); }

// Both rows must lie in the level and hold no object.
bool character_cells_free(int x, int y)
{
    return character_cells_inside(x, y) && object_at_cell(x, y) == 0 && object_at_cell(x, y + 1) == 0;
}

}  // namespace controller

using namespace controller;

namespace {

bool active_valid() { return active_character >= 0 && active_character < character_count; }

void read_choice_keys()
{
    // The latch frees as soon as Tab and plus are up, even while a request is still pending, so
    // each press makes at most one "next" request.
    const bool next = sys::key_down(sys::vk_tab) || sys::key_down(sys::vk_add);
    if (switch_key_latch && !next) switch_key_latch = 0;
    // A pending request is never overwritten. The digit keys 1 to 3, on the main row or the
    // numpad, ask for that character, and the lowest held digit wins.
    if (character_request != 0) return;
    if (!switch_key_latch && next) {
        character_request = next_character_request;
        switch_key_latch = 1;
        return;
    }
    for (int n = 1; n <= 3; ++n) {
        if (sys::key_down('0' + n) || sys::key_down(sys::vk_numpad0 + n)) {
            character_request = n;
            return;
        }
    }
}

bool pushing(const character& ch) { return ch.state == state_push_right || ch.state == state_push_left; }

// The switch waits until the active character has no frames of a move left. The push sound stops
// only when control really changed and the old character was pushing.
void hand_over()
{
    if (!active_valid() || character_request == 0) return;
    const character& ch = characters[active_character];
    if (ch.frames_left != 0) return;
    const bool was_pushing = pushing(ch);
    if (switch_character(active_character) && was_pushing) audio::stop_push_sound();
}

void fade_push_when_nobody_pushes()
{
    // Fading starts only while the push channel plays and no character is in a push state.
    if (!snd::channel_playing(audio::push_sound.channel)) return;
    for (const character& ch : characters)
        if (pushing(ch)) return;
    audio::push_sound.fading = 1;
    audio::fade_push_sound();
}

// The next level opens, the level state is saved (into the next level too
// while that one was never played), and the attempt is booked with its best.
void book_completion()
{
    files::unlock_next_level(selected_episode, level_index);
    // level_index must be 0 to 8 so that level_index + 1 indexes total_time. A next level with
    // zero total time in the same episode's stats is treated as unplayed.
    const bool next_unplayed = level_index >= 0 && level_index < 9 && files::stats_episode == selected_episode &&
                               files::total_time[level_index + 1] == 0;
    files::save_level_state(selected_episode, level_index, next_unplayed);
    // The old bests are kept before any update so the completion screen can still show them.
    frame::previous_best_steps = frame::best_steps;
    frame::previous_best_time = frame::best_time;
    const uint32_t steps = static_cast<uint32_t>(frame::step_count);
    const bool new_best =
        files::is_new_best(static_cast<uint32_t>(frame::best_steps), frame::best_time, steps, frame::time_ms);
    if (new_best) {
        frame::best_steps = frame::step_count;
        frame::best_time = frame::time_ms;
    }
    files::update_level_stats(selected_episode, level_index, steps, frame::time_ms, true, new_best);
}

void complete_level()
{
    // Runs only while playing with every present character on the exit. Changing the phase below
    // makes completion happen once.
    if (chars_at_exit != chars_present || frame::level_phase != frame::phase_playing) return;
    frame::message_record& msg = frame::level_message;
    if (!all_collected) {
        // Stays up for as long as the characters wait on the exit.
        if (!msg.shown) frame::show_level_message(frame::message_collect_first, 40);
        if (msg.shown && msg.id == frame::message_collect_first) msg.frames = 0;
        return;
    }
    book_completion();
    frame::level_phase = frame::phase_completed;
    frame::show_level_message(frame::message_completed, 200);
    // Outside episode 7, each present character walks off with direction 1 when exit_left is 1,
    // else -1.
    if (level_episode != 7) {
        for (int c = 0; c < character_count; ++c)
            if (characters[c].present) start_move(c, move::exit_animation, characters[c].exit_left == 1 ? 1 : -1);
    }
    play_effect(audio::sample_level_completed);
}

// Control never stays with a character that is not there: one that comes
// back while the active one is away takes it.
void take_control_from_the_absent(int c)
{
    // Nothing changes while the active character is present. The blink marks a change only when
    // control moves to another character.
    if (active_valid() && characters[active_character].present) return;
    if (active_valid()) characters[active_character].active = 0;
    characters[c].active = 1;
    if (c != active_character) {
        frame::switch_blink_value = -200;
        frame::switch_blink_count = 3;
    }
    active_character = c;
}

void reappear_waiting()
{
    for (int c = 0; c < character_count; ++c) {
        character& ch = characters[c];
        if (ch.present || !ch.waiting) continue;
        int x, y;
        // The teleport target is tried first, then the origin. If both are taken, the character
        // keeps waiting and is tried again next frame.
        if (character_cells_free(ch.tp_to_x, ch.tp_to_y)) {
            x = ch.tp_to_x;
            y = ch.tp_to_y;
        } else if (character_cells_free(ch.tp_from_x, ch.tp_from_y)) {
            x = ch.tp_from_x;
            y = ch.tp_from_y;
        } else {
            continue;
        }
        ch.px_x = x * cell_px;
        ch.px_y = y * cell_px;
        // Previous and hit cells are reset with the position, so no stale cell from before the
        // teleport blocks pushes or walks.
        ch.cell_x = ch.prev_x = ch.hit_x = x;
        ch.cell_y = ch.prev_y = ch.hit_y = y;
        ch.present = 1;
        ch.waiting = 0;
        // Still teleporting: the test of its last frame runs again.
        ch.frames_left = 69;
        start_event_animation(c, event_animation::teleport_a_arrival);
        take_control_from_the_absent(c);
    }
}

bool idle_state(int32_t state)
{
    return state == state_idle_front || state == state_idle_right || state == state_idle_left;
}

void run_idle_timers()
{
    for (int c = 0; c < character_count; ++c) {
        character& ch = characters[c];
        if (!ch.present || !character_alive(ch)) continue;
        const int x = ch.cell_x, y = ch.cell_y;
        // The ladder test looks at the terrain under the character's feet, two rows below its top.
        const bool on_ladder = y + 2 < level_height && terrain_at(x, y + 2) == terrain_ladder;
        // post_move_timer is paused only while standing on an object-free ladder cell. Reaching
        // zero while facing sideways turns the character to the front.
        if (ch.post_move_timer > 0 && !(on_ladder && object_at_cell(x, y + 2) == 0)) {
            ch.post_move_timer -= 1;
            if (ch.post_move_timer == 0 && (ch.state == state_idle_right || ch.state == state_idle_left)) {
                start_event_animation(c, ch.state == state_idle_right ? event_animation::turn_front_from_right
                                                                      : event_animation::turn_front_from_left);
                ch.asleep = 0;
                shell::reset_idle_timer(c);
            }
        }
        // idle_timer is paused on any ladder. A fidget plays when it reaches exactly 6600. At zero
        // an idle character falls asleep, unless it has a crush warning or stands on a lever.
        if (ch.idle_timer > 0 && !on_ladder) {
            ch.idle_timer -= 1;
            if (ch.idle_timer == 6600 && idle_state(ch.state)) start_event_animation(c, event_animation::fidget);
            if (ch.idle_timer == 0 && idle_state(ch.state) && !crush_warning[c] && !lever_at(x, y + 1)) {
                start_event_animation(c, event_animation::falling_asleep);
                ch.asleep = 1;
            }
        }
        if (ch.asleep && crush_warning[c]) {
            ch.asleep = 0;
            shell::reset_idle_timer(c);
            start_event_animation(c, event_animation::waking_up);
        }
        // The warning is cleared after use, so it must be raised again every frame to keep a
        // character awake. Characters that are absent or dead keep theirs.
        crush_warning[c] = 0;
    }
}

// The next present character after `current`; `current` itself when none
// is present (a lone character that vanished keeps control while it waits).
int next_present_after(int current)
{
    int i = current;
    for (int step = 0; step < character_count; ++step) {
        i = (i + 1) % character_count;
        if (characters[i].present) return i;
    }
    return current;
}

}  // namespace

// Returns true only when control moved. The current character loses its active flag before the
// choice, and the chosen one, possibly the same, gets it back.
bool switch_character(int current)
{
    if (frame::level_phase != frame::phase_playing || character_dead) return false;
    if (current < 0 || current >= character_count) return false;
    characters[current].active = 0;
    int chosen = current;
    // "Next" cycles through present characters when character 0 is absent or the pair mode is 0.
    // Otherwise it toggles within the pair: mode 1 between 0 and 1, mode 2 between 0 and 2, mode 3
    // between 1 and 2. A current character outside the pair goes to the pair's first.
    if (character_request == next_character_request) {
        if (!characters[0].present || character_pair_mode == 0)
            chosen = next_present_after(current);
        else if (character_pair_mode == 1)
            chosen = current == 0 ? 1 : 0;
        else if (character_pair_mode == 2)
            chosen = current == 0 ? 2 : 0;
        else if (character_pair_mode == 3)
            chosen = current == 1 ? 2 : 1;
    } else if (character_request >= 1 && character_request <= 3 && characters[character_request - 1].present) {
        chosen = character_request - 1;
    }
    character& ch = characters[chosen];
    ch.active = 1;
    active_character = chosen;
    // The request is cleared in every case that reaches here, so a refused choice is not retried.
    character_request = 0;
    if (chosen == current) return false;
    // A sleeping character chosen is woken instead of blinking.
    if (ch.asleep) {
        ch.asleep = 0;
        shell::reset_idle_timer(chosen);
        start_event_animation(chosen, event_animation::waking_up);
        return true;
    }
    frame::switch_blink_value = -200;
    frame::switch_blink_count = 3;
    return true;
}

void update_characters()
{
    chars_at_exit = 0;
    read_choice_keys();
    hand_over();
    fade_push_when_nobody_pushes();
    // Both settings give 30 px per cell: 3 x 10 underwater and 5 x 6 otherwise.
    if (episode_env.underwater) {
        fall_px_per_frame = 3;
        fall_frames_per_cell = 10;
    } else {
        fall_px_per_frame = 5;
        fall_frames_per_cell = 6;
    }
    // Each pass runs for every character before the next begins: all ground steps, then all lift
    // rides, then all character frames.
    for (int c = 0; c < character_count; ++c) ground_step(c);
    for (int c = 0; c < character_count; ++c) lift_rider_step(c);
    for (int c = 0; c < character_count; ++c) character_frame(c);
    // Completion is checked after this frame's moves. Idle timers run last, so they see the crush
    // warnings raised during the frame before clearing them.
    complete_level();
    reappear_waiting();
    run_idle_timers();
}

}  // namespace level
