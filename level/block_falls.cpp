// Falling blocks: starting a fall, crushing a character under a block that
// falls, landing (catchers, sounds, explosions, crumbling floors).
#include <cstring>

#include "audio/bank_samples.h"
#include "audio/sound_bank.h"
#include "core/episode_env.h"
#include "level/block_reactions.h"
#include "level/blocks.h"
#include "level/character_loss.h"
#include "level/crumbling.h"
#include "level/movement_queries.h"
#include "level/object_links.h"
#include "level/query_helpers.h"
#include "level/sound_events.h"

namespace level {

using namespace query;

// Loudest explosion this frame. It is reset at each update_falling_blocks and played with the
// landing groups.
int32_t explosion_loudness = 0;

namespace {

// Loudest landing of each sound group this frame.
struct landing_loudness {
    int32_t plain, heavy, soft;
};

// The character reaches out of the block's area to the left, far enough to
// live: every line that names its state must hold.
bool reaches_out_left(const character& c, const level_object& b)
{
    const int32_t s = c.state, left = c.frames_left;
    // For jumps to the left, the character must be below the block's top, or for the third jump
    // below 30 px above it. Otherwise this returns false.
    if ((s == state_jump_one_left || s == state_jump_two_left) && !(c.px_y > b.px_y)) return false;
    if (s == state_jump_three_left && !(c.px_y > b.px_y - 30)) return false;
    // Frames the move must have left.
    const int32_t above[][2] = {{state_jump_one_left, 19},   {state_jump_two_left, 30}, {state_jump_three_left, 39},
                                {state_walk_left, 9},        {state_push_left, 9},      {state_climb_one_left, 29},
                                {state_climb_two_left, 19}};
    // Each listed state needs more frames left than its threshold. A walk left with 9 or fewer
    // frames left gives false.
    for (const auto& a : above)
        if (s == a[0] && !(left > a[1])) return false;
    // These exact rows, relative to the block, give false for the states named.
    if (s == state_climb_two_left && c.cell_y * cell_px == b.px_y + 30) return false;
    if (s == state_jump_two_right && c.cell_y * cell_px == b.px_y + 90) return false;
    if (s == state_jump_three_right && c.cell_y * cell_px == b.px_y + 120) return false;
    // For states from walk right to the third jump right, the block's column must not be right of
    // the character's.
    if (s >= state_walk_right && s <= state_jump_three_right && !(b.cell_x <= c.cell_x)) return false;
    return true;
}

// The mirror: the character reaches out to the right.
bool reaches_out_right(const character& c, const level_object& b)
{
    const int32_t s = c.state, left = c.frames_left;
    if ((s == state_jump_one_right || s == state_jump_two_right) && !(c.px_y > b.px_y)) return false;
    if (s == state_jump_three_right && !(c.px_y > b.px_y - 30)) return false;
    const int32_t above[][2] = {{state_jump_one_right, 19}, {state_jump_two_right, 30}, {state_jump_three_right, 39},
                                {state_walk_right, 9},      {state_push_right, 9},      {state_climb_one_right, 29},
                                {state_climb_two_right, 19}};
    for (const auto& a : above)
        if (s == a[0] && !(left > a[1])) return false;
    if (s == state_climb_two_right && c.cell_y * cell_px == b.px_y + 30) return false;
    if (s == state_jump_two_left && c.cell_y * cell_px == b.px_y + 90) return false;
    if (s == state_jump_three_left && c.cell_y * cell_px == b.px_y + 120) return false;
    if (s >= state_walk_left && s <= state_jump_three_left && !(c.cell_x <= b.cell_x + 1)) return false;
    return true;
}

// 0 when the character survives the block, else its death state.
int32_t crush_state(const character& c, const level_object& b)
{
    // A character that jumped from the cell left of the block into the block's own cell, on the
    // block's row, is crushed whatever its pixels say. The left jump is the mirror.
    const bool jump_in_right = c.prev_x * cell_px == b.px_x - 30 && c.cell_x * cell_px == b.px_x &&
                               c.prev_y * cell_px == b.px_y &&
                               (c.state == state_jump_two_right || c.state == state_jump_three_right);
    const bool jump_in_left = c.prev_x * cell_px == b.px_x + 60 && c.cell_x * cell_px == b.px_x + 30 &&
                              c.prev_y * cell_px == b.px_y &&
                              (c.state == state_jump_two_left || c.state == state_jump_three_left);
    if (jump_in_right || jump_in_left) return state_crushed_by_block;
    // The overlap window is x in (b.px_x - 30, b.px_x + 60) and y in [b.px_y, b.px_y + 60). With
    // the block at (300, 120), a character at (280, 150) overlaps.
    const bool overlaps = b.px_x - 30 < c.px_x && c.px_x < b.px_x + 60 && b.px_y <= c.px_y && c.px_y < b.px_y + 60;
    if (!overlaps) return 0;
    // A character left of the block's x is crushed only when reaches_out_left holds, and one right
    // of b.px_x + 30 only when reaches_out_right holds. Otherwise it is spared.
    if (!(c.px_x >= b.px_x || reaches_out_left(c, b))) return 0;
    if (!(c.px_x <= b.px_x + 30 || reaches_out_right(c, b))) return 0;
    // On a rope the crushed state differs, which picks a different picture in crush.
    return is_one_of(c.state, {state_rope_up, state_rope_down, state_idle_rope}) ? state_crushed_on_rope
                                                                                 : state_crushed_by_block;
}

void crush(int c, int32_t death)
{
    character& ch = characters[c];
    count_character_loss(c);
    ch.frames_left = 0;
    ch.track_index = 0;
    // The recorded track is wiped so no queued move runs after death.
    std::memset(ch.track, 0, sizeof ch.track);
    std::memset(ch.track_f, 0, sizeof ch.track_f);
    ch.state = death;
    // A still picture of the flattened figure.
    const bool pole = death == state_crushed_on_rope;
    // Rope deaths use the 60-tall column at 2010, others the 65-tall column at 1950. Both are 30
    // wide.
    const int32_t left = pole ? 2010 : 1950;
    const int32_t height = pole ? 60 : 65;
    ch.anim_on = 0;
    ch.anim_picture = 0;
    ch.anim_strip_x = left;
    ch.anim_strip_y = 0;
    set_rect(&ch.anim_rect, left, 0, left + 30, height);
    ch.anim_width = 30;
    ch.anim_height = height;
    ch.draw_dx = 0;
    ch.draw_dy = 0;
    audio::play_sound(episode_env.underwater ? audio::sample_body_thud_underwater : audio::sample_body_thud);
}

void crush_characters(const level_object& b)
{
    for (int c = 0; c < character_count; ++c) {
        const character& ch = characters[c];
        // Absent, dead and teleporting characters are never crushed.
        if (!ch.present || ch.dead || ch.state == state_teleport_a || ch.state == state_teleport_b) continue;
        const int32_t death = crush_state(ch, b);
        if (death != 0) crush(c, death);
    }
}

void write_cells(uint32_t index, const level_object& b)
{
    if (b.effect == effect_exploding && b.anim[anim_frame] > 10)
        grid_set_lower_pair(b.cell_x, b.cell_y, index);
    else
        grid_set_block(b.cell_x, b.cell_y, index);
}

void start_fall(uint32_t index, level_object& b, int32_t speed)
{
    b.target_count = 0;
    // Speed 100 marks a block falling out through an open bottom edge. It falls at 5 and writes no
    // cells.
    b.vy = speed == 100 ? 5 : speed;
    b.cell2_y = b.cell_y;
    b.px_y += b.vy;
    // The block's old row stays in cell2_y and cell_y moves one row down, so take_new_cells clears
    // the old row once the step ends.
    b.cell_y = b.cell2_y + 1;
    b.state = block_falling;
    b.prev_state = block_falling;
    // A block dropping out through an open bottom edge takes no cells.
    if (speed != 100) write_cells(index, b);
}

// The block is caught by the U catcher it rests in; false when there is none.
bool caught_by_catcher(uint32_t index, level_object& b)
{
    // The catcher must stand two rows below, one column left and on the block's row. A block in
    // the last two rows, or exploding, is never caught.
    if (b.cell_y >= level_height - 2 || b.effect == effect_exploding) return false;
    const uint32_t u = object_at_cell(b.cell_x, b.cell_y + 2);
    const level_object* catcher = linked_object(static_cast<int32_t>(u), kind_u_catcher);
    if (!catcher || catcher->cell_x != b.cell_x - 1 || catcher->cell_y != b.cell_y) return false;
    // A catcher without a machine is only a floor.
    const uint32_t machine = catcher->targets[0];
    if (!linked_object(static_cast<int32_t>(machine), kind_frame)) return false;
    b.params[0] = static_cast<int32_t>(u);
    b.params[1] = static_cast<int32_t>(machine);
    b.state = block_caught;
    // If the machine is busy the block waits. move_block merges it as soon as the machine's inside
    // is free.
    if (object_inside_free(machine) != 0) {
        merge_into_machine(index, u, machine);
    } else {
        b.effect = effect_waiting_for_machine;
        audio::play_sound_at_cell(episode_env.underwater ? audio::sample_catcher_busy_underwater : audio::sample_catcher_busy,
                                  b.cell_x, b.cell_y, 1.5f);
    }
    return true;
}

void note_landing(const level_object& b, landing_loudness& l)
{
    const int32_t v = audio::distance_volume(b.cell_x, b.cell_y, 1.3f);
    // Subtype 8 is heavy and subtypes 6, 7, 9 and 11 are soft. A heavy or soft landing not louder
    // than its group's loudest is counted in the plain group instead.
    int32_t* group = &l.plain;
    if (b.subtype == 8) group = &l.heavy;
    if (is_one_of(b.subtype, {6, 7, 9, 11})) group = &l.soft;
    if (group != &l.plain && v > *group)
        *group = v;
    else
        raise_loudness(&l.plain, v);
}

// An explosive block under the landed one explodes when the block rests on
// it: across both columns, or over one column while the other hangs over a
// hole or another explosive block.
void explode_below(const level_object& b)
{
    if (b.cell_y >= level_height - 2) return;
    const int below = b.cell_y + 2;
    for (int side = 0; side < 2; ++side) {
        const uint32_t n = object_at_cell(b.cell_x + side, below);
        const level_object* e = object_ref(n);
        if (!is_kind(e, kind_block) || e->subtype != material_explosive || e->effect == effect_exploding ||
            e->px_y != b.px_y + 60)
            continue;
        // side 0 is the left column. under_both means the explosive block's x lies within 30 px of
        // the landed block's, so it spans both columns.
        const bool under_both = side == 0 ? e->px_x > b.px_x - 30 : e->px_x < b.px_x + 30;
        const int other_x = side == 0 ? b.cell_x + 1 : b.cell_x;
        if (under_both || block_can_fall_into(other_x, below) || explosive_block_at(other_x, below)) explode_block(n);
    }
}

void crumble_below(const level_object& b)
{
    const int below = b.cell_y + 2;
    for (int side = 0; side < 2; ++side) {
        const int x = b.cell_x + side, other = b.cell_x + 1 - side;
        // Crumbling starts only while the other column below is free for a character, so a block
        // resting squarely on two floors does not crumble them.
        const uint8_t t = terrain_at(x, below);
        if ((t == terrain_crumble_over || t == terrain_solid2) &&
            cell_free_for_character(other, below))
            start_crumble(x, below);
    }
}

void land(uint32_t index, level_object& b, landing_loudness& l)
{
    b.prev_state = b.state;
    // A caught block makes no landing sound and causes no explosions or crumbling.
    if (caught_by_catcher(index, b)) return;
    note_landing(b, l);
    if (b.subtype == material_explosive && b.effect != effect_exploding) explode_block(index);
    explode_below(b);
    crumble_below(b);
}

void fall_or_land(uint32_t index, level_object& b, landing_loudness& l)
{
    // fall_speed looks at the row just under the block's two rows. A positive speed means the
    // block falls again.
    const int32_t speed = fall_speed(b.cell_x, b.cell_y + 2, index);
    if (speed > 0)
        start_fall(index, b, speed);
    else if (b.prev_state == block_falling)
        land(index, b, l);
    else
        caught_by_catcher(index, b);
}

void play_groups(const landing_loudness& l)
{
    const bool water = episode_env.underwater != 0;
    using namespace audio;
    // Each group pairs a loudness with a sample. -1 means heavy landings are silent underwater.
    const int32_t groups[][2] = {
        {l.plain, water ? sample_block_landing_underwater : sample_block_landing},
        {l.heavy, water ? -1 : sample_heavy_landing},
        {l.soft, water ? sample_soft_landing_underwater : sample_soft_landing},
        {explosion_loudness, water ? sample_explosion_underwater : sample_explosion},
        {sound_event_volumes[event_crumble], water ? sample_crumble_underwater : sample_crumble}};
    for (const auto& g : groups)
        if (g[0] > 0 && g[1] >= 0) audio::play_sound_at_volume(g[1], g[0]);
}

}  // namespace

void update_falling_blocks()
{
    landing_loudness l{};
    explosion_loudness = 0;
    for (int i = 1; i < first_machine_object && i < max_objects; ++i) {
        level_object& b = level_objects[i];
        // Only non-buoyant blocks sitting on the grid are checked. Blocks between cells are still
        // moving.
        if (b.kind != kind_block || material_is_buoyant(b.subtype) || !aligned(b.px_x) || !aligned(b.px_y)) continue;
        const bool held = is_one_of(b.state, {block_in_cage, block_carried, block_caught}) ||
                          (b.state == block_swallowed && b.counter >= 1);
        // Crushing is tested on the first aligned frame after a fall, before the block lands or
        // falls on.
        if (b.prev_state == block_falling && !held) crush_characters(b);
        // Only resting blocks fall or land. Vanishing, pair-reacting and unliftable rollers are
        // left where they are.
        if (b.state == block_at_rest && b.subtype != material_roller_unliftable &&
            b.effect != effect_vanishing && b.effect != effect_pair_reaction)
            fall_or_land(static_cast<uint32_t>(i), b, l);
    }
    play_groups(l);
}

}  // namespace level
