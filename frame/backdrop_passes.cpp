// What lies behind the level picture: the night sky on the back buffer, the
// switch of the level's drawing into offscreen_scene, the skies, the
// creatures behind the background, the animated backdrop, the bolt and the
// rainbow, the level background and the backdrop's shader pass.
#include <algorithm>

#include "core/display.h"
#include "core/drawing_helpers.h"
#include "core/drawing_objects.h"
#include "core/environment.h"
#include "core/episode_env.h"
#include "core/picture_drawing.h"
#include "core/screen_state.h"
#include "core/weather_state.h"
#include "frame/ambient_creatures.h"
#include "frame/draw_support.h"
#include "frame/environment_passes.h"
#include "frame/level_pictures.h"
#include "frame/level_textures.h"
#include "frame/render_targets.h"
#include "frame/weather.h"

namespace frame {

// Holds shell::letterbox_offset while the level draws into offscreen_scene with no offset.
// backdrop_shader_pass puts it back.
float saved_letterbox_offset = 0;
// The sky's alpha from the last draw_sky_behind, kept outside the file.
int32_t sky_draw_alpha = 255;

namespace {

// The creatures_layer value that draws the ambient creatures here, behind the background.
constexpr int32_t creatures_behind = 3;
constexpr int32_t animated_backdrop = 7;
constexpr float sky_width = 1920;

level::episode_record& env() { return level::episode_env; }

void redirect_to_scene()
{
    // Both surfaces are fetched on first use only and kept.
    if (!scene_surface) scene_surface = gfx::texture_surface(offscreen_scene);
    if (!back_buffer_surface) back_buffer_surface = gfx::back_buffer_surface();
    gfx::set_render_target(scene_surface);
    // The offset is zeroed so the level drawing into the scene is not shifted.
    saved_letterbox_offset = shell::letterbox_offset;
    shell::letterbox_offset = 0;
}

// draw_environment draws this before redirect_to_scene, so it lands on the back buffer.
void draw_night_sky()
{
    gfx::sprite_begin(shell::main_sprite, gfx::sprite_alpha_blend);
    shell::draw_picture(night_sky_picture, nullptr, 0, 0, scene_tint());
    if (env().night_picture_on) {
        // A 66 x 66 piece of anim_atlas is drawn at the episode's night picture place, at the
        // stars' alpha.
        const gfx::rect moon{1530, 510, 1596, 576};
        shell::draw_picture(screens::anim_atlas, &moon, static_cast<float>(env().night_picture_x),
                            static_cast<float>(env().night_picture_y), tint_with_alpha(env().stars_alpha));
    }
    gfx::sprite_end(shell::main_sprite);
}

// Drawn without blending, the blank picture leaves the target transparent black.
void clear_scene()
{
    gfx::sprite_begin(shell::main_sprite, 0);
    shell::draw_picture(screens::blank_picture, nullptr, 0, 0, 0xFFFFFFFF);
    gfx::sprite_end(shell::main_sprite);
}

// The scrolling sky: two copies side by side, the second where the first
// comes from.
void draw_scrolling_sky(uint32_t colour)
{
    level::episode_record& e = env();
    // The offset is reset once it is more than a full width either way, then advanced. For
    // example, 1921 becomes 0 and then 0 + speed.
    if (e.sky_scroll_x > sky_width || e.sky_scroll_x < -sky_width) e.sky_scroll_x = 0;
    e.sky_scroll_x += e.sky_scroll_speed;
    shell::draw_picture(sky_picture, nullptr, e.sky_scroll_x, e.sky_y, colour);
    // The second copy sits one width behind the direction of travel. For example, at speed 2 and x
    // 100 it is at -1820, filling the gap on the left.
    const float other = e.sky_scroll_speed > 0 ? e.sky_scroll_x - sky_width : e.sky_scroll_x + sky_width;
    shell::draw_picture(sky_picture, nullptr, other, e.sky_y, colour);
}

void draw_sky_behind()
{
    level::episode_record& e = env();
    // Rain adds up to 240 and the sum is clamped at 255. For example, sky_alpha 100 with
    // rain_strength 0.5 gives 220.
    sky_draw_alpha = std::min(255, e.sky_alpha + cut_to_int(240 * level_state.rain_strength));
    const uint32_t colour = tint_with_alpha(sky_draw_alpha);
    if (e.sky_back_on) shell::draw_picture(sky_back_picture, nullptr, 0, 0, colour);
    draw_scrolling_sky(colour);
    // While the day turns (day_rate > 0), the back sky is laid over again at addR's share of 255.
    if (e.evening_sky_on && day_rate > 0 && addR > 0)
        shell::draw_picture(sky_back_picture, nullptr, 0, 0, tint_with_alpha(std::min(255, cut_to_int(addR * 255))));
}

// Frames lie in a grid read row by row. For example, with 4 columns, after column 3 the source
// moves down one step_y and back to start_x. After frame_count frames, everything returns to the
// start.
void next_backdrop_frame()
{
    level::episode_record& e = env();
    e.backdrop_frame += 1;
    if (e.backdrop_frame == e.backdrop_frame_count) {
        e.backdrop_frame = 0;
        e.backdrop_column = 0;
        e.backdrop_src_x = e.backdrop_start_x;
        e.backdrop_src_y = e.backdrop_start_y;
        return;
    }
    e.backdrop_column += 1;
    if (e.backdrop_column == e.backdrop_columns) {
        e.backdrop_src_y += e.backdrop_step_y;
        e.backdrop_column = 0;
        e.backdrop_src_x = e.backdrop_start_x;
    } else {
        e.backdrop_src_x += e.backdrop_step_x;
    }
}

void draw_animated_backdrop()
{
    level::episode_record& e = env();
    const float x = static_cast<float>(e.backdrop_draw_x), y = static_cast<float>(e.backdrop_draw_y);
    const gfx::rect r{e.backdrop_src_x, e.backdrop_src_y, e.backdrop_src_x + e.backdrop_frame_w,
                      e.backdrop_src_y + e.backdrop_frame_h};
    shell::draw_picture(backdrop_animation_picture, &r, x, y, scene_tint());
    // With a fade step the frames cross-fade: the next frame's alpha climbs by the step each call
    // and, past 255, the frame advances. Otherwise a tick count sets the pace.
    if (e.backdrop_fade_step > 0) {
        // Cross-fade into the next frame.
        const gfx::rect next{r.left + e.backdrop_step_x, r.top, r.right + e.backdrop_step_x, r.bottom};
        shell::draw_picture(backdrop_animation_picture, &next, x, y, tint_with_alpha(e.backdrop_fade_alpha));
        e.backdrop_fade_alpha += e.backdrop_fade_step;
        if (e.backdrop_fade_alpha > 255) {
            e.backdrop_fade_alpha = 0;
            next_backdrop_frame();
        }
    } else if (++e.backdrop_tick >= e.backdrop_ticks_per_frame) {
        e.backdrop_tick = 0;
        next_backdrop_frame();
    }
}

// The backdrop, shaded, goes to the back buffer; the offscreen scene then
// starts again from layer 1 (its alpha included), over which the level is
// drawn.
void backdrop_shader_pass()
{
    // The open main batch must end before the render target changes.
    gfx::sprite_end(shell::main_sprite);
    gfx::set_render_target(back_buffer_surface);
    shell::letterbox_offset = saved_letterbox_offset;
    gfx::sprite_begin(shell::post_sprite, gfx::sprite_alpha_blend);
    set_shader_constants(env().backdrop_shader, false);
    shell::set_draw_pos_scaled_origin();
    gfx::sprite_draw(shell::post_sprite, offscreen_scene, nullptr, 0, 0, shell::draw_pos.x, shell::draw_pos.y,
                     scene_tint());
    gfx::sprite_end(shell::post_sprite);
    gfx::set_render_target(scene_surface);
    shell::letterbox_offset = 0;
    gfx::sprite_begin(shell::main_sprite, 0);
    // Drawn with no blending, layer 1 replaces the scene's content, alpha included.
    shell::draw_picture(layer1_picture, nullptr, 0, 0, scene_tint());
    gfx::sprite_end(shell::main_sprite);
    backdrop_drawn = 1;
    // Reopens the main batch for the level drawing that follows.
    begin_level_batch();
}

}  // namespace

void draw_environment()
{
    // When neither mode is on, nothing is redirected and the level draws straight to the back
    // buffer.
    backdrop_drawn = 0;
    const level::episode_record& e = env();
    if (e.day_night_on) {
        // The day and night cycle advances only when episode_look is 0.
        if (e.episode_look == 0) day_night_step();
        if (e.night_sky_on) draw_night_sky();
        redirect_to_scene();
        // Clearing after the redirect starts the scene transparent, so the night sky on the back
        // buffer shows through.
        if (e.night_sky_on) clear_scene();
    } else if (e.episode_look_on) {
        episode_look_step();
        redirect_to_scene();
    }
}

void begin_level_batch()
{
    gfx::sprite_begin(shell::main_sprite, gfx::sprite_alpha_blend);
    // In day and night episodes the batch also uses the shell's alpha max blend.
    if (env().day_night_on) shell::set_alpha_max_blend();
}

void draw_backdrop()
{
    level::episode_record& e = env();
    // Order sets the depth. Sky mode 1 lies under the creatures, backdrop, bolt and background,
    // while mode 2 scrolls over the background.
    if (e.sky_mode == 1) draw_sky_behind();
    if (e.creatures_layer == creatures_behind) ambient_creatures_step();
    if (e.backdrop_anim_mode == animated_backdrop) draw_animated_backdrop();
    draw_bolt_and_rainbow();
    shell::draw_picture(screens::screen_background, nullptr, 0, 0, scene_tint());
    if (e.sky_mode == 2) draw_scrolling_sky(scene_tint());
    // The shader pass needs day and night and a shader other than -1.
    if (e.day_night_on && e.backdrop_shader != -1) backdrop_shader_pass();
}

}  // namespace frame
