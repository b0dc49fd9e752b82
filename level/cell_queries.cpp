// Queries about characters: support, passage, ropes and pushing.
#include <initializer_list>

#include "core/episode_env.h"
#include "files/settings.h"
#include "level/movement_queries.h"
#include "level/query_helpers.h"
#include "platform/system/system.h"

namespace level {

using namespace query;

// Returns the first static object of the kind at the cell, or 0 when there is none; gate_blocks
// tests the result for null after object_ref. The object the grid holds for the cell is tried
// first. Objects that the grid does not list there are then found by scanning the static range,
// which stops at first_decoration_object or max_objects, whichever comes first.
uint8_t terrain_block_flag;

uint32_t find_object(int32_t kind, int x, int y)
{
    uint32_t s = static_object_at_cell(x, y);
    if (is_kind(object_ref(s), kind)) return s;
    for (int i = first_static_object; i < first_decoration_object && i < max_objects; ++i) {
        const level_object& o = level_objects[i];
        if (o.kind == kind && o.cell_x == x && o.cell_y == y) return static_cast<uint32_t>(i);
    }
    return 0;
}

// Same as find_object, but a cell outside the level gives 0 without any lookup.
uint32_t find_object_in_level(int32_t kind, int x, int y)
{
    if (!cell_inside(x, y)) return 0;
    return find_object(kind, x, y);
}

// Only the static list is scanned, so a lever counts even when the grid holds another object in
// that cell.
bool lever_at(int x, int y)
{
    for (int i = first_static_object; i < first_decoration_object && i < max_objects; ++i) {
        const level_object& o = level_objects[i];
        if (o.kind == kind_lever && o.cell_x == x && o.cell_y == y) return true;
    }
    return false;
}

bool explosive_block_at(int x, int y)
{
    const level_object* o = object_in_grid(x, y);
    return is_kind(o, kind_block) && o->subtype == material_explosive;
}

// Both the cell and the one below it are checked, matching the two rows a character fills.
bool no_bridge_at(int x, int y)
{
    return !is_kind(object_in_grid(x, y), kind_bridge) && !is_kind(object_in_grid(x, y + 1), kind_bridge);
}

// Only when the cell holds no object does the cell below decide. If neither holds one, the answer
// is true; otherwise it is true only for a block in state 18.
bool clear_or_falling_block_at(int x, int y)
{
    const level_object* o = object_in_grid(x, y);
    if (!o) o = object_in_grid(x, y + 1);
    if (!o) return true;
    return o->kind == kind_block && o->state == 18;
}

// Outside the level, or with row y + 1 below the last row, counts as blocked. A gate that is on
// blocks when its subtype is the opposite of dir: walking right (dir 1) is stopped by subtype -1.
bool gate_blocks(int x, int y, int dir)
{
    if (x_outside(x) || y < 0 || y + 1 > level_height - 1) return true;
    const level_object* gate = object_ref(find_object(kind_one_way_gate, x, y));
    return gate && gate->on && gate->subtype == -dir;
}

// A bridge that is swinging out of the way below the cell of row y.
static bool bridge_passing(const level_object& b, int y)
{
    // Only a bridge anchored in the row right under y qualifies. Subtype 3 while extending (state
    // 8) and subtype 4 while retracting (state 7) let a fall through until their moving edge lines
    // up with the cell grid again.
    if (b.cell_y != y + 1) return false;
    if (b.subtype == 3 && b.state == 8) return !aligned(b.sprite_rect.top);
    if (b.subtype == 4 && b.state == 7) return !aligned(b.sprite_rect.bottom);
    return false;
}

static bool on_last_picture(const character& ch) { return ch.anim_picture == ch.anim_picture_count - 1; }

// The order matters: crushed-on-arrival never falls, open edges let anything drop below the last
// row, other outside cells and solid, rope or shooter cells stop the fall. c may be any value; out
// of range, only the state decides on a ladder.
bool falls_into_cell(int x, int y, int32_t state, int c)
{
    if (state == state_crushed_on_arrival) return false;
    if (episode_env.level_edges_open && y > level_height - 1) return true;
    if (!cell_inside(x, y)) return false;
    if (terrain_is_solid(x, y) || terrain_at(x, y) == terrain_rope || shooter_at(x, y)) return false;

    if (terrain_at(x, y) == terrain_ladder) {
        const character* ch = (c >= 0 && c < character_count) ? &characters[c] : nullptr;
        bool passes = state == state_falling || state == state_landing;
        if (ch && ch->dead) {
            // A shot dead character drops through a ladder only once its animation is on its last
            // picture and its strip row is 620. Other dead states pass at once or on the last
            // picture.
            if (state == state_shot)
                passes = on_last_picture(*ch) && ch->anim_strip_y == 620;
            else if (state == state_crushed_by_block || state == state_crushed_on_rope || on_last_picture(*ch))
                passes = true;
        }
        if (!passes) return false;
    }

    // Objects in the cell decide last. A block stops the fall when it is aligned to a row, when it
    // is in state 18 and sits exactly 5 px into row y, or when its material is buoyant. A lift
    // lets the fall through only while moving (state 2, unaligned) from the row below. Plants
    // never stop it.
    const level_object* o = object_in_grid(x, y);
    if (!o) return true;
    switch (o->kind) {
    case kind_block:
        if (aligned(o->px_y) || (o->state == 18 && o->px_y == cell_px * y + 5) || material_is_buoyant(o->subtype))
            return false;
        return true;
    case kind_lift: return !aligned(o->px_y) && o->state == 2 && o->cell_y == y + 1;
    case kind_plant: return true;
    case kind_bridge: return bridge_passing(*o, y);
    default: return false;
    }
}

static bool is_climb(int32_t state)
{
    return is_one_of(state, {state_climb_one_right, state_climb_two_right, state_climb_one_left, state_climb_two_left});
}

// True means the character can stand on this cell. Cells outside the level support like walls,
// except below the last row when edges are open.
bool cell_supports_character(int x, int y, int32_t state)
{
    if (episode_env.level_edges_open && y > level_height - 1) return false;
    if (!cell_inside(x, y)) return true;
    if (terrain_is_solid(x, y)) return true;
    uint8_t t = terrain_at(x, y);
    if (t == terrain_ladder &&
        is_one_of(state, {state_walk_right, state_jump_one_right, state_jump_two_right, state_jump_three_right,
                          state_walk_left, state_jump_one_left, state_jump_two_left, state_jump_three_left})) {
        // Another present character standing right above the ladder (top row y - 2) with no object
        // in the ladder cell denies support. It also sets terrain_block_flag, which makes
        // column_passable refuse every column from then on.
        for (int c = 0; c < character_count; ++c) {
            const character& ch = characters[c];
            if (!ch.present || c == active_character) continue;
            if (ch.cell_x == x && ch.cell_y == y - 2 && object_at_cell(x, y) == 0) {
                terrain_block_flag = 1;
                return false;
            }
        }
        return true;
    }
    // A rope carries only walking and the two-cell jump.
    if (t == terrain_rope &&
        is_one_of(state, {state_walk_right, state_walk_left, state_jump_two_right, state_jump_two_left}))
        return true;
    if (shooter_at(x, y)) return true;

    const level_object* o = object_in_grid(x, y);
    if (!o) return false;
    switch (o->kind) {
    // A block supports only when it is row-aligned and not in state 18, 29 or 2. A climb also
    // needs it column-aligned with target_count 0.
    case kind_block:
        if (!aligned(o->px_y) || is_one_of(o->state, {18, 29, 2})) return false;
        if (is_climb(state) && (!aligned(o->px_x) || o->target_count != 0)) return false;
        return true;
    // A climb gets no footing on a bridge with flag_a clear that is subtype 1 or 2, or that is
    // swinging away as in bridge_passing.
    case kind_bridge:
        if (!o->flag_a && is_climb(state) &&
            (o->subtype == 1 || o->subtype == 2 || (o->subtype == 4 && o->state == 7) ||
             (o->subtype == 3 && o->state == 8)))
            return false;
        return true;
    case kind_lift: return o->on != 1;
    // An active catcher gives no support over its inner columns. With cell_x 10, columns 11 and 12
    // give none, while 10 and 13 still do.
    case kind_u_catcher: return !(o->state != 0 && o->cell_x < x && x < o->cell_x + 3);
    case kind_plant: return false;
    default: return true;
    }
}

// A plant is the only object a character may walk into.
bool cell_walkable(int x, int y)
{
    if (!cell_inside(x, y)) return false;
    const level_object* o = object_in_grid(x, y);
    if (o && o->kind != kind_plant) return false;
    return !terrain_is_solid(x, y) && !shooter_at(x, y);
}

// A block leaving the column in the direction of the walk.
static bool block_moving_away(const level_object& b, int x, int dir)
{
    if (b.kind != kind_block || b.vx != dir) return false;
    if (dir == 1) return b.px_x > cell_px * x;
    if (dir == -1) return b.px_x < cell_px * x - cell_px;
    return false;
}

// Checks both rows a character fills in column x, in this order: the flag, the bounds, the gate,
// the objects, then terrain and shooters.
bool column_passable(int x, int y, int dir, int32_t mode)
{
    if (terrain_block_flag) return false;
    if (x_outside(x) || y < 0 || y + 1 > level_height - 1) return false;
    if (gate_blocks(x, y, dir)) return false;

    uint32_t ia = object_at_cell(x, y), ib = object_at_cell(x, y + 1);
    const level_object* a = object_ref(ia);
    const level_object* b = object_ref(ib);
    if (a || b) {
        bool a_plant = is_kind(a, kind_plant), b_plant = is_kind(b, kind_plant);
        // Plants alone, in one row with the other empty or in both rows, stop only jumps.
        if ((a_plant && !b) || (b_plant && !a) || (a_plant && b_plant)) {
            if (mode == move_jump) return false;
        } else {
            // Any other object passes only as a block leaving in the walk direction. That is one
            // block in row y alone or filling both rows, one block in row y + 1 alone, or two
            // blocks that are both leaving; a plant beside a block falls through all three cases.
            bool away = false;
            if (is_kind(a, kind_block) && (!b || ib == ia) && block_moving_away(*a, x, dir))
                away = true;
            else if (is_kind(b, kind_block) && !a && block_moving_away(*b, x, dir))
                away = true;
            else if (is_kind(a, kind_block) && is_kind(b, kind_block) && block_moving_away(*a, x, dir) &&
                     block_moving_away(*b, x, dir))
                away = true;
            if (!away) return false;
        }
    }
    return !terrain_is_solid(x, y) && !terrain_is_solid(x, y + 1) && !shooter_at(x, y) && !shooter_at(x, y + 1);
}

// Never onto a ladder top two rows down. Otherwise the step is automatic onto a walkable cell, and
// anywhere else it needs Down or S held.
bool may_step_down(int x, int y)
{
    if (terrain_at(x, y + 2) == terrain_ladder) return false;
    if (cell_walkable(x, y)) return true;
    return sys::key_down(sys::vk_down) || sys::key_down('S');
}

// Below the level or at a shooter, nothing is blocked. An empty ladder cell blocks. An active
// catcher stops a push to the right west of cell_x + 3 and a push to the left east of cell_x.
bool u_shape_allows(int x, int y, int32_t state)
{
    if (y > level_height - 1 || shooter_at(x, y)) return true;
    const level_object* o = object_in_grid(x, y);
    if (!o && terrain_at(x, y) == terrain_ladder) return false;
    if (is_kind(o, kind_u_catcher) && o->state != 0) {
        if (state == state_push_right && x < o->cell_x + 3) return false;
        if (state == state_push_left && x > o->cell_x) return false;
    }
    return true;
}

bool rope_clear_near(int x, int y, int dir)
{
    for (int c = 0; c < character_count; ++c) {
        const character& ch = characters[c];
        if (!ch.present || c == active_character || ch.state != state_idle_rope || ch.cell_x != x) continue;
        // d is the other rope hanger's row relative to y. Climbing up checks d from -2 to 1,
        // climbing down from -1 to 2, so the window leans toward the direction of travel.
        int d = ch.cell_y - y;
        if (dir < 0 ? (d >= -2 && d <= 1) : (d >= -1 && d <= 2)) return false;
    }
    return true;
}

bool rope_climb_possible(int x, int y, int dir)
{
    // Going up needs rope from y - 1 to y + 1 with no object at y - 1. Going down needs rope from
    // y to y + 2, no object at y + 2, and y no more than 33.
    if (dir < 0)
        return y >= 1 && terrain_at(x, y - 1) == terrain_rope && terrain_at(x, y) == terrain_rope &&
               terrain_at(x, y + 1) == terrain_rope && object_at_cell(x, y - 1) == 0 && rope_clear_near(x, y, dir);
    return y <= 33 && terrain_at(x, y) == terrain_rope && terrain_at(x, y + 1) == terrain_rope &&
           terrain_at(x, y + 2) == terrain_rope && object_at_cell(x, y + 2) == 0 && rope_clear_near(x, y, dir);
}

bool rope_top_free(int x, int y)
{
    return y > 1 && terrain_at(x, y - 1) == terrain_empty && terrain_at(x, y) == terrain_rope &&
           terrain_at(x, y + 1) == terrain_rope && object_at_cell(x, y - 1) == 0;
}

static bool resting_block(const level_object* o) { return is_kind(o, kind_block) && o->state == 1; }

uint32_t find_pushable_block(int x, int y, int dir, bool allow_lower)
{
    (void)dir;
    // With push_needs_ctrl set to 1, no block is pushable unless a Ctrl key is held.
    if (files::push_needs_ctrl == 1 && !sys::key_down(sys::vk_lcontrol) && !sys::key_down(sys::vk_rcontrol))
        return 0;
    if (cell_inside(x, y)) {
        uint32_t i = object_at_cell(x, y);
        const level_object* o = object_ref(i);
        // Only a resting block (state 1) counts. Its top row may be y, or y - 1 when the cell
        // under the character's lower row is walkable.
        if (resting_block(o)) {
            if (o->cell_y == y) return i;
            if (o->cell_y == y - 1 && cell_walkable(x, y + 1)) return i;
        }
    }
    // allow_lower also accepts a resting block whose top row is y + 1.
    if (allow_lower && cell_inside(x, y + 1)) {
        uint32_t i = object_at_cell(x, y + 1);
        const level_object* o = object_ref(i);
        if (resting_block(o) && o->cell_y == y + 1) return i;
    }
    return 0;
}

// Looks for a block resting exactly two rows above row y on column x, or on column x - 1 when dir
// is -1. Subtypes 4, 5 and 14, state 2 and effects 3 and 5 are ignored. The answer is true only
// when fall_speed is nonzero for it.
bool block_on_top(int x, int y, int dir)
{
    if (y <= 1) return false;
    if (dir == -1) x -= 1;
    uint32_t i = object_at_cell(x, y - 1);
    const level_object* o = object_ref(i);
    if (!is_kind(o, kind_block)) return false;
    if (is_one_of(o->subtype, {4, 5, 14}) || o->state == 2 || o->effect == 3 || o->effect == 5) return false;
    if (o->px_x != cell_px * x || o->px_y != cell_px * (y - 2)) return false;
    return fall_speed(x, y, i) != 0;
}

// Characters in the way of a block pushed into column x, rows y and y + 1.
static bool characters_allow_push(int x, int y, int dir)
{
    for (const character& ch : characters) {
        if (!ch.present ||
            is_one_of(ch.state, {state_teleport_a, state_teleport_b, state_crushed_by_block, state_crushed_on_rope}))
            continue;
        // A character filling column x near rows y and y + 1 blocks the push. The exception is one
        // whose top is at y + 1 while climbing two with at least 42 frames left.
        if (ch.cell_x == x && ch.cell_y >= y - 1 && ch.cell_y <= y + 1) {
            bool climbing_past = ch.cell_y == y + 1 &&
                                 (ch.state == state_climb_two_right || ch.state == state_climb_two_left) &&
                                 ch.frames_left >= 42;
            if (!climbing_past) return false;
            continue;
        }
        if (ch.hit_x == x && (ch.hit_y == y || ch.hit_y == y + 1)) return false;
        if (dir == 1 && ch.cell_x == x + 1 && ch.cell_y == y - 2 && ch.state == state_climb_two_right &&
            ch.frames_left > 30)
            return false;
        if (dir == -1 && ch.cell_x == x - 1 && ch.cell_y == y - 2 && ch.state == state_climb_two_left &&
            ch.frames_left > 30)
            return false;
        // A character still leaving column x blocks the push unless it walks the same way as the
        // push.
        if (ch.prev_x == x && (ch.prev_y == y || ch.prev_y == y + 1)) {
            bool same_way = (ch.state == state_walk_right && dir == 1) || (ch.state == state_walk_left && dir == -1);
            if (!same_way) return false;
        }
    }
    return true;
}

bool column_free_for_push(int x, int y, int dir)
{
    // Pushing past the level's side succeeds only when edges are open.
    if (x_outside(x)) return episode_env.level_edges_open != 0;
    for (int row = y; row <= y + 1; ++row)
        if (object_at_cell(x, row) != 0 || terrain_is_solid(x, row) || shooter_at(x, row)) return false;
    if (block_on_top(x, y, dir)) return false;
    return characters_allow_push(x, y, dir);
}

bool cell_free_for_push(int x, int y, int dir)
{
    if (x_outside(x)) return episode_env.level_edges_open != 0;
    if (object_at_cell(x, y) != 0 || terrain_is_solid(x, y) || shooter_at(x, y)) return false;
    if (block_on_top(x, y, dir)) return false;
    return characters_allow_push(x, y, dir);
}

// True means the block cannot move. Missing objects count as blocked. The block spans columns x
// and x + 1 from its pixel position.
bool block_move_blocked(uint32_t block, bool check_top, int dir, bool skip_top)
{
    const level_object* self = object_ref(block);
    if (!self) return true;
    int x = self->px_x / cell_px, y = self->px_y / cell_px;
    for (int col = x; col <= x + 1; ++col) {
        const level_object* t = object_in_grid(col, y - 1);
        // Blocks on top are taken from row y - 1 and must sit exactly two rows above; the same
        // kinds that block_on_top ignores are skipped here.
        if (!is_kind(t, kind_block) || is_one_of(t->subtype, {4, 5, 14}) || t->px_y != self->px_y - 2 * cell_px ||
            t->state == 2 || t->effect == 3 || t->effect == 5)
            continue;
        // With check_top set and skip_top clear, a block on top reaching past the block toward dir
        // stops the move.
        if (check_top && !skip_top) {
            bool overhangs = dir == 1 ? t->px_x < self->px_x + cell_px : t->px_x > self->px_x - cell_px;
            if (overhangs) return true;
        }
        // A top block that is not offset a full cell outward, or that has a free cell beside the
        // block on its side, also stops the move.
        if (col == x && (t->px_x != self->px_x - cell_px || cell_free_for_block(x - 1, y))) return true;
        if (col == x + 1 && (t->px_x != self->px_x + cell_px || cell_free_for_block(x + 2, y))) return true;
    }
    for (const character& ch : characters) {
        if (!ch.present || is_one_of(ch.state, {state_teleport_a, state_teleport_b, state_idle_rope,
                                                state_crushed_by_block, state_crushed_on_rope}))
            continue;
        // Any present character whose pixel corner lies over the block's two columns (widened by a
        // cell to the left), from two rows above down to its top, stops the move.
        if (ch.px_x > self->px_x - cell_px && ch.px_x < self->px_x + 2 * cell_px && ch.px_y >= self->px_y - 2 * cell_px &&
            ch.px_y <= self->px_y)
            return true;
    }
    return false;
}

}  // namespace level
