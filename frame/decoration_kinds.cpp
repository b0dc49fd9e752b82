// The decoration families with drawings of their own: clocks that show the
// local time, the machine that runs while the level is lit, the strips that
// scroll, the walkers that step across a wall, and the decorations that move
// while one of their machines moves.
#include "frame/decoration_kinds.h"

#include "core/picture_drawing.h"
#include "core/random_numbers.h"
#include "core/screen_state.h"
#include "core/wall_clock.h"
#include "frame/decoration_drawing.h"
#include "frame/draw_support.h"

namespace frame {

namespace {

using level::level_object;
using level::pixel_rect;

float at_x(const level_object& o) { return static_cast<float>(o.px_x + o.vx); }
float at_y(const level_object& o) { return static_cast<float>(o.px_y + o.vy); }

// A hand of 60 x 60 pictures, 30 a row from `row`: picture n of 60.
pixel_rect hand(int32_t n, int32_t row) { return {60 * (n % 30), 60 * (n / 30 + row), 60 * (n % 30) + 60, 60 * (n / 30 + row + 1)}; }

// tick, period, frame wrapping at the frame count; true when the frame changed.
bool advance_strip(level_object& o)
{
    int32_t* a = o.anim;
    if (++a[anim_tick] != a[anim_period]) return false;
    a[anim_tick] = 0;
    if (++a[anim_frame] >= a[anim_frame_count]) a[anim_frame] = 0;
    return true;
}

bool machine_moving(const level::level_object& t)
{
    switch (t.kind) {
    case level::kind_bridge: return t.state == 7 || t.state == 8;
    case level::kind_lift:
    case level::kind_laser:
    case level::kind_magnet:
    case level::kind_one_way_gate: return t.on != 0;
    case level::kind_crane: return t.state >= 1 && t.state <= 3;
    case level::kind_conveyor: return t.effect == 1;
    default: return false;
    }
}

}  // namespace

void draw_analogue_clock(level_object& o)
{
    const float x = at_x(o), y = at_y(o);
    if (o.kind != 0x14a) {
        const int32_t dial = 540 + 60 * (o.kind - 0x146);
        draw_decoration(o, {1860, dial, 1920, dial + 60}, x, y);
    }
    const int32_t p = 5 * shell::clock_hour12 + shell::clock_minute / 12;
    draw_decoration(o, p < 30 ? hand(p, 7) : hand(p - 30, 8), x, y);
    draw_decoration(o, hand(shell::clock_minute, 9), x, y);
    if (o.kind != 0x14a) draw_decoration(o, hand(shell::clock_second, 11), x, y);
}

void draw_digital_clock(level_object& o)
{
    const float x = at_x(o), y = at_y(o);
    draw_decoration(o, o.sprite_rect, x, y);
    const int32_t left = o.sprite_rect.left, top = o.sprite_rect.top;
    const int32_t digits[6] = {shell::clock_hour24 / 10, shell::clock_hour24 % 10, shell::clock_minute / 10,
                               shell::clock_minute % 10, shell::clock_second / 10, shell::clock_second % 10};
    const int32_t offsets[6] = {4, 12, 23, 31, 42, 50};
    for (int i = 0; i < 6; ++i) {
        const int32_t d = digits[i];
        draw_decoration(o, {left + 10 * d, top + 40, left + 10 * d + 6, top + 52}, x + static_cast<float>(offsets[i]), y + 3);
    }
}

void draw_light_machine(level_object& o)
{
    int32_t* a = o.anim;
    pixel_rect& r = o.sprite_rect;
    if (++a[anim_tick] >= a[anim_period]) {
        a[anim_tick] = 0;
        a[anim_frame] += 1;
        r.left += 93;
        if (a[anim_frame] % 5 == 0) {
            r.left = 0;
            r.top += 97;
        }
        if (a[anim_frame] == 15) {
            r.top = 158;
            a[anim_frame] = 0;
        }
    }
    const float x = static_cast<float>(o.px_x), y = static_cast<float>(o.px_y);
    draw_decoration(o, {r.left + 1, r.top, r.left + 92, r.top + 91}, x + 44, y + 49);
    draw_decoration(o, {180, 0, 360, 150}, x, y);
    // The speed is kept in timer: it runs up to a period of 2 in the light
    // and slows down to a stop (period 9) in the dark.
    if (!darkness_holding) {
        if (a[anim_period] > 2) {
            if (o.timer > 2.0f) o.timer -= 0.2f;
            a[anim_period] = cut_to_int(o.timer);
            if (a[anim_period] == 1) a[anim_period] = 2;
        }
    } else if (a[anim_period] < 9) {
        o.timer += 0.05f;
        a[anim_period] = cut_to_int(o.timer);
    } else {
        a[anim_tick] = 0;
    }
}

void draw_scrolling_strip(level_object& o)
{
    advance_strip(o);
    const int32_t f = o.anim[anim_frame];
    const int32_t top = o.kind == 0x14b ? 150 - f : 150 + f;
    shell::draw_picture(screens::anim_atlas, pixel_rect{1995, top, 2025, top + o.height}, static_cast<float>(o.px_x),
                        static_cast<float>(o.px_y), scene_tint());
}

void draw_walker(level_object& o)
{
    int32_t* a = o.anim;
    if (++a[anim_tick] == a[anim_period]) {
        a[anim_tick] = 0;
        const int32_t f = ++a[anim_frame];
        if (f == a[anim_frame_count] - 1) {
            // A rest on the last picture; shorter after a first, quick one.
            if (o.flag_c) {
                o.flag_c = 0;
                a[anim_period] = shell::random_between(200, 2000);
            } else {
                a[anim_period] = shell::random_between(2500, 5000);
            }
        } else if (f == a[anim_frame_count]) {
            a[anim_period] = 3;
            a[anim_frame] = 0;
            o.params[1] = 0;
        } else if (f == 65) {
            a[anim_period] = 2;
        } else if (f >= 91 && f <= 169 && (f - 91) % 13 == 0) {
            // A step: the walker moves on and its rows of pictures with it.
            o.px_x += o.params[2];
            o.px_y += o.params[3];
            o.params[1] += 62;
        } else if (f == 182) {
            o.px_x += o.counter;
            o.px_y += o.counter2;
        } else if (f == 195) {
            a[anim_period] = 3;
        }
    }
    set_multi_row_rect(o, o.params[1]);
    draw_decoration(o, o.sprite_rect, at_x(o), at_y(o));
}

void draw_machine_linked(level_object& o)
{
    o.flag_a = 0;
    for (int i = 0; i < 20 && o.targets[i] != 0; ++i) {
        const level_object* t = level::object_ref(o.targets[i]);
        if (t && machine_moving(*t)) {
            o.flag_a = 1;
            break;
        }
    }
    if (o.flag_a) {
        advance_strip(o);
        set_multi_row_rect(o, o.params[1]);
    } else {
        const int32_t top = o.kind == 0x134 ? 128 : 288;
        o.sprite_rect = {92, top, 182, top + o.height};
    }
    draw_decoration(o, o.sprite_rect, at_x(o), at_y(o));
}

}  // namespace frame
