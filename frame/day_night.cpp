// The day-and-night cycle and the special looks: the shader constants that
// follow the time of day, the weather and the end of a level.
#include <algorithm>

#include "core/current_level.h"
#include "core/environment.h"
#include "core/episode_env.h"
#include "core/level_panels.h"
#include "core/level_phase.h"
#include "core/shader_table.h"
#include "core/weather_state.h"
#include "frame/draw_support.h"
#include "frame/environment_passes.h"
#include "frame/level_frame.h"
#include "frame/weather.h"

namespace frame {

float bw_intensity = 0;
float light_intensity = 1;
float addR = 0;
float addG = 0;
float addB = 0;
float time = 0;
float cb_intensity = 0;
float day_clamped = 0;
float night_depth = 0;

namespace {

// The seven factors after the phase, rate and bounds.
enum day_night_param : int {
    // Indices into episode_env.day_night_params; day_night_step reads the bounds and the factors,
    // not start_phase or start_rate.
    start_phase,
    start_rate,
    lower_bound,
    upper_bound,
    light_day,
    light_night,
    bw_day,
    bw_night,
    red_falling,
    red_rising,
    blue_night,
};

// 2 pi as a float; time wraps to 0 once it passes this.
constexpr float full_turn = 6.2831855f;

}  // namespace

void day_night_step()
{
    level::episode_record& env = level::episode_env;
    const float* p = env.day_night_params;
    day_phase += day_rate;
    // The phase bounces: past either bound the rate flips sign and day_turned is set, but the
    // phase is not pulled back, so it may overshoot by one step.
    if (day_phase > p[upper_bound] || day_phase < p[lower_bound]) {
        day_rate = -day_rate;
        level_state.day_turned = 1;
    }
    // Only 0..2 of the phase shapes the look: below 1 is day toward dusk, 1..2 is night with d = c
    // - 1 in 0..1. Example: phase 1.5 gives c 1.5 and d 0.5.
    const float c = std::clamp(day_phase, 0.0f, 2.0f);
    const float d = c - 1;
    day_clamped = c;
    night_depth = d;
    addG = addB = 0;
    // Rising and falling phases use separate red factors, so dawn and dusk can tint differently.
    const float red = day_rate > 0 ? p[red_rising] : p[red_falling];
    env.sky_alpha = 255;
    env.stars_alpha = 0;
    if (c < 1) {
        bw_intensity = p[bw_day] * c;
        light_intensity = 1 - p[light_day] * c;
        addR = red * c;
    } else {
        if (env.night_sky_on) {
            // The sky fades across the night and the stars begin only past d 0.5. Example: d 0.75
            // gives sky (0.25 * 255 cut) 63 and stars (0.25 * 510 cut) 127.
            env.sky_alpha = cut_to_int((1 - d) * 255);
            if (env.night_picture_on) env.stars_alpha = std::max(0, cut_to_int((d - 0.5f) * 510));
        }
        // At c = 1 and d = 0 both branches give the same bw, light and red, so the constants do
        // not jump at the boundary; red then fades out as blue rises.
        bw_intensity = p[bw_day] + p[bw_night] * d;
        light_intensity = 1 - (p[light_day] + p[light_night] * d);
        addR = red * (1 - d);
        addB = p[blue_night] * d;
    }
    weather_shade_step();
}

void episode_look_step()
{
    switch (level::episode_env.episode_look) {
    case 1:
        // Look 1: the waves' strength follows the scene fade, and their phase advances 0.03 per
        // step.
        cb_intensity = static_cast<float>(scene_alpha) / 255.0f;
        time += 0.03f;
        if (time > full_turn) time = 0;
        break;
    case 2:
        addR = addG = 0;
        addB = 0.6f;
        bw_intensity = 0.65f;
        light_intensity = 0.65f;
        break;
    case 3: {
        addR = addG = addB = 0;
        light_intensity = 1;
        bw_intensity = 0;
        const message_record& m = level_message;
        // Full black and white once two thirds of the message has run (1.5 * frames / duration
        // capped at 1); a zero duration leaves it at 0.
        if (level_phase == phase_completed && m.duration != 0)
            bw_intensity = std::min(1.0f, 1.5f * static_cast<float>(m.frames) / static_cast<float>(m.duration));
        break;
    }
    default: break;
    }
}

void set_shader_constants(int32_t shader, bool scene_pass)
{
    // An index outside the table or a null shader returns without touching the device's shader.
    if (shader < 0 || static_cast<size_t>(shader) >= shell::shader_table.size()) return;
    gfx::pixel_shader* s = shell::shader_table[static_cast<size_t>(shader)].shader;
    if (!s) return;
    if (shader == 0 || shader == 1) {
        if (scene_pass && level::level_episode == 6) {
            // The desert's level is shaded half as much as its sky; the
            // next step computes both afresh.
            bw_intensity /= 1.5f;
            // Example: bw 0.6 becomes 0.4 and light 0.5 becomes 0.75.
            light_intensity += (1 - light_intensity) / 2;
        }
        gfx::pixel_shader_set_float(s, "bw_intensity", bw_intensity);
        gfx::pixel_shader_set_float(s, "light_intensity", light_intensity);
        gfx::pixel_shader_set_float(s, "addR", addR);
        gfx::pixel_shader_set_float(s, "addG", addG);
        gfx::pixel_shader_set_float(s, "addB", addB);
    } else if (shader == 2) {
        gfx::pixel_shader_set_float(s, "time", time);
        gfx::pixel_shader_set_float(s, "cb_intensity", cb_intensity);
    }
    // Any valid index is set, including shaders other than 0..2, which get no constants.
    gfx::set_pixel_shader(s);
}

}  // namespace frame
