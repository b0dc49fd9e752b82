// Electromagnets: while on, a magnet pulls the first magnetic block below
// it up to itself, 3 px a frame, and lets it go when switched off.
#include <utility>

#include "audio/sound_bank.h"
#include "level/blocks.h"
#include "level/machines.h"
#include "level/movement_queries.h"
#include "level/object_ranges.h"
#include "level/query_helpers.h"
#include "level/sound_events.h"

namespace level {

namespace {

using query::aligned;
using query::is_kind;
using query::is_one_of;

// Only blocks of this subtype are pulled.
constexpr int32_t magnetic = 7;
// Set when the magnet switches on and counted down every frame. A block caught before it reaches 0
// raises no second switch-on sound; caught on frame 10 after switching on, it is silent.
constexpr int32_t catch_quiet_frames = 50;

// Collects both sounds over one pass so each plays once, after every magnet has stepped; 0 means
// not played.
struct magnet_loudness {
    int32_t switch_on, arrival;
};

void raise(int32_t* v, const level_object& m)
{
    raise_loudness(v, audio::distance_volume(m.cell_x, m.cell_y, 1.5f));
}

// params[0] is the carried block's index; a negative value reads as 0, and a non-block yields
// null.
level_object* held_block(const level_object& m)
{
    level_object* b = object_ref(static_cast<uint32_t>(m.params[0] < 0 ? 0 : m.params[0]));
    return is_kind(b, kind_block) ? b : nullptr;
}

// A block already on a row comes to rest. One between rows falls at 3 when it can move down 2,
// after its two registered positions are swapped, and otherwise rises. Both ends of the link are
// cleared, though the magnet's end is cleared even with no block or one in a wall.
void let_go(level_object& m)
{
    level_object* b = held_block(m);
    if (b && b->effect != effect_in_wall) {
        const uint32_t bi = static_cast<uint32_t>(m.params[0]);
        if (aligned(b->px_y)) {
            b->state = block_at_rest;
            b->vy = 0;
        } else if (can_move_vertically(bi, 2)) {
            std::swap(b->cell_x, b->cell2_x);
            std::swap(b->cell_y, b->cell2_y);
            b->state = block_falling;
            b->vy = 3;
        } else {
            b->state = block_rising;
        }
        b->params[0] = 0;
    }
    m.params[0] = 0;
}

bool stops_search(uint8_t t)
{
    return t == terrain_solid || t == terrain_crumble_under || t == terrain_crumble_over || t == terrain_solid2;
}

// A character covers its cell row and the one below, at both its current and previous positions,
// across the magnet's two columns.
bool character_in_row(int x0, int y)
{
    for (const character& ch : characters) {
        if (!ch.present) continue;
        for (int x = x0; x <= x0 + 1; ++x)
            if ((ch.cell_x == x && (ch.cell_y == y || ch.cell_y + 1 == y)) ||
                (ch.prev_x == x && (ch.prev_y == y || ch.prev_y + 1 == y)))
                return true;
    }
    return false;
}

// The first magnetic block below the magnet it may take, 0 none.
uint32_t block_below(uint32_t magnet, const level_object& m)
{
    // Starts two rows down, below the magnet's own two rows.
    for (int y = m.cell_y + 2; y < level_height; ++y) {
        const uint32_t left = object_at_cell(m.cell_x, y), right = object_at_cell(m.cell_x + 1, y);
        // An empty pair of cells goes on only past non-solid terrain with no character in it.
        if (left == 0 && right == 0) {
            if (stops_search(terrain_at(m.cell_x, y)) || stops_search(terrain_at(m.cell_x + 1, y)) ||
                character_in_row(m.cell_x, y))
                return 0;
            continue;
        }
        // The first object met decides the search. It must be a magnetic block, not in a wall, at
        // exactly the magnet's px_x; only the left cell's object is examined.
        const level_object* b = object_ref(left);
        if (!is_kind(b, kind_block) || b->subtype != magnetic || b->effect == effect_in_wall || b->px_x != m.px_x)
            return 0;
        // A block on a row is taken whatever it is doing (resting, falling,
        // pushed), unless another carrier, a cage or a catcher holds it.
        const bool held_elsewhere = is_one_of(b->state, {block_carried, block_in_cage, block_caught, block_swallowed});
        const bool on_grid = !held_elsewhere && aligned(b->px_y);
        const bool carried = b->state == block_carried && b->params[0] == static_cast<int32_t>(magnet);
        return on_grid || carried ? left : 0;
    }
    return 0;
}

// When off, the magnet drops its block and resets its sprite once. When on, the first frame sets
// the sound, counter, animation and sprite. A newly found block is linked both ways and marked
// carried. It rises at vy -3 until it is within 60 px, so a block 120 px below stops after 20
// steps.
void magnet_step(uint32_t index, level_object& m, magnet_loudness& l)
{
    int32_t* a = m.anim;
    if (!m.triggered) {
        m.on = 0;
        if (m.params[0] != 0) let_go(m);
        if (a[anim_run] != 0) {
            a[anim_run] = 0;
            a[anim_frame] = 0;
            m.sprite_x = 1;
            m.sprite_rect.left = 1;
            m.sprite_rect.right = 61;
        }
    } else {
        if (!m.on) {
            raise(&l.switch_on, m);
            m.on = 1;
            m.counter = catch_quiet_frames;
            a[anim_run] = 1;
            m.sprite_x = 63;
        }
        const uint32_t bi = block_below(index, m);
        if (bi != 0) {
            level_object& b = level_objects[bi];
            if (b.state != block_carried) {
                b.state = block_carried;
                b.prev_state = 0;
                b.vx = 0;
                b.params[0] = static_cast<int32_t>(index);
                m.params[0] = static_cast<int32_t>(bi);
                if (m.counter == 0) raise(&l.switch_on, m);
            }
            if (b.px_y > m.px_y + 60) {
                b.vy = -3;
            } else {
                // The arrival sound sounds only on the frame the block stops.
                if (b.vy != 0) raise(&l.arrival, m);
                b.vy = 0;
            }
        } else if (m.params[0] != 0) {
            let_go(m);
        }
    }
    // Counts down whether or not the magnet is on.
    if (m.counter > 0) m.counter -= 1;
}

}  // namespace

void update_magnets()
{
    magnet_loudness l{};
    const index_range r = machine_range();
    // Only machine-range records are stepped, and the range is clamped to the table.
    for (int32_t i = r.first; i < r.end; ++i)
        if (level_objects[i].kind == kind_magnet) magnet_step(static_cast<uint32_t>(i), level_objects[i], l);
    if (l.switch_on > 0) audio::play_sound_at_volume(95, l.switch_on);
    if (l.arrival > 0) audio::play_sound_at_volume(94, l.arrival);
}

}  // namespace level
