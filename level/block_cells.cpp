// Blocks moving through the grid: each moving block advances by its speed
// and takes its new cells at every 30 px step; vanishing and exploding
// blocks leave; a block resting on an open toggle wall is taken in; blocks
// that left the screen are removed.
#include "level/level_census.h"
#include "level/block_reactions.h"
#include "level/blocks.h"
#include "level/lifts.h"
#include "level/movement_queries.h"
#include "level/object_links.h"
#include "level/query_helpers.h"
#include "level/toggle_walls.h"

namespace level {

using namespace query;

namespace {

// Past frame 10 of its explosion a block holds only its lower pair of cells, because frame 11
// clears the upper row.
bool exploding_past_upper_half(const level_object& b) { return b.effect == effect_exploding && b.anim[anim_frame] > 10; }

// The block leaves the cells of its last step for those of this one.
void take_new_cells(uint32_t index, level_object& b)
{
    // Nothing changes while the block is still in the cells of its last step.
    if (b.cell2_x == b.cell_x && b.cell2_y == b.cell_y) return;
    grid_clear_block(b.cell2_x, b.cell2_y, index);
    if (exploding_past_upper_half(b))
        grid_set_lower_pair(b.cell_x, b.cell_y, index);
    else
        grid_set_block(b.cell_x, b.cell_y, index);
    b.cell2_x = b.cell_x;
    b.cell2_y = b.cell_y;
}

void end_step(uint32_t index, level_object& b)
{
    // A rolling material keeps its last horizontal speed in target_count when it stops.
    if (material_rolls_on(b.subtype)) b.target_count = b.vx;
    if (b.state == block_pushed_slow) {
        b.target_count = 0;
        b.counter = 0;
    }
    b.vx = 0;
    b.vy = 0;
    b.state = block_at_rest;
    take_new_cells(index, b);
}

void advance(uint32_t index, level_object& b)
{
    // A slow push moves px_x only every second frame: the counter goes 1, then 2, moves and resets
    // to 0.
    if (b.state == block_pushed_slow) {
        b.counter += 1;
        if (b.counter > 1) {
            b.counter = 0;
            b.px_x += b.vx;
        }
    } else {
        b.px_x += b.vx;
    }
    b.px_y += b.vy;
    if (b.state == block_carried) {
        // A carried block's cells follow its pixels.
        b.cell_x = b.px_x / cell_px;
        b.cell_y = b.px_y / cell_px;
        if (exploding_past_upper_half(b))
            grid_set_lower_pair(b.cell_x, b.cell_y, index);
        else
            grid_set_block(b.cell_x, b.cell_y, index);
    }
    // Cells are taken only when both coordinates sit on the grid, i.e. once per 30 px step.
    if (aligned(b.px_x) && aligned(b.px_y)) take_new_cells(index, b);
}

void move_block(uint32_t index, level_object& b)
{
    // A block waiting at a busy machine is retried each frame until the machine's inside is free.
    if (b.effect == effect_waiting_for_machine && object_inside_free(static_cast<uint32_t>(b.params[1])) != 0)
        merge_into_machine(index, static_cast<uint32_t>(b.params[0]), static_cast<uint32_t>(b.params[1]));
    const bool on_grid = aligned(b.px_x) && aligned(b.px_y);
    const bool still = is_one_of(b.state, {block_at_rest, block_carried, block_in_cage, block_caught, block_swallowed});
    // A moving block that reaches the grid ends its step and rests. Falling blocks are then
    // started again by update_falling_blocks. Resting and carried blocks advance, which moves only
    // carried ones or leftover speed.
    if (on_grid && !still)
        end_step(index, b);
    else if (!is_one_of(b.state, {block_in_cage, block_caught, block_swallowed}))
        advance(index, b);
}

void delete_block(uint32_t index, level_object& b)
{
    // kind is cleared before the recount so this block is no longer counted. Both cells are then
    // cleared in case the block was between steps.
    b.kind = 0;
    recount_blocks();
    grid_clear_block(b.cell2_x, b.cell2_y, index);
    grid_clear_block(b.cell_x, b.cell_y, index);
}

void explosion_step(uint32_t index, level_object& b)
{
    const int32_t frame = b.anim[anim_frame];
    // At frame 11 the two cells of the upper row are cleared, but only where they still name this
    // block. At frame 15 the block is deleted.
    if (frame == 11) {
        // The upper half is gone.
        for (int x = b.cell2_x; x <= b.cell2_x + 1; ++x)
            if (object_at_cell(x, b.cell2_y) == index) set_object_at_cell(x, b.cell2_y, 0);
    } else if (frame == 15) {
        delete_block(index, b);
    }
}

void vanish_step(uint32_t index, level_object& b)
{
    const int32_t frame = b.anim[anim_frame];
    if (frame == 8) {
        // params[3] makes the lift check run once. Only a lift sitting exactly one cell above the
        // block is told to drop its carry state.
        if (b.cell_y > 0 && b.params[3] == 0) {
            // A lift whose cage held the block forgets it.
            const uint32_t above = object_at_cell(b.cell_x, b.cell_y - 1);
            const level_object* lift = object_ref(above);
            if (is_kind(lift, kind_lift) && lift->px_x == b.cell_x * cell_px && lift->px_y == b.cell_y * cell_px - cell_px) {
                clear_carry_state(above);
                b.params[3] = 1;
            }
        }
        // params[2] guards the removal, so frame 8 lasting several frames removes the block once.
        if (b.params[2] == 0) {
            b.params[2] = 1;
            b.params[0] = 0;
            grid_clear_block(b.cell_x, b.cell_y, index);
            b.kind = 0;
            recount_blocks();
        }
    } else if (frame == 14) {
        // The block is already kind 0 by now. This is why update_object_cells also visits kind-0
        // objects that are still vanishing.
        b.effect = effect_none;
    }
}

// The carrier lets go of a block that a toggle wall takes in.
void leave_carrier(level_object& b)
{
    level_object* carrier = block_carrier(b);
    if (!carrier) return;
    if (carrier->kind == kind_crane) {
        // A crane in state 2 goes to 3 and any other state to 0, as in crane_lets_go. Unlike
        // crane_lets_go, params[1] is left unchanged.
        carrier->state = carrier->state == 2 ? 3 : 0;
        carrier->params[0] = 0;
    } else if (carrier->kind == kind_magnet) {
        carrier->params[0] = 0;
    } else if (carrier->kind == kind_lift) {
        // A lift is found through params[0], the carrier the block records.
        drop_carried_object(static_cast<uint32_t>(b.params[0]));
    }
}

void toggle_wall_intake(uint32_t index, level_object& b)
{
    uint32_t output = 0;
    const uint32_t wall = find_toggle_wall_at(&output, b.px_x / cell_px, b.px_y / cell_px);
    const level_object* w = object_ref(wall);
    const level_object* out = object_ref(output);
    // Intake needs a wall and an output, a wall in state 0 and not on, an output with no effect,
    // and a block not in a pair reaction.
    if (!w || !out || w->state != 0 || w->on || b.effect == effect_pair_reaction || out->effect != 0) return;
    leave_carrier(b);
    b.vx = 0;
    b.vy = 0;
    b.target_count = 0;
    b.params[0] = static_cast<int32_t>(wall);
    b.params[1] = static_cast<int32_t>(output);
    // Swallowed blocks are no longer advanced by move_block, and block_effects no longer tries
    // intake for them.
    b.state = block_swallowed;
    merge_into_machine_top(index, wall, output);
}

void block_effects(uint32_t index, level_object& b)
{
    // A rising buoyant block pulls blocks above it along through follow_rising_object.
    if (material_is_buoyant(b.subtype) && b.vy < 0) follow_rising_object(index);
    if (b.effect == effect_exploding) {
        explosion_step(index, b);
    } else if (b.effect == effect_vanishing) {
        vanish_step(index, b);
    } else if (b.state != block_caught && b.state != block_swallowed && aligned(b.px_x) && aligned(b.px_y)) {
        toggle_wall_intake(index, b);
    }
}

}  // namespace

void update_object_cells()
{
    // All blocks move before any effect runs, so effects see this frame's positions for every
    // block.
    for (int i = 1; i < first_machine_object && i < max_objects; ++i) {
        level_object& b = level_objects[i];
        if (b.kind == kind_block) move_block(static_cast<uint32_t>(i), b);
    }
    for (int i = 1; i < first_machine_object && i < max_objects; ++i) {
        level_object& b = level_objects[i];
        if (b.kind == kind_block || (b.kind == 0 && b.effect == effect_vanishing))
            block_effects(static_cast<uint32_t>(i), b);
    }
}

void follow_rising_object(uint32_t block)
{
    level_object* b = object_ref(block);
    if (!b) return;
    for (int i = 1; i < first_machine_object && i < max_objects; ++i) {
        if (static_cast<uint32_t>(i) == block) continue;
        const level_object& o = level_objects[i];
        // Only blocks rising slowly (vy -1 or -2) are considered, and only within one column of
        // the pushed block.
        if (o.kind != kind_block || o.vy <= -3 || o.vy >= 0) continue;
        const int dx = o.cell_x - b->cell_x;
        if (dx < -1 || dx > 1) continue;
        // A block 60 px below a rising one that would overlap it next frame is set just under it
        // at the same speed. With o.px_y 300, vy -2 and b.px_y 355, b moves to 362 and rises at
        // -2.
        if (o.px_y < b->px_y && b->px_y - 60 + o.vy < o.px_y) {
            b->px_y = o.px_y - o.vy + 60;
            b->vy = o.vy;
        }
    }
}

void remove_offscreen_blocks()
{
    bool removed = false;
    for (int i = 1; i < first_machine_object && i < max_objects; ++i) {
        level_object& b = level_objects[i];
        if (b.kind != kind_block) continue;
        // Blocks with x from -58 to 1918 and y from -58 to 1079 stay. Removal clears only cell2,
        // the cells of the last finished step.
        if (b.px_x >= -58 && b.px_x <= 1918 && b.px_y >= -58 && b.px_y <= 1079) continue;
        grid_clear_block(b.cell2_x, b.cell2_y, static_cast<uint32_t>(i));
        b.kind = 0;
        removed = true;
    }
    if (removed) recount_blocks();
}

}  // namespace level
