/*
 * Runs sliding slabs that extend out of and retract into one end of a fixed rectangle, one pixel
 * per step, along x (subtypes 1 and 2) or along y (subtypes 3 and 4). The real position is one
 * moving edge of the picture window in sprite_rect; compute_cells and compute_part_rect derive the
 * occupied cells and the solid pixel body from it. Once a frame, update_bridges walks the machine
 * range. It turns triggers into motion and asks at each cell boundary whether the cells ahead are
 * free. It then steps the edge, rewrites object_grid, and finally plays the stop, arrival and loop
 * sounds gathered over all bridges. In cover mode a bridge only toggles cells' uncovered flags; in
 * pushing mode it shoves blocks ahead through push_block's globals; otherwise it stops at anything
 * not moving its way.
 */
#include "level/bridges.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "audio/loop_sounds.h"
#include "audio/sound_bank.h"
#include "core/episode_env.h"
#include "core/level_records.h"
#include "core/rotation_sound.h"
#include "level/blocks.h"
#include "level/controller_state.h"
#include "level/movement_queries.h"
#include "level/object_ranges.h"
#include "level/query_helpers.h"

namespace level {

namespace {

using query::is_kind;
using query::is_one_of;

// The rectangle and window come from the level file: the geometry is worked
// out in 64 bits and stored back saturated, so no value overflows.
int32_t saturate(int64_t v)
{
    // For example, a result of 3,000,000,000 is stored as INT32_MAX.
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

struct geometry {
    // x, y, w, h is the rectangle and p is params[1] cells in px. s0/s1 and t0/t1 are the window's
    // left/right and top/bottom. Widening to 64 bits keeps sums such as x + 2 * w from
    // overflowing.
    int64_t x, y, w, h, p, s0, s1, t0, t1;
};

geometry geometry_of(const level_object& o)
{
    return {o.px_x,          o.px_y,          o.width,          o.height,          int64_t{cell_px} * o.params[1],
            o.sprite_rect.left, o.sprite_rect.right, o.sprite_rect.top, o.sprite_rect.bottom};
}

bool horizontal(const level_object& o) { return o.subtype == 1 || o.subtype == 2; }
// Any other subtype is skipped by both setup_bridge and update_bridges.
bool known_direction(const level_object& o) { return o.subtype >= 1 && o.subtype <= 4; }

// A cell range, inclusive; empty when lo > hi.
struct span {
    int64_t lo, hi;
};

// The rectangle's cells along x and along y.
span rect_columns(const level_object& o) { return {o.px_x / cell_px, (int64_t{o.px_x} + o.width) / cell_px - 1}; }
// The last cell is the one holding pixel px + size - 1. For example, px_y 60 and height 90 with a
// cell_px of 30 give rows 2..4.
span rect_rows(const level_object& o) { return {o.px_y / cell_px, (int64_t{o.px_y} + o.height) / cell_px - 1}; }
span along_rect(const level_object& o) { return horizontal(o) ? rect_columns(o) : rect_rows(o); }

// The result can be empty (lo > hi), and the loops over it then run zero times.
span intersect(span a, span b) { return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)}; }
// Clipping to the level grid keeps every grid write below inside it.
span grid_columns(span s) { return intersect(s, {0, level_width - 1}); }
span grid_rows(span s) { return intersect(s, {0, level_height - 1}); }

// The edge of the picture window that moves with the slab.
int32_t& moving_edge(level_object& o)
{
    // A reference is returned, so move_or_arrive and setup_bridge write the edge in place.
    switch (o.subtype) {
    case 1: return o.sprite_rect.left;
    case 2: return o.sprite_rect.right;
    case 3: return o.sprite_rect.top;
    default: return o.sprite_rect.bottom;
    }
}

// The moving edge's value at rest: retracted (state 5) or extended (6).
int64_t rest_edge(const level_object& o, bool extended)
{
    const geometry g = geometry_of(o);
    // l is params[0] cells in px, the window length kept when retracted; extended uses the full
    // width or height. For example, subtype 2 with s0 0, w 180, params[0] 1 and a cell_px of 30
    // rests its right edge at 30 retracted and 180 extended.
    const int64_t l = int64_t{cell_px} * o.params[0];
    switch (o.subtype) {
    case 1: return g.s1 - (extended ? g.w : l);
    case 2: return g.s0 + (extended ? g.w : l);
    case 3: return g.t1 - (extended ? g.h : l);
    default: return g.t0 + (extended ? g.h : l);
    }
}

// The moving edge's step while retracting; extending steps the other way.
int retract_edge_step(const level_object& o) { return o.subtype == 1 || o.subtype == 3 ? 1 : -1; }

// The body's motion along its axis while retracting (towards the wall).
int retract_motion(const level_object& o) { return o.subtype == 1 || o.subtype == 3 ? -1 : 1; }

// References to the cell bounds along the motion axis, so the body's cells can be shifted in place
// by one cell.
int32_t& axis_lo(level_object& o) { return horizontal(o) ? o.cell_x : o.cell_y; }
int32_t& axis_hi(level_object& o) { return horizontal(o) ? o.cell2_x : o.cell2_y; }

// The body's cells along its axis by the window, and across it the
// rectangle's cells.
void compute_cells(level_object& o)
{
    // For subtype 1 the body runs from the cell of pixel x + p - s0 to the cell of pixel x + w -
    // s0 - 1. As s0 grows while retracting, both ends move left. The result is not clipped to the
    // rectangle; the grid writes clip it later.
    const geometry g = geometry_of(o);
    span body{};
    switch (o.subtype) {
    case 1: body = {(g.x + g.p - g.s0) / cell_px, (g.x + g.w - g.s0) / cell_px - 1}; break;
    case 2: body = {(g.x + g.w - g.s1) / cell_px, (g.x + 2 * g.w - g.s1 - g.p) / cell_px - 1}; break;
    case 3: body = {(g.y + g.p - g.t0) / cell_px, (g.y + g.h - g.t0) / cell_px - 1}; break;
    default: body = {(g.y + g.h - g.t1) / cell_px, (g.y + 2 * g.h - g.t1 - g.p) / cell_px - 1}; break;
    }
    const span across = horizontal(o) ? rect_rows(o) : rect_columns(o);
    if (horizontal(o)) {
        o.cell_x = saturate(body.lo), o.cell2_x = saturate(body.hi);
        o.cell_y = saturate(across.lo), o.cell2_y = saturate(across.hi);
    } else {
        o.cell_y = saturate(body.lo), o.cell2_y = saturate(body.hi);
        o.cell_x = saturate(across.lo), o.cell2_x = saturate(across.hi);
    }
}

// The solid body in level pixels, clipped to the rectangle, inclusive.
void compute_part_rect(level_object& o)
{
    const geometry g = geometry_of(o);
    // The rectangle's bounds stay across the axis. Along it, the body's bounds replace them, with
    // one end clamped to the rectangle and the other following the window unclamped.
    int64_t l = g.x, t = g.y, r = g.x + g.w - 1, b = g.y + g.h - 1;
    switch (o.subtype) {
    case 1: l = std::max(g.x + g.p - g.s0, g.x), r = g.x + g.w - g.s0 - 1; break;
    case 2: l = g.x + g.w - g.s1, r = std::min(g.x + 2 * g.w - g.p - g.s1 - 1, g.x + g.w - 1); break;
    case 3: t = std::max(g.y + g.p - g.t0, g.y), b = g.y + g.h - g.t0 - 1; break;
    default: t = g.y + g.h - g.t1, b = std::min(g.y + 2 * g.h - g.p - g.t1 - 1, g.y + g.h - 1); break;
    }
    set_rect(&o.part_rect, saturate(l), saturate(t), saturate(r), saturate(b));
}

// The body's cells along the axis clipped to the start and end of the
// rectangle's pixels, as the set-up fills them.
span setup_body(const level_object& o)
{
    // Same as compute_cells, but the clamped end from compute_part_rect is applied too, so set-up
    // never fills cells beyond the rectangle on that side.
    const geometry g = geometry_of(o);
    switch (o.subtype) {
    case 1: return {std::max(g.x + g.p - g.s0, g.x) / cell_px, (g.x + g.w - g.s0) / cell_px - 1};
    case 2: return {(g.x + g.w - g.s1) / cell_px, std::min(g.x + 2 * g.w - g.s1 - g.p, g.x + g.w) / cell_px - 1};
    case 3: return {std::max(g.y + g.p - g.t0, g.y) / cell_px, (g.y + g.h - g.t0) / cell_px - 1};
    default: return {(g.y + g.h - g.t1) / cell_px, std::min(g.y + 2 * g.h - g.t1 - g.p, g.y + g.h) / cell_px - 1};
    }
}

bool cover(const level_object& o) { return o.target_count == bridge_cover; }

int32_t pending_word(const level_object& o, int slot, int half)
{
    int32_t v;
    // targets holds two pending cells of 8 bytes each, x then y, as 32-bit ints. memcpy avoids any
    // alignment demand; slot 1, half 1 reads bytes 12..15.
    std::memcpy(&v, o.targets + 8 * slot + 4 * half, sizeof v);
    return v;
}

void set_pending(level_object& o, int slot, int32_t x, int32_t y)
{
    std::memcpy(o.targets + 8 * slot, &x, sizeof x);
    std::memcpy(o.targets + 8 * slot + 4, &y, sizeof y);
}

// Places the body over the axis range (lo..hi) and the cross range of its
// cell fields.
void place_axis_range(uint32_t index, level_object& o, int64_t lo, int64_t hi)
{
    // lo and hi are saturated to int here; grid_place_object_area then clips them to the rectangle
    // and the grid.
    if (horizontal(o))
        grid_place_object_area(index, saturate(lo), o.cell_y, saturate(hi), o.cell2_y);
    else
        grid_place_object_area(index, o.cell_x, saturate(lo), o.cell2_x, saturate(hi));
}

void place_body(uint32_t index, level_object& o)
{
    grid_place_object_area(index, o.cell_x, o.cell_y, o.cell2_x, o.cell2_y);
}

// --- sounds ---

struct bridge_loudness {
    // Per sound class 0..3, the loudness of stopping when blocked, arriving at rest, and moving
    // this frame, gathered over all bridges.
    int32_t stop[4], arrival[4], moving[4];
};

void note(const level_object& o, int32_t (&bucket)[4])
{
    // note_object_loudness decides which of the four class slots the object raises.
    audio::note_object_loudness(o, &bucket[0], &bucket[1], &bucket[2], &bucket[3]);
}

int32_t stop_sample(int c)
{
    // There is one sample per class: the underwater set when underwater, else the normal one.
    // Class 0 also has an alternate normal sample.
    const bool water = episode_env.underwater != 0;
    switch (c) {
    case 0: return water ? 145 : episode_env.alt_sound_set ? 132 : 2;
    case 1: return water ? 150 : 85;
    case 2: return water ? 151 : 104;
    default: return water ? 152 : 120;
    }
}

void play_stops(const bridge_loudness& l, int c)
{
    // Arrival and stop each play at most once per class and frame, with the same sample.
    if (l.arrival[c] > 0) audio::play_sound_at_volume(stop_sample(c), l.arrival[c]);
    if (l.stop[c] > 0) audio::play_sound_at_volume(stop_sample(c), l.stop[c]);
}

void run_loop(const bridge_loudness& l, int c)
{
    struct loop_pair {
        audio::fading_loop* loop;
        void (*start)(int32_t);
        void (*fade)();
    };
    static const loop_pair loops[4] = {{&audio::loop_31, audio::start_loop_31, audio::fade_loop_31},
                                       {&audio::loop_84, audio::start_loop_84, audio::fade_loop_84},
                                       {&audio::loop_103, audio::start_loop_103, audio::fade_loop_103},
                                       {&audio::loop_119, audio::start_loop_119, audio::fade_loop_119}};
    if (c == 3 && frame::rotation_sound_busy) return;  // a toppling decoration holds it
    // While any bridge of this class is moving unblocked, its loop runs at that loudness; with
    // none, the loop is marked fading and told to fade.
    if (l.moving[c] > 0) {
        loops[c].start(audio::scene_loudness(l.moving[c]));
    } else {
        loops[c].loop->fading = 1;
        loops[c].fade();
    }
}

void play_bridge_sounds(const bridge_loudness& l)
{
    // Class 0 is handled first, then all stops of classes 1..3, then their loops.
    play_stops(l, 0);
    run_loop(l, 0);
    for (int c = 1; c < 4; ++c) play_stops(l, c);
    for (int c = 1; c < 4; ++c) run_loop(l, c);
}

// --- the step ---

void apply_triggers(level_object& o)
{
    if (o.triggered && o.state == bridge_extending && o.prev_state == bridge_retracted && o.params[2] == 0) {
        o.triggered = 0;  // blocked from its start: the extension is called off
        o.state = bridge_retracted;
    }
    // A trigger acts only at rest: extended starts retracting and retracted starts extending. A
    // trigger arriving mid-motion stays set until the bridge has arrived, then reverses it.
    if (!o.triggered) return;
    if (o.state == bridge_extended) {
        o.triggered = 0;
        o.state = bridge_retracting;
        o.prev_state = bridge_extended;
    } else if (o.state == bridge_retracted) {
        o.triggered = 0;
        o.state = bridge_extending;
        o.prev_state = bridge_retracted;
    }
}

// At a cell boundary: may the body enter the cells ahead? Sets `on`.
void boundary_check(uint32_t index, level_object& o, bridge_loudness& l)
{
    const bool retracting = o.state == bridge_retracting;
    // m is the body's direction along the axis for this step: retract_motion, negated while
    // extending.
    const int m = retracting ? retract_motion(o) : -retract_motion(o);
    const span rect = along_rect(o);
    const int64_t lo = axis_lo(o), hi = axis_hi(o);
    o.on = 0;
    // When the body has no cell of the rectangle left ahead, there is nothing to test and on stays
    // 1. Retracting compares with <= or >= because the unclipped body can pass the rectangle's
    // end.
    const bool none_left = retracting ? (m < 0 ? lo <= rect.lo : hi >= rect.hi) : (m > 0 ? hi == rect.hi : lo == rect.lo);
    bool tested = false;
    if (none_left) {
        o.on = 1;
    } else {
        // The row or column just past the leading cell is handed to bridge_can_move. dy is nonzero
        // only for bridges moving along y, so a bridge along x lets no object through.
        const int32_t lead = saturate(m < 0 ? lo - 1 : hi + 1);
        const int dy = horizontal(o) ? 0 : m;
        o.on = horizontal(o) ? bridge_can_move(lead, o.cell_y, lead, o.cell2_y, index, dy)
                             : bridge_can_move(o.cell_x, lead, o.cell2_x, lead, index, dy);
        tested = true;
    }
    // Bridges moving along y get one more room check. A retracting subtype 4 needs the row above
    // its top free. An extending subtype 3 that passed the first test needs the row above its top
    // free, or the rectangle's top row while its body starts above the rectangle.
    if (o.subtype == 4 && retracting) {
        if (!bridge_area_free(o.cell_x, saturate(int64_t{o.cell_y} - 1), o.cell2_x, index)) o.on = 0;
    } else if (o.subtype == 3 && !retracting && tested && o.on) {
        const span rows = rect_rows(o);
        const int64_t row = o.cell_y < rows.lo ? rows.lo : int64_t{o.cell_y} - 1;
        if (!bridge_area_free(o.cell_x, saturate(row), o.cell2_x, index)) o.on = 0;
    }
    // When blocked, the body is written back over its cells and the solid rect refreshed. The stop
    // is noted only on the first blocked check, because flag_a is then still 0. toggle_b is synced
    // so the half-speed rhythm restarts.
    if (!o.on) {
        place_body(index, o);
        if (!o.flag_a) note(o, l.stop);
        compute_part_rect(o);
        o.toggle_b = o.toggle_a;
    }
    o.flag_a = o.on ? 0 : 1;
}

// One pixel towards the end position, or the arrival there.
void move_or_arrive(uint32_t index, level_object& o, bridge_loudness& l)
{
    const bool retracting = o.state == bridge_retracting;
    // e advances one px per call toward end. The cells shift only on the step that starts from a
    // multiple of cell_px, so a move of one cell takes cell_px steps.
    const int step = retracting ? retract_edge_step(o) : -retract_edge_step(o);
    const int m = retracting ? retract_motion(o) : -retract_motion(o);
    const int64_t end = saturate(rest_edge(o, !retracting));
    int32_t& e = moving_edge(o);
    const span rect = along_rect(o);
    if (step > 0 ? e < end : e > end) {
        const bool aligned = e % cell_px == 0;
        e += step;
        if (aligned) {
            int32_t& lo = axis_lo(o);
            int32_t& hi = axis_hi(o);
            lo = saturate(int64_t{lo} + m);
            hi = saturate(int64_t{hi} + m);
            // The old and the new cells together, clipped to the rectangle.
            const span both = intersect(m < 0 ? span{lo, int64_t{hi} + 1} : span{int64_t{lo} - 1, hi}, rect);
            // When old and new cells no longer meet the rectangle, the bridge is removed from the
            // grid. The exception is subtypes 1 and 3 while extending, which keep their entries.
            if (both.lo <= both.hi)
                place_axis_range(index, o, both.lo, both.hi);
            else if (retracting || (o.subtype != 1 && o.subtype != 3))
                grid_remove_object_area(index);
        }
        compute_part_rect(o);
        return;
    }
    // On arrival, flag_a 1 keeps a blockage right at the next start from sounding a stop.
    o.state = retracting ? bridge_retracted : bridge_extended;
    o.toggle_b = o.toggle_a;
    o.flag_a = 1;
    if (retracting) {
        const span body = intersect({axis_lo(o), axis_hi(o)}, rect);
        if (body.lo <= body.hi)
            place_axis_range(index, o, body.lo, body.hi);
        else
            grid_remove_object_area(index);
        // A retracted arrival is heard only when params[3] is positive; an extended arrival is
        // always noted.
        if (o.params[3] > 0) note(o, l.arrival);
    } else {
        place_body(index, o);
        note(o, l.arrival);
    }
    compute_part_rect(o);
}

void bridge_step(uint32_t index, level_object& o, bridge_loudness& l)
{
    // The way ahead is tested only when the edge sits on a cell boundary. Between boundaries on
    // keeps its value, so a cell once entered is always finished.
    if (moving_edge(o) % cell_px == 0) boundary_check(index, o, l);
    if (!o.on) return;
    // Once it has actually moved, prev_state is no longer retracted, so apply_triggers can no
    // longer call the extension off.
    if (o.state == bridge_extending) o.prev_state = bridge_extending;
    // With toggle_a set, toggle_b flips each frame and the edge moves only every second frame.
    // With toggle_a 0, toggle_b stays 0 and the edge moves every frame.
    if (o.toggle_a) o.toggle_b = 1 - o.toggle_b;
    if (o.toggle_b == 0) move_or_arrive(index, o, l);
}

void claim_pending_cells(uint32_t index, level_object& o)
{
    for (int slot = 0; slot < 2; ++slot) {
        const int32_t x = pending_word(o, slot, 0), y = pending_word(o, slot, 1);
        // Slot x 0 means free. A pending cell is taken as soon as no object holds it, and its slot
        // is cleared; cells still held are retried next frame.
        if (x == 0 || object_at_cell(x, y) != 0) continue;
        set_object_at_cell(x, y, index);
        set_pending(o, slot, 0, 0);
    }
}

// --- what lies ahead ---

bool moving_same_way(const level_object& o, int dy)
{
    // Moving up (dy < 0), only rising blocks, lifts in state 1 that are on, and cranes in state 3
    // do not block. Moving down, only falling blocks and lifts in state 2 that are on. With dy 0
    // everything blocks.
    if (dy < 0)
        return (o.kind == kind_block && o.vy < 0) || (o.kind == kind_lift && o.state == 1 && o.on) ||
               (o.kind == kind_crane && o.state == 3);
    if (dy > 0) return (o.kind == kind_block && o.vy > 0) || (o.kind == kind_lift && o.state == 2 && o.on);
    return false;
}

bool is_one_of_64(int64_t v, std::initializer_list<int64_t> set)
{
    for (int64_t s : set)
        if (v == s) return true;
    return false;
}

// A present character whose current, previous or hit cell is in column x
// with its row among `rows`; its crush_warning is raised for the current
// cell.
bool character_in_way(int x, std::initializer_list<int64_t> rows)
{
    // Every character is visited, so each one in the way gets its warning, not just the first.
    bool found = false;
    for (int c = 0; c < character_count; ++c) {
        const character& ch = characters[c];
        if (!ch.present) continue;
        auto at = [&](int32_t cx, int32_t cy) { return cx == x && is_one_of_64(cy, rows); };
        if (at(ch.cell_x, ch.cell_y)) {
            crush_warning[c] = 1;
            found = true;
        }
        if (at(ch.prev_x, ch.prev_y) || at(ch.hit_x, ch.hit_y)) found = true;
    }
    return found;
}

bool solid_can_move(int x0, int y0, int x1, int y1, int dy)
{
    // The cells ahead are clipped to the grid. Any object not moving with the bridge stops it, and
    // so does a character in the cell or in the row just above.
    const span columns = grid_columns({x0, x1});
    const span rows = grid_rows({y0, y1});
    for (int64_t x = columns.lo; x <= columns.hi; ++x)
        for (int64_t y = rows.lo; y <= rows.hi; ++y) {
            const level_object* o = object_ref(object_at_cell(static_cast<int>(x), static_cast<int>(y)));
            if (o && !moving_same_way(*o, dy)) return false;
            if (character_in_way(static_cast<int>(x), {y, y - 1})) return false;
        }
    return true;
}

void clear_push_state()
{
    // Resets all shared push globals so push_block sees no bridge state from an earlier call.
    bridge_push_pair = 0;
    bridge_push_forced = 0;
    bridge_collecting = 0;
    bridge_push_count = 0;
    bridge_push_list[0] = bridge_push_list[1] = 0;
}

struct push_sounds {
    bool heard_8, heard_7, heard_10;
};

void push_sound(const level_object& b, int x0, int y0, push_sounds& s)
{
    const int32_t m = b.subtype;
    int32_t slot = 0;
    bool* once = nullptr;
    // Materials 8, 7 and 10 sound at most once per bridge push through the heard flags. Materials
    // 6, 11, 2 and 3 sound on every push, and any other material is silent.
    if (m == 8) slot = 89, once = &s.heard_8;
    else if (m == 7) slot = 90, once = &s.heard_7;
    else if (m == 10) slot = 88, once = &s.heard_10;
    else if (m == 6 || m == 11) slot = 90;
    else if (m == 2 || m == 3) slot = 88;
    if (slot == 0 || (once && *once)) return;
    if (once) *once = true;
    audio::play_sound_at_cell(slot, x0, y0, 1.0f);
}

bool pushing_can_move(int x0, int y0, int y1, int dx)
{
    clear_push_state();
    // The bridge's leading column x0 is looked at in rows y0 and y0 + 1. push_block runs in test
    // mode with chaining while bridge_collecting is set, and a block it would move is noted.
    bridge_collecting = 1;
    uint32_t in_cell[2], noted[2] = {0, 0};
    for (int r = 0; r < 2; ++r) {
        in_cell[r] = object_at_cell(x0, y0 + r);
        if (is_kind(object_ref(in_cell[r]), kind_block) && push_block(in_cell[r], dx, false, true, false, false, false))
            noted[r] = in_cell[r];
    }
    bridge_collecting = 0;
    push_sounds heard{};
    // The same block in both rows is one 2 x 2 block level with the bridge. It is pushed at once,
    // without the character test.
    if (noted[0] != 0 && noted[0] == noted[1]) {
        push_block(noted[0], dx, true, true, false, false, false);
        push_sound(level_objects[noted[0]], x0, y0, heard);
        clear_push_state();
        return true;
    }
    // Otherwise a character in row y0 or y1, or just above either, stops the bridge.
    if (character_in_way(x0, {y0, int64_t{y0} - 1, y1, int64_t{y1} - 1})) {
        clear_push_state();
        return false;
    }
    for (int r = 0; r < 2; ++r) {
        const level_object* o = object_ref(in_cell[r]);
        // A cell is clear when it is empty, holds a block that will be pushed, or holds a block
        // already moving sideways in the push direction.
        const bool way_clear = !o || in_cell[r] == noted[0] || in_cell[r] == noted[1] ||
                               (o->kind == kind_block && o->vx == dx);
        if (!way_clear) {
            clear_push_state();
            return false;
        }
    }
    bool first = true;
    for (int r = 0; r < 2; ++r) {
        if (noted[r] == 0) continue;
        // For the second block, push_block is forced past its own tests when bridge_push_pair is
        // set and both list entries name the same block.
        if (!first && bridge_push_pair && bridge_push_list[0] == bridge_push_list[1]) bridge_push_forced = 1;
        push_block(noted[r], dx, true, true, false, false, false);
        push_sound(level_objects[noted[r]], x0, y0, heard);
        first = false;
    }
    // The globals are cleared on every return path.
    clear_push_state();
    return true;
}

}  // namespace

