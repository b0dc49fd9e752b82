#include "frame/character_sounds.h"

#include "core/episode_env.h"
#include "frame/draw_support.h"
#include "frame/object_drawing.h"
#include "platform/system/system.h"

namespace frame {

namespace {

bool alt_set() { return level::episode_env.alt_sound_set != 0; }

void step() { play_bank_at(step_samples[alt_set() ? 1 : 0], 23050 + sys::crt_rand() / 8); }

// A ladder under the feet rings differently; so does the edge of the level.
void ladder_step_or_step(const level::character& ch)
{
    const int x = ch.cell_x, y = ch.cell_y + 2;
    const bool ladder =
        !level::cell_inside(x, y) || (level::terrain_at(x, y) == level::terrain_ladder && level::object_at_cell(x, y) == 0);
    if (!ladder) {
        step();
        return;
    }
    const int32_t slot = level::episode_env.underwater ? 172 : alt_set() ? 71 : 70;
    play_bank_at(slot, 22050 + sys::crt_rand() / 32);
}

void rope_step() { play_bank_at(step_samples[alt_set() ? 1 : 0], 30000); }

}  // namespace

void play_step_sounds(const level::character& ch)
{
    const int32_t p = ch.anim_picture;
    switch (ch.state) {
    case 2:
    case 8:
    case 10:
    case 16:
        if (p == 27 || p == 2) ladder_step_or_step(ch);
        break;
    case 3:
    case 11:
        if (p == 12 || p == 44) step();
        break;
    case 4:
    case 12:
        if (p == 24 || p == 70 || p == 90) step();
        break;
    case 5:
    case 13:
        if (p == 12) step();
        if (p == 30) ladder_step_or_step(ch);
        break;
    case 6:
    case 14:
        if (p == 10) step();
        if (p == 50) ladder_step_or_step(ch);
        break;
    case 7:
    case 15:
        if (p == 18) step();
        if (p == 69) {
            if (!ch.fall_proof && !level::episode_env.underwater)
                play_bank_at(alt_set() ? 80 : 24, 22050 + sys::crt_rand() / 8);
            ladder_step_or_step(ch);
        }
        break;
    case 21:
        if (p == 4 || p == 24) rope_step();
        break;
    case 22:
        if (p == 48 || p == 23) rope_step();
        break;
    default: break;
    }
}

void play_death_sounds(const level::character& ch)
{
    const int32_t p = ch.anim_picture;
    if (ch.state == 104) {  // shot
        if (p == 29 && ch.anim_strip_y == 558) play_bank_at(water_slot(7, 143), 22050);
        if (p == 37 && ch.anim_strip_y == 620) play_bank_at(water_slot(98, 144), 22050);
    }
    if (ch.state == 108 && p == 8 && !ch.die_on_landing) play_bank_at(6, 22050);  // long fall
}

}  // namespace frame
