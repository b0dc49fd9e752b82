// Cranes: a fired crane lowers its hook 2 px a frame, picks up the block
// standing right under it, lifts it to the top and holds it until fired
// again; a hook that meets anything else goes back up empty.
#include "audio/loop_sounds.h"
#include "audio/sound_bank.h"
#include "core/episode_env.h"
#include "level/blocks.h"
#include "level/lifts.h"
#include "level/machines.h"
#include "level/object_ranges.h"
#include "level/query_helpers.h"
#include "level/sound_events.h"

namespace level {

namespace {

using query::aligned;
using query::is_kind;

// counter is the hook's depth in px below its resting point, counter2 its per-frame change: +2
// down, −2 up, 0 still.
constexpr int32_t crane_idle = 0, crane_lowering = 1, crane_lifting = 2, crane_raising = 3, crane_holding = 4;

struct crane_loudness {
    int32_t grab, stop, work;
};

bool stops_hook(uint8_t t)
{
    return t == terrain_solid || t == terrain_crumble_under || t == terrain_crumble_over || t == terrain_solid2;
}

// A character covers (x, y) and (x, y+1) at each of its current, previous and hit positions; any
// of the three holding the cell blocks the hook.
bool character_in_cell(int x, int y)
{
    for (const character& ch : characters) {
        if (!ch.present) continue;
        auto in = [&](int cx, int cy) { return cx == x && (cy == y || cy + 1 == y); };
        if (in(ch.cell_x, ch.cell_y) || in(ch.prev_x, ch.prev_y) || in(ch.hit_x, ch.hit_y)) return true;
    }
    return false;
}

// Only a block at rest, in the crane's left column at exactly its px_x, aligned to a row and not
// keyed to a neighbouring lift or block, can be picked up.
bool pickable(const level_object& b, const level_object& crane)
{
    return b.state == block_at_rest && b.px_x == crane.px_x && aligned(b.px_y) && b.effect != effect_exploding &&
           b.effect != effect_vanishing && b.effect != effect_pair_reaction &&
           !lift_keyed_neighbour(b.cell_x, b.cell_y, b.subtype) && !keyed_block_neighbour(b.cell_x, b.cell_y, b.subtype);
}

void let_go_of_block(level_object& crane)
{
    // Crane and block point at each other through params[0]. A negative index is read as 0, and
    // releasing clears both links and the block's vertical speed.
    if (level_object* b = object_ref(static_cast<uint32_t>(crane.params[0] < 0 ? 0 : crane.params[0]));
        is_kind(b, kind_block)) {
        b->state = block_at_rest;
        b->params[0] = 0;
        b->vy = 0;
    }
    crane.params[0] = 0;
}

// The hook reaches a new row going down: what lies there.
void examine_row(uint32_t index, level_object& c, int hy, crane_loudness& l)
{
    enum { nothing, blocked, waiting } found = nothing;
    for (int i = 0; i < 2 && found != blocked; ++i) {
        const int x = c.cell_x + i;
        const uint32_t oi = object_at_cell(x, hy);
        level_object* o = object_ref(oi);
        // An empty cell, or one the hook itself already marked, blocks only through stopping
        // terrain, the level edge or a character in it.
        if (!o || oi == index) {
            if (stops_hook(terrain_at(x, hy)) || !cell_inside(x, hy) || character_in_cell(x, hy)) found = blocked;
            continue;
        }
        if (i == 0 && is_kind(o, kind_block) && pickable(*o, c)) {
            o->target_count = 0;
            o->state = block_carried;
            o->vy = -2;
            o->params[0] = static_cast<int32_t>(index);
            c.state = crane_lifting;
            c.params[0] = static_cast<int32_t>(oi);
            c.counter2 = -2;
            if (!c.passive) raise_loudness(&l.grab, audio::distance_volume(c.cell_x, hy, 1.5f));
            return;
        }
        // A buoyant block rising in the way makes the hook wait with counter2 0. The counter stays
        // on the row boundary, so the row is examined again next frame.
        if (is_kind(o, kind_block) && material_is_buoyant(o->subtype) && o->state == block_rising) {
            found = waiting;
            continue;
        }
        found = blocked;
    }
    // With nothing in the way the hook marks both cells of the row with the crane's index, so
    // other objects treat them as taken.
    if (found == nothing) {
        set_object_at_cell(c.cell_x, hy, index);
        set_object_at_cell(c.cell_x + 1, hy, index);
    } else if (found == blocked) {
        c.state = crane_raising;
        c.counter2 = -2;
        if (!c.passive) raise_loudness(&l.grab, audio::distance_volume(c.cell_x, hy, 1.5f));
    } else {
        c.counter2 = 0;
    }
}

void crane_step(uint32_t index, level_object& c, crane_loudness& l)
{
    if (c.triggered) {
        c.triggered = 0;
        if (c.state == crane_idle) {
            c.state = crane_lowering;
            c.counter2 = 2;
        } else if (c.state == crane_holding && c.params[1] == 0) {
            c.state = crane_idle;
            let_go_of_block(c);
        }
    }
    // With counter 0 the hook row is cell_y + 2; each cell_px of descent moves it down a row.
    const int hy = c.counter / cell_px + 2 + c.cell_y;
    if (c.state == crane_lowering && c.counter % cell_px == 0) examine_row(index, c, hy, l);
    const level_object* held = object_ref(static_cast<uint32_t>(c.params[0] < 0 ? 0 : c.params[0]));
    // A held block that starts exploding is dropped. While lifting, the drop waits until the block
    // is aligned and the hook then goes up empty; a holding crane returns to idle.
    if (is_kind(held, kind_block) && held->effect == effect_exploding) {
        if (c.state == crane_lifting && aligned(held->px_y)) {
            c.state = crane_raising;
            let_go_of_block(c);
        } else if (c.state == crane_holding) {
            c.state = crane_idle;
            let_go_of_block(c);
        }
    }
    if (c.counter2 != 0) {
        c.counter += c.counter2;
        // Going up, reaching a row boundary clears the crane's marks in the row the hook was in
        // before this step.
        if (c.counter2 < 0 && c.counter >= 0 && c.counter % cell_px == 0)
            for (int x = c.cell_x; x <= c.cell_x + 1; ++x)
                if (object_at_cell(x, hy) == index) set_object_at_cell(x, hy, 0);
        // The hook is home once the counter goes below zero. A lifting crane then holds its block
        // still; any other crane becomes idle.
        if (c.counter < 0) {
            if (!c.passive) raise_loudness(&l.stop, audio::distance_volume(c.cell_x, c.cell_y, 1.5f));
            c.counter = 0;
            c.counter2 = 0;
            if (c.state == crane_lifting) {
                c.state = crane_holding;
                if (level_object* b = object_ref(static_cast<uint32_t>(c.params[0] < 0 ? 0 : c.params[0]))) b->vy = 0;
            } else {
                c.state = crane_idle;
            }
        }
    }
    // The working loop plays while any active crane is lowering, lifting or raising.
    if (!c.passive && c.state >= crane_lowering && c.state <= crane_raising)
        raise_loudness(&l.work, audio::distance_volume(c.cell_x, c.cell_y, 1.5f));
}

}  // namespace

void update_cranes()
{
    crane_loudness l{};
    const index_range r = machine_range();
    for (int32_t i = r.first; i < r.end; ++i)
        if (level_objects[i].kind == kind_crane) crane_step(static_cast<uint32_t>(i), level_objects[i], l);
    const bool water = episode_env.underwater != 0;
    // Underwater episodes use other bank sounds; when no crane works the loop fades out.
    if (l.grab > 0) audio::play_sound_at_volume(water ? 157 : 15, l.grab);
    if (l.stop > 0) audio::play_sound_at_volume(water ? 158 : 10, l.stop);
    if (l.work > 0)
        audio::start_loop_16(audio::scene_loudness(l.work));
    else
        audio::fade_loop_16();
}

}  // namespace level