void setup_bridge(uint32_t index)
{
    level_object* o = object_ref(index);
    if (!o || o->kind != kind_bridge) return;
    // Every bridge, even one of unknown direction, starts on with flag_a set.
    o->on = 1;
    o->flag_a = 1;
    if (!known_direction(*o)) return;
    // A bridge set up retracted gets its moving edge placed at the retracted rest position before
    // cells and solid rect are derived from it.
    if (o->state == bridge_retracted) moving_edge(*o) = saturate(rest_edge(*o, false));
    compute_cells(*o);
    compute_part_rect(*o);
    const span body = setup_body(*o);
    // Cover bridges mark the body's cells covered; other bridges write their index into those
    // cells.
    if (horizontal(*o))
        grid_fill_cells(index, saturate(body.lo), o->cell_y, saturate(body.hi), o->cell2_y, cover(*o));
    else
        grid_fill_cells(index, o->cell_x, saturate(body.lo), o->cell2_x, saturate(body.hi), cover(*o));
}

void update_bridges()
{
    // Loudness is gathered over all bridges and played once after the loop.
    bridge_loudness l{};
    const index_range r = machine_range();
    for (int32_t i = r.first; i < r.end; ++i) {
        level_object& o = level_objects[i];
        if (o.kind != kind_bridge || !known_direction(o)) continue;
        const uint32_t index = static_cast<uint32_t>(i);
        apply_triggers(o);
        const bool moving = o.state == bridge_retracting || o.state == bridge_extending;
        if (moving) bridge_step(index, o, l);
        // The moving loop is noted only while the bridge is in motion and unblocked.
        if ((o.state == bridge_retracting || o.state == bridge_extending) && o.on) note(o, l.moving);
        // Pending cells are retried every frame, even for bridges at rest.
        claim_pending_cells(index, o);
    }
    play_bridge_sounds(l);
}

