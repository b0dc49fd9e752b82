// The shooters and the Nim terminal of the text form. (A shot target and the
// terminal fire their target lists as levers do: those fields are the
// machines'.)
#include "tools/mkdata/decoration_looks.h"
#include "tools/mkdata/level_compiler.h"

namespace mkdata {

namespace {

using level::level_object;

constexpr int32_t shooter = level::kind_shooter, open_shooter = level::kind_shooter_open,
                  fast_shooter = level::kind_fast_shooter, nim = level::kind_nim_terminal;

// A set position instead of a dealt one: the player's turn on it.
void set_heap(level_object& o, int heap, int pebbles)
{
    o.params[heap] = pebbles;
    o.flag_a = 1;
    o.state = 2;
}

// The terminal's five levers, in button order, go into these anim elements.
constexpr int button_slots[] = {0, 2, 3, 5, 6};

// A shooter is solid; open=1 makes it an open one, fast=1 a fast one, never
// both.
const object_field fields[] = {
    {"left", {shooter, open_shooter, fast_shooter}, 0, 1, [](level_object& o, int v) { o.subtype = v ? -1 : 1; }},
    {"open", {shooter, open_shooter}, 0, 1, [](level_object& o, int v) { o.kind = v ? open_shooter : shooter; }},
    {"fast", {shooter, fast_shooter}, 0, 1, [](level_object& o, int v) { o.kind = v ? fast_shooter : shooter; }},
    {"near", {shooter, open_shooter, fast_shooter}, 0, 1,
     [](level_object& o, int v) { o.on = static_cast<uint8_t>(v); }},
    {"new", {nim}, 0, 0, nullptr, level::kind_lever, [](level_object& o, int t) { o.anim[button_slots[0]] = t; }},
    {"heap1", {nim}, 0, 0, nullptr, level::kind_lever, [](level_object& o, int t) { o.anim[button_slots[1]] = t; }},
    {"heap2", {nim}, 0, 0, nullptr, level::kind_lever, [](level_object& o, int t) { o.anim[button_slots[2]] = t; }},
    {"heap3", {nim}, 0, 0, nullptr, level::kind_lever, [](level_object& o, int t) { o.anim[button_slots[3]] = t; }},
    {"done", {nim}, 0, 0, nullptr, level::kind_lever, [](level_object& o, int t) { o.anim[button_slots[4]] = t; }},
    {"heap1_size", {nim}, 0, 7, [](level_object& o, int v) { set_heap(o, 0, v); }},
    {"heap2_size", {nim}, 0, 7, [](level_object& o, int v) { set_heap(o, 1, v); }},
    {"heap3_size", {nim}, 0, 7, [](level_object& o, int v) { set_heap(o, 2, v); }},
    {"picture", {nim}, 0, 9999, [](level_object& o, int v) { o.deco_params[3] = v; }},
};

}  // namespace

void set_shot_defaults(level_object& o)
{
    // A shooter fires to the right unless told left=1.
    if (o.kind == shooter) o.subtype = 1;
    if (o.kind == nim) o.deco_params[3] = decoration_look_index("nim_terminal");
}

std::span<const object_field> shot_fields() { return fields; }

bool terminal_button(const level_object& terminal, int lever)
{
    for (int slot : button_slots)
        if (terminal.anim[slot] == lever) return true;
    return false;
}

}  // namespace mkdata
