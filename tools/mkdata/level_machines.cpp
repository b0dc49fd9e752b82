// The machines of the text form: their fields and their pictures in the
// in-level atlas (anim.vkg).
#include "tools/mkdata/level_compiler.h"

namespace mkdata {

namespace {

bool in(int v, int lo, int hi) { return v >= lo && v <= hi; }

void look(level::level_object& o, int x, int y, int w, int h)
{
    o.sprite_x = x;
    o.sprite_y = y;
    o.sprite_rect = {x, y, x + w, y + h};
}

// A bridge: its rectangle in cells from (x, y), direction 1..4 (the way it
// extends: right, left, down, up), mode (0 solid, 1 pushing, 2 cover), the
// cells that stay out when retracted, the wall-side cells that are not
// solid, half speed, a blocked start that no trigger cancels, sound class,
// and whether it starts extended.
bool set_bridge_field(level::level_object& o, const std::string& name, int v, std::string* why)
{
    const bool flag = v == 0 || v == 1;
    auto cells_fit = [&](int first, int limit) { return in(v, 1, limit - first); };
    if (name == "w" && cells_fit(o.cell_x, level::level_width)) {
        o.width = v * level::cell_px;
        o.sprite_rect.right = o.width;
    } else if (name == "h" && cells_fit(o.cell_y, level::level_height)) {
        o.height = v * level::cell_px;
        o.sprite_rect.bottom = o.height;
    } else if (name == "dir" && in(v, 1, 4)) {
        o.subtype = v;
    } else if (name == "mode" && in(v, 0, 2)) {
        o.target_count = v;
    } else if (name == "stay" && in(v, 0, level::level_width)) {
        o.params[0] = v;
    } else if (name == "loose" && in(v, 0, level::level_width)) {
        o.params[1] = v;
    } else if (name == "hold" && flag) {
        o.params[2] = v;
    } else if (name == "sound" && in(v, 0, 3)) {
        o.params[3] = v;
    } else if (name == "slow" && flag) {
        o.toggle_a = o.toggle_b = v;
    } else if (name == "out" && flag) {
        o.state = v ? 6 : 5;
    } else {
        *why = "bridge fields: w, h, dir 1-4, mode 0-2, stay, loose, hold, sound 0-3, slow, out";
        return false;
    }
    return true;
}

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
        // Its pictures, on and off, are 60 px square.
        o.subtype = 1;
        o.width = o.height = 60;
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

bool set_machine_field(level::level_object& o, const std::string& name, int v, std::string* why)
{
    const int32_t k = o.kind;
    const bool flag = v == 0 || v == 1;
    const bool lever = k == level::kind_lever, plate = k == level::kind_plate;
    auto bad = [&](const char* what) {
        *why = what;
        return false;
    };
    if (name == "target") {
        if (k == level::kind_lever || k == level::kind_plate || k == level::kind_logic_gate) return true;
        return bad("only levers, plates and logic gates have targets");
    }
    if (name == "a" || name == "b") return k == level::kind_logic_gate ? true : bad("only logic gates have sources");
    if (name == "reverse" && (lever || plate || k == level::kind_logic_gate) && flag) {
        o.reverse = static_cast<uint8_t>(v);
        return true;
    }
    if ((lever || plate) && name == "mode" && in(v, 0, 3)) {
        (lever ? o.subtype : o.effect) = v;
        return true;
    }
    if ((lever || plate) && name == "uses" && in(v, 0, 1000)) {
        o.counter2 = v;
        return true;
    }
    if ((lever || plate) && name == "timer" && in(v, 1, 100000)) {
        o.timer_reset = static_cast<float>(v);
        return true;
    }
    if (plate && name == "side" && in(v, 3, 6)) {
        o.subtype = v;
        return true;
    }
    if (plate && name == "class" && in(v, 0, 5)) {
        o.params[0] = v;
        return true;
    }
    if (plate && name == "quiet_release" && flag) {
        o.deco_params[2] = v;
        return true;
    }
    if ((plate || k == level::kind_lift || k == level::kind_one_way_gate) && name == "silent" && flag) {
        o.passive = static_cast<uint8_t>(v);
        return true;
    }
    if (k == level::kind_lift && name == "down" && flag) {
        o.state = v ? 2 : 1;
        return true;
    }
    if (k == level::kind_conveyor && name == "width" && in(v, 1, level::level_width - o.cell_x)) {
        o.width = v * level::cell_px;
        o.cell2_x = o.cell_x + v - 1;
        return true;
    }
    if ((k == level::kind_conveyor || k == level::kind_laser || k == level::kind_one_way_gate) && name == "left" &&
        flag) {
        o.subtype = v ? -1 : 1;
        if (k == level::kind_one_way_gate) o.anim[level::anim_run] = o.subtype;
        return true;
    }
    if (k == level::kind_conveyor && name == "on" && flag) {
        o.effect = v;
        o.state = v ? 0 : 2;
        return true;
    }
    if ((k == level::kind_laser || k == level::kind_one_way_gate) && name == "on" && flag) {
        o.on = static_cast<uint8_t>(v);
        return true;
    }
    if (k == level::kind_magnet && name == "on" && flag) {
        o.triggered = static_cast<uint8_t>(v);
        return true;
    }
    if (k == level::kind_bridge) return set_bridge_field(o, name, v, why);
    if (k == level::kind_light && name == "on" && flag) {
        o.on = static_cast<uint8_t>(v);  // on at the start: the level starts dark
        return true;
    }
    if (k == level::kind_logic_gate && name == "type" && in(v, 1, 5)) {
        o.subtype = v;
        return true;
    }
    if (k == level::kind_sound_emitter && name == "sample" && in(v, 0, 255)) {
        o.subtype = v;
        return true;
    }
    return bad("not a field of this object, or out of its range");
}

}  // namespace mkdata
