// Lifts: the six passes of a frame (direction, arrival, facing lifts, keyed
// groups, step start, motion), their riders and their keyed reactions.
#include "level/lifts.h"

#include <utility>

#include "audio/loop_sounds.h"
#include "audio/sound_bank.h"
#include "core/episode_env.h"
#include "level/block_reactions.h"
#include "level/blocks.h"
#include "level/level_census.h"
#include "level/lift_roof.h"
#include "level/movement_queries.h"
#include "level/object_ranges.h"
#include "level/query_helpers.h"
#include "level/sound_events.h"

namespace level {

namespace {

using query::aligned;
using query::is_kind;

// state 1 travels up and 2 down, and any other state never travels. params[1] holds a hold code,
// and effect records why the lift is held.
constexpr int32_t going_up = 1, going_down = 2;
constexpr int32_t hold_waiting = 1, hold_group = 5;
constexpr int32_t effect_group_stop = 5, effect_waiting = 6;

// Loudness of this frame's lift sounds.
int32_t start_loudness = 0, stop_loudness = 0, move_loudness = 0;

// Only keys 2 and 6 take part in keyed contacts and groups; key 2 makes matched blocks vanish and
// key 6 makes them pair-react.
bool keyed(int32_t key) { return key == 2 || key == 6; }

level_object* lift_at(int x, int y)
{
    level_object* o = object_ref(object_at_cell(x, y));
    return is_kind(o, kind_lift) ? o : nullptr;
}

void set_lift_cell(int x, int y, uint32_t lift)
{
    if (cell_inside(x, y)) set_object_at_cell(x, y, lift);
}

// Clears the cell only while it still names this lift, so a cell another object has taken over is
// left alone.
void clear_lift_cell(int x, int y, uint32_t lift)
{
    if (object_at_cell(x, y) == lift) set_object_at_cell(x, y, 0);
}

void for_riders(uint32_t lift, void (*f)(character&, const level_object&))
{
    const level_object& l = level_objects[lift];
    for (character& ch : characters)
        if (ch.present && ch.riding == static_cast<int32_t>(lift)) f(ch, l);
}

void lose_grant(uint32_t i)
{
    // Withdraws this frame's step grant; a lift that was already moving (flag_a) also lets its
    // riders and carried object go.
    level_object& l = level_objects[i];
    l.flag_b = 0;
    if (l.flag_a) release_riders(i);
}

// Pass 1: a carried block that has blown up is removed, and a pending
// firing turns the lift when the other way is free.
void direction_pass(uint32_t i)
{
    level_object& l = level_objects[i];
    // A frozen lift re-stamps its top and bottom rows every frame and never turns.
    if (l.reaction_mark == 7) {
        for (int x = l.cell_x; x <= l.cell_x + 1; ++x) {
            set_lift_cell(x, l.cell_y, i);
            set_lift_cell(x, l.cell_y + 3, i);
        }
        return;
    }
    // targets[3] is the carried block. Once its explosion reaches frame 15 the block is deleted
    // and the middle cells are cleared. The key and the carried block are dropped, and the lift is
    // stamped again as an empty cage.
    level_object* carried = object_ref(l.targets[3]);
    if (is_kind(carried, kind_block) && carried->effect == effect_exploding && carried->anim[anim_frame] >= 15) {
        carried->kind = 0;
        recount_blocks();
        grid_remove_lift_middle(i);
        l.targets[3] = 0;
        l.params[0] = 0;
        grid_place_lift(i);
    }
    // The trigger is cleared only when a turn succeeds, so a blocked turn is tried again every
    // frame until no hold is pending.
    if (!l.triggered || l.params[1] != 0 || (l.state != going_up && l.state != going_down)) return;
    const bool on_grid = aligned(l.px_y);
    // On a row the turn is always allowed. Between rows the way back must be open and the roof
    // free.
    const bool roof_ok = on_grid || lift_top_free(i);
    bool turns = false;
    if (l.state == going_up)
        turns = (on_grid || can_move_vertically(i, 4)) && roof_ok;
    else
        turns = (on_grid || can_move_vertically(i, -1)) && roof_ok;
    if (!turns) return;
    l.triggered = 0;
    l.state = l.state == going_up ? going_down : going_up;
    // Mid-step the cage holds two rows; swapping them makes the row it now heads for the current
    // one.
    if (!on_grid) std::swap(l.cell_y, l.cell2_y);
}

// A cage that has reached a row stands there: it holds only that row's
// cells, and its block lies on the row under its roof.
void settle_on_row(uint32_t i)
{
    level_object& l = level_objects[i];
    grid_place_lift(i);
    // The carried block's rows become the row under the roof; a px_y of 4·cell_px gives row 5.
    if (level_object* b = object_ref(l.targets[3]); is_kind(b, kind_block)) b->cell_y = b->cell2_y = l.px_y / cell_px + 1;
    l.on = 0;
    l.flag_b = 0;
    // flag_c is set by a key-2 group hold in sync_lift_group, and the hold ends when the lift
    // settles.
    if (l.flag_c) {
        l.flag_c = 0;
        l.params[1] = 0;
    }
    // After a step cell2_y still names the old row; its cells are cleared and the cage is stamped
    // on one row only.
    if (l.cell_y != l.cell2_y) {
        grid_remove_lift(i);
        l.cell2_y = l.cell_y;
        grid_place_lift(i);
    }
}

// Pass 2: a cage on a row settles there and asks for its next row.
void arrival_pass(uint32_t i)
{
    level_object& l = level_objects[i];
    if (l.reaction_mark == 7 || !aligned(l.px_y)) return;
    settle_on_row(i);
    // A group-stopped lift is freed once the block inside its cage starts vanishing.
    if (l.effect == effect_group_stop) {
        const level_object* m = object_ref(object_at_cell(l.cell_x, l.cell_y + 1));
        if (is_kind(m, kind_block) && m->effect == effect_vanishing) {
            l.effect = 0;
            l.params[1] = 0;
        }
    }
    // A lift without a direction (state 0 in a level file) stands still.
    const bool travels = l.state == going_up || l.state == going_down;
    // Going up needs the two cells above the roof free, and going down the two cells under the
    // floor, four rows below the top.
    const bool next_free = !travels ? false : l.state == going_up ? two_wide_free_for_falling(l.cell_x, l.cell_y - 1)
                                               : two_wide_free_crush_check(l.cell_x, l.cell_y + 4);
    // The tests short-circuit in order, and block_try_settle and resolve_block_contacts have
    // effects of their own. A group-stopped lift skips the settle test yet is still refused.
    // Without a grant, a lift that was moving stops and releases its riders.
    const bool granted = next_free && lift_top_free(i) && (l.effect == effect_group_stop || block_try_settle(i, true)) &&
                         resolve_block_contacts(i) && l.effect != effect_group_stop;
    if (granted)
        l.flag_b = 1;
    else if (l.flag_a)
        release_riders(i);
}

// Pass 3: of two lifts closing in with one free row between them, the first
// in index order stops.
void facing_pass(uint32_t i)
{
    level_object& l = level_objects[i];
    if (!l.flag_b) return;
    const bool up = l.state == going_up;
    // Looks two rows beyond the cage, where an approaching lift's nearest row would lie with one
    // free row between them.
    const int row = up ? l.cell_y - 2 : l.cell_y + 5;
    for (int x = l.cell_x; x <= l.cell_x + 1; ++x) {
        const level_object* n = lift_at(x, row);
        if (!n || n == &l || !n->flag_b) continue;
        // Only a granted lift 150 px away heading the other way counts. The first in index order
        // loses its grant, so the second then finds no grant on it and keeps its own.
        if (n->px_y == l.px_y + (up ? -150 : 150) && n->state == (up ? going_down : going_up)) {
            lose_grant(i);
            return;
        }
    }
}

// Pass 5: the step starts; the cage holds its old and new rows while it moves.
void step_start_pass(uint32_t i)
{
    level_object& l = level_objects[i];
    if (!l.flag_b) return;
    const bool up = l.state == going_up;
    // The cage claims the new row while cell2_y keeps the old one, so both rows stay stamped until
    // settle_on_row clears the old.
    l.cell_y += up ? -1 : 1;
    l.flag_b = 0;
    // The start sound plays only for a lift that was standing and is not passive.
    if (!l.flag_a && !l.passive) raise_loudness(&start_loudness, audio::distance_volume(l.cell_x, l.cell_y, 1.5f));
    l.on = 1;
    l.flag_a = 1;
    grid_place_lift(i);
    for (character& ch : characters) {
        if (!ch.present || ch.riding != static_cast<int32_t>(i)) continue;
        // Riders move to the row under the roof, and prev_y keeps the row they leave.
        ch.cell_y = l.cell_y + 1;
        ch.prev_y = up ? l.cell_y + 2 : l.cell_y;
        ch.hit_y = ch.cell_y;
    }
}

// Pass 6: 2 px a frame, the block and the riders with it. A lift frozen by
// a reaction stays where it is.
void motion_pass(uint32_t i)
{
    level_object& l = level_objects[i];
    if (!l.on || l.reaction_mark == 7) return;
    // At 2 px a frame a one-row step takes cell_px / 2 frames before arrival_pass settles it.
    l.px_y += l.state == going_up ? -2 : 2;
    if (!l.passive) raise_loudness(&move_loudness, audio::distance_volume(l.cell_x, l.cell_y, 1.5f));
    if (level_object* b = object_ref(l.targets[3]); is_kind(b, kind_block)) b->px_y = l.px_y + cell_px;
    for_riders(i, [](character& ch, const level_object& lift) {
        ch.px_y = lift.px_y + cell_px;
        ch.fpx_y = static_cast<float>(ch.px_y);
    });
}

// First test of sync_lift_group against one neighbour: true when this lift
// holds.
bool group_first_test(level_object& l, level_object& n)
{
    // The neighbour counts only when its top lies within one cell of this lift on the side it
    // moves toward. If it moves the same way, both get the hold code and the neighbour is stopped,
    // but this lift keeps its grant.
    const bool down = l.state == going_down;
    const bool within = down ? (l.px_y <= n.px_y && n.px_y <= l.px_y + cell_px)
                             : (l.px_y - cell_px <= n.px_y && n.px_y <= l.px_y);
    if (!within) return false;
    const bool toward = n.state != l.state;
    if (!toward) {
        l.params[1] = hold_group;
        n.params[1] = hold_group;
        n.effect = effect_group_stop;
        n.flag_b = 0;
        return false;
    }
    // A neighbour level with this lift is stopped, and this lift holds too.
    if (n.px_y == l.px_y) {
        n.params[1] = hold_group;
        n.effect = effect_group_stop;
        n.flag_b = 0;
        return true;
    }
    // One row ahead, a waiting neighbour marks both lifts without holding this one. Otherwise,
    // going down this lift holds; going up it holds only when the neighbour has its own grant.
    const bool row_away = n.px_y == l.px_y + (down ? cell_px : -cell_px);
    if (row_away && down) {
        n.params[1] = hold_group;
        if (n.effect == effect_waiting) {
            l.params[1] = hold_group;
            return false;
        }
        return true;
    }
    if (row_away) {  // going up
        if (n.effect == effect_waiting) {
            n.params[1] = hold_group;
            l.params[1] = hold_group;
            return false;
        }
        if (n.flag_b) {
            n.params[1] = hold_group;
            return true;
        }
        return false;
    }
    n.params[1] = hold_group;
    return true;
}

void hold(level_object& l)
{
    l.params[1] = hold_group;
    l.effect = effect_group_stop;
}

}  // namespace

void grid_place_lift(uint32_t lift)
{
    const level_object* l = object_ref(lift);
    if (!l) return;
    // The top and bottom rows (cell_y and cell_y + 3) are stamped over two columns; the middle
    // rows only while targets[3] names a carried object.
    for (int x = l->cell_x; x <= l->cell_x + 1; ++x) {
        set_lift_cell(x, l->cell_y, lift);
        set_lift_cell(x, l->cell_y + 3, lift);
        if (l->targets[3]) {
            set_lift_cell(x, l->cell_y + 1, lift);
            set_lift_cell(x, l->cell_y + 2, lift);
        }
    }
}

void grid_remove_lift(uint32_t lift)
{
    const level_object* l = object_ref(lift);
    if (!l) return;
    // Clears from cell2_y, the row held before a step, touching only cells that still name this
    // lift.
    for (int x = l->cell_x; x <= l->cell_x + 1; ++x)
        for (int dy = 0; dy < 4; ++dy)
            if (dy == 0 || dy == 3 || l->targets[3]) clear_lift_cell(x, l->cell2_y + dy, lift);
}

void grid_remove_lift_middle(uint32_t lift)
{
    const level_object* l = object_ref(lift);
    if (!l) return;
    for (int x = l->cell_x; x <= l->cell_x + 1; ++x) {
        clear_lift_cell(x, l->cell2_y + 1, lift);
        clear_lift_cell(x, l->cell2_y + 2, lift);
    }
}

void freeze_lift(uint32_t lift)
{
    level_object* l = object_ref(lift);
    if (!is_kind(l, kind_lift)) return;
    l->reaction_mark = 7;
    // The reaction may catch it on the frame it reaches a row, before its
    // own arrival: it stops there for good as a refused step would stop it,
    // so that no rule takes it for a cage still moving or travelling.
    if (!aligned(l->px_y)) return;
    // A frozen lift that is on a row settles there and, if it was moving, releases its riders.
    settle_on_row(lift);
    if (l->flag_a) release_riders(lift);
}

void release_riders(uint32_t lift)
{
    level_object* l = object_ref(lift);
    if (!l) return;
    l->flag_a = 0;
    if (!l->passive) raise_loudness(&stop_loudness, audio::distance_volume(l->cell_x, l->cell_y, 1.5f));
    // Each rider loses its slot in targets and is put on the row under the roof, with all three
    // row fields set.
    drop_carried_object(lift);
    for (int c = 0; c < character_count; ++c) {
        character& ch = characters[c];
        if (ch.riding != static_cast<int32_t>(lift)) continue;
        l->targets[c] = 0;
        ch.riding = 0;
        ch.cell_y = ch.prev_y = ch.hit_y = l->cell_y + 1;
    }
}

bool resolve_block_contacts(uint32_t lift)
{
    level_object& l = level_objects[lift];
    const int32_t key = l.params[0];
    // A lift without a key of 2 or 6 passes.
    if (key == 0) return true;
    if (!keyed(key)) return true;
    // Checks the middle row beside the cage on both sides, for a block with the same key exactly
    // 60 px left or right that is not in a wall.
    const int sides[2][2] = {{l.cell_x - 1, l.px_x - 60}, {l.cell_x + 2, l.px_x + 60}};
    for (const auto& s : sides) {
        level_object* n = object_ref(object_at_cell(s[0], l.cell_y + 2));
        if (!is_kind(n, kind_block) || n->subtype != key || n->effect == effect_in_wall || n->px_x != s[1]) continue;
        const uint32_t ni = object_at_cell(s[0], l.cell_y + 2);
        // A matching block level with the carried block drops it, and both blocks vanish (key 2)
        // or pair-react (key 6), each skipped if it already has that effect. The lift loses its
        // hold and is refused the step, even with no carried block.
        if (n->px_y == l.px_y + cell_px) {
            const uint32_t ci = l.targets[3];
            level_object* c = object_ref(ci);
            drop_carried_object(lift);
            if (c && c->effect != effect_in_wall && n->effect != effect_in_wall) {
                const int32_t reaction = key == 2 ? effect_vanishing : effect_pair_reaction;
                for (uint32_t b : {ci, ni}) {
                    if (level_objects[b].effect == reaction) continue;
                    if (key == 2)
                        vanish_block(b);
                    else
                        pair_react_block(b);
                }
            }
            l.params[1] = 0;
            l.effect = 0;
            return false;
        }
        // A matching block in state 18 whose top lies below the cage top, at most one cell down,
        // makes the lift wait.
        if (n->state == 18 && l.px_y < n->px_y && n->px_y <= l.px_y + cell_px) {
            l.params[1] = hold_waiting;
            l.effect = effect_waiting;
            return false;
        }
    }
    // Only descending lifts wait for cranes.
    if (l.state != going_down) return true;
    for (int x : {l.cell_x - 1, l.cell_x + 2}) {
        for (int y = l.cell_y + 1; y <= l.cell_y + 3; ++y) {
            const level_object* n = object_ref(object_at_cell(x, y));
            if (!is_kind(n, kind_block) || n->subtype != key) continue;
            // The block's params[0] names its crane; a negative value is clamped to 0.
            level_object* crane = object_ref(static_cast<uint32_t>(n->params[0] < 0 ? 0 : n->params[0]));
            if (!is_kind(crane, kind_crane) || crane->state != 2) continue;
            if (!(l.px_y + cell_px < n->px_y && n->px_y < l.px_y + 90)) continue;
            l.params[1] = hold_waiting;
            // A crane level with the lift gets params[1] = 1 and the lift goes on, though its hold
            // code reads waiting; otherwise the lift waits.
            if (crane->cell_y == l.cell_y) {
                crane->params[1] = 1;
                return true;
            }
            l.effect = effect_waiting;
            return false;
        }
    }
    return true;
}

bool sync_lift_group(uint32_t lift)
{
    level_object& l = level_objects[lift];
    const int32_t key = l.params[0];
    if (!keyed(key)) return true;
    bool holds = false;
    const bool down = l.state == going_down;
    // Neighbours with the same key on this lift's top row, left or right; any test that holds
    // stops this lift.
    for (int x : {l.cell_x - 1, l.cell_x + 2}) {
        level_object* n = lift_at(x, l.cell_y);
        if (n && n != &l && n->params[0] == key && group_first_test(l, *n)) holds = true;
    }
    // A keyed neighbour without a grant, exactly one row ahead and carrying an aligned matching
    // block, stops both lifts' steps by hold code. With key 2, flag_c lets the hold end when this
    // lift settles.
    for (int x : {l.cell_x - 1, l.cell_x + 2}) {
        const int row = down ? l.cell_y + 1 : l.cell_y - 1;
        level_object* n = lift_at(x, row);
        if (!n || n == &l || n->params[0] != key || n->flag_b) continue;
        if (n->px_y != l.px_y + (down ? cell_px : -cell_px)) continue;
        const level_object* m = object_ref(object_at_cell(n->cell_x, n->cell_y + 1));
        if (!is_kind(m, kind_block) || m->subtype != key || m->px_x != n->px_x) continue;
        l.params[1] = hold_group;
        n->params[1] = hold_group;
        n->effect = effect_group_stop;
        if (key == 2) l.flag_c = 1;
    }
    if (holds) hold(l);
    return !holds;
}

bool lift_keyed_neighbour(int x, int y, int32_t key)
{
    if (!keyed(key)) return false;
    bool found = false;
    for (int nx : {x - 1, x + 2}) {
        level_object* n = lift_at(nx, y);
        if (!n || n->params[0] != key || n->state != going_down) continue;
        // A descending keyed lift whose top lies in ((y - 2)·cell_px, (y - 1)·cell_px] is held.
        // Both sides are checked, so both may be held.
        if ((y - 2) * cell_px < n->px_y && n->px_y <= y * cell_px - cell_px) {
            n->params[1] = hold_group;
            found = true;
        }
    }
    return found;
}

bool keyed_block_neighbour(int x, int y, int32_t key)
{
    if (!keyed(key)) return false;
    for (int nx : {x - 1, x + 2}) {
        const level_object* n = object_ref(object_at_cell(nx, y + 1));
        // A matching block beside the span, one row lower, whose top lies in ((y - 1)·cell_px,
        // y·cell_px].
        if (is_kind(n, kind_block) && n->subtype == key && y * cell_px - cell_px < n->px_y && n->px_y <= y * cell_px)
            return true;
    }
    return false;
}

void update_lifts()
{
    // The loudness sums start from zero each frame.
    start_loudness = stop_loudness = move_loudness = 0;
    const index_range r = machine_range();
    // Each pass runs over every lift before the next pass begins, so later passes see all the
    // grants, holds and settles the earlier ones made.
    auto each = [&](void (*pass)(uint32_t)) {
        for (int32_t i = r.first; i < r.end; ++i)
            if (level_objects[i].kind == kind_lift) pass(static_cast<uint32_t>(i));
    };
    each(direction_pass);
    each(arrival_pass);
    each(facing_pass);
    each([](uint32_t i) {
        level_object& l = level_objects[i];
        // Group sync runs only for granted, unfrozen lifts, and a lift it holds loses its grant.
        if (l.flag_b && l.reaction_mark != 7 && !sync_lift_group(i)) lose_grant(i);
    });
    each(step_start_pass);
    each(motion_pass);

    const bool water = episode_env.underwater != 0;
    if (move_loudness > 0)
        audio::start_loop_14(audio::scene_loudness(move_loudness));
    else
        audio::fade_loop_14();
    // Underwater levels use sounds 153 and 154. Otherwise the stop sound is 131 with the alternate
    // sound set, and 13 without it.
    if (start_loudness > 0) audio::play_sound_at_volume(water ? 153 : 12, start_loudness);
    if (stop_loudness > 0) audio::play_sound_at_volume(water ? 154 : episode_env.alt_sound_set ? 131 : 13, stop_loudness);
}

}  // namespace level
