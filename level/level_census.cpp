/*
 * Counts the loaded objects to derive the index ranges the updaters walk, and sets the flags that
 * say which kinds and features the level has. scan_level_objects fixes first_machine_object,
 * first_static_object, first_decoration_object and object_count, and scan_level_features and
 * recount_blocks rely on these, so it runs first. recount_blocks redoes only the block flags after
 * a block changes material or is removed. clear_level_tables zeroes every table and then runs both
 * scans, so the flags describe the empty level.
 */
#include "level/level_census.h"

#include <cstring>

#include "core/level_records.h"
#include "core/rotation_sound.h"

namespace level {

// The presence flag that gates a kind's updater, or -1.
static int has_kind_flag(int32_t kind)
{
    // Both shooter kinds share one flag; any kind not listed returns -1 and sets no flag.
    switch (kind) {
    case kind_lever: return has_lever;
    case kind_plate: return has_plate;
    case kind_block: return has_block;
    case kind_lift: return has_lift;
    case kind_bridge: return has_bridge;
    case kind_u_catcher: return has_u_catcher;
    case kind_toggle_wall: return has_toggle_wall;
    case kind_conveyor: return has_conveyor;
    case kind_crane: return has_crane;
    case kind_magnet: return has_magnet;
    case kind_shooter:
    case kind_shooter_open: return has_shooter;
    case kind_teleport_a: return has_teleport_a;
    case kind_teleport_b: return has_teleport_b;
    case kind_laser: return has_laser;
    case kind_one_way_gate: return has_one_way_gate;
    case kind_deadly: return has_deadly;
    case kind_generator: return has_generator;
    case kind_fast_shooter: return has_fast_shooter;
    default: return -1;
    }
}

void scan_level_objects()
{
    // The counts become start indices counted from slot 1. For example, 5 blocks give
    // first_machine_object 6, 8 interactive moving objects give first_static_object 9, and 4
    // interactive static objects then give first_decoration_object 13.
    int blocks = 0, machines = 0, statics = 0;
    for (int i = 1; i < max_objects; ++i) {
        const level_object& o = level_objects[i];
        if (o.kind == kind_block) ++blocks;
        if (o.interactive && !o.is_static) ++machines;
        if (o.interactive && o.is_static) ++statics;
    }
    first_machine_object = 1 + blocks;
    first_static_object = 1 + machines;
    first_decoration_object = first_static_object + statics;
    // object_count stops at the first empty slot after slot 0, or is max_objects when no slot is
    // empty. The later loops stop there, so objects past a gap are not scanned.
    object_count = max_objects;
    for (int i = 1; i < max_objects; ++i)
        if (level_objects[i].kind == 0) {
            object_count = i;
            break;
        }

    // The flags and counters are cleared before the scan, so a kind that is gone from the level
    // reads 0.
    std::memset(level_has_kind, 0, sizeof level_has_kind);
    light_object = 0;
    level_dark = 0;
    collectibles_total = 0;
    collectibles_taken = 0;
    all_collected = 0;

    for (int i = 1; i < object_count; ++i) {
        level_object& o = level_objects[i];
        int flag = has_kind_flag(o.kind);
        if (flag >= 0) level_has_kind[flag] = 1;
        if (o.kind == kind_collectible) ++collectibles_total;
        // With several lights the last one found becomes light_object; any light that is on makes
        // the level dark and sets its counter to 255.
        if (o.kind == kind_light) {
            light_object = i;
            if (o.on) {
                level_dark = 1;
                o.counter = 255;
            }
        }
    }
    // A level without collectibles counts as fully collected from the start.
    if (collectibles_total == 0) all_collected = 1;
}

void scan_level_features()
{
    level_has_help = 0;
    has_logic_gates = 0;
    has_sound_emitters = 0;
    has_foreground_layer = 0;
    buoyant_blocks_left = 0;
    rotating_decorations = 0;
    rotation_class_high = 0;
    frame::rotation_sound_busy = 0;
    for (int i = 1; i < object_count; ++i) {
        const level_object& o = level_objects[i];
        if (o.kind == kind_help) level_has_help = 1;
        if (o.kind == kind_logic_gate) has_logic_gates = 1;
        if (o.kind == kind_sound_emitter) has_sound_emitters = 1;
        if (o.kind == kind_foreground_marker) has_foreground_layer = 1;
        if (o.kind == kind_block && material_is_buoyant(o.subtype)) buoyant_blocks_left = 1;
        // A nonzero deco_params[2] below 1001, negatives included, sets rotating_decorations;
        // above 1000 it sets rotation_class_high; zero sets neither.
        int32_t rotation = o.deco_params[2];
        if (rotation != 0 && rotation < 1001) rotating_decorations = 1;
        if (rotation > 1000) rotation_class_high = 1;
    }
}

void recount_blocks()
{
    // Only slots before first_machine_object are checked. Both flags are cleared first, so a level
    // whose last block went reports no blocks.
    level_has_kind[has_block] = 0;
    buoyant_blocks_left = 0;
    for (int i = 1; i < first_machine_object && i < max_objects; ++i) {
        const level_object& o = level_objects[i];
        if (o.kind != kind_block) continue;
        level_has_kind[has_block] = 1;
        if (material_is_buoyant(o.subtype)) buoyant_blocks_left = 1;
    }
}

void clear_level_tables()
{
    std::memset(level_objects, 0, sizeof level_objects);
    std::memset(characters, 0, sizeof characters);
    std::memset(terrain, 0, sizeof terrain);
    std::memset(object_grid, 0, sizeof object_grid);
    std::memset(static_object_grid, 0, sizeof static_object_grid);
    // uncovered_cells is the only table filled with byte 1 rather than zeroed.
    std::memset(uncovered_cells, 1, sizeof uncovered_cells);
    std::memset(crack_grid, 0, sizeof crack_grid);
    active_character = 0;
    chars_present = 0;
    chars_at_exit = 0;
    character_dead = 0;
    scan_level_objects();
    scan_level_features();
}

}  // namespace level
