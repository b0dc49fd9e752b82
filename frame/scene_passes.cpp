// The passes after the level's drawing: the darkness around the light, the
// offscreen scene back onto the back buffer through the scene shader, and
// the dusk overlay.
#include <algorithm>
#include <cmath>

#include "audio/bank_samples.h"
#include "audio/sound_bank.h"
#include "core/current_level.h"
#include "core/display.h"
#include "core/drawing_helpers.h"
#include "core/drawing_objects.h"
#include "core/environment.h"
#include "core/episode_env.h"
#include "core/level_records.h"
#include "core/picture_drawing.h"
#include "core/screen_state.h"
#include "core/weather_state.h"
#include "frame/draw_support.h"
#include "frame/environment_passes.h"
#include "frame/render_targets.h"
#include "level/level_setup.h"

namespace frame {

int32_t dusk_alpha = 0;

namespace {

constexpr int32_t light_fade = 15;

// The level black around a window of 180 x 180 at the first character, with
// the spotlight in the window.
void draw_dark_cover(int32_t alpha)
{
    const level::character& ch = level::characters[0];
    const int32_t x = ch.px_x, y = ch.px_y;
    const uint32_t colour = shell::tint(alpha, 255);
    const files::texture_slot& cover = screens::cover_picture;
    const gfx::rect above{0, 0, 1920, y - 60}, below{0, y + 120, 1920, 1080};
    const gfx::rect left{0, y - 60, x - 75, y + 120}, right{x + 105, y - 60, 1920, y + 120};
    shell::draw_picture(cover, &above, 0, 0, colour);
    shell::draw_picture(cover, &below, 0, static_cast<float>(y + 120), colour);
    shell::draw_picture(cover, &left, 0, static_cast<float>(y - 60), colour);
    shell::draw_picture(cover, &right, static_cast<float>(x + 105), static_cast<float>(y - 60), colour);
    const gfx::rect spot{1860, 1860, 2040, 2040};
    shell::draw_picture(screens::anim_atlas, &spot, static_cast<float>(x - 75), static_cast<float>(y - 60), colour);
}

}  // namespace

void draw_darkness()
{
    level::level_object* light = level::object_ref(static_cast<uint32_t>(level::light_object));
    if (!light) return;
    int32_t& alpha = light->counter;
    if (level::level_dark) {
        draw_dark_cover(alpha);
        alpha += level::light_fade_step;
        // A stored alpha off the steps of 15 stops at the ends as well.
        if (alpha <= 0) {
            alpha = 0;
            level::level_dark = 0;
            level::light_fade_step = 0;
        } else if (alpha >= 255) {
            alpha = 255;
            level::light_fade_step = 0;
        }
    }
    if (light->triggered) {
        light->triggered = 0;
        level::level_dark = 1;
        if (alpha == 255) {
            level::light_fade_step = -light_fade;
            audio::play_sound(audio::sample_light_back);
        } else {
            level::light_fade_step = light_fade;
            audio::play_sound(audio::sample_light_out);
        }
    }
}

void resolve_scene()
{
    const level::episode_record& e = level::episode_env;
    // Whatever was drawn into the offscreen scene is shown, even when the
    // episode names no shader for it.
    if (!e.day_night_on && !e.episode_look_on) return;
    gfx::sprite_end(shell::main_sprite);
    gfx::set_render_target(back_buffer_surface);
    shell::letterbox_offset = saved_letterbox_offset;
    // Over the shaded backdrop in day-and-night episodes; replacing the back
    // buffer in the look episodes.
    gfx::sprite_begin(shell::post_sprite, e.day_night_on ? gfx::sprite_alpha_blend : 0);
    set_shader_constants(e.scene_shader, true);
    shell::set_draw_pos_scaled_origin();
    gfx::sprite_draw(shell::post_sprite, offscreen_scene, nullptr, 0, 0, shell::draw_pos.x, shell::draw_pos.y,
                     scene_tint());
    gfx::sprite_end(shell::post_sprite);
    gfx::sprite_begin(shell::main_sprite, gfx::sprite_alpha_blend);
}

void draw_dusk_overlay()
{
    const int32_t episode = level::level_episode;
    if (episode != 1 && episode != 6) return;
    dusk_alpha = 0;
    if (day_phase > 0 && day_phase < 1.26f && day_rate < 0) {
        float v = (1.26f - std::fabs(2 * day_phase - 1.26f)) * 255;
        if (episode == 1) v *= 1 - level_state.rain_strength;
        dusk_alpha = std::min(255, cut_to_int(v));
    }
    if (dusk_alpha != 0) shell::draw_picture(dusk_overlay, nullptr, 0, 0, tint_with_alpha(dusk_alpha));
}

}  // namespace frame