bool bridge_can_move(int x0, int y0, int x1, int y1, uint32_t bridge, int dy)
{
    const level_object* o = object_ref(bridge);
    if (!o) return false;
    // target_count chooses the mode. A cover bridge goes through everything. A pushing bridge
    // pushes blocks left when its subtype is 2 and right otherwise. Any other bridge stops at
    // solid contents.
    switch (o->target_count) {
    case bridge_cover: return true;
    case bridge_pushing: return pushing_can_move(x0, y0, y1, o->subtype == 2 ? -1 : 1);
    default: return solid_can_move(x0, y0, x1, y1, dy);
    }
}

bool bridge_area_free(int x0, int y, int x1, uint32_t bridge)
{
    const level_object* br = object_ref(bridge);
    // A missing bridge or a cover bridge is never held back here.
    if (!br || cover(*br)) return true;
    const span columns = grid_columns({x0, x1});
    for (int64_t cx = columns.lo; cx <= columns.hi; ++cx) {
        const int x = static_cast<int>(cx);
        const level_object* b = object_ref(object_at_cell(x, y));
        if (is_kind(b, kind_block)) {
            // A block lets the bridge go on when its material is 4, 5 or 14, its effect 5 or 3, or
            // it is carried. It also does when it hangs over the range's left or right end and the
            // cell below its outer half is not free for a block.
            const bool overhangs =
                (x == x0 && b->cell_x == x0 - 1 && !cell_free_for_block_except(x0 - 1, y + 1, bridge)) ||
                (x == x1 && b->cell_x == x1 && !cell_free_for_block_except(x1 + 1, y + 1, bridge));
            const bool lets_go = is_one_of(b->subtype, {4, 5, 14}) || is_one_of(b->effect, {5, 3}) ||
                                 b->state == block_carried || overhangs;
            if (!lets_go) return false;
        }
        // A character standing in, or just leaving, the row above the checked row stops the
        // bridge.
        for (const character& ch : characters)
            if (ch.present && ((ch.cell_x == x && ch.cell_y == y - 1) || (ch.prev_x == x && ch.prev_y == y - 1)))
                return false;
    }
    return true;
}

