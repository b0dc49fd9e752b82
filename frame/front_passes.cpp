// The passes in front of the objects: the projectiles, the levers and the
// running one-way gates, the foreground inside its rectangles, and the
// hand-over to the weather and the second sampler.
#include "core/current_level.h"
#include "core/drawing_objects.h"
#include "core/episode_env.h"
#include "core/level_records.h"
#include "core/picture_drawing.h"
#include "core/screen_state.h"
#include "core/weather_state.h"
#include "frame/ambient_creatures.h"
#include "frame/draw_support.h"
#include "frame/front_drawing.h"
#include "frame/level_pictures.h"
#include "frame/render_targets.h"
#include "frame/weather.h"
#include "level/level_setup.h"

namespace frame {

namespace {

// The episode record's creatures_layer value at which the ambient creatures are stepped in this
// pass, in front of the objects.
constexpr int32_t creatures_in_front = 4;

// Picks a 30 x 30 atlas cell by speed first, then by episode, then by direction. dir 1 means
// right, and any other value takes the left-facing cell. A fast shot takes the fast column even in
// the third episode.
level::pixel_rect projectile_picture(const level::projectile& p)
{
    const bool right = p.dir == 1;
    if (p.fast) return right ? level::pixel_rect{960, 90, 990, 120} : level::pixel_rect{990, 90, 1020, 120};
    // The third episode's shots point their way in a column of their own.
    if (level::level_episode == 3) return right ? level::pixel_rect{930, 90, 960, 120} : level::pixel_rect{930, 60, 960, 90};
    return right ? level::pixel_rect{960, 60, 990, 90} : level::pixel_rect{990, 60, 1020, 90};
}

// A running gate steps through its strip by its signed step, both ways round.
void advance_gate(level::level_object& o)
{
    // Ticks count up to anim_period, and at that tick the frame moves by anim_run, which may be
    // negative. For example, with 6 frames and a run of -1, frame 0 steps to -1 and wraps to 5;
    // with a run of 1, frame 5 steps to 6 and wraps to 0.
    int32_t* a = o.anim;
    if (++a[anim_tick] == a[anim_period]) {
        a[anim_tick] = 0;
        a[anim_frame] += a[anim_run];
        if (a[anim_frame] == a[anim_frame_count]) a[anim_frame] = 0;
        if (a[anim_frame] < 0) a[anim_frame] = a[anim_frame_count] - 1;
    }
    // The sprite rectangle is reset on every call, even when the frame did not move.
    set_strip_rect(o);
}

}  // namespace

void draw_projectiles()
{
    // Inactive slots of the projectile table are skipped; whole-pixel positions are turned into
    // floats for the sprite call.
    for (const level::projectile& p : level::projectiles)
        if (p.active)
            shell::draw_picture(screens::anim_atlas, projectile_picture(p), static_cast<float>(p.px_x),
                                static_cast<float>(p.px_y), scene_tint());
}

void draw_levers_and_gates()
{
    // Only objects from the first static object up to the first decoration are visited. Levers are
    // always drawn. A gate is advanced and drawn only while it is on and not passive, so a stopped
    // gate is not drawn here.
    const int32_t end = range_end(level::first_decoration_object);
    for (int32_t i = range_start(level::first_static_object); i < end; ++i) {
        level::level_object& o = level::level_objects[i];
        if (o.kind == level::kind_lever) {
            shell::draw_picture(screens::anim_atlas, o.sprite_rect, static_cast<float>(o.px_x),
                                static_cast<float>(o.px_y), scene_tint());
        } else if (o.kind == level::kind_one_way_gate && o.on && !o.passive) {
            advance_gate(o);
            shell::draw_picture(screens::anim_atlas, o.sprite_rect, static_cast<float>(o.px_x),
                                static_cast<float>(o.px_y), scene_tint());
        }
    }
}

void draw_foreground()
{
    if (!level::has_foreground_layer) return;
    const level::foreground_rects& f = level::layer4_rect;
    // The count read with the level is clamped into 0..max_foreground_rects, so a negative or
    // oversized count cannot index past the table.
    const int32_t count = f.num_of_rects < 0 ? 0 : f.num_of_rects > level::max_foreground_rects ? level::max_foreground_rects
                                                                                                : f.num_of_rects;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t* r = f.rects[i];
        // Each rectangle serves both as the source in the foreground picture and as its screen
        // position, so the layer lines up one to one with the screen.
        const gfx::rect source{r[0], r[1], r[2], r[3]};
        shell::draw_picture(foreground_picture, &source, static_cast<float>(r[0]), static_cast<float>(r[1]), scene_tint());
    }
}

void hand_over_passes()
{
    const level::episode_record& e = level::episode_env;
    if (e.creatures_layer == creatures_in_front) ambient_creatures_step();
    if (level_state.weather_kind != 0) rain_and_lightning_step();
    if (e.layer5_sampler_on) {
        // The batch is ended before the sampler target is refreshed and then begun again with
        // alpha blending, so the passes that follow still find main_sprite begun.
        gfx::sprite_end(shell::main_sprite);
        refresh_sampler_target(level::level_episode);
        gfx::sprite_begin(shell::main_sprite, gfx::sprite_alpha_blend);
    }
}

void draw_front_passes()
{
    // The call order is the drawing order: projectiles, levers and gates under the foreground, the
    // ambient movers over it, then the creatures, the weather and the sampler last.
    draw_projectiles();
    draw_levers_and_gates();
    draw_foreground();
    draw_ambient_movers();
    hand_over_passes();
}

}  // namespace frame
