#pragma once
// A character's one-off animation: a strip of 30 x 60 pictures played once
// from its first picture, as a lever pull or a death shows it.
#include "core/level_records.h"

namespace level {

inline void start_once_animation(character& ch, int32_t strip_x, int32_t strip_y, int32_t pictures, int32_t first_tick,
                                 int32_t ticks_per_picture)
{
    ch.anim_strip_x = strip_x;
    ch.anim_strip_y = strip_y;
    ch.anim_picture_count = pictures;
    ch.anim_picture = -1;
    ch.anim_tick = first_tick;
    ch.anim_ticks_per_picture = ticks_per_picture;
    ch.anim_width = 30;
    ch.anim_height = 60;
    set_rect(&ch.anim_rect, strip_x, strip_y, strip_x + 30, strip_y + 60);
    ch.draw_dx = ch.draw_dy = 0;
    ch.anim_gap = 0;
    ch.anim_on = 1;
    ch.anim_once = 1;
}

}  // namespace level
