// Levers, pressure plates, logic gates and sound emitters, and the firing
// rule they share.
#include "level/signals.h"

#include <cstring>

#include "audio/sound_bank.h"
#include "core/episode_env.h"
#include "core/level_panels.h"
#include "core/level_phase.h"
#include "core/level_records.h"
#include "core/random_numbers.h"
#include "files/settings.h"
#include "level/character_animation.h"
#include "level/level_setup.h"
#include "level/object_ranges.h"
#include "platform/system/system.h"

namespace level {

namespace {

// Frames during which a lever ignores pulls after a pull; lever_step counts it down.
constexpr int32_t lever_cooldown = 20;
// The values used for a plate's state and prev_state.
constexpr int32_t plate_up = 1, plate_pressed = 2;
// Values kept in a plate's params[2]. When another plate fires this one, it gets plate_stuck if it
// is pressed and plate_sticks otherwise. plate_sticks turns into plate_stuck at the plate's own
// next firing, and from then on the plate always reads pressed.
constexpr int32_t plate_sticks = 7, plate_stuck = 8;

bool is_kind(const level_object* o, int32_t kind) { return o && o->kind == kind; }

// Underwater wins over the alternative sound set; the result is a sample number.
int32_t water_or(int32_t normal, int32_t alt, int32_t underwater)
{
    if (episode_env.underwater) return underwater;
    return level_alt_sound_set ? alt : normal;
}

// The lever's two pictures lie side by side, 60 px apart.
void toggle_lever(level_object& l)
{
    // State 1 becomes -1 and the picture moves 60 px left; any other state becomes 1 and the
    // picture moves right.
    const int32_t shift = l.state == 1 ? -60 : 60;
    l.state = l.state == 1 ? -1 : 1;
    l.sprite_rect.left += shift;
    l.sprite_rect.right += shift;
}

// The active character pulls: ten frames standing with the pull picture.
void pull_animation(int c, bool to_plus)
{
    // frames_left becomes 10 and the track is emptied. ready_at needs frames_left to be 0, so the
    // lever cannot be pulled again until the animation ends.
    character& ch = characters[c];
    ch.state = state_idle_front;
    ch.frames_left = 10;
    ch.track_index = 0;
    std::memset(ch.track, 0, sizeof ch.track);
    std::memset(ch.track_f, 0, sizeof ch.track_f);
    ch.idle_timer = 0;
    ch.post_move_timer = 0;
    shell::reset_idle_timer(c);
    start_once_animation(ch, 1500, to_plus ? 372 : 434, 18, 1, 2);
}

bool pull_keys_held()
{
    // Space always pulls; Return pulls only while no menu is open.
    return sys::key_down(sys::vk_space) || (sys::key_down(sys::vk_return) && !frame::menu_open);
}

// The active character stands ready at the lever: its lower cell is the
// lever's cell.
bool ready_at(const level_object& l)
{
    // Checks the index before it is used to index characters.
    if (active_character < 0 || active_character >= character_count) return false;
    const character& ch = characters[active_character];
    // Also needs exact pixel alignment, no running animation and no fall.
    return ch.present && !ch.dead && ch.px_x == l.px_x && ch.px_y + cell_px == l.px_y && ch.frames_left == 0 &&
           ch.state != state_falling;
}

void lever_step(uint32_t index)
{
    level_object& l = level_objects[index];
    bool pulled = false;
    // A pull is considered only when the cooldown is 0. Modes 1 and 2 spend a budget in counter2
    // and are refused once it reaches 0. Mode 3 switches only when its timer has run out, and then
    // restarts the timer from timer_reset.
    if (l.counter == 0 && ready_at(l) && pull_keys_held()) {
        const int32_t mode = l.subtype;
        const bool limited = mode == 1 || mode == 2;
        if (limited && l.counter2 == 0) return;
        if (mode == 3) {
            if (l.timer <= 0.0f) {
                l.timer = l.timer_reset;
                pulled = true;
            }
        } else {
            pulled = true;
        }
        if (pulled) {
            audio::play_sound(water_or(1, 81, 159));
            toggle_lever(l);
            pull_animation(active_character, l.state == 1);
            frame::step_count += 1;
        }
        // The budget and the cooldown are spent on every accepted attempt, including a mode 3 pull
        // refused because its timer was still running.
        if (l.counter2 > 0) l.counter2 -= 1;
        l.counter = lever_cooldown;
    }
    if (l.counter > 0) l.counter -= 1;
    // A timed lever flips back by itself. For example, with timer_reset 5 the timer is already 4
    // on the pull frame, and three frames later it reaches 1. The lever then toggles, plays its
    // sound by distance and fires its list again.
    if (l.subtype == 3 && l.timer > 0.0f) {
        l.timer -= 1.0f;
        if (l.timer == 1.0f) {
            l.counter = lever_cooldown;
            audio::play_sound_at_volume(water_or(1, 81, 159), audio::distance_volume(l.cell_x, l.cell_y, 1.0f));
            toggle_lever(l);
            fire_targets(index);
        }
    }
    // Firing comes last, after the picture, state and step count have changed.
    if (pulled) fire_targets(index);
}

// --- pressure plates ---

bool class_allows(const level_object& p, int32_t k) { return p.params[0] == 0 || p.params[0] == k; }
bool block_falling(const level_object& b) { return b.state == 18 || b.prev_state == 18; }

// A bridge in the plate's cell presses it while its moving end covers the
// plate on the side the plate faces.
bool bridge_presses(const level_object& p, const level_object& b)
{
    // params[1] == 1 shuts bridges out. params[0] filters by class: 0 means any, and the code uses
    // 1 for bridge, 2 block, 3 lift, 4 character and 5 falling block.
    if (p.params[1] == 1 || !class_allows(p, 1)) return false;
    const bool vertical = b.subtype == 3 || b.subtype == 4;
    // The edges of the moving body (inclusive), not of the whole travel
    // rectangle: the plate is pressed once the end covers 26 px of its cell.
    const pixel_rect& end = b.part_rect;
    // For example, with subtype 3 a vertical bridge presses once end.bottom reaches p.px_y + 25. A
    // horizontal bridge always presses a subtype 3 plate, because the negated test is then true.
    switch (p.subtype) {
    case 3: return !(vertical && end.bottom < p.px_y + 25);
    case 4: return !(!vertical && end.right < p.px_x + 25);
    case 5: return !(!vertical && end.left > p.px_x + 4);
    case 6: return !(vertical && end.top > p.px_y + 4);
    default: return false;
    }
}

bool character_on_plate(const level_object& p)
{
    // Any present character counts, dead or alive. It must stand exactly one cell above, less than
    // a cell to either side, with its current or previous column equal to the plate's.
    for (const character& c : characters) {
        if (!c.present) continue;
        if (p.px_x - cell_px < c.px_x && c.px_x < p.px_x + cell_px && c.px_y == p.px_y - cell_px &&
            (c.cell_x == p.cell_x || c.prev_x == p.cell_x))
            return true;
    }
    return false;
}

bool plate_pressed_now(const level_object& p)
{
    // The pressed state is worked out again every frame. A stuck plate, and solid or crumbling
    // terrain in its cell, always press.
    if (p.params[2] == plate_stuck) return true;
    const uint8_t t = terrain_at(p.cell_x, p.cell_y);
    if (t == terrain_solid || t == terrain_crumble_under || t == terrain_crumble_over || t == terrain_solid2) return true;
    const level_object* o = object_ref(object_at_cell(p.cell_x, p.cell_y));
    // Only the one moving object in the plate's cell is read, and for subtypes 3 to 6 a bridge
    // decides alone.
    if (is_kind(o, kind_bridge) && p.subtype >= 3 && p.subtype <= 6) return bridge_presses(p, *o);
    const bool block = is_kind(o, kind_block);
    const bool lift = is_kind(o, kind_lift);
    switch (p.subtype) {
    case 3:
        // A block of subtype other than 4 presses when its top is less than 35 px above the plate,
        // and a lift when less than 95 px above. A block or lift outside those ranges keeps
        // characters from pressing.
        if (block && o->subtype != 4 && o->px_y > p.px_y - 35) return class_allows(p, 2);
        if (lift && o->px_y > p.px_y - 95) return class_allows(p, 3);
        if (block || lift) return false;
        return character_on_plate(p) && class_allows(p, 4);
    case 4:
    case 5: {
        // Subtypes 4 and 5 test x from opposite sides. Class 5 accepts only a block that is
        // falling now or was falling last frame.
        if (block && (p.subtype == 4 ? o->px_x > p.px_x - 35 : o->px_x < p.px_x + 5)) {
            if (p.params[0] == 5) return block_falling(*o);
            return p.params[0] == 0 || p.params[0] == 2;
        }
        if (lift) return p.subtype == 4 ? class_allows(p, 3) : p.params[0] == 0 || p.params[0] == 3;
        return false;
    }
    case 6:
        // Subtype 6 is pressed by a block or lift whose top is less than 5 px below the plate's
        // top.
        if (block && o->px_y < p.px_y + 5) return p.params[0] == 0 || p.params[0] == 2;
        if (lift && o->px_y < p.px_y + 5) return p.params[0] == 0 || p.params[0] == 3;
        return false;
    default: return false;
    }
}

// Second pass for one plate: its switch, its click and its firing.
void plate_step(uint32_t index, int32_t* loudness)
{
    // Runs after every plate's state has been set from its cell, and finds press and release edges
    // by comparing state with prev_state.
    level_object& p = level_objects[index];
    const int32_t mode = p.effect;
    // Once the mode 1 or 2 budget is spent, the plate is held pressed and returns early, so it
    // never clicks or fires again and its timer stops.
    if ((mode == 1 || mode == 2) && p.counter2 == 0) {
        p.state = plate_pressed;
        return;
    }
    bool fires = false, clicks = false;
    // On a press edge, prev_state follows, the budget is spent, a timed plate starts its timer,
    // the targets fire and a non-passive plate clicks.
    if (p.state == plate_pressed && p.prev_state == plate_up) {
        p.prev_state = plate_pressed;
        if (p.counter2 > 0) p.counter2 -= 1;
        if (mode == 3) p.timer = p.timer_reset;
        fires = true;
        clicks = !p.passive;
    } else if (p.state == plate_up && p.prev_state == plate_pressed) {
        // A timed plate releases only on the frame its timer reads exactly 1 and is held pressed
        // until then. On release it fires only when deco_params[2] is 0.
        if (mode != 3 || p.timer == 1.0f) {
            p.prev_state = plate_up;
            clicks = !p.passive;
            fires = p.deco_params[2] == 0;
        } else {
            p.state = plate_pressed;  // a timed plate holds until its time is up
        }
    } else if (p.state == plate_pressed && p.prev_state == plate_pressed && mode == 3) {
        // A timed plate that stays pressed keeps restarting its timer.
        p.timer = p.timer_reset;
    }
    if (p.timer > 0.0f) p.timer -= 1.0f;
    // Clicks from all plates merge into one loudness, and update_pressure_plates plays a single
    // click at the loudest.
    if (clicks) {
        const int32_t v = audio::distance_volume(p.cell_x, p.cell_y, 1.0f);
        if (v > *loudness) *loudness = v;
    }
    if (fires) {
        if (p.params[2] == plate_sticks) p.params[2] = plate_stuck;
        fire_targets(index);
    }
}

// --- logic gates ---

void gate_step(uint32_t index)
{
    level_object& g = level_objects[index];
    // Subtype 1 waits for two recorded inputs. It then switches on, after which update_logic_gates
    // skips it, and fires only if they match params[0] then params[1] in order. Subtype 2 checks a
    // single input against params[1]. Subtypes 3 to 5 treat params[2] and params[3] as 0/1 inputs
    // and fire on every change of the output kept in flag_c. Subtype 3 is AND and 4 is OR. Subtype
    // 5 follows params[3] while params[2] is 0 and otherwise holds.
    switch (g.subtype) {
    case 1:
        if (g.params[2] != 0 && g.params[3] != 0) {
            g.on = 1;
            if (g.params[2] == g.params[0] && g.params[3] == g.params[1]) fire_targets(index);
        }
        return;
    case 2:
        if (g.params[2] != 0) {
            g.on = 1;
            if (g.params[2] == g.params[1]) fire_targets(index);
        }
        return;
    case 3:
    case 4:
    case 5: {
        uint8_t out = g.flag_c;
        if (g.subtype == 3) out = g.params[2] + g.params[3] == 2;
        if (g.subtype == 4) out = g.params[2] + g.params[3] > 0;
        if (g.subtype == 5 && g.params[2] == 0) out = g.params[3] == 1;
        if (out != g.flag_c) {
            g.flag_c = out;
            fire_targets(index);
        }
        return;
    }
    default: return;
    }
}

// A source's firing at a logic gate: the sequence gates (types 1, 2) record
// it in their first empty input, the others toggle the input it is wired to.
// A gate of an unknown type only records: it never fires.
void feed_gate(level_object& g, uint32_t source)
{
    // On a sequence gate with both slots full, a further firing is dropped.
    const int32_t s = static_cast<int32_t>(source);
    if (g.subtype < 3 || g.subtype > 5) {
        if (g.params[2] == 0)
            g.params[2] = s;
        else if (g.params[3] == 0)
            g.params[3] = s;
        return;
    }
    // Sources other than the two wired ones are ignored. On subtype 5 the second input is frozen
    // while the first is 1.
    if (s == g.params[0])
        g.params[2] = g.params[2] == 0 ? 1 : 0;
    else if (s == g.params[1] && (g.subtype != 5 || g.params[2] == 0))
        g.params[3] = g.params[3] == 0 ? 1 : 0;
}

}  // namespace

void fire_targets(uint32_t source)
{
    const level_object* s = object_ref(source);
    if (!s) return;
    // The list length is clamped to 0 to 20.
    const int32_t count = s->target_count < 0 ? 0 : s->target_count > 20 ? 20 : s->target_count;
    for (int i = 0; i < count; ++i) {
        level_object* t = object_ref(get_object_target(i, source));
        // Null targets and targets of kind 0 are skipped.
        if (!t || t->kind == 0) continue;
        // A reversing source flips `reverse` on conveyors, one-way gates and generators instead of
        // triggering them; other kinds are still triggered.
        if (s->reverse &&
            (t->kind == kind_conveyor || t->kind == kind_one_way_gate || t->kind == kind_generator)) {
            t->reverse = t->reverse ? 0 : 1;
            continue;
        }
        if (t->kind == kind_logic_gate) {
            feed_gate(*t, source);
            continue;
        }
        // A lever, or a terminal's prize, presses a Nim terminal's button.
        if ((s->kind == kind_lever || s->kind == kind_nim_terminal) && t->kind == kind_nim_terminal) {
            t->params[3] = static_cast<int32_t>(source);
            continue;
        }
        // A plate sticks only once. If its params[2] is already set, it falls through and is
        // toggled like any other receiver.
        if (s->kind == kind_plate && t->kind == kind_plate && t->params[2] == 0) {
            t->params[2] = t->state == plate_pressed ? plate_stuck : plate_sticks;
            continue;
        }
        t->triggered = t->triggered ? 0 : 1;
    }
}

void update_levers()
{
    // Levers and plates are looked up in the static range; gates and emitters in the machine
    // range.
    const index_range r = static_range();
    for (int32_t i = r.first; i < r.end; ++i)
        if (level_objects[i].kind == kind_lever) lever_step(static_cast<uint32_t>(i));
}

void update_pressure_plates()
{
    const index_range r = static_range();
    for (int32_t i = r.first; i < r.end; ++i) {
        level_object& p = level_objects[i];
        // Every plate's state is set before any plate fires, so plate_step compares states that
        // all belong to this frame.
        if (p.kind == kind_plate) p.state = plate_pressed_now(p) ? plate_pressed : plate_up;
    }
    int32_t loudness = 0;
    for (int32_t i = r.first; i < r.end; ++i)
        if (level_objects[i].kind == kind_plate) plate_step(static_cast<uint32_t>(i), &loudness);
    // No click plays until the first frame is done, so plates pressed at load are silent.
    if (frame::first_frame_done && loudness > 0) audio::play_sound_at_volume(water_or(8, 82, 160), loudness);
}

void update_logic_gates()
{
    const index_range r = machine_range();
    for (int32_t i = r.first; i < r.end; ++i) {
        const level_object& g = level_objects[i];
        // Gates already switched on are not stepped again.
        if (g.kind == kind_logic_gate && !g.on) gate_step(static_cast<uint32_t>(i));
    }
}

void update_sound_emitters()
{
    const index_range r = machine_range();
    for (int32_t i = r.first; i < r.end; ++i) {
        level_object& e = level_objects[i];
        // The emitter's subtype is the sample played, at the settings' sound volume, once per
        // consumed trigger.
        if (e.kind != kind_sound_emitter || !e.triggered) continue;
        e.triggered = 0;
        audio::play_sound_at_volume(e.subtype, files::sound_volume);
    }
}

}  // namespace level
