// The machines and signals of the text form: their fields and their
// pictures in the in-level atlas (anim.vkg).
#include <iterator>

#include "tools/mkdata/level_compiler.h"

namespace mkdata {

namespace {

using level::level_object;

void look(level_object& o, int x, int y, int w, int h)
{
    o.sprite_x = x;
    o.sprite_y = y;
    o.sprite_rect = {x, y, x + w, y + h};
}

constexpr int32_t lever = level::kind_lever, plate = level::kind_plate, lift = level::kind_lift,
                  conveyor = level::kind_conveyor, laser = level::kind_laser, gate = level::kind_one_way_gate,
                  magnet = level::kind_magnet, light = level::kind_light, logic_gate = level::kind_logic_gate,
                  emitter = level::kind_sound_emitter, bridge = level::kind_bridge, target = level::kind_target,
                  nim = level::kind_nim_terminal;

// A belt shows and moves by its running element: against its direction
// while it runs, 0 while it stands. A laser's and a gate's pictures run the
// way they point.
void set_running_element(level_object& o)
{
    o.anim[level::anim_run] = o.kind != conveyor ? o.subtype : o.effect ? -o.subtype : 0;
}

bool fits_across(const level_object& o, int cells) { return o.cell_x + cells <= level::level_width; }
bool fits_down(const level_object& o, int cells) { return o.cell_y + cells <= level::level_height; }
constexpr const char* off_grid = "it reaches off the grid";

void set_belt_width(level_object& o, int cells)
{
    o.width = cells * level::cell_px;
    o.cell2_x = o.cell_x + cells - 1;
}

void set_bridge_width(level_object& o, int cells)
{
    o.width = cells * level::cell_px;
    o.sprite_rect.right = o.width;
}

void set_bridge_height(level_object& o, int cells)
{
    o.height = cells * level::cell_px;
    o.sprite_rect.bottom = o.height;
}

// A target list: up to 20 objects, in the order the fields name them.
void count_target(level_object& o, int) { o.target_count += 1; }
bool room_for_target(const level_object& o, int) { return o.target_count < static_cast<int32_t>(std::size(o.targets)); }
void join_target(level_object& o, int index)
{
    for (uint8_t& slot : o.targets)
        if (slot == 0) {
            slot = static_cast<uint8_t>(index);
            return;
        }
}

// What a firing acts on: why `to` cannot be in the target list of `from`
// (object `from_index`), or nullptr. A logic gate of types 3 to 5 changes
// only for its sources a and b; a plate takes only a plate's firing (it
// sticks); a terminal only its own levers' (its buttons); a decoration only
// when it topples; the other kinds every firing.
constexpr int32_t toppling = 1001;  // a decoration's deco_params[2] when it topples

const char* refuses_firing(const level_object& from, int from_index, const level_object& to)
{
    switch (to.kind) {
    case level::kind_bridge:
    case lift:
    case conveyor:
    case level::kind_crane:
    case magnet:
    case laser:
    case gate:
    case level::kind_toggle_wall:
    case level::kind_generator:
    case light:
    case emitter:
    case level::kind_shooter:
    case level::kind_shooter_open:
    case level::kind_fast_shooter: return nullptr;
    case logic_gate:
        if (to.subtype < 3 || to.params[0] == from_index || to.params[1] == from_index) return nullptr;
        return ", which reacts only to its sources a and b";
    case plate: return from.kind == plate ? nullptr : ", which only a plate's firing acts on";
    case nim:
        if (from.kind == lever && terminal_button(to, from_index)) return nullptr;
        return ", which only its own levers (new, heap1 .. heap3, done) press";
    default:
        if (to.kind >= level::kind_first_decoration && to.deco_params[2] == toppling) return nullptr;
        return ", which no firing acts on";
    }
}

// A gate's source fires a target list.
const char* refuses_source(const level_object&, int, const level_object& to)
{
    if (to.kind == lever || to.kind == plate || to.kind == logic_gate || to.kind == target || to.kind == nim)
        return nullptr;
    return ", which fires nothing";
}

// The fields of the machines and of everything that fires a target list.
// A bridge is a rectangle of cells from its own, extending (dir) right,
// left, down or up; mode 0 solid, 1 pushing, 2 cover; stay: cells that stay
// out when retracted; loose: wall-side cells that are not solid; hold: a
// blocked start that no firing cancels; sound class; slow: half speed; out:
// it starts extended.
const object_field fields[] = {
    {"target", {lever, plate, logic_gate, target, nim}, 0, 0, count_target, link_any, join_target, room_for_target,
     "more than 20 targets", true, refuses_firing},
    {"a", {logic_gate}, 0, 0, nullptr, link_any, [](level_object& o, int t) { o.params[0] = t; }, nullptr, nullptr,
     false, refuses_source},
    {"b", {logic_gate}, 0, 0, nullptr, link_any, [](level_object& o, int t) { o.params[1] = t; }, nullptr, nullptr,
     false, refuses_source},
    {"reverse", {lever, plate, logic_gate, target, nim}, 0, 1,
     [](level_object& o, int v) { o.reverse = static_cast<uint8_t>(v); }},
    {"mode", {lever, plate}, 0, 3, [](level_object& o, int v) { (o.kind == lever ? o.subtype : o.effect) = v; }},
    {"uses", {lever, plate}, 0, 1000, [](level_object& o, int v) { o.counter2 = v; }},
    {"timer", {lever, plate}, 1, 100000, [](level_object& o, int v) { o.timer_reset = static_cast<float>(v); }},
    {"side", {plate}, 3, 6, [](level_object& o, int v) { o.subtype = v; }},
    {"class", {plate}, 0, 5, [](level_object& o, int v) { o.params[0] = v; }},
    {"quiet_release", {plate}, 0, 1, [](level_object& o, int v) { o.deco_params[2] = v; }},
    {"silent", {plate, lift, gate}, 0, 1, [](level_object& o, int v) { o.passive = static_cast<uint8_t>(v); }},
    {"down", {lift}, 0, 1, [](level_object& o, int v) { o.state = v ? 2 : 1; }},
    {"width", {conveyor}, 1, level::level_width, set_belt_width, link_none, nullptr, fits_across, off_grid},
    {"left", {conveyor, laser, gate}, 0, 1,
     [](level_object& o, int v) {
         o.subtype = v ? -1 : 1;
         set_running_element(o);
     }},
    {"on", {conveyor}, 0, 1,
     [](level_object& o, int v) {
         o.effect = v;
         o.state = v ? 0 : 2;
         set_running_element(o);
     }},
    // A light on at the start: the level starts dark.
    {"on", {laser, gate, light}, 0, 1, [](level_object& o, int v) { o.on = static_cast<uint8_t>(v); }},
    {"on", {magnet}, 0, 1, [](level_object& o, int v) { o.triggered = static_cast<uint8_t>(v); }},
    {"type", {logic_gate}, 1, 5, [](level_object& o, int v) { o.subtype = v; }},
    {"sample", {emitter}, 0, 255, [](level_object& o, int v) { o.subtype = v; }},
    {"w", {bridge}, 1, level::level_width, set_bridge_width, link_none, nullptr, fits_across, off_grid},
    {"h", {bridge}, 1, level::level_height, set_bridge_height, link_none, nullptr, fits_down, off_grid},
    {"dir", {bridge}, 1, 4, [](level_object& o, int v) { o.subtype = v; }},
    {"mode", {bridge}, 0, 2, [](level_object& o, int v) { o.target_count = v; }},
    {"stay", {bridge}, 0, level::level_width, [](level_object& o, int v) { o.params[0] = v; }},
    {"loose", {bridge}, 0, level::level_width, [](level_object& o, int v) { o.params[1] = v; }},
    {"hold", {bridge}, 0, 1, [](level_object& o, int v) { o.params[2] = v; }},
    {"sound", {bridge}, 0, 3, [](level_object& o, int v) { o.params[3] = v; }},
    {"slow", {bridge}, 0, 1, [](level_object& o, int v) { o.toggle_a = o.toggle_b = v; }},
    {"out", {bridge}, 0, 1, [](level_object& o, int v) { o.state = v ? 6 : 5; }},
};

}  // namespace

void set_machine_look(level::level_object& o)
{
    int32_t* a = o.anim;
    switch (o.kind) {
    case level::kind_lift: o.state = 1; look(o, lift_look.x, lift_look.y, 60, 120); break;
    case level::kind_crane: look(o, crane_look.x, crane_look.y, 60, 60); break;
    case level::kind_magnet:
        // Off: the first picture; on: four pictures from x 63.
        look(o, 1, magnet_look_y, 60, 60);
        a[level::anim_frame_count] = 4;
        a[level::anim_period] = 5;
        a[level::anim_gap] = 2;
        break;
    case level::kind_conveyor:
        // Ten frames of 30 px for the start piece; the end piece 300 px and
        // the middle one 600 px further right.
        o.subtype = 1;
        o.state = 2;
        look(o, 1, conveyor_look_y, 30, 30);
        break;
    case level::kind_lever:
        // The +1 picture lies 60 px right of the -1 one.
        o.state = -1;
        look(o, lever_look.x, lever_look.y, 30, 30);
        break;
    case level::kind_plate:
        o.subtype = 3;
        o.state = o.prev_state = 1;
        look(o, plate_look.x, plate_look.y, 30, 30);
        break;
    case level::kind_laser:
        // Its pictures, on and off, are 60 px square: its 2 x 2 cells.
        o.subtype = 1;
        look(o, laser_look.x, laser_look.y, 60, 60);
        a[level::anim_run] = 1;
        a[level::anim_frame_count] = 2;
        a[level::anim_period] = 4;
        a[level::anim_gap] = 2;
        break;
    case level::kind_one_way_gate:
        // Four pictures run forwards or backwards with the gate's direction.
        o.subtype = 1;
        a[level::anim_run] = 1;
        a[level::anim_frame_count] = 4;
        a[level::anim_period] = 6;
        a[level::anim_gap] = 2;
        look(o, gate_look.x, gate_look.y, 30, 60);
        break;
    case level::kind_deadly: look(o, deadly_look.x, deadly_look.y, 30, 30); break;
    case level::kind_logic_gate:
    case level::kind_sound_emitter: o.passive = 1; break;
    case level::kind_bridge:
        // One cell pointing right, retracted; its window spans the whole
        // rectangle and follows the fields that size it.
        o.subtype = 1;
        o.state = 5;
        o.sprite_x = o.sprite_y = 0;
        o.sprite_rect = {0, 0, o.width, o.height};
        break;
    default: break;
    }
}

std::span<const object_field> machine_fields() { return fields; }

}  // namespace mkdata
