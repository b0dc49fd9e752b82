#include "core/character_start.h"

#include <cstring>

#include "core/level_records.h"
#include "platform/system/system.h"

namespace level {

void init_character_start(int c, int32_t px_x, int32_t px_y)
{
    if (c < 0 || c >= character_count) return;
    character& ch = characters[c];
    ch.state = state_idle_front;
    ch.present = px_x < absent_start_x ? 1 : 0;
    ch.active = 0;
    ch.dead = 0;
    ch.die_on_landing = 0;
    ch.asleep = 0;
    ch.body_falling = 0;
    // Without this an absent character would still count as waiting and
    // reappear at the teleport of an earlier level.
    ch.waiting = 0;
    // No teleport cells (-1, outside the grid): a character that vanishes
    // comes back only at cells this level's teleports recorded, never at a
    // destination left over from an earlier level.
    ch.tp_from_x = ch.tp_from_y = -1;
    ch.tp_to_x = ch.tp_to_y = -1;
    ch.frames_left = 0;
    ch.fall_count = 0;
    ch.post_move_timer = 0;
    ch.riding = 0;
    ch.idle_timer = 10000 + sys::crt_rand() % 5001;
    ch.px_x = px_x;
    ch.px_y = px_y;
    ch.cell_x = px_x / cell_px;
    ch.cell_y = px_y / cell_px;
    ch.prev_x = ch.hit_x = ch.cell_x;
    ch.prev_y = ch.hit_y = ch.cell_y;
    std::memset(ch.track, 0, sizeof ch.track);
    ch.anim_on = 0;
    ch.anim_picture = 0;
    ch.anim_picture_count = 0;
    ch.anim_tick = 0;
    ch.anim_ticks_per_picture = 0;
    ch.anim_strip_x = 1830;
    ch.anim_strip_y = 0;
    ch.anim_width = 30;
    ch.anim_height = 60;
    set_rect(&ch.anim_rect, 1830, 0, 1860, 60);
    ch.draw_dx = 0;
    ch.draw_dy = 0;
    ch.anim_once = 1;
}

}  // namespace level
