// Conveyors: a running belt moves the one block resting on it a cell at a
// time in its direction, and stalls while a character stands on it or more
// than one block rests there.
#include <algorithm>
#include <cstdlib>

#include "audio/loop_sounds.h"
#include "audio/sound_bank.h"
#include "level/blocks.h"
#include "level/lifts.h"
#include "level/object_ranges.h"
#include "level/query_helpers.h"

namespace level {

namespace {

using query::is_kind;
using query::is_one_of;

// A belt's state switches between these two values; stall and the restart in conveyor_step are the
// only places that set them.
constexpr int32_t belt_moving = 0, belt_stalled = 2;

struct belt_loudness {
    int32_t start, stop, running;
};

// Keeps the loudest distance volume of all belts this frame, so each sound plays once at that
// volume.
void raise(int32_t* v, const level_object& c)
{
    const int32_t d = audio::distance_volume(c.cell_x, c.cell_y, 1.5f);
    if (d > *v) *v = d;
}

// The stop sound counts only for a belt that was moving, so a belt stalled again on a later frame
// stays silent.
void stall(level_object& c, belt_loudness& l)
{
    if (c.state == belt_moving) raise(&l.stop, c);
    c.anim[anim_run] = 0;
    c.state = belt_stalled;
}

// The belt's columns, kept on the grid.
int first_column(const level_object& c) { return std::max(c.cell_x, 0); }
int last_column(const level_object& c) { return std::min(c.cell2_x, level_width - 1); }

bool character_on_belt(const level_object& c)
{
    const int32_t width = (last_column(c) - first_column(c) + 1) * cell_px;
    for (const character& ch : characters)
        if (ch.present && ch.px_y == c.px_y - 2 * cell_px && c.px_x - 15 <= ch.px_x && ch.px_x <= c.px_x + width - 15)
            return true;
    return false;
}

bool resting(const level_object& b, const level_object& c)
{
    return !is_one_of(b.subtype, {4, 5, 14}) && b.px_y == c.px_y - 2 * cell_px && b.state != 2 &&
           !is_one_of(b.effect, {3, 5, 20}) && !(b.subtype == 3 && b.prev_state == 18);
}

// The distinct blocks resting on the belt: 0, 1 (its index in *one) or 2
// for more.
int resting_blocks(const level_object& c, uint32_t* one)
{
    int count = 0;
    *one = 0;
    for (int x = first_column(c); x <= last_column(c); ++x) {
        const uint32_t i = object_at_cell(x, c.cell_y - 1);
        const level_object* b = object_ref(i);
        // A block covering two columns has the same index in both cells and is counted once: a
        // block in columns 3 and 4 gives 1, and a second distinct block returns 2 at once.
        if (!is_kind(b, kind_block) || !resting(*b, c) || i == *one) continue;
        if (count == 1) return 2;
        *one = i;
        count = 1;
    }
    return count;
}

void conveyor_step(level_object& c, belt_loudness& l)
{
    if (c.reverse) {
        c.reverse = 0;
        if (c.effect == 1) c.anim[anim_run] = c.subtype;
        c.subtype = -c.subtype;
    }
    bool stopped = false;
    // A trigger switches effect between running (1) and off (0); switching off stalls the belt at
    // once.
    if (c.triggered) {
        c.triggered = 0;
        if (c.effect == 0) {
            c.effect = 1;
            c.anim[anim_run] = -c.subtype;
        } else {
            c.effect = 0;
            stall(c, l);
            stopped = true;
        }
    }
    if (c.effect != 1) return;
    uint32_t bi = 0;
    const int blocks = resting_blocks(c, &bi);
    if (character_on_belt(c) || blocks > 1) {
        stall(c, l);
        stopped = true;
    } else if (blocks == 1) {
        level_object& b = level_objects[bi];
        const bool pushed = b.state == 1 && push_block(bi, c.subtype, true, true, true, false, false);
        if (!pushed) {
            // A block that was not pushed and has no vx stalls the belt. For the listed subtypes
            // in state 6 the belt frame follows the block's x instead: px_x 23 gives |3−9| = 6 in
            // one case and 22 % 10 = 2 in the other.
            if (b.vx == 0) {
                stall(c, l);
                stopped = true;
            } else if (is_one_of(b.subtype, {9, 12, 13}) && b.state == 6) {
                const bool with_belt = (b.vx > 0) == (c.subtype > 0);
                int32_t f = std::abs(b.px_x % 10 - 9);
                if ((with_belt && c.subtype > 0) || (!with_belt && c.subtype < 0)) f = (b.px_x - 1) % 10;
                c.anim[anim_frame] = f;
            }
        }
    }
    // A belt stalled on an earlier frame starts again when nothing stopped it this frame.
    if (c.state == belt_stalled && !stopped) {
        c.state = belt_moving;
        c.anim[anim_run] = -c.subtype;
        raise(&l.start, c);
    }
    if (c.state == belt_moving) raise(&l.running, c);
}

}  // namespace

void update_conveyors()
{
    belt_loudness l{};
    const index_range r = machine_range();
    for (int32_t i = r.first; i < r.end; ++i) {
        level_object& c = level_objects[i];
        // Only a belt whose anim_frame is 0 takes a step this frame.
        if (c.kind == kind_conveyor && c.anim[anim_frame] == 0) conveyor_step(c, l);
    }
    if (l.start > 0) audio::play_sound_at_volume(41, l.start);
    if (l.stop > 0) audio::play_sound_at_volume(40, l.stop);
    audio::set_loop_36(audio::scene_loudness(l.running));
}

}  // namespace level
