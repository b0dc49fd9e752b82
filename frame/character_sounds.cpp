/*
 * Plays footstep, ladder, rope, landing and death samples when a character's animation reaches
 * particular pictures. play_step_sounds switches on the character's state and, on the listed
 * anim_picture values, calls one of three helpers: step for a plain step, ladder_step_or_step,
 * which tests the cell two rows below the character's cell, and rope_step at a fixed pitch.
 * play_death_sounds handles the shot and long-fall states. Every sample goes through play_bank_at,
 * and the level's alt set and the underwater flag choose among variants.
 */
#include "frame/character_sounds.h"

#include "audio/bank_samples.h"
#include "core/episode_env.h"
#include "frame/draw_support.h"
#include "frame/object_drawing.h"
#include "level/level_setup.h"
#include "platform/system/system.h"

namespace frame {

namespace {

// The level's copy of the sound set, which a loaded position brings back.
bool alt_set() { return level::level_alt_sound_set != 0; }

// The alt set picks the second entry of step_samples; the pitch is 23050 plus crt_rand / 8, so
// repeated steps differ slightly.
void step() { play_bank_at(step_samples[alt_set() ? 1 : 0], 23050 + sys::crt_rand() / 8); }

// A ladder under the feet rings differently; so does the edge of the level.
void ladder_step_or_step(const level::character& ch)
{
    // The row tested is two below the character's cell; a ladder cell only counts while no object
    // stands on it.
    const int x = ch.cell_x, y = ch.cell_y + 2;
    const bool ladder =
        !level::cell_inside(x, y) || (level::terrain_at(x, y) == level::terrain_ladder && level::object_at_cell(x, y) == 0);
    if (!ladder) {
        step();
        return;
    }
    int32_t slot = alt_set() ? audio::sample_ladder_step_alt : audio::sample_ladder_step;
    // Underwater overrides both set variants.
    if (level::episode_env.underwater) slot = audio::sample_ladder_step_underwater;
    // A lower base pitch than step, with a narrower random spread (crt_rand / 32).
    play_bank_at(slot, 22050 + sys::crt_rand() / 32);
}

// Same samples as step, but at a fixed 30000 with no random variation.
void rope_step() { play_bank_at(step_samples[alt_set() ? 1 : 0], 30000); }

}  // namespace

void play_step_sounds(const level::character& ch)
{
    const int32_t p = ch.anim_picture;
    switch (ch.state) {
    case level::state_walk_right:
    case level::state_push_right:
    case level::state_walk_left:
    case level::state_push_left:
        // A sound fires only when anim_picture equals one of the listed values; every other
        // picture of the move is silent.
        if (p == 27 || p == 2) ladder_step_or_step(ch);
        break;
    case level::state_climb_one_right:
    case level::state_climb_one_left:
        if (p == 12 || p == 44) step();
        break;
    case level::state_climb_two_right:
    case level::state_climb_two_left:
        if (p == 24 || p == 70 || p == 90) step();
        break;
    case level::state_jump_one_right:
    case level::state_jump_one_left:
        if (p == 12) step();
        if (p == 30) ladder_step_or_step(ch);
        break;
    case level::state_jump_two_right:
    case level::state_jump_two_left:
        if (p == 10) step();
        if (p == 50) ladder_step_or_step(ch);
        break;
    case level::state_jump_three_right:
    case level::state_jump_three_left:
        if (p == 18) step();
        // The landing of the third jump adds a separate sample unless the character is fall-proof
        // or underwater, then plays the step or ladder sound as well.
        if (p == 69) {
            if (!ch.fall_proof && !level::episode_env.underwater)
                play_bank_at(alt_set() ? 80 : 24, 22050 + sys::crt_rand() / 8);
            ladder_step_or_step(ch);
        }
        break;
    case level::state_rope_up:
        if (p == 4 || p == 24) rope_step();
        break;
    case level::state_rope_down:
        if (p == 48 || p == 23) rope_step();
        break;
    default: break;
    }
}

void play_death_sounds(const level::character& ch)
{
    const int32_t p = ch.anim_picture;
    if (ch.state == level::state_shot) {
        // Both the picture and the strip row must match, so each sound belongs to one strip of the
        // shot animation.
        if (p == 29 && ch.anim_strip_y == 558)
            play_bank_at(water_slot(audio::sample_step, audio::sample_step_underwater), 22050);
        if (p == 37 && ch.anim_strip_y == 620)
            play_bank_at(water_slot(audio::sample_shot_cry, audio::sample_shot_cry_underwater), 22050);
    }
    // The thud plays only for a fall the character survives; die_on_landing suppresses it.
    if (ch.state == level::state_long_fall && p == 8 && !ch.die_on_landing)
        play_bank_at(audio::sample_body_thud, 22050);
}

}  // namespace frame
