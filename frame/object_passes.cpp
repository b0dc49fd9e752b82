// The order of the object passes, their shared per-frame values, and the
// loop volumes that the updaters and decorations left for this frame.
#include "audio/bank_samples.h"
#include "audio/loop_sounds.h"
#include "frame/level_frame.h"
#include "frame/object_drawing.h"
#include "level/sound_events.h"

namespace frame {

int32_t character_draw_order[level::character_count] = {0, 1, 2};
int32_t step_samples[2] = {audio::sample_step, audio::sample_step_alt};
level::pixel_rect wall_look_a{};
level::pixel_rect wall_look_b{};

void play_loop_volumes()
{
    static void (*const controllers[level::loop_loudness_count])(int32_t) = {
        audio::set_loop_19,  audio::set_loop_37,  audio::set_loop_83, audio::set_loop_72,  audio::set_loop_117,
        audio::set_loop_53, audio::set_loop_36b, audio::set_loop_51, audio::set_loop_124, audio::set_loop_77,
    };
    for (int i = 0; i < level::loop_loudness_count; ++i) controllers[i](audio::scene_loudness(level::loop_loudness[i]));
}

void draw_object_passes()
{
    play_loop_volumes();
    draw_statics();
    draw_bridges();
    draw_toppling_decorations();
    draw_late_collectibles();
    draw_characters();
    draw_blocks();
    draw_front_objects();
}

}  // namespace frame
