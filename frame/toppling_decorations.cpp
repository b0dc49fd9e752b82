// Decorations that topple over once triggered: each turns about its centre
// by its angular speed until a quarter turn, then is gone with a crash.
#include "audio/bank_samples.h"
#include "audio/loop_sounds.h"
#include "core/display.h"
#include "core/drawing_helpers.h"
#include "core/drawing_objects.h"
#include "core/episode_env.h"
#include "core/rotation_sound.h"
#include "core/sprite_scale.h"
#include "files/settings.h"
#include "files/texture_cache.h"
#include "frame/draw_support.h"
#include "frame/level_frame.h"
#include "frame/object_drawing.h"

namespace frame {

namespace {

// Pi over two in radians. The object's timer holds the current angle.
constexpr float quarter_turn = 1.5707963705062866f;
constexpr int32_t toppling_code = 1001;  // rotation codes above 1000 topple

void begin_with_blend(gfx::sprite* s)
{
    gfx::sprite_begin(s, gfx::sprite_alpha_blend);
    if (level::episode_env.day_night_on) shell::set_alpha_max_blend();
}

void topple_step(level::level_object& o)
{
    // Loop volume is the sound setting scaled by scene_alpha: scene_alpha 128 and volume 100 give
    // 50.
    const int32_t v = static_cast<int32_t>(static_cast<float>(scene_alpha) / 255.0f * files::sound_volume);
    audio::start_loop_119(v);
    rotation_sound_busy = 1;
    // The angle grows by timer_reset each frame, so timer_reset works as the angular speed.
    o.timer += o.timer_reset;
    // Past a quarter turn the loop fades and is silenced. kind 0 removes the decoration, so
    // neither this nor the draw loop touches it again.
    if (o.timer > quarter_turn) {
        rotation_sound_busy = 0;
        audio::loop_119.fading = 1;
        audio::fade_loop_119();
        audio::start_loop_119(0);
        o.kind = 0;
        play_bank_at(water_slot(audio::sample_topple, audio::sample_topple_underwater), 22050);
    }
}

void draw_toppling(level::level_object& o)
{
    const float cx = o.motion_a, cy = o.motion_b;
    const float scale = shell::display_scale;
    // Position is scaled about the centre, then shifted back by it, matching the scaling centre
    // passed to the transformation.
    const float tx = (static_cast<float>(o.px_x + o.vx) + cx) * scale - cx;
    const float ty = (static_cast<float>(o.px_y + o.vy) + shell::letterbox_offset + cy) * scale - cy;
    // Stepping before the draw makes this frame's picture use the angle just reached.
    if (o.triggered && o.deco_params[2] == toppling_code) topple_step(o);
    // The slot number comes from the level file.
    const int32_t slot = o.deco_params[3];
    // A slot outside the loaded animx slots draws nothing, but the topple step has already run.
    if (slot < 0 || static_cast<size_t>(slot) >= files::animx_slots.size()) return;
    // Scaling and rotation both turn about (cx, cy), with timer as the angle.
    const gfx::matrix2d m = gfx::matrix_transformation_2d(cx, cy, shell::sprite_scale.x, shell::sprite_scale.y, cx,
                                                          cy, o.timer, tx, ty);
    gfx::sprite_set_transform(shell::rotor_sprite, m);
    gfx::sprite_draw(shell::rotor_sprite, files::animx_slots[slot].texture, nullptr, 0, 0, 0, 0, scene_tint());
}

}  // namespace

void draw_toppling_decorations()
{
    if (!level::rotation_class_high) return;
    // main_sprite's batch is closed so rotor_sprite can draw with its own transform. main_sprite
    // is reopened, with the same blend, once every decoration is done.
    gfx::sprite_end(shell::main_sprite);
    begin_with_blend(shell::rotor_sprite);
    const int32_t end = range_end(level::object_count);
    for (int32_t i = range_start(level::first_decoration_object); i < end; ++i) {
        level::level_object& o = level::level_objects[i];
        // Only objects that are off, use a rotation code above 1000 and are not yet removed are
        // drawn.
        if (o.on || o.deco_params[2] <= 1000 || o.kind == 0) continue;
        draw_toppling(o);
    }
    gfx::sprite_end(shell::rotor_sprite);
    begin_with_blend(shell::main_sprite);
}

}  // namespace frame
