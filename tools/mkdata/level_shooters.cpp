// The shooters, their targets and the Nim terminal of the text form.
#include "tools/mkdata/decoration_looks.h"
#include "tools/mkdata/level_compiler.h"

namespace mkdata {

namespace {

bool bad(std::string* why, const char* what)
{
    *why = what;
    return false;
}

}  // namespace

bool shot_or_game_kind(int32_t kind)
{
    return kind == level::kind_shooter || kind == level::kind_shooter_open || kind == level::kind_fast_shooter ||
           kind == level::kind_target || kind == level::kind_nim_terminal;
}

void set_shot_defaults(level::level_object& o)
{
    // A shooter fires to the right unless told left=1.
    if (o.kind == level::kind_shooter) o.subtype = 1;
    if (o.kind == level::kind_nim_terminal) o.deco_params[3] = decoration_look_index("nim_terminal");
}

int nim_lever_slot(const std::string& name)
{
    // The terminal's anim elements of its five levers, in button order.
    static const char* const names[5] = {"new", "heap1", "heap2", "heap3", "done"};
    static const int elements[5] = {0, 2, 3, 5, 6};
    for (int k = 0; k < 5; ++k)
        if (name == names[k]) return elements[k];
    return -1;
}

bool set_shot_field(level::level_object& o, const std::string& name, int v, std::string* why)
{
    const int32_t k = o.kind;
    const bool flag = v == 0 || v == 1;
    const bool shooter = k == level::kind_shooter || k == level::kind_shooter_open || k == level::kind_fast_shooter;
    if (shooter && name == "left" && flag) {
        o.subtype = v ? -1 : 1;
        return true;
    }
    if (shooter && name == "open" && flag) {
        if (k == level::kind_fast_shooter) return bad(why, "a fast shooter is never open");
        o.kind = v ? level::kind_shooter_open : level::kind_shooter;
        return true;
    }
    if (shooter && name == "fast" && flag) {
        if (k == level::kind_shooter_open) return bad(why, "an open shooter is never fast");
        o.kind = v ? level::kind_fast_shooter : level::kind_shooter;
        return true;
    }
    if (shooter && name == "near" && flag) {
        o.on = static_cast<uint8_t>(v);
        return true;
    }
    if ((k == level::kind_target || k == level::kind_nim_terminal) && name == "target") return true;
    if ((k == level::kind_target || k == level::kind_nim_terminal) && name == "reverse" && flag) {
        o.reverse = static_cast<uint8_t>(v);
        return true;
    }
    if (k == level::kind_nim_terminal && nim_lever_slot(name) >= 0) return true;
    if (k == level::kind_nim_terminal && (name == "heap1_size" || name == "heap2_size" || name == "heap3_size") &&
        v >= 0 && v <= 7) {
        // A set position instead of a dealt one: the player's turn on it.
        o.params[name[4] - '1'] = v;
        o.flag_a = 1;
        o.state = 2;
        return true;
    }
    if (k == level::kind_nim_terminal && name == "picture" && v >= 0 && v < 10000) {
        o.deco_params[3] = v;
        return true;
    }
    return bad(why, "not a field of this object, or out of its range");
}

}  // namespace mkdata
