// Pushing a block one cell sideways, and blocks that keep rolling after a
// push.
#include "audio/loop_sounds.h"
#include "audio/sound_bank.h"
#include "core/episode_env.h"
#include "level/level_census.h"
#include "level/blocks.h"
#include "level/movement_queries.h"
#include "level/query_helpers.h"
#include "level/sound_events.h"

namespace level {

using namespace query;

uint8_t bridge_collecting = 0;
int32_t bridge_push_count = 0;
int32_t bridge_push_list[2] = {};
uint8_t bridge_push_pair = 0;
uint8_t bridge_push_forced = 0;

namespace {

bool pushes_along(int32_t material) { return material == 8 || material == 14; }

// A block of material 8 or 14 pushes the next such block in front of it
// along, one block deep. Whether the front block moves (or would).
bool push_front_block(const level_object& b, int front_x, int row, int dir, bool commit)
{
    const uint32_t n = find_pushable_block(front_x, row, dir, true);
    const level_object* front = object_ref(n);
    if (!is_kind(front, kind_block) || !pushes_along(front->subtype)) return false;
    bool inner_lower_row = false;
    if (front->cell_y == b.cell_y + 1) {
        if (!cell_free_for_push(front_x, row, dir)) return false;
    } else if (front->cell_y == b.cell_y - 1) {
        if (!cell_free_for_push(front_x, row + 1, dir)) return false;
        inner_lower_row = true;
    }
    return push_block(n, dir, commit, false, false, true, inner_lower_row);
}

// The block enters its new column: it holds both its old and new cells
// until the step ends. False when it left an open edge for good.
bool enter_new_column(uint32_t block, level_object& b)
{
    if (episode_env.level_edges_open && (b.cell_x < 0 || b.cell_x > level_width - 1)) {
        if (b.cell_x == -3 || b.cell_x == level_width + 1) {
            b.kind = 0;
            recount_blocks();
            return false;
        }
        return true;
    }
    grid_set_block(b.cell_x, b.cell_y, block);
    return true;
}

}  // namespace

bool push_block(uint32_t block, int dir, bool commit, bool chain, bool by_conveyor, bool chained, bool lower_row)
{
    level_object* b = object_ref(block);
    if (!is_kind(b, kind_block) || (dir != 1 && dir != -1)) return false;
    const int bx = b->px_x / cell_px, by = b->px_y / cell_px;
    const int front_x = dir < 0 ? bx - 1 : bx + 2;

    const bool unloaded = !block_move_blocked(block, chained, dir, lower_row);
    bool front_moved = false;
    if (chain && unloaded && pushes_along(b->subtype)) front_moved = push_front_block(*b, front_x, by, dir, commit);

    if (!bridge_push_forced) {
        if (!unloaded) return false;
        if (b->state != block_at_rest && b->state != block_held) return false;
        if (is_one_of(b->effect, {effect_pair_reaction, effect_exploding, effect_vanishing})) return false;
        if (!column_free_for_push(front_x, by, dir) && !front_moved) return false;
    }

    if (chained && bridge_collecting && bridge_push_count < 2) {
        bridge_push_list[bridge_push_count++] = static_cast<int32_t>(block);
        if (bridge_push_count == 2) bridge_push_pair = 1;
    }
    if (!commit) return true;

    if (by_conveyor && b->target_count == -dir) {
        // Held against its rolling direction: the next push is slow.
        b->state = block_held;
        return true;
    }
    const bool was_held = b->state == block_held;
    b->target_count = 0;
    b->vx = dir;
    b->cell2_x = b->cell_x;
    b->px_x += dir;
    b->cell_x = b->cell2_x + dir;
    if (was_held) {
        b->state = block_pushed_slow;
        b->counter = 0;
    } else {
        b->state = by_conveyor ? block_conveyed : block_pushed;
    }
    return enter_new_column(block, *b);
}

bool push_block_plain(uint32_t block, int dir, bool commit, bool chain, bool by_conveyor, bool chained)
{
    return push_block(block, dir, commit, chain, by_conveyor, chained, false);
}

namespace {

enum rolling_group { roll_58, roll_52, roll_55, rolling_group_count };

// A rolling block goes on cell by cell until a push is refused. Its cell
// need not hold it: past an open edge the block rolls on outside the grid
// until it is deleted.
void roll_on(uint32_t index, level_object& b)
{
    if (!aligned(b.px_x) || !aligned(b.px_y) || b.target_count == 0) return;
    if (!push_block(index, b.target_count, true, false, false, false, false)) b.target_count = 0;
}

struct loop_pair {
    audio::fading_loop* loop;
    void (*start)(int32_t);
    void (*fade)();
};
const loop_pair loops[rolling_group_count] = {{&audio::loop_58, audio::start_loop_58, audio::fade_loop_58},
                                              {&audio::loop_52, audio::start_loop_52, audio::fade_loop_52},
                                              {&audio::loop_55, audio::start_loop_55, audio::fade_loop_55}};

void note_rolling(const level_object& b, int32_t loudness[rolling_group_count])
{
    const int32_t m = b.subtype;
    if (m == 9 && b.vx != 0 && b.state != block_conveyed)
        raise_loudness(&loudness[roll_58], audio::distance_volume(b.cell_x, b.cell_y, 1.3f));
    if ((m == 12 || m == 13) && b.vx != 0 && b.state != block_conveyed)
        raise_loudness(&loudness[roll_52], audio::distance_volume(b.cell_x, b.cell_y, 1.3f));
    if ((m == 4 && b.vx != 0) || (m == 5 && b.vy != 0))
        raise_loudness(&loudness[roll_55], audio::distance_volume(b.cell_x, b.cell_y, 3.0f));
}

}  // namespace

void update_moving_blocks()
{
    int32_t loudness[rolling_group_count] = {};
    for (int i = 1; i < first_machine_object && i < max_objects; ++i) {
        level_object& b = level_objects[i];
        if (b.kind != kind_block) continue;
        if (material_rolls_on(b.subtype)) roll_on(static_cast<uint32_t>(i), b);
        note_rolling(b, loudness);
    }
    for (int g = 0; g < rolling_group_count; ++g) {
        if (loudness[g] > 0) {
            loops[g].start(audio::scene_loudness(loudness[g]));
        } else {
            loops[g].loop->fading = 1;
            loops[g].fade();
        }
    }
}

bool block_passes_due()
{
    if (level_has_kind[has_block]) return true;
    // The last block is gone, but a vanishing puff may still run its course
    // and a rolling loop may still be fading out.
    for (int i = 1; i < first_machine_object && i < max_objects; ++i)
        if (level_objects[i].kind == 0 && level_objects[i].effect == effect_vanishing) return true;
    for (const loop_pair& l : loops)
        if (l.loop->channel != 0) return true;
    return false;
}

}  // namespace level
