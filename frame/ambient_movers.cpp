// The ambient movers: decorations switched to this pass (their `on` set) that
// cross the level again and again, straight or on a wave, wait off-screen at
// night or in the rain, or rise through it in pulses.
#include <cmath>
#include <numbers>

#include "audio/sound_bank.h"
#include "core/environment.h"
#include "core/episode_env.h"
#include "core/picture_drawing.h"
#include "core/weather_state.h"
#include "frame/decoration_drawing.h"
#include "frame/draw_support.h"
#include "frame/front_drawing.h"
#include "platform/system/system.h"

namespace frame {

namespace {

using level::level_object;

int32_t rnd() { return sys::crt_rand(); }

bool night() { return level::episode_env.day_night_on && day_phase > 1.0f; }
bool raining() { return level_state.rain_level != 0; }

// y of the wavy path, kept in timer_reset. A wavelength of 0 leaves it straight.
float wave_y(level_object& o, int32_t phase)
{
    float y = static_cast<float>(o.px_y);
    if (o.timer != 0)
        y += std::sin(static_cast<float>(phase + o.px_x) / o.timer) * o.motion_b;
    o.timer_reset = y;
    return y;
}

void draw_at(level_object& o, float x, float y) { draw_decoration(o, o.sprite_rect, x, y); }

// The entering sound, once per crossing.
void entering_sound(level_object& o, int32_t sample)
{
    // flag_a is cleared by each restart, so the sample plays on the first frame the mover is drawn
    // and not again until its next crossing.
    if (o.flag_a) return;
    o.flag_a = 1;
    audio::play_episode_sample(sample);
}

// A crossing mover's new start far off-screen. The draws come in the order
// of the kind's rule.
void restart_straight(level_object& o, int32_t x)
{
    o.px_x = x;
    // y is 50..945 and the starting frame is 0..82.
    o.px_y = rnd() % 896 + 50;
    o.anim[anim_frame] = rnd() % 83;
    o.flag_a = 0;
}

void restart_high_wave(level_object& o, int32_t x)
{
    o.px_x = x;
    // y is 50..100 and the wave phase 0..2000. The wave height is 30..60 and the wavelength
    // 300..600.
    o.px_y = rnd() % 51 + 50;
    o.anim[anim_frame] = rnd() % 83;
    o.counter = rnd() % 2001;
    o.motion_b = static_cast<float>(rnd() % 31 + 30);
    o.timer = static_cast<float>(rnd() % 301 + 300);
    o.flag_a = 0;
}

void restart_wave(level_object& o, int32_t x)
{
    o.px_x = x;
    // y is 100..845 and the starting frame 0..58. The rest is drawn as in restart_high_wave, in a
    // different order.
    o.px_y = rnd() % 746 + 100;
    o.counter = rnd() % 2001;
    o.timer = static_cast<float>(rnd() % 301 + 300);
    o.motion_b = static_cast<float>(rnd() % 31 + 30);
    o.anim[anim_frame] = rnd() % 59;
    o.flag_a = 0;
}

void cross_straight(level_object& o, bool right)
{
    // A mover still off-screen on its entry side holds still at night or in the rain. Because it
    // holds, it enters only once the weather allows, while one already on screen keeps going.
    const bool waits = (right ? o.px_x < -54 : o.px_x > 1920) && (night() || raining());
    if (!waits) o.px_x += right ? 2 : -2;
    // Past the right edge it restarts between -42000 and -72000. At 2 px a frame, that is 21000 to
    // 36000 frames before it can show again.
    if (right && o.px_x > 1920) restart_straight(o, -42000 - rnd() % 30001);
    if (!right && o.px_x < -54) restart_straight(o, rnd() % 30001 + 43920);
    const bool shown = right ? o.px_x >= -53 : o.px_x < 1920;
    if (!shown) return;
    draw_at(o, static_cast<float>(o.px_x), static_cast<float>(o.px_y));
    entering_sound(o, 1);
}

void cross_high_wave(level_object& o, bool right)
{
    // Unlike cross_straight, only night holds it back, not rain.
    const bool waits = (right ? o.px_x < -27 : o.px_x > 1920) && night();
    if (!waits) o.px_x += right ? 1 : -1;
    if (right && o.px_x > 1920) restart_high_wave(o, -21000 - rnd() % 15001);
    if (!right && o.px_x < -27) restart_high_wave(o, rnd() % 15001 + 22920);
    // The counter is not advanced here, so the wave shape comes from px_x alone. The path is a
    // fixed sine over the screen.
    const float y = wave_y(o, o.counter);
    const bool shown = right ? o.px_x > -27 : o.px_x < 1920;
    if (!shown) return;
    draw_at(o, static_cast<float>(o.px_x), y);
    entering_sound(o, 0);
}

void cross_wave(level_object& o, bool right)
{
    // cross_wave never waits. Leaving to the left it must pass -288 before restarting, far beyond
    // the -27 of the high wave.
    o.px_x += right ? 1 : -1;
    if (right && o.px_x > 1920) restart_wave(o, -21000 - rnd() % 15001);
    if (!right && o.px_x < -288) restart_wave(o, rnd() % 15001 + 22920);
    const float y = wave_y(o, o.counter);
    const bool shown = right ? o.px_x >= -287 : o.px_x < 1920;
    if (shown) draw_at(o, static_cast<float>(o.px_x), y);
}

void cross_once(level_object& o)
{
    // It stops at 1920 and never restarts, so it crosses only once.
    if (o.px_x < 1920) o.px_x += 2;
    const float y = wave_y(o, o.counter);
    if (o.px_x > -50) draw_at(o, static_cast<float>(o.px_x), y);
}

bool fixed_point_right(int32_t k) { return k == 0x108 || k == 0x10a || k == 0x110 || k == 0x112 || k == 0x114; }
bool fixed_point_left(int32_t k) { return k == 0x109 || k == 0x10b || k == 0x111 || k == 0x113 || k == 0x115; }

// Positions in tenths of a pixel, so a speed of 12 moves 1.2 pixels a frame.
void drift(level_object& o, bool right)
{
    o.counter += right ? o.counter2 : -o.counter2;
    // px_x is the truncated whole pixel. Drawing uses the exact tenths below.
    o.px_x = o.counter / 10;
    const bool leaves = right ? o.px_x > 1920 : o.px_x < -96;
    if (leaves) {
        // Right-going movers restart at px -300..-500, left-going ones at px 2120..2320.
        o.counter = right ? (-300 - rnd() % 201) * 10 : (rnd() % 201 + 2120) * 10;
        o.px_x = o.counter / 10;
        const bool wide = o.kind == 0x108 || o.kind == 0x109;
        // Wide kinds get speed 8..14 tenths, others 7..11.
        o.counter2 = wide ? rnd() % 7 + 8 : rnd() % 5 + 7;
        // Slower movers animate every second tick: below 11 for wide kinds, below 9 for others.
        // The tick is reset so the new period counts from zero.
        o.anim[anim_period] = o.counter2 < (wide ? 11 : 9) ? 2 : 1;
        o.anim[anim_tick] = 0;
        o.px_y = rnd() % 881 + 100;
        // toggle_a is this kind's wave phase, passed to wave_y.
        o.toggle_a = rnd() % 2001;
        o.timer = static_cast<float>(rnd() % 301 + 300);
        o.motion_b = static_cast<float>(rnd() % 51 + 30);
        o.anim[anim_frame] = rnd() % 59;
    }
    const float x = static_cast<float>(o.counter) / 10.0f;
    const float y = wave_y(o, o.toggle_a);
    if (right ? x > -96 : x < 1920) draw_at(o, x, y);
}

void rise(level_object& o)
{
    const bool right = o.kind == 0x116;
    // Shifts the animation frame by 15 and wraps it into 0..53, so the pulse is out of step with
    // the picture.
    int32_t v = o.anim[anim_frame] + 15;
    if (v > 53) v -= 54;
    // p sweeps 1.0 to 1.25 over v 0..10, then 1.25 to 2.0 over v 11..53. The offset
    // (cos(p·π)+1)·motion_b thus climbs from 0 to 2·motion_b, fast in the first eleven steps and
    // slowly after.
    const float p = v < 11 ? static_cast<float>(v) / 40 + 1.0f : static_cast<float>(v - 10) / 57.333332f + 1.25f;
    const float offset = (std::cos(p * std::numbers::pi_v<float>) + 1) * o.motion_b;
    // The offset drops only when v wraps. The full previous offset is then taken from the base, so
    // each pulse lifts the mover by about 2·motion_b.
    if (offset < o.timer) o.timer_reset -= o.timer;  // the pulse wrapped: the base rises
    o.timer = offset;
    // Once per cycle, at frame 0, x moves 10 px in the mover's direction. flag_a is cleared at
    // frame 1 so the shift cannot repeat while frame 0 lasts.
    if (o.anim[anim_frame] == 0 && !o.flag_a) {
        o.flag_a = 1;
        o.motion_a += right ? 10.0f : -10.0f;
    }
    if (o.anim[anim_frame] == 1) o.flag_a = 0;
    float y = o.timer_reset - o.timer;
    // Above -300 it restarts at the bottom (base 1380): x is -100..1740 for 0x116 and 100..1920
    // for 0x117. Period 4 gives a pulse height of 18..22, period 3 gives 28..32.
    if (y < -300) {
        o.motion_a = static_cast<float>(right ? rnd() % 1841 - 100 : rnd() % 1821 + 100);
        o.timer_reset = 1380.0f;
        o.anim[anim_period] = 3 + rnd() % 2;
        o.motion_b = static_cast<float>(o.anim[anim_period] == 4 ? rnd() % 41 + 180 : rnd() % 41 + 280) / 10;
        o.anim[anim_frame] = rnd() % 53;
        y = o.timer_reset - o.timer;
    }
    if (!(y > -150 && y < 1080)) return;
    level::pixel_rect r = o.sprite_rect;
    // Above the screen the picture's top is cut. Below 930 its bottom is cut by the same amount.
    if (y < 0) {
        r.top += cut_to_int(-y);
        y = 0;
    } else if (y > 930) {
        r.bottom -= cut_to_int(y - 930);
    }
    gfx::texture* t = decoration_texture(o);
    if (!t) return;
    const gfx::rect source{r.left, r.top, r.right, r.bottom};
    // motion_a, not px_x, is the x of a rising mover. It is drawn at alpha 220.
    shell::draw_picture(t, &source, o.motion_a, y, tint_with_alpha(220));
}

void move_and_draw(level_object& o)
{
    const int32_t k = o.kind;
    switch (k) {
    case 0x104: return cross_straight(o, true);
    case 0x105: return cross_straight(o, false);
    case 0x118: return cross_high_wave(o, true);
    case 0x119: return cross_high_wave(o, false);
    case 0x106: return cross_wave(o, true);
    case 0x107: return cross_wave(o, false);
    case 0x10c: return cross_once(o);
    case 0x116:
    case 0x117: return rise(o);
    default: break;
    }
    if (fixed_point_right(k)) return drift(o, true);
    if (fixed_point_left(k)) return drift(o, false);
    // Any other kind is drawn in place at px plus its vx, vy offset and never moves.
    draw_at(o, static_cast<float>(o.px_x + o.vx), static_cast<float>(o.px_y + o.vy));
}

}  // namespace

void draw_ambient_movers()
{
    const int32_t end = range_end(level::object_count);
    for (int32_t i = range_start(level::first_decoration_object); i < end; ++i) {
        level_object& o = level::level_objects[i];
        if (!o.on) continue;
        int32_t* a = o.anim;
        // The frame advances when the tick reaches the period and wraps at anim_frame_count. This
        // happens before move_and_draw, so rise sees the new frame.
        if (a[anim_run] != 0) {
            if (++a[anim_tick] == a[anim_period]) {
                a[anim_tick] = 0;
                if (++a[anim_frame] >= a[anim_frame_count]) a[anim_frame] = 0;
            }
            set_multi_row_rect(o, 0);
        }
        move_and_draw(o);
    }
}

}  // namespace frame
