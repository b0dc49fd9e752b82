/*
 * Finds the toggle wall that can take in a block resting at a cell, and flips toggle walls whose
 * trigger is set. find_toggle_wall_at only accepts walls that are off, whose first target links to
 * a plant and whose area is free. update_toggle_walls consumes each trigger once.
 */
#include "level/toggle_walls.h"

#include "core/level_records.h"
#include "level/movement_queries.h"
#include "level/machines.h"
#include "level/object_links.h"

namespace level {

uint32_t find_toggle_wall_at(uint32_t* out, int x, int y)
{
    *out = 0;
    for (int i = first_static_object; i < first_decoration_object && i < max_objects; ++i) {
        const level_object& w = level_objects[i];
        if (w.kind != kind_toggle_wall || w.on || w.cell_x != x || w.cell_y != y) continue;
        const uint32_t output = w.targets[0];
        // A wall whose first target is not linked as a plant is skipped, and *out stays 0 for it.
        if (!linked_object(static_cast<int32_t>(output), kind_plant)) continue;
        *out = object_area_free(output);
        if (*out != 0) return static_cast<uint32_t>(i);
    }
    return 0;
}

}  // namespace level

namespace level {

void update_toggle_walls()
{
    for (int i = first_static_object; i < first_decoration_object && i < max_objects; ++i) {
        if (i < 1) continue;
        level_object& w = level_objects[i];
        if (w.kind != kind_toggle_wall || !w.triggered) continue;
        w.triggered = 0;
        // The trigger is consumed and `on` toggles. flag_c is set and counter restarts whichever
        // way the wall switched.
        w.on = w.on ? 0 : 1;
        w.flag_c = 1;
        w.counter = 0;
    }
}

}  // namespace level
