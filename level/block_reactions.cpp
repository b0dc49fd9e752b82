// Explosions, vanishing pairs of material 2 and frozen pairs of material 6.
#include "level/block_reactions.h"

#include "audio/sound_bank.h"
#include "level/blocks.h"
#include "level/lifts.h"
#include "level/object_links.h"
#include "level/query_helpers.h"
#include "level/sound_events.h"

namespace level {

using namespace query;

int32_t reaction_sync_frame = -1;
uint8_t reaction_sync_taken = 0;

namespace {

// Sets the animation running from frame, with frames pictures and ticks_per_frame as its period;
// the tick counter restarts at 0 so the first picture gets its full period.
void start_animation(level_object& b, int32_t frame, int32_t frames, int32_t ticks_per_frame)
{
    b.anim[anim_run] = 1;
    b.anim[anim_frame] = frame;
    b.anim[anim_frame_count] = frames;
    b.anim[anim_tick] = 0;
    b.anim[anim_period] = ticks_per_frame;
}

// A crane holding the block lets go of it.
void crane_releases(level_object& b, bool keep_link)
{
    // params[0] holds the index of a linked crane. When linked_object finds no crane there, the
    // block is left as it is, params[0] included.
    level_object* crane = linked_object(b.params[0], kind_crane);
    if (!crane) return;
    crane_lets_go(static_cast<uint32_t>(b.params[0]), keep_link);
    // Zeroing the link means a second call finds no crane and does nothing.
    b.params[0] = 0;
}

// A lift whose cage roof lies just above the block is frozen where it is.
void mark_lift_above(const level_object& b)
{
    // The block is two cells wide, so both cells above its top row are looked at. A lift there is
    // frozen only when its top pixel row lies exactly one cell above the block's top and its
    // reaction_mark is not already 7.
    for (int x = b.cell_x; x <= b.cell_x + 1; ++x) {
        const uint32_t i = object_at_cell(x, b.cell_y - 1);
        const level_object* lift = object_ref(i);
        if (is_kind(lift, kind_lift) && lift->px_y == b.px_y - cell_px && lift->reaction_mark != 7) freeze_lift(i);
    }
}

// The cell lookup alone is not enough: the neighbour must also sit exactly 60 px away along one
// axis and at the same pixel on the other. A block still part way through a move does not count.
bool touching(const level_object& b, const level_object& n, int side)
{
    switch (side) {
    case 0: return n.px_x == b.px_x - 60 && n.px_y == b.px_y;  // left
    case 1: return n.px_y == b.px_y - 60 && n.px_x == b.px_x;  // above
    case 2: return n.px_x == b.px_x + 60 && n.px_y == b.px_y;  // right
    default: return n.px_y == b.px_y + 60 && n.px_x == b.px_x;  // below
    }
}

// The block's neighbours of its own material that touch it, in the order
// left, above, right, below; the callback decides.
template <typename F>
void for_touching(const level_object& b, F&& f)
{
    // The block covers 2 x 2 cells from cell_x, cell_y, so its right neighbour starts at cell_x +
    // 2 and its lower one at cell_y + 2. Left and above are one cell back. Each side is checked at
    // a single cell.
    const int cells[4][2] = {{b.cell_x - 1, b.cell_y}, {b.cell_x, b.cell_y - 1}, {b.cell_x + 2, b.cell_y}, {b.cell_x, b.cell_y + 2}};
    for (int side = 0; side < 4; ++side) {
        const uint32_t n = object_at_cell(cells[side][0], cells[side][1]);
        const level_object* o = object_ref(n);
        // Empty cells, other kinds, other materials and blocks swallowed by a toggle wall are
        // skipped.
        if (!is_kind(o, kind_block) || o->subtype != b.subtype || o->effect == effect_in_wall) continue;
        if (touching(b, *o, side)) f(n, *o);
    }
}

}  // namespace

void explode_block(uint32_t block)
{
    level_object* b = object_ref(block);
    // A block inside a toggle wall does not explode.
    if (!b || b->effect == effect_in_wall) return;
    // Several explosions in one frame only raise the shared explosion loudness, so one sound at
    // the loudest volume results.
    raise_loudness(&explosion_loudness, audio::distance_volume(b->cell_x, b->cell_y, 1.3f));
    b->effect = effect_exploding;
    start_animation(*b, 0, 17, 6);
}

void vanish_block(uint32_t block)
{
    level_object* b = object_ref(block);
    if (!b) return;
    raise_loudness(&sound_event_volumes[event_vanish], audio::distance_volume(b->cell_x, b->cell_y, 1.3f));
    // Unlike explode_block, this has no toggle-wall test. Any crane holding the block lets go and
    // drops its second link too.
    crane_releases(*b, false);
    // This must be read before sprite_rect is overwritten below. A sprite whose left is 1303 takes
    // the vanish strip at top 1958; any other takes the one at 976.
    const bool second_look = b->sprite_rect.left == 1303;
    b->effect = effect_vanishing;
    b->vx = 0;
    b->vy = 0;
    start_animation(*b, 0, 15, 4);
    // The vanish picture is 90 x 90 px, larger than the block. Its rect spans 61..151 across and
    // top..top+90 down.
    b->width = 90;
    b->height = 90;
    b->sprite_x = 61;
    const int32_t top = second_look ? 1958 : 976;
    set_rect(&b->sprite_rect, 61, top, 151, top + 90);
}

void pair_react_block(uint32_t block)
{
    level_object* b = object_ref(block);
    if (!b) return;
    raise_loudness(&sound_event_volumes[event_pair_reaction], audio::distance_volume(b->cell_x, b->cell_y, 1.3f));
    // The crane keeps its second link here, and any lift just above is frozen. The block is then
    // set at rest with no speed, so it stays put while it reacts.
    crane_releases(*b, true);
    mark_lift_above(*b);
    b->effect = effect_pair_reaction;
    b->state = block_at_rest;
    b->vx = 0;
    b->vy = 0;
    // A negative value means no reaction has been drawn yet; the first one starts at frame 0.
    // Later ones copy the shared frame, so new pairs run in step with those already reacting.
    if (reaction_sync_frame < 0) reaction_sync_frame = 0;
    // Frame f lies at sprite_x + (width + gap) * f in the sheet. For example, sprite_x 61, width
    // 60, gap 1 and frame 3 give a left edge of 61 + 61 * 3 = 244.
    start_animation(*b, reaction_sync_frame, 30, 3);
    // The picture of that frame at once, so the pair is in step from the start.
    b->sprite_rect.left = b->sprite_x + (b->width + b->anim[anim_gap]) * b->anim[anim_frame];
    b->sprite_rect.right = b->sprite_rect.left + b->width;
}

void pair_reactions()
{
    // Only block indices below the first machine object that sit exactly on the grid in both axes
    // are tested. Each touching pair is met twice, once from each side; the effect checks make the
    // second meeting do nothing.
    for (int i = 1; i < first_machine_object && i < max_objects; ++i) {
        level_object& b = level_objects[i];
        if (b.kind != kind_block || !aligned(b.px_x) || !aligned(b.px_y)) continue;
        const uint32_t self = static_cast<uint32_t>(i);
        if (b.subtype == 2 && !is_one_of(b.effect, {effect_vanishing, effect_sinking, effect_rising, effect_in_wall})) {
            for_touching(b, [&](uint32_t n, const level_object& o) {
                // A neighbour whose animation frame is still below 8 takes this block with it,
                // even one already vanishing. From frame 8 on, it no longer pulls others in.
                if (o.anim[anim_frame] >= 8) return;
                if (b.effect != effect_vanishing) vanish_block(self);
                if (o.effect != effect_vanishing) vanish_block(n);
            });
        } else if (b.subtype == 6 &&
                   !is_one_of(b.effect, {effect_pair_reaction, effect_sinking, effect_rising, effect_in_wall})) {
            for_touching(b, [&](uint32_t n, const level_object& o) {
                // Material 6 has no frame limit: touching a block that is already reacting starts
                // this one, and the shared sync frame keeps them in step.
                if (b.effect != effect_pair_reaction) pair_react_block(self);
                if (o.effect != effect_pair_reaction) pair_react_block(n);
            });
        }
    }
}

}  // namespace level