void grid_place_object_area(uint32_t index, int x0, int y0, int x1, int y1)
{
    level_object* o = object_ref(index);
    if (!o) return;
    // First every grid cell of the rectangle naming this bridge is cleared, then the requested
    // range clipped to the rectangle is written, so cells left behind are freed. A cover bridge
    // instead uncovers the whole rectangle and re-covers only the range.
    const span columns = grid_columns(rect_columns(*o)), rows = grid_rows(rect_rows(*o));
    const span in_x = intersect(columns, {x0, x1}), in_y = intersect(rows, {y0, y1});
    if (cover(*o)) {
        for (int64_t x = columns.lo; x <= columns.hi; ++x)
            for (int64_t y = rows.lo; y <= rows.hi; ++y) set_cell_uncovered(int(x), int(y), 1);
        for (int64_t x = in_x.lo; x <= in_x.hi; ++x)
            for (int64_t y = in_y.lo; y <= in_y.hi; ++y) set_cell_uncovered(int(x), int(y), 0);
        return;
    }
    for (int64_t x = columns.lo; x <= columns.hi; ++x)
        for (int64_t y = rows.lo; y <= rows.hi; ++y)
            if (object_at_cell(int(x), int(y)) == index) set_object_at_cell(int(x), int(y), 0);
    for (int64_t x = in_x.lo; x <= in_x.hi; ++x)
        for (int64_t y = in_y.lo; y <= in_y.hi; ++y) {
            // Pushing bridges do not overwrite another object. The cell is queued in one of two
            // pending slots, and when both are in use it is dropped.
            if (o->target_count == bridge_pushing && object_at_cell(int(x), int(y)) != 0) {
                // Still held by a block that is leaving: claimed once it is
                // gone. x = 0 marks a free slot, so column 0 is never kept.
                if (pending_word(*o, 0, 0) == 0)
                    set_pending(*o, 0, int32_t(x), int32_t(y));
                else if (pending_word(*o, 1, 0) == 0)
                    set_pending(*o, 1, int32_t(x), int32_t(y));
                continue;
            }
            set_object_at_cell(int(x), int(y), index);
        }
}

