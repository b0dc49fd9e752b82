// The objects of a freshly read level in the grids, and the random start
// values of toggle walls, plants and the ambient decorations.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "core/level_records.h"
#include "level/bridges.h"
#include "level/level_setup.h"
#include "platform/system/system.h"

namespace level {

namespace {

// A value from 0 to n - 1; n must be positive.
int32_t r(int32_t n) { return sys::crt_rand() % n; }

void set_cells(uint32_t index, std::initializer_list<std::pair<int, int>> cells)
{
    for (auto [x, y] : cells) set_object_at_cell(x, y, index);
}

// Machines with a footprint write it to the object grid. A lift marks only its roof row y and
// floor row y + 3, leaving the middle open. A U catcher marks its columns x and x + 3, three rows
// tall, plus the bottom row's inner cells. A frame marks its top row and both sides. A passive
// crane stays off the grid.
void register_machine(uint32_t i)
{
    level_object& o = level_objects[i];
    const int x = o.cell_x, y = o.cell_y;
    switch (o.kind) {
    case kind_block:
    case kind_magnet: set_cells(i, {{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}}); break;
    case kind_crane:
        if (!o.passive) set_cells(i, {{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}});
        break;
    case kind_lift: set_cells(i, {{x, y}, {x + 1, y}, {x, y + 3}, {x + 1, y + 3}}); break;
    case kind_u_catcher:
        set_cells(i, {{x, y}, {x, y + 1}, {x, y + 2}, {x + 3, y}, {x + 3, y + 1}, {x + 3, y + 2}, {x + 1, y + 2},
                      {x + 2, y + 2}});
        break;
    case kind_frame:
        set_cells(i, {{x, y}, {x + 1, y}, {x + 2, y}, {x + 3, y}, {x, y + 1}, {x + 3, y + 1}, {x, y + 2},
                      {x + 3, y + 2}});
        break;
    case kind_conveyor: {
        // The width comes from the level file: the belt's last column is
        // kept on the grid.
        const int64_t last = std::min<int64_t>(static_cast<int64_t>(x) + o.width / cell_px - 1, level_width - 1);
        o.cell2_x = static_cast<int32_t>(std::max<int64_t>(last, static_cast<int64_t>(x) - 1));
        grid_fill_cells(i, std::max(x, 0), y, o.cell2_x, y, false);
        break;
    }
    case kind_bridge: setup_bridge(i); break;
    default: break;
    }
}

bool kept_off_static_grid(int32_t kind)
{
    return kind == kind_lever || kind == kind_plate || kind == kind_toggle_wall || kind == kind_plant ||
           kind == kind_teleport_a || kind == kind_teleport_b;
}

// Stacked one-way gates animate in step with the one above.
void align_stacked_gates()
{
    for (int x = 0; x < level_width; ++x) {
        int y = 0;
        while (y < level_height - 2) {
            const level_object* upper = object_ref(static_object_at_cell(x, y));
            if (upper && upper->kind == kind_one_way_gate && upper->cell_y == y) {
                level_object* lower = object_ref(static_object_at_cell(x, y + 2));
                if (lower && lower->kind == kind_one_way_gate) lower->anim[3] = upper->anim[3];
                y += 2;
            } else {
                y += 1;
            }
        }
    }
}

// px_y falls in y_base .. y_base + y_range - 1, and anim[3] in 0..82.
void flyer_common(level_object& o, int32_t y_base, int32_t y_range)
{
    o.px_y = y_base + r(y_range);
    o.anim[3] = r(83);
}

void glider_rest(level_object& o, int32_t y_range)
{
    o.px_y = 100 + r(y_range);
    o.counter = r(2001);
    o.timer = static_cast<float>(300 + r(301));
    o.motion_b = static_cast<float>(30 + r(31));
    o.anim[3] = r(59);
}

// The drifting kinds: 0x108..0x10b and 0x110..0x115.
void drifter(level_object& o, bool from_left)
{
    // From the left px_x is -1920..1920, otherwise 0..3840.
    o.px_x = from_left ? r(3841) - 1920 : r(3841);
    o.counter = 10 * o.px_x;
    const bool wide = o.kind == 0x108 || o.kind == 0x109;
    // Wide kinds draw 8..14, the others 7..11. anim[2] is 2 below 11 or 9 respectively, so a wide
    // counter2 of 9 gives 2.
    o.counter2 = wide ? 8 + r(7) : 7 + r(5);
    o.anim[2] = o.counter2 < (wide ? 11 : 9) ? 2 : 1;
    o.px_y = 100 + r(881);
    o.toggle_a = r(2001);
    o.timer = static_cast<float>(300 + r(301));
    o.motion_b = static_cast<float>(30 + r(51));
    o.anim[3] = r(59);
}

void decoration_start(level_object& o)
{
    switch (o.kind) {
    case 0x104:
        o.px_x = -15000 - r(15001);
        flyer_common(o, 50, 896);
        break;
    case 0x105:
        o.px_x = 16920 + r(15001);
        flyer_common(o, 50, 896);
        break;
    case 0x106:
        o.px_x = -7500 - r(7501);
        glider_rest(o, 746);
        break;
    case 0x107:
        o.px_x = 9420 + r(7501);
        glider_rest(o, 746);
        break;
    case 0x108:
    case 0x10a:
    case 0x110:
    case 0x112:
    case 0x114: drifter(o, true); break;
    case 0x109:
    case 0x10b:
    case 0x111:
    case 0x113:
    case 0x115: drifter(o, false); break;
    case 0x10c: {
        const int32_t a = r(30001);
        const int32_t b = r(30001);
        // The sum of two draws lies in -10000..-70000 and is centred near -40000.
        o.px_x = -10000 - a - b;
        o.px_y = 300 + r(481);
        o.counter = r(2001);
        o.timer = static_cast<float>(200 + r(51));
        o.motion_b = static_cast<float>(30 + r(31));
        break;
    }
    case 0x116:
    case 0x117:
        // anim[2] is 3 or 4, and motion_b is then 28.0..32.0 or 18.0..22.0.
        o.motion_a = static_cast<float>(o.kind == 0x116 ? -100 + r(1841) : 100 + r(1821));
        o.timer_reset = static_cast<float>(r(1381)) - 150.0f;
        o.anim[2] = 3 + r(2);
        o.motion_b = static_cast<float>((o.anim[2] == 4 ? 180 : 280) + r(41)) / 10.0f;
        o.anim[3] = r(53);
        break;
    case 0x118:
    case 0x119:
        o.px_x = o.kind == 0x118 ? -7500 - r(7501) : 9420 + r(7501);
        o.px_y = 50 + r(51);
        o.anim[3] = r(83);
        o.counter = r(2001);
        o.motion_b = static_cast<float>(30 + r(31));
        o.timer = static_cast<float>(300 + r(301));
        break;
    case 0x13c:
        o.sprite_x = 0;
        o.sprite_y = 0;
        o.anim[3] = 18;
        o.sprite_rect.left = 1080;
        o.sprite_rect.right = 1140;
        break;
    case 0x140: o.counter2 = o.anim[3]; break;
    default: break;
    }
}

void set_target_word(level_object& o, int byte_offset, int32_t value)
{
    std::memcpy(o.targets + byte_offset, &value, sizeof value);
}

}  // namespace

// Any index that names no object does nothing. A subtype 1 wall starts at sprite column 806, other
// walls at 0.
void init_wall_and_plant_sprites(int32_t index)
{
    level_object* o = object_ref(static_cast<uint32_t>(index));
    if (!o) return;
    if (o->kind == kind_toggle_wall) {
        const int32_t left = o->subtype == 1 ? 806 : 0;
        set_rect(&o->sprite_rect, left, 1540, left + 60, 1600);
        o->sprite_x = left;
        o->sprite_y = 1540;
        o->anim[7] = 2;
    } else if (o->kind == kind_plant) {
        // The period is 5..7, counter2 0..16 and the start 0..33.
        set_target_word(*o, 12, 5 + r(3));  // picture period
        o->counter2 = r(17);
        set_target_word(*o, 8, r(34));  // the second strip's start picture
        set_rect(&o->sprite_rect, 0, 1815, 60, 1875);
        o->sprite_x = 0;
        o->sprite_y = 1815;
        o->anim[7] = 2;
    }
}

void register_level_objects()
{
    // Both object grids are emptied and every uncovered_cells byte is set to 1 before registering.
    std::memset(object_grid, 0, sizeof object_grid);
    std::memset(static_object_grid, 0, sizeof static_object_grid);
    std::memset(uncovered_cells, 1, sizeof uncovered_cells);

    // The census bounds stay within the table whatever the file held.
    const int32_t statics_from = first_static_object < max_objects ? first_static_object : max_objects;
    const int32_t decorations_from = first_decoration_object < max_objects ? first_decoration_object : max_objects;
    const int32_t end = object_count < max_objects ? object_count : max_objects;

    for (int32_t i = 1; i < statics_from; ++i) register_machine(static_cast<uint32_t>(i));
    for (int32_t i = statics_from; i < decorations_from; ++i) {
        level_object& o = level_objects[i];
        // Sprites are set before the skip, so walls and plants get pictures although they stay off
        // the static grid.
        if (o.kind == kind_toggle_wall || o.kind == kind_plant) init_wall_and_plant_sprites(i);
        if (kept_off_static_grid(o.kind)) continue;
        set_static_object_at_cell(o.cell_x, o.cell_y, static_cast<uint32_t>(i));
        // A gate takes two rows, so its lower cell names it too.
        if (o.kind == kind_one_way_gate) set_static_object_at_cell(o.cell_x, o.cell_y + 1, static_cast<uint32_t>(i));
    }
    // This must run after every static is registered, since it reads the static grid.
    align_stacked_gates();
    for (int32_t i = decorations_from; i < end; ++i) decoration_start(level_objects[i]);
}

}  // namespace level
