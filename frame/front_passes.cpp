// The order of the passes in front of the objects, and the hand-over to the
// weather and the second sampler.
#include "core/current_level.h"
#include "core/drawing_objects.h"
#include "core/episode_env.h"
#include "core/weather_state.h"
#include "frame/ambient_creatures.h"
#include "frame/front_drawing.h"
#include "frame/render_targets.h"
#include "frame/weather.h"

namespace frame {

namespace {

constexpr int32_t creatures_in_front = 4;

}  // namespace

void hand_over_passes()
{
    const level::episode_record& e = level::episode_env;
    if (e.creatures_layer == creatures_in_front) ambient_creatures_step();
    if (level_state.weather_kind != 0) rain_and_lightning_step();
    if (e.layer5_sampler_on) {
        gfx::sprite_end(shell::main_sprite);
        refresh_sampler_target(level::level_episode);
        gfx::sprite_begin(shell::main_sprite, gfx::sprite_alpha_blend);
    }
}

void draw_front_passes() { hand_over_passes(); }

}  // namespace frame
