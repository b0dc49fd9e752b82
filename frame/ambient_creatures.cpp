// The small creatures of the outdoor episodes: a pair of flyers, or two
// walkers along the top of the screen and two swarms, each with its own wait
// between crossings. Their records live in the episode record.
#include "frame/ambient_creatures.h"

#include <cmath>

#include "audio/sound_bank.h"
#include "core/environment.h"
#include "core/episode_env.h"
#include "core/picture_drawing.h"
#include "core/screen_state.h"
#include "core/weather_state.h"
#include "frame/draw_support.h"
#include "platform/system/system.h"

namespace frame {

namespace {

using level::ambient_creature;

// Only these two creatures_kind values do anything; every other kind is ignored by
// ambient_creatures_step.
constexpr int32_t kind_pair = 5;
constexpr int32_t kind_walkers_and_swarms = 6;
// Degrees to radians (pi / 180), for std::cos.
constexpr float degrees = 0.017453292f;

int32_t rnd() { return sys::crt_rand(); }

ambient_creature& creature(int i) { return level::episode_env.creatures[i]; }

// creature_waits holds (base, range) pairs, and the result is base plus 0..range, with a negative
// range treated as 0. With base 100 and range 50 the wait is 100 to 150 steps.
int32_t wait_of(int first_index)
{
    const int32_t* w = level::episode_env.creature_waits;
    const int32_t range = w[first_index + 1] < 0 ? 0 : w[first_index + 1];
    return w[first_index] + rnd() % (range + 1);
}

// Arms an idle record's timer (true) or counts it down (false at zero).
// `waits` is the index of the group's first pair in creature_waits.
bool timer_running(ambient_creature& c, int waits)
{
    // The first arming uses the pair at `waits`, and later armings use the pair after it. Arming
    // returns true, so nothing spawns on the step the timer is set.
    if (c.spawn_timer == 0) {
        if (c.first_delay) {
            c.first_delay = 0;
            c.spawn_timer = wait_of(waits);
        } else {
            c.spawn_timer = wait_of(waits + 2);
        }
        return true;
    }
    c.spawn_timer -= 1;
    // False on the step the timer reaches 0. The next call finds it at 0 and arms a new wait.
    return c.spawn_timer != 0;
}

float angle_speed() { return static_cast<float>(rnd() % 2 + 2); }

// A bobbing flight: cosine waves whose amplitude changes every half or whole
// wave without a jump in the curve. The new amplitudes come from `next`.
void bob(ambient_creature& c, int32_t (*next_half)(), int32_t (*next_whole)())
{
    // Ends a half wave past 180 degrees with chance one in two per step. Shifting y keeps the
    // drawn height steady: at 180 the height is y - amplitude, and after the change it is (y -
    // amplitude - a) + a.
    if (c.half_wave && c.angle > 180 && rnd() % 2 == 0) {
        c.half_wave = 0;
        c.angle = 0;
        c.angle_speed = angle_speed();
        const int32_t a = next_half();
        c.y -= c.amplitude + a;
        c.prev_amplitude = c.amplitude;
        c.amplitude = a;
    }
    c.angle += c.angle_speed;
    if (c.angle > 360) {
        const int32_t a = next_whole();
        // At 360 the height is y + amplitude. With the new base y + amplitude - a and angle 0 it
        // stays y + amplitude; the +2a with angle 180 keeps it the same.
        c.y += c.amplitude - a;
        c.angle_speed = angle_speed();
        c.prev_amplitude = c.amplitude;
        c.amplitude = a;
        if (rnd() % 2 == 0) {
            c.y += 2 * a;
            c.half_wave = 0;
            c.angle = 180;
        } else {
            c.half_wave = 1;
            c.angle = 0;
        }
    }
    c.bob = std::cos(c.angle * degrees) * static_cast<float>(c.amplitude);
}

// Amplitudes: 10 to 30 for a half wave of the pair, 10 to 50 for a whole wave, 5 to 12 for the
// swarms.
int32_t pair_half() { return rnd() % 21 + 10; }
int32_t pair_whole() { return rnd() % 41 + 10; }
int32_t swarm_amplitude() { return rnd() % 8 + 5; }

void draw_creature(const level::pixel_rect& r, float x, float y)
{
    shell::draw_picture(screens::anim_atlas, r, x, y, scene_tint());
}

void pair_step()
{
    for (int i = 0; i < 2; ++i) {
        ambient_creature& c = creature(i);
        if (!c.active) {
            // Only record 0 keeps the timer. Record 1 stays idle until spawn_creature_pair
            // activates both records.
            if (i == 0 && !timer_running(c, 0)) spawn_creature_pair();
            continue;
        }
        c.x += 3;
        bob(c, pair_half, pair_whole);
        if (++c.tick > 1) {
            c.tick = 0;
            // 13 frames, advancing every second step.
            c.frame = (c.frame + 1) % 13;
        }
        if (c.x > -60 && c.x < 1920)
            draw_creature({(c.frame + 16) * 60, 875, (c.frame + 17) * 60, 925}, static_cast<float>(c.x),
                          static_cast<float>(c.y) + c.bob);
        if (c.x > 1920) c.active = 0;
    }
}

bool walkers_wait()
{
    // A day_phase above 1 counts as night when the day-night cycle is on.
    const bool night = level::episode_env.day_night_on && day_phase > 1;
    return night || level_state.rain_level != 0;
}

void walker_step(int i)
{
    ambient_creature& c = creature(i);
    if (!c.active) {
        if (timer_running(c, 0)) return;
        // Due at night or in the rain: put off to a new wait.
        if (walkers_wait()) {
            // The timer is already at 0 here, so this call arms a fresh wait.
            timer_running(c, 0);
            return;
        }
        c.active = 1;
        // Walker 0 enters on the left moving right, and walker 1 enters on the right moving left,
        // at a height of 5 to 175.
        c.x = i == 0 ? -30 : 1920;
        c.y = rnd() % 171 + 5;
        c.walk_flag = 1;
        c.step_budget = 0;
        c.dip = 0;
        audio::play_episode_sample(0);
        return;
    }
    if (c.step_budget == 0) {
        if (c.walk_flag) {
            // A negative budget (-70 to -30) counts up through walking frames. The positive budget
            // that follows (10 to 25) is spent one pixel of dip at a time, and only while on frame
            // 7.
            c.step_budget = rnd() % 41 - 70;
            c.walk_flag = 0;
        } else {
            c.step_budget = rnd() % 16 + 10;
            c.walk_flag = 1;
        }
    }
    c.x += i == 0 ? 1 : -1;
    // The animation advances every seventh step.
    if (++c.tick > 6) {
        c.tick = 0;
        if (c.step_budget < 1 || c.frame != 7) {
            c.frame += 1;
            c.step_budget += 1;
            // Back up from the dip at once.
            while (c.dip > 0) {
                c.y -= 1;
                c.dip -= 1;
            }
        } else {
            c.y += 1;
            c.dip += 1;
            c.step_budget -= 1;
        }
        if (c.frame == 8) c.frame = 0;
    }
    // Walker 1 uses frames 8 to 15 of the strip.
    const int32_t f = c.frame + (i == 0 ? 0 : 8);
    draw_creature({f * 30, 965, f * 30 + 30, 995}, static_cast<float>(c.x), static_cast<float>(c.y));
    if (c.x > 1920 || c.x < -30) c.active = 0;
}

float follower_speed(bool slower)
{
    // change is 0.05 to 0.5, so the speed is 1.5 to 1.95 when slower and 2.05 to 2.5 when faster.
    const float change = static_cast<float>(rnd() % 10 + 1) / 20;
    return slower ? 2 - change : 2 + change;
}

void swarm_member_step(int i)
{
    ambient_creature& c = creature(i);
    // Records 2 to 6 form the left swarm and records 7 to 11 the right swarm, led by 2 and 7.
    const int leader_index = i < 7 ? 2 : 7;
    if (!c.active) {
        // The last record of a swarm times it.
        if ((i == 6 || i == 11) && !timer_running(c, 4)) spawn_creature(leader_index);
        return;
    }
    if (i == leader_index) {
        c.fx += 2.0f;
    } else {
        c.fx += c.x_speed;
        const float lead = creature(leader_index).fx;
        // A follower more than 15 ahead of its leader slows down, and one more than 75 behind
        // speeds up; the leader itself moves 2 per step.
        if (c.fx > lead + 15) c.x_speed = follower_speed(true);
        if (c.fx < lead - 75) c.x_speed = follower_speed(false);
    }
    bob(c, swarm_amplitude, swarm_amplitude);
    if (++c.tick > 1) {
        c.tick = 0;
        c.frame = (c.frame + 1) % 10;
    }
    if (c.fx > -30 && c.fx < 1920) {
        const float y = c.bob + static_cast<float>(c.y);
        // The animated frames are drawn while y has grown by at most 0.3 since the last drawn
        // step; otherwise one fixed cell is drawn.
        const bool rising = y <= c.last_y + 0.3f;
        if (i < 7) {
            const level::pixel_rect r = rising ? level::pixel_rect{(c.frame + 16) * 30, 965, (c.frame + 17) * 30, 995}
                                               : level::pixel_rect{690, 965, 720, 995};
            draw_creature(r, c.fx, y);
        } else {
            const level::pixel_rect r = rising ? level::pixel_rect{(c.frame + 26) * 30, 965, (c.frame + 27) * 30, 995}
                                               : level::pixel_rect{990, 965, 1020, 995};
            // The right swarm is mirrored so that it crosses from right to left.
            draw_creature(r, 1890 - c.fx, y);
        }
        c.last_y = y;
    }
    // Past 2100 each member goes idle on its own; the swarm starts again only through its last
    // record's timer.
    if (c.fx > 2100) c.active = 0;
}

// A leader flying past the active character at its height calls.
void leader_calls()
{
    const int32_t a = level::active_character;
    if (a < 0 || a >= level::character_count) return;
    const level::character& ch = level::characters[a];
    const ambient_creature& left = creature(2);
    const ambient_creature& right = creature(7);
    // The exact float comparison means the call sounds only on a step where the positions match
    // precisely.
    const bool by_left = left.active && static_cast<float>(ch.px_x) == left.fx + 90 &&
                         std::abs(cut_to_int(left.last_y) - ch.px_y) < 90;
    const bool by_right = right.active && static_cast<float>(ch.px_x) == 1800 - right.fx &&
                          std::abs(cut_to_int(right.last_y) - ch.px_y) < 90;
    if (by_left || by_right) audio::play_episode_sample(1);
}

void walkers_and_swarms_step()
{
    // The count is capped at creature_slots.
    const int32_t count = std::min(level::episode_env.creature_count, level::creature_slots);
    for (int i = 0; i < count; ++i) {
        if (i < 2)
            walker_step(i);
        else
            swarm_member_step(i);
    }
    leader_calls();
}

}  // namespace

void ambient_creatures_step()
{
    switch (level::episode_env.creatures_kind) {
    case kind_pair: pair_step(); break;
    case kind_walkers_and_swarms: walkers_and_swarms_step(); break;
    default: break;
    }
}

void spawn_creature_pair()
{
    ambient_creature& a = creature(0);
    ambient_creature& b = creature(1);
    a.active = 1;
    a.x = -60;
    a.y = rnd() % 861 + 40;
    b.active = 1;
    // Record b starts 120 to 600 pixels left of the screen, within 100 pixels above or below a.
    b.x = -120 - rnd() % 481;
    b.y = a.y - 100 + rnd() % 201;
    for (ambient_creature* c : {&a, &b}) {
        c->angle = 0;
        c->amplitude = rnd() % 21 + 10;
        c->angle_speed = angle_speed();
        c->frame = rnd() % 13;
        c->tick = rnd() % 2;
    }
}

void spawn_creature(int32_t first)
{
    // The leader and its four followers must all fit within creature_slots.
    if (first < 0 || first + 4 >= level::creature_slots) return;
    ambient_creature& lead = creature(first);
    lead.active = 1;
    lead.fx = -60;
    lead.x = -60;
    lead.y = rnd() % 351 + 250;
    lead.angle = 0;
    lead.amplitude = swarm_amplitude();
    lead.angle_speed = angle_speed();
    lead.frame = rnd() % 8;
    lead.tick = rnd() % 2;
    for (int k = 1; k <= 4; ++k) {
        ambient_creature& c = creature(first + k);
        c.active = 1;
        // Followers trail about 14 pixels apart with up to 7 pixels of jitter: with k = 1 the
        // follower starts at -81 to -67.
        c.x = lead.x - 14 * k - rnd() % 15 + 7;
        c.fx = static_cast<float>(c.x);
        c.y = lead.y - 25 + rnd() % 51;
        c.angle = 0;
        c.amplitude = swarm_amplitude();
        c.angle_speed = angle_speed();
        c.frame = rnd() % 8;
        c.tick = rnd() % 2;
        c.x_speed = follower_speed(rnd() % 2 == 0);
    }
}

}  // namespace frame
