/*
 * Defines the level-start state values and the set-up steps that depend on the loaded objects.
 * Toggle walls mark the terrain beside them solid, light-linked decorations take the light's
 * state, and teleports and listed decoration kinds get random animation starting points. The steps
 * rely on the index ranges and light_object that the census fixes, so they run after
 * scan_level_objects.
 */
#include "level/level_setup.h"

#include "core/level_records.h"
#include "platform/system/system.h"

namespace level {

uint8_t level_alt_sound_set = 0;
int32_t light_fade_step = 0;
uint8_t attempt_already_counted = 0;

void apply_toggle_walls_to_terrain()
{
    for (int i = first_static_object; i < first_decoration_object && i < max_objects; ++i) {
        const level_object& o = level_objects[i];
        if (o.kind != kind_toggle_wall) continue;
        const int x = o.cell_x, y = o.cell_y;
        // Subtype 0 marks the cells left and right of its two-wide, two-high body, and subtype 1
        // those above and below it; any other subtype marks nothing.
        if (o.subtype == 0) {
            const int cells[4][2] = {{x - 1, y}, {x + 2, y}, {x - 1, y + 1}, {x + 2, y + 1}};
            for (const auto& c : cells) set_terrain(c[0], c[1], terrain_solid);
        } else if (o.subtype == 1) {
            const int cells[4][2] = {{x, y - 1}, {x + 1, y - 1}, {x, y + 2}, {x + 1, y + 2}};
            for (const auto& c : cells) set_terrain(c[0], c[1], terrain_solid);
        }
    }
}

void init_linked_state_objects()
{
    // When light_object is 0, is not a light, or is off, every linked decoration takes the unlit
    // value 2 instead of 6.
    const level_object* light = object_ref(static_cast<uint32_t>(light_object));
    const bool lit = light && light->kind == kind_light && light->on;
    for (int i = first_decoration_object; i < object_count && i < max_objects; ++i) {
        level_object& o = level_objects[i];
        if (o.kind != kind_light_linked_decoration) continue;
        o.timer = 2.0f;
        o.anim[2] = lit ? 6 : 2;
        o.sprite_rect.left = 0;
        o.sprite_rect.top = 158;
    }
}

void init_teleport_animations()
{
    for (int i = 1; i < object_count && i < max_objects; ++i) {
        level_object& o = level_objects[i];
        if (o.kind != kind_teleport_b) continue;
        if (o.sprite_rect.left < 1384) {
            // A pulse with a period of its own, 70..80 frames.
            o.anim[2] = 70 + sys::crt_rand() % 11;
            // The starting point lies in 0..period, both ends included.
            o.anim[0] = sys::crt_rand() % (o.anim[2] + 1);
        } else if (o.sprite_rect.left == 1384) {
            o.anim[2] = 6;
            o.anim[5] = 20;
            o.anim[3] = sys::crt_rand() % 18;
        }
    }
}

static bool has_random_phase(int32_t kind)
{
    return (kind >= 0xd2 && kind <= 0xd7) || (kind >= 0xdc && kind <= 0xe0) || (kind >= 0xe6 && kind <= 0xe8) ||
           kind == 0xef;
}

void randomise_animation_phases()
{
    // Walks the whole table, not only up to object_count; empty slots fail the kind test and are
    // skipped.
    for (level_object& o : level_objects) {
        if (!has_random_phase(o.kind)) continue;
        // A decoration without a period keeps its stored phase.
        if (o.anim[2] <= 0) continue;
        // The phase falls in 0..period-1.
        o.anim[0] = sys::crt_rand() % o.anim[2];
    }
}

}  // namespace level
