// Blocks passing through machines: into a U catcher and out of the
// catcher's machine, and through a toggle wall to its output, which gives
// the block the material of its generator. The frame steps run from the
// blocks' drawing pass.
#include <cstring>

#include "audio/bank_samples.h"
#include "audio/sound_bank.h"
#include "core/episode_env.h"
#include "level/block_reactions.h"
#include "level/blocks.h"
#include "level/character_loss.h"
#include "level/character_moves.h"
#include "level/movement_queries.h"
#include "level/object_links.h"
#include "level/query_helpers.h"

namespace level {

using namespace query;

namespace {

// Object states written by the passages: catcher_busy on the catcher while a block sinks,
// output_busy on the toggle wall and on its output during a wall passage, and output_blocked on
// the output while its area is occupied.
constexpr int32_t catcher_busy = 14;
constexpr int32_t output_busy = 18;
constexpr int32_t output_blocked = 9;
// Length of each catcher phase; the counter counts down from 60 and a phase ends only once it
// drops below 0, so each phase lasts 61 steps.
constexpr int32_t passage_frames = 60;

// Chooses the underwater value when the episode is underwater.
int32_t water(int32_t normal, int32_t underwater) { return episode_env.underwater ? underwater : normal; }

void sound_at(int32_t slot, const level_object& o) { audio::play_sound_at_cell(slot, o.cell_x, o.cell_y, 1.5f); }

// Empties the two cells of one row that a two-wide block at x covers.
void clear_cells(int x, int y)
{
    set_object_at_cell(x, y, 0);
    set_object_at_cell(x + 1, y, 0);
}

// Writes index into the 2x2 area whose top left cell is (x0, y0), so those cells report that
// object.
void fill_cells(int x0, int y0, uint32_t index)
{
    for (int x = x0; x <= x0 + 1; ++x)
        for (int y = y0; y <= y0 + 1; ++y) set_object_at_cell(x, y, index);
}

// The block comes back to rest, out of every passage.
void end_passage(uint32_t index, level_object& b)
{
    b.effect = effect_none;
    b.state = block_at_rest;
    b.counter = 0;
    b.params[0] = 0;
    b.params[1] = 0;
    // Registers the block in the grid again at its current cell, whichever passage moved or
    // removed it.
    grid_set_block(b.cell_x, b.cell_y, index);
}

// Into the catcher, inside its machine, and up out of it.
void catcher_step(uint32_t index, level_object& b)
{
    // params[0] and params[1] hold the catcher and machine indices; if either no longer resolves
    // to an object of its kind, the block leaves the passage where it stands.
    level_object* catcher = linked_object(b.params[0], kind_u_catcher);
    level_object* machine = linked_object(b.params[1], kind_frame);
    if (!catcher || !machine) {
        end_passage(index, b);
        return;
    }
    // One countdown drives all three phases, sinking, inside and rising, each restarted at
    // passage_frames.
    b.counter -= 1;
    if (b.effect == effect_sinking) {
        // The catcher's inside frees as the block sinks into it.
        if (b.counter == 30) clear_cells(b.cell_x, b.cell_y);
        // Sinking done: the catcher stops and goes idle, the row below is emptied too, and the
        // block waits inside the machine for another phase.
        if (b.counter < 0) {
            catcher->anim[anim_run] = 0;
            catcher->state = 0;
            clear_cells(b.cell_x, b.cell_y + 1);
            b.effect = effect_inside;
            b.counter = passage_frames;
            sound_at(water(audio::sample_catcher_closes, audio::sample_catcher_closes_underwater), *catcher);
        }
    } else if (b.effect == effect_inside) {
        if (b.counter < 0) {
            machine->anim[anim_run] = 1;
            // The block reappears one cell right and one cell down from the machine's corner, the
            // inner area merge_into_machine filled; a machine at cell (4, 7) puts it at cell (5,
            // 8).
            b.px_x = machine->px_x + cell_px;
            b.px_y = machine->px_y + cell_px;
            b.cell_x = b.cell2_x = machine->cell_x + 1;
            b.cell_y = b.cell2_y = machine->cell_y + 1;
            // The picture comes back from below as the block rises.
            b.sprite_rect.top += 60;
            b.sprite_rect.bottom = b.sprite_rect.top;
            b.effect = effect_rising;
            b.counter = passage_frames;
            sound_at(water(audio::sample_machine_intake, audio::sample_machine_intake_underwater), *machine);
        }
    } else if (b.counter < 0) {
        // Rising done: the machine stops and the block rests at its new cell.
        machine->anim[anim_run] = 0;
        end_passage(index, b);
    }
}

// A character under a block coming out of a wall's output is crushed.
void crush_under_output(const level_object& b)
{
    for (int c = 0; c < character_count; ++c) {
        character& ch = characters[c];
        // Absent and dead characters, and any already in the crushed state or a later one, are
        // skipped, so each is crushed only once.
        if (!ch.present || ch.dead || ch.state >= state_crushed_by_block) continue;
        // A 30 by 60 px character box against the block's 60 by 60 box; only strict overlap
        // counts, touching edges do not.
        const bool overlaps = b.px_x < ch.px_x + 30 && ch.px_x < b.px_x + 60 && b.px_y < ch.px_y + 60 &&
                              ch.px_y < b.px_y + 60;
        // A character two or more rows above the block's row is spared; with the block at row 10,
        // one at row 8 is skipped and one at row 9 is crushed.
        if (!overlaps || ch.cell_y <= b.cell_y - 2) continue;
        start_move(c, move::crushed, 1);
        std::memset(ch.track_f, 0, sizeof ch.track_f);
        set_rect(&ch.anim_rect, 1050, 124, 1140, 248);
        audio::play_sound(water(audio::sample_body_thud, audio::sample_body_thud_underwater));
        count_character_loss(c);
    }
}

void wall_step(uint32_t index, level_object& b)
{
    // Raw indices for the area check and the fill at step 96; the pointers below also check kinds.
    const uint32_t wall_index = static_cast<uint32_t>(b.params[0]);
    const uint32_t output_index = static_cast<uint32_t>(b.params[1]);
    level_object* wall = linked_object(b.params[0], kind_toggle_wall);
    level_object* output = linked_object(b.params[1], kind_plant);
    if (!wall || !output) {
        end_passage(index, b);
        return;
    }
    // Counts up from 0, as merge_into_machine_top set it; steps 61, 96, 132 and 168 are the
    // milestones.
    b.counter += 1;
    if (b.counter == 61) {
        grid_clear_block(b.cell_x, b.cell_y, index);
        // A lift whose cage roof is just above forgets the block.
        const uint32_t above = object_at_cell(b.cell_x, b.cell_y - 1);
        const level_object* lift = object_ref(above);
        if (is_kind(lift, kind_lift) && lift->px_x == b.px_x && lift->px_y == b.px_y - cell_px) clear_carry_state(above);
    } else if (b.counter == 96) {
        // Passes only while the output's effect still holds this wall's index and its own 2x2 area
        // is empty.
        if (object_area_free_if_effect(output_index, static_cast<int32_t>(wall_index)) != 0) {
            fill_cells(output->cell_x, output->cell_y, output_index);
            sound_at(water(audio::sample_toggle_wall_intake, audio::sample_toggle_wall_intake_underwater), *output);
            output->anim[anim_run] = 1;
            output->state = output_busy;
            set_generated_block_kind(output->targets[0], index);
        } else {
            b.counter = 95;  // tried again next frame
            // While the output stays blocked the counter holds at 95 and 96, so every later
            // milestone waits as long.
            output->state = output_blocked;
        }
    } else if (b.counter == 132) {
        // At step 132 the block jumps to the output's position and enters the grid there.
        b.cell_x = b.cell2_x = output->cell_x;
        b.cell_y = b.cell2_y = output->cell_y;
        b.px_x = output->px_x;
        b.px_y = output->px_y;
        grid_set_block(b.cell_x, b.cell_y, index);
    }
    // Characters under the block are checked on every step from 132 through 168, both included.
    if (b.counter >= 132 && b.counter <= 168) crush_under_output(b);
    if (b.counter == 168) {
        wall->state = 0;
        output->state = 0;
        // Clearing the output's effect drops its link to the wall, so a later area check for this
        // wall fails.
        output->effect = 0;
        b.prev_state = block_at_rest;
        end_passage(index, b);
    }
}

}  // namespace

// Does nothing unless all three objects resolve. Marks the catcher's area from one cell right of
// its corner and the machine's inner 2x2 as theirs, then starts the sinking phase that
// passage_step carries on.
void merge_into_machine(uint32_t block, uint32_t catcher, uint32_t machine)
{
    level_object* b = object_ref(block);
    level_object* u = linked_object(static_cast<int32_t>(catcher), kind_u_catcher);
    level_object* m = linked_object(static_cast<int32_t>(machine), kind_frame);
    if (!b || !u || !m) return;
    sound_at(water(audio::sample_machine_intake, audio::sample_machine_intake_underwater), *u);
    fill_cells(u->cell_x + 1, u->cell_y, catcher);
    fill_cells(m->cell_x + 1, m->cell_y + 1, machine);
    b->effect = effect_sinking;
    b->counter = passage_frames;
    u->state = catcher_busy;
    u->anim[anim_run] = 1;
}

// Starts the wall passage at counter 0; the output's effect is set to the wall index, which
// wall_step checks before filling the output.
void merge_into_machine_top(uint32_t block, uint32_t wall, uint32_t output)
{
    level_object* b = object_ref(block);
    level_object* w = linked_object(static_cast<int32_t>(wall), kind_toggle_wall);
    level_object* o = linked_object(static_cast<int32_t>(output), kind_plant);
    if (!b || !w || !o) return;
    sound_at(water(audio::sample_toggle_wall_intake, audio::sample_toggle_wall_intake_underwater), *w);
    b->effect = effect_in_wall;
    b->counter = 0;
    w->state = output_busy;
    w->anim[anim_run] = 1;
    o->effect = static_cast<int32_t>(wall);
}

// Only blocks with one of the four passage effects advance; any other object or effect is left
// untouched.
void passage_step(uint32_t block)
{
    level_object* b = object_ref(block);
    if (!b || b->kind != kind_block) return;
    if (is_one_of(b->effect, {effect_sinking, effect_inside, effect_rising}))
        catcher_step(block, *b);
    else if (b->effect == effect_in_wall)
        wall_step(block, *b);
}

}  // namespace level
