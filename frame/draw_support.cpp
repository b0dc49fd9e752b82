/*
 * Helpers the drawing passes share: tints that follow scene_alpha, the strip advance of an
 * animated object, a saturating float-to-int cut, index bounds for the object table, and
 * bank-sample playback that drops out-of-range slots. advance_object ticks, steps and wraps the
 * frame, then calls set_strip_rect, which moves the rectangle along the strip by width plus gap
 * per frame.
 */
#include "frame/draw_support.h"

#include <algorithm>

#include "audio/sound_bank.h"
#include "core/episode_env.h"
#include "core/picture_drawing.h"
#include "files/settings.h"
#include "frame/level_frame.h"

namespace frame {

uint32_t scene_tint() { return shell::tint(255, scene_alpha); }

uint32_t tint_with_alpha(int32_t alpha) { return shell::tint(alpha, scene_alpha); }

void set_strip_rect(level::level_object& o)
{
    // Example: sprite_x 100, width 30, gap 2, frame 3 gives left 196 and right 226.
    o.sprite_rect.left = o.sprite_x + (o.width + o.anim[anim_gap]) * o.anim[anim_frame];
    o.sprite_rect.right = o.sprite_rect.left + o.width;
}

advance_result advance_object(level::level_object& o)
{
    int32_t* a = o.anim;
    if (a[anim_run] == 0) return advance_result::none;
    // Reaching or passing the period and the last frame: values from the
    // level file that start beyond them then wrap at once instead of
    // counting up without end.
    a[anim_tick] += 1;
    if (a[anim_tick] < a[anim_period]) return advance_result::tick;
    a[anim_tick] = 0;
    a[anim_frame] += 1;
    advance_result result = advance_result::frame;
    if (a[anim_frame] >= a[anim_frame_count]) {
        a[anim_frame] = 0;
        result = advance_result::wrapped;
    }
    set_strip_rect(o);
    return result;
}

int32_t cut_to_int(double v)
{
    // Only a NaN is unequal to itself.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int32_t>(v);
}

// Loops using this start at index 1 at the lowest.
int32_t range_start(int32_t first) { return std::max(first, 1); }

int32_t range_end(int32_t end) { return std::min(end, level::max_objects); }

void play_bank_at(int32_t slot, int32_t frequency)
{
    // An out-of-range slot plays nothing.
    if (slot < 0 || slot >= audio::bank_size) return;
    audio::play_sample(audio::sound_samples[slot], frequency, files::sound_volume);
}

int32_t water_slot(int32_t normal, int32_t underwater) { return level::episode_env.underwater ? underwater : normal; }

}  // namespace frame
