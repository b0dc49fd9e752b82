#include "level/crumbling.h"

#include <initializer_list>

#include "audio/sound_bank.h"
#include "core/level_records.h"
#include "level/sound_events.h"

namespace level {

namespace {

constexpr int32_t crumble_frames_timer = 90;

}  // namespace

void start_crumble(int x, int y)
{
    if (!cell_inside(x, y)) return;
    for (const crumble_entry& e : crumble_list)
        if (e.timer > 0 && e.x == x && e.y == y) return;
    for (crumble_entry& e : crumble_list) {
        if (e.timer != 0) continue;
        e.x = static_cast<uint8_t>(x);
        e.y = static_cast<uint8_t>(y);
        e.timer = crumble_frames_timer;
        set_crack(x, y, 0);
        raise_loudness(&sound_event_volumes[event_crumble], audio::distance_volume(x, y, 1.3f));
        return;
    }
    // All entries in use: the request is dropped.
}

void crumble_tick()
{
    for (crumble_entry& e : crumble_list) {
        if (e.timer <= 0) continue;
        // The list comes from saved positions too: the grid accessors leave
        // an entry outside the level touching nothing.
        set_crack(e.x, e.y, static_cast<uint8_t>(crack_at(e.x, e.y) + 1));
        // Three steps a frame above 76, two down to 38, then one.
        e.timer -= 1;
        for (int32_t extra = 0; e.timer > 0 && extra < e.timer / 38; ++extra) e.timer -= 1;
        if (e.timer <= 0) {
            e.timer = 0;
            set_terrain(e.x, e.y, terrain_empty);
        }
    }
}

void crumble_under_characters()
{
    for (const character& ch : characters) {
        if (!ch.present || ch.frames_left != 0) continue;
        const int cx = ch.px_x / cell_px, cy = ch.px_y / cell_px;
        for (uint8_t kind : {terrain_crumble_under, terrain_crumble_over}) {
            if (cy > 0 && terrain_at(cx, cy - 1) == kind) start_crumble(cx, cy - 1);
            if (cy < 33 && terrain_at(cx, cy + 2) == kind) start_crumble(cx, cy + 2);
        }
    }
}

}  // namespace level
