// Queries about blocks and lifts: free cells, lift arrival, fall and rise
// speeds.
#include <initializer_list>

#include "core/episode_env.h"
#include "level/controller_state.h"
#include "level/lift_roof.h"
#include "level/movement_queries.h"
#include "level/query_helpers.h"

namespace level {

using namespace query;

namespace {

// Block stops on any solid terrain, while falling_block and character stop only on terrain_solid
// and terrain_crumble_under.
enum class free_rule { block, falling_block, character };

bool stops(int x, int y, free_rule rule)
{
    if (rule == free_rule::block) return terrain_is_solid(x, y);
    uint8_t t = terrain_at(x, y);
    return t == terrain_solid || t == terrain_crumble_under;
}

bool cell_free(int x, int y, free_rule rule, uint32_t except_bridge)
{
    // Below the bottom row the cell is free only with open level edges; beyond the sides it is
    // always free.
    if (y > level_height - 1) return episode_env.level_edges_open != 0;
    if (x_outside(x)) return true;
    if (shooter_at(x, y) || stops(x, y, rule)) return false;
    uint32_t i = object_at_cell(x, y);
    const level_object* o = object_ref(i);
    if (!o) return true;
    switch (o->kind) {
    case kind_lift:
        // A lift not in state 2 blocks only when its top is exactly at this row's top pixel.
        if (o->state != 2) return o->px_y != cell_px * y;
        // In state 2 a lift whose top is already below this row's top leaves the cell free.
        if (o->px_y > cell_px * y) return true;
        // Otherwise the lift must be able to settle: its two-wide area four rows below must be
        // clear and a dry run of block_try_settle must succeed; a falling block also needs the
        // lift's top free.
        if (!two_wide_free(o->cell_x, o->cell_y + 4) || !block_try_settle(i, false)) return false;
        return rule == free_rule::falling_block ? lift_top_free(i) : true;
    case kind_block:
        // Characters pass explosive blocks; otherwise a block frees the cell only in state 18.
        if (rule == free_rule::character && o->subtype == material_explosive) return true;
        return o->state == 18;
    case kind_bridge:
        // The bridge given as except_bridge always counts as occupied; subtypes 3 and 4 free the
        // cell unless their moving part's top is at the row's top pixel.
        if (i == except_bridge) return false;
        if (o->subtype == 3 || o->subtype == 4) return o->part_rect.top != cell_px * y;
        return false;
    default: return false;
    }
}

// A present character with its cell, previous or hit cell in column x or
// x + 1 at row y or y - 1. With `warn`, one whose own cell is there is told.
bool character_in_two_wide(int x, int y, bool warn)
{
    // With warn every matching character gets marked, so the loop runs on past the first match.
    bool found = false;
    for (int c = 0; c < character_count; ++c) {
        const character& ch = characters[c];
        if (!ch.present) continue;
        auto in_area = [&](int cx, int cy) { return (cx == x || cx == x + 1) && (cy == y || cy == y - 1); };
        bool own = in_area(ch.cell_x, ch.cell_y);
        if (own || in_area(ch.prev_x, ch.prev_y) || in_area(ch.hit_x, ch.hit_y)) {
            if (!warn) return true;
            found = true;
            // Only a character whose current cell is in the area is warned; a match on its
            // previous or hit cell only makes the result true.
            if (own) crush_warning[c] = 1;
        }
    }
    return found;
}

enum class tolerate { nothing, moving_up, moving_down };

// Whether an object in the target row can be ignored; with tolerate::nothing no object is.
bool tolerated(const level_object& o, int y, tolerate rule)
{
    if (rule == tolerate::moving_up) {
        switch (o.kind) {
        // A block counts only if rising at 2 px or more per frame, or at 1 px once its top is more
        // than 45 px above the row's top.
        case kind_block: return o.vy <= -2 || (o.vy == -1 && o.px_y < cell_px * y - 45);
        case kind_lift: return o.state == 1 && o.on;
        case kind_crane: return o.state == 3;
        case kind_bridge:
            // A bridge counts when on, in its opening state (7 for subtype 3, 8 for subtype 4),
            // with its part's bottom plus 1 above the row's top plus 14.
            return ((o.subtype == 3 && o.state == 7) || (o.subtype == 4 && o.state == 8)) && o.on &&
                   o.part_rect.bottom + 1 < cell_px * y + 14;
        default: return false;
        }
    }
    if (rule == tolerate::moving_down) {
        switch (o.kind) {
        // Going down, a block must fall at 2 px or more, a lift must be on in state 2, and a
        // bridge on in its other state with its part's top below the row's top plus 15.
        case kind_block: return o.vy >= 2;
        case kind_lift: return o.state == 2 && o.on;
        case kind_bridge:
            return ((o.subtype == 3 && o.state == 8) || (o.subtype == 4 && o.state == 7)) && o.on &&
                   o.part_rect.top > cell_px * y + 15;
        default: return false;
        }
    }
    return false;
}

bool two_wide(int x, int y, tolerate rule)
{
    // A row above or below the level is never free.
    if (y_outside(y)) return false;
    for (int col = x; col <= x + 1; ++col) {
        // Block barriers stop two-wide objects as well as solid terrain.
        if (terrain_is_solid(col, y) || terrain_at(col, y) == terrain_block_barrier) return false;
        const level_object* o = object_in_grid(col, y);
        if (o && !tolerated(*o, y, rule)) return false;
    }
    // Only the crush check, which tolerates objects moving down, warns the characters it finds.
    return !character_in_two_wide(x, y, rule == tolerate::moving_down);
}

// The columns a two-wide block at x covers inside the level.
int columns_of(int x, int cols[2])
{
    // At x = level_width - 1 and x = -1 only the column inside the level is returned; with
    // level_width 20, x = 19 gives {19} and x = -1 gives {0}. Any other x returns x and x + 1
    // unchecked.
    if (x == level_width - 1) {
        cols[0] = level_width - 1;
        return 1;
    }
    if (x == -1) {
        cols[0] = 0;
        return 1;
    }
    cols[0] = x;
    cols[1] = x + 1;
    return 2;
}

}  // namespace

// The four single-cell checks differ only in rule; only the _except form names a bridge to treat
// as occupied.
bool cell_free_for_block(int x, int y) { return cell_free(x, y, free_rule::block, 0); }
bool cell_free_for_block_except(int x, int y, uint32_t bridge) { return cell_free(x, y, free_rule::block, bridge); }
bool block_can_fall_into(int x, int y) { return cell_free(x, y, free_rule::falling_block, 0); }
bool cell_free_for_character(int x, int y) { return cell_free(x, y, free_rule::character, 0); }

// two_wide_free ignores no object; the falling form ignores objects moving up, and the crush form
// ignores objects moving down and warns characters.
bool two_wide_free(int x, int y) { return two_wide(x, y, tolerate::nothing); }
bool two_wide_free_for_falling(int x, int y) { return two_wide(x, y, tolerate::moving_up); }
bool two_wide_free_crush_check(int x, int y) { return two_wide(x, y, tolerate::moving_down); }

// Checks the two cells the object would enter at row cell_y + dy; cells outside the level are
// skipped and a cell holding this object itself counts as free.
bool can_move_vertically(uint32_t object, int dy)
{
    const level_object* o = object_ref(object);
    if (!o) return false;
    int row = o->cell_y + dy;
    for (int col = o->cell_x; col <= o->cell_x + 1; ++col) {
        if (!cell_inside(col, row)) continue;
        uint32_t there = object_at_cell(col, row);
        if (there != 0 && there != object) return false;
    }
    return true;
}

// The inner 2x2 one cell right and down from the object's corner, where merge_into_machine writes
// the machine's index, must hold no object and no present character. Returns the object index on
// success, else 0.
uint32_t object_inside_free(uint32_t object)
{
    const level_object* o = object_ref(object);
    if (!o) return 0;
    for (int x = o->cell_x + 1; x <= o->cell_x + 2; ++x)
        for (int y = o->cell_y + 1; y <= o->cell_y + 2; ++y) {
            if (object_at_cell(x, y) != 0) return 0;
            for (const character& ch : characters)
                if (ch.present && ch.cell_x == x && ch.cell_y == y) return 0;
        }
    return object;
}

// Same test on the object's own 2x2 area, ignoring characters.
uint32_t object_area_free(uint32_t object)
{
    const level_object* o = object_ref(object);
    if (!o) return 0;
    for (int x = o->cell_x; x <= o->cell_x + 1; ++x)
        for (int y = o->cell_y; y <= o->cell_y + 1; ++y)
            if (object_at_cell(x, y) != 0) return 0;
    return object;
}

// wall_step passes the wall index, so an output counts as free only while linked to that wall.
uint32_t object_area_free_if_effect(uint32_t object, int32_t effect)
{
    const level_object* o = object_ref(object);
    if (!o || o->effect != effect) return 0;
    return object_area_free(object);
}

// Whether a lift can take what stands under it; with commit the block or the characters are
// attached to the lift.
bool block_try_settle(uint32_t lift, bool commit)
{
    level_object* l = object_ref(lift);
    if (!l) return false;
    const int cx = l->cell_x, cy = l->cell_y;
    auto bridge_at = [](int x, int y) { return is_kind(object_in_grid(x, y), kind_bridge); };
    // A bridge under the lift refuses: two rows down in state 1, one row down in state 2.
    if (l->state == 1 && (bridge_at(cx, cy + 2) || bridge_at(cx + 1, cy + 2))) return false;
    if (l->state == 2 && (bridge_at(cx, cy + 1) || bridge_at(cx + 1, cy + 1))) return false;

    for (int x = cx - 1; x <= cx + 1; ++x) {
        const level_object* p = object_in_grid(x, cy + 1);
        // A plant in the row below, from one column left of the lift to its right column, refuses
        // while in state 9 or 18, the output_blocked and output_busy values of the wall passage.
        if (is_kind(p, kind_plant) && (p->state == 9 || p->state == 18)) return false;
    }

    uint32_t bi = object_at_cell(cx, cy + 1);
    level_object* b = object_ref(bi);
    if (is_kind(b, kind_block)) {
        if (b->effect == 5) return false;
        // Effect 3 also sets the lift's reaction_mark to 7 before refusing.
        if (b->effect == 3) {
            l->reaction_mark = 7;
            return false;
        }
        // The block must be in state 1 and exactly aligned with the lift horizontally.
        if (b->state != 1 || b->px_x != l->px_x) return false;
        if (commit) {
            // The lift records the block in targets[3] and its material in params[0], which
            // fall_speed compares; the block goes to state 8, points back at the lift, leaves the
            // grid and stops rolling.
            l->targets[3] = static_cast<uint8_t>(bi);
            l->params[0] = b->subtype;
            b->state = 8;
            b->params[0] = static_cast<int32_t>(lift);
            grid_clear_block(b->cell_x, b->cell_y, bi);
            b->target_count = 0;
        }
        return true;
    }
    // A block found only in the right column is a cell off and cannot be taken.
    level_object* b2 = object_in_grid(cx + 1, cy + 1);
    if (is_kind(b2, kind_block)) {
        if (b2->effect == 3) l->reaction_mark = 7;
        return false;
    }

    // Characters veto the settle when climbing with frames left, walking under the lift but
    // outside its span, having just left a cell under it, or walking or pushing toward it from a
    // side column within 28 or 58 px.
    for (const character& ch : characters) {
        if (!ch.present) continue;
        bool in_columns = ch.cell_x == cx || ch.cell_x == cx + 1;
        if (ch.cell_y == cy + 1 && in_columns) {
            if (is_one_of(ch.state,
                          {state_climb_one_right, state_climb_two_right, state_climb_one_left, state_climb_two_left}) &&
                ch.frames_left > 0)
                return false;
            if ((ch.state == state_walk_right || ch.state == state_walk_left) &&
                (ch.px_x < l->px_x || ch.px_x > l->px_x + cell_px))
                return false;
        }
        if (ch.prev_y == cy + 1 && (ch.prev_x == cx || ch.prev_x == cx + 1) && ch.cell_x != ch.prev_x) return false;
        if (ch.cell_y == cy + 1) {
            if (ch.cell_x == cx - 1 && (ch.state == state_walk_left || ch.state == state_push_left) &&
                ch.px_x > l->px_x - 28)
                return false;
            if (ch.cell_x == cx + 2 && (ch.state == state_walk_right || ch.state == state_push_right) &&
                ch.px_x < l->px_x + 58)
                return false;
        }
    }
    if (commit) {
        // Each present character standing under the lift is marked in targets and rides it.
        for (int c = 0; c < character_count; ++c) {
            character& ch = characters[c];
            if (ch.present && ch.cell_y == cy + 1 && (ch.cell_x == cx || ch.cell_x == cx + 1)) {
                l->targets[c] = 1;
                ch.riding = static_cast<int32_t>(lift);
            }
        }
    }
    return true;
}

int32_t fall_speed(int x, int y, uint32_t block)
{
    // Returns a downward speed in px per frame, 0 when the block cannot fall into row y, and 100
    // past the bottom with open edges.
    if (y > level_height - 1) return episode_env.level_edges_open ? 100 : 0;
    int cols[2];
    int n = columns_of(x, cols);
    for (int k = 0; k < n; ++k)
        if (shooter_at(cols[k], y) || terrain_is_solid(cols[k], y)) return 0;

    bool other = false;
    for (int k = 0; k < n; ++k) {
        const level_object* o = object_in_grid(cols[k], y);
        if (o && o->kind != kind_block && o->kind != kind_lift) other = true;
    }
    // If any non-block, non-lift object is there, every object in the columns must be a bridge one
    // row lower moving in its closing direction and not yet aligned; anything else, blocks
    // included, stops the fall.
    if (other) {
        for (int k = 0; k < n; ++k) {
            const level_object* o = object_in_grid(cols[k], y);
            if (!o) continue;
            bool passing = o->kind == kind_bridge && o->cell_y == y + 1 &&
                           ((o->subtype == 3 && o->state == 8 && !aligned(o->sprite_rect.top)) ||
                            (o->subtype == 4 && o->state == 7 && !aligned(o->sprite_rect.bottom)));
            if (!passing) return 0;
        }
    }
    for (int k = 0; k < n; ++k) {
        const level_object* o = object_in_grid(cols[k], y);
        if (is_kind(o, kind_block)) {
            // A block at the row's top, one cell above it, in state 18 five px below it, or of a
            // buoyant material stops the fall.
            if (o->px_y == cell_px * y || o->px_y == cell_px * y - cell_px ||
                (o->state == 18 && o->px_y == cell_px * y + 5) || material_is_buoyant(o->subtype))
                return 0;
        } else if (is_kind(o, kind_lift)) {
            if (o->state == 1 || o->px_y <= cell_px * y) return 0;
        }
    }

    int32_t sum = 5;
    level_object* self = object_ref(block);
    // Blocks of material 2 or 6 slow or stop beside a lift carrying the same material within the
    // band three rows up, or beside a same-material block held by a crane in state 2.
    if (self && (self->subtype == 2 || self->subtype == 6)) {
        const int32_t key = self->subtype;
        const int band_top = cell_px * (y - 3), band_bottom = cell_px * (y - 2) - 1;
        for (int nx : {x + 2, x - 1}) {
            uint32_t ni = object_at_cell(nx, y - 1);
            level_object* n_obj = object_ref(ni);
            if (!n_obj) continue;
            if (n_obj->kind == kind_lift && n_obj->params[0] == key && n_obj->px_y >= band_top &&
                n_obj->px_y <= band_bottom && (n_obj->state == 1 || n_obj->state == 2)) {
                // Each match marks the neighbour lift and resets the block's prev_state.
                sum += n_obj->state == 1 ? 100 : 10;
                n_obj->params[1] = 1;
                self->prev_state = 0;
            } else if (n_obj->kind == kind_block && n_obj->subtype == key) {
                const level_object* crane = object_ref(static_cast<uint32_t>(n_obj->params[0]));
                if (is_kind(crane, kind_crane) && crane->state == 2 && n_obj->px_y + 60 < cell_px * y + 42 &&
                    n_obj->px_y >= cell_px * (y - 2)) {
                    sum += 100;
                    self->prev_state = 0;
                }
            }
        }
    }
    // sum starts at 5, so any +100 match stops the block (105 returns 0), while only +10 matches
    // slow it to 2 (5 + 10 = 15); with none it falls at 5, or 3 underwater.
    if (sum > 100) return 0;
    if (sum > 5) return 2;
    return episode_env.underwater ? 3 : 5;
}

int32_t rise_speed(int x, int y, uint32_t block)
{
    // Returns a negative upward speed, 0 when blocked, and -3 past the top with open edges.
    if (y < 0) return episode_env.level_edges_open ? -3 : 0;
    int cols[2];
    int n = columns_of(x, cols);
    for (int k = 0; k < n; ++k)
        if (shooter_at(cols[k], y) || terrain_is_solid(cols[k], y)) return 0;

    // Speeds as magnitudes; the slowest one counts.
    int32_t slowest = 0;
    // Keeps the smallest nonzero magnitude offered.
    auto candidate = [&](int32_t v) {
        if (v != 0 && (slowest == 0 || v < slowest)) slowest = v;
    };

    bool other = false;
    for (int k = 0; k < n; ++k) {
        const level_object* o = object_in_grid(cols[k], y);
        if (o && o->kind != kind_block && o->kind != kind_lift && o->kind != kind_crane) other = true;
    }
    if (other) {
        bool bridge_found = false;
        for (int k = 0; k < n; ++k) {
            const level_object* o = object_in_grid(cols[k], y);
            if (!o || o->kind == kind_block || o->kind == kind_lift || o->kind == kind_crane) continue;
            // An opening bridge lets the block rise, at 3 while its part's bottom plus 1 is above
            // the row's top plus 29, else at 1; any other object stops it.
            bool opening = o->kind == kind_bridge && o->on &&
                           ((o->subtype == 3 && o->state == 7) || (o->subtype == 4 && o->state == 8));
            if (!opening) return 0;
            bridge_found = true;
            candidate(o->part_rect.bottom + 1 < cell_px * y + 29 ? 3 : 1);
        }
        if (!bridge_found) return 0;
    }

    const level_object* self = object_ref(block);
    for (int k = 0; k < n; ++k) {
        const level_object* o = object_in_grid(cols[k], y);
        if (!o) continue;
        if (o->kind == kind_block) {
            if (aligned(o->px_y) || o->vy >= 0) return 0;
            // A block above must be rising and off the grid; this block follows its speed exactly
            // when its own top sits 2 * (cell_px - vy) below it, so vy = -2 needs a gap of 2 *
            // cell_px + 4 px. Further down it rises at 3; closer, it stops.
            int32_t expected = o->px_y + 2 * (cell_px - o->vy);
            int32_t own = self ? self->px_y : 0;
            if (own == expected)
                candidate(-o->vy);
            else if (own > expected)
                candidate(3);
            else
                return 0;
        } else if (o->kind == kind_lift) {
            // A lift must be in state 1; more than 92 px above the row's top allows 3, with flag_a
            // set 2, otherwise the block stops.
            if (o->state != 1) return 0;
            if (o->px_y < cell_px * y - 92)
                candidate(3);
            else if (o->flag_a)
                candidate(2);
            else
                return 0;
        } else if (o->kind == kind_crane) {
            // A crane in row y - 1 or in state 1 stops the block; in state 3 its counter picks 3
            // or 2, and other states add no speed.
            if (o->cell_y == y - 1 || o->state == 1) return 0;
            if (o->state == 3) candidate(o->counter + cell_px * (o->cell_y + 2) < cell_px * y + 28 ? 3 : 2);
        }
    }

    for (const character& ch : characters) {
        if (!ch.present) continue;
        for (int k = 0; k < n; ++k) {
            // A character in row y - 1 of these columns, now or on its previous cell, stops the
            // rise.
            if ((ch.cell_x == cols[k] && ch.cell_y == y - 1) || (ch.prev_x == cols[k] && ch.prev_y == y - 1))
                return 0;
        }
    }
    // With no limiting object the block rises at 3.
    return slowest != 0 ? -slowest : -3;
}

}  // namespace level