void grid_remove_object_area(uint32_t index)
{
    level_object* o = object_ref(index);
    if (!o) return;
    // Only cells still naming this bridge are cleared, so objects already in its old cells stay.
    const span columns = grid_columns(rect_columns(*o)), rows = grid_rows(rect_rows(*o));
    for (int64_t x = columns.lo; x <= columns.hi; ++x)
        for (int64_t y = rows.lo; y <= rows.hi; ++y) {
            if (cover(*o))
                set_cell_uncovered(int(x), int(y), 1);
            else if (object_at_cell(int(x), int(y)) == index)
                set_object_at_cell(int(x), int(y), 0);
        }
}

void grid_fill_cells(uint32_t index, int x0, int y0, int x1, int y1, bool cover_cells)
{
    // Clipped to the grid only, not to the rectangle. Cover fills mark cells covered, and other
    // fills write the index over whatever was there.
    const span columns = grid_columns({x0, x1}), rows = grid_rows({y0, y1});
    for (int64_t x = columns.lo; x <= columns.hi; ++x)
        for (int64_t y = rows.lo; y <= rows.hi; ++y) {
            if (cover_cells)
                set_cell_uncovered(int(x), int(y), 0);
            else
                set_object_at_cell(int(x), int(y), index);
        }
}

}  // namespace level
