// Decorations that turn about a centre: wheels that spin, pendulums and the
// hands of clocks, drawn whole through rotor_sprite's transform.
#include <cmath>

#include "audio/bank_samples.h"
#include "audio/sound_bank.h"
#include "core/display.h"
#include "core/drawing_helpers.h"
#include "core/drawing_objects.h"
#include "core/episode_env.h"
#include "core/sprite_scale.h"
#include "core/wall_clock.h"
#include "frame/decoration_drawing.h"
#include "frame/draw_support.h"

namespace frame {

namespace {

using level::level_object;

// 2π as a float; the spinning and pendulum phases wrap by it.
constexpr float full_turn = 6.2831854820251465f;
// π/180, one degree in radians, so the clock angles below are built in degrees.
constexpr float degree = 0.01745329238474369f;

// Matched against o.subtype in rotation_of; any other subtype gets angle 0 and stays still.
enum rotation_kind : int32_t { spinning, pendulum, second_hand, minute_hand, hour_hand };

// Starts the batch with alpha blending, and in day-night episodes switches on the alpha-max blend
// as well.
void begin_blended(gfx::sprite* s)
{
    gfx::sprite_begin(s, gfx::sprite_alpha_blend);
    if (level::episode_env.day_night_on) shell::set_alpha_max_blend();
}

// The angle of the decoration this frame, in radians.
float rotation_of(level_object& o)
{
    const float second = static_cast<float>(shell::clock_second);
    const float minute = static_cast<float>(shell::clock_minute);
    switch (o.subtype) {
    case spinning:
        o.timer += o.timer_reset;
        if (o.timer > full_turn) {
            o.timer -= full_turn;
            if (o.timer < full_turn) o.timer += full_turn;
        }
        return o.timer;
    case pendulum:
        o.timer += o.timer_reset;
        if (o.timer > full_turn) o.timer -= full_turn;
        // The phase swings the angle between plus and minus 1 / (params[0] x 0.1) radians:
        // params[0] = 20 gives ±0.5.
        return std::sin(o.timer) / (static_cast<float>(o.params[0]) * 0.1f);
    // Six degrees a second: at 15 s the hand points at 90°.
    case second_hand: return second * 6 * degree;
    // A tenth of a degree per second of the hour: minute 15, second 0 gives 900 x 0.1 = 90°, and
    // 3600 s make a full turn.
    case minute_hand: return (second + 60 * minute) * degree * 0.1f;
    case hour_hand: {
        int32_t h = shell::clock_hour12;
        if (h > 11) h -= 12;
        // Thirty degrees an hour plus the minutes' share: three o'clock exactly gives (0 + 300 x
        // 3) x 0.1 = 90°, and 12 hours make 360°.
        return ((second + 60 * minute) / 12 + 300 * static_cast<float>(h)) * degree * 0.1f;
    }
    default: return 0;
    }
}

// A pendulum clock ticks and tocks each time it passes the middle.
void pendulum_tick(level_object& o, float rotation)
{
    if (o.kind != 0x17e || o.subtype != pendulum) return;
    if (o.deco_params[1] > 0) o.deco_params[1] -= 1;
    // A 30-frame hold in deco_params[1] keeps one pass near zero from sounding on several frames;
    // flag_c swaps between tick and tock.
    if (std::fabs(rotation) < 0.002f && o.deco_params[1] == 0) {
        o.deco_params[1] = 30;
        const int32_t sample = o.flag_c ? audio::sample_pendulum_tock : audio::sample_pendulum_tick;
        audio::play_sound_at_volume(sample, audio::distance_volume(o.cell_x + 1, o.cell_y + 3, 7));
        o.flag_c = !o.flag_c;
    }
}

void draw_rotating(level_object& o)
{
    const float cx = o.motion_a, cy = o.motion_b;
    const float scale = shell::display_scale;
    const float rotation = rotation_of(o);
    // Scales the picture's place and pivot by the display, then takes off the pivot so that it
    // lands on its scaled spot: x 100, cx 20, scale 1.5 gives 120 x 1.5 − 20 = 160.
    float tx = (static_cast<float>(o.px_x + o.vx) + cx) * scale - cx;
    float ty = (static_cast<float>(o.px_y + o.vy) + shell::letterbox_offset + cy) * scale - cy;
    float centre_y = cy;
    if (o.subtype == pendulum) {
        // A pendulum hangs from the top of its picture.
        centre_y = 0;
        // With the centre at 0 this leaves ty as the plain scaled top: (Y + cy) x s − cy + cy(1 −
        // s) = Y x s.
        ty += cy * (1 - scale);
    }
    // The tick and the timer advance even when the texture below is missing.
    pendulum_tick(o, rotation);
    gfx::texture* t = decoration_texture(o);
    if (!t) return;
    // Scales by sprite_scale and turns by rotation about the same pivot, then moves the picture to
    // (tx, ty).
    const gfx::matrix2d m = gfx::matrix_transformation_2d(cx, centre_y, shell::sprite_scale.x, shell::sprite_scale.y, cx,
                                                          centre_y, rotation, tx, ty);
    gfx::sprite_set_transform(shell::rotor_sprite, m);
    gfx::sprite_draw(shell::rotor_sprite, t, nullptr, 0, 0, 0, 0, scene_tint());
}

}  // namespace

void draw_rotating_decorations()
{
    if (!level::rotating_decorations) return;
    // main_sprite's batch must end before rotor_sprite begins, and it is begun again afterwards,
    // so the caller finds it open as before.
    gfx::sprite_end(shell::main_sprite);
    begin_blended(shell::rotor_sprite);
    const int32_t end = range_end(level::object_count);
    for (int32_t i = range_start(level::first_decoration_object); i < end; ++i) {
        level_object& o = level::level_objects[i];
        // Only decorations with on clear and deco_params[2] equal to 1 are drawn here.
        if (o.on || o.deco_params[2] != 1) continue;
        draw_rotating(o);
    }
    gfx::sprite_end(shell::rotor_sprite);
    begin_blended(shell::main_sprite);
}

}  // namespace frame
