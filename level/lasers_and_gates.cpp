// Lasers and one-way gates switched and reversed by firing, a laser killing
// the character in its cell, and the deadly objects that a block or a lift
// covers or a bridge reaches.
#include <cstring>

#include "audio/loop_sounds.h"
#include "audio/sound_bank.h"
#include "core/level_records.h"
#include "level/character_animation.h"
#include "level/character_loss.h"
#include "level/machines.h"
#include "level/object_ranges.h"
#include "level/query_helpers.h"
#include "level/sound_events.h"

namespace level {

namespace {

using query::is_kind;

// Counts the loss first, then marks the character dead in the laser state. It empties its movement
// track and frame countdown so no queued step plays on, and starts the once-through death
// animation with sound 78.
void laser_death(int c)
{
    character& ch = characters[c];
    count_character_loss(c);
    ch.state = state_laser;
    ch.dead = 1;
    ch.frames_left = 0;
    ch.track_index = 0;
    std::memset(ch.track, 0, sizeof ch.track);
    std::memset(ch.track_f, 0, sizeof ch.track_f);
    start_once_animation(ch, 510, 1364, 40, 2, 3);
    audio::play_sound(78);
}

void laser_kills(const level_object& l)
{
    // A character dies only when it is present, not yet dead, on exactly the laser's pixel row,
    // and its x lies in the laser's cell span with both ends included; a laser at px_x 120 kills
    // from 120 up to 120 + cell_px.
    for (int c = 0; c < character_count; ++c) {
        const character& ch = characters[c];
        if (ch.present && !ch.dead && ch.px_y == l.px_y && l.px_x <= ch.px_x && ch.px_x <= l.px_x + cell_px)
            laser_death(c);
    }
}

void remove_deadly(level_object& d)
{
    // Kind 0 takes the object out of every loop that filters by kind; the removal sound is scaled
    // by distance.
    d.kind = 0;
    audio::play_sound_at_volume(46, audio::distance_volume(d.cell_x, d.cell_y, 6.0f));
}

void hum(const level_object& d) { raise_loudness(&loop_loudness[loud_19], audio::distance_volume(d.cell_x, d.cell_y, 12.0f)); }

}  // namespace

void update_lasers_and_gates()
{
    const index_range r = static_range();
    for (int32_t i = r.first; i < r.end; ++i) {
        level_object& o = level_objects[i];
        if (o.kind != kind_laser && o.kind != kind_one_way_gate) continue;
        // The reverse is applied before the toggle, so both in one frame flip the subtype sign and
        // then the on state; a subtype of 0 stays 0.
        if (o.reverse) {
            o.subtype = -o.subtype;
            o.anim[anim_run] = o.subtype;
            o.reverse = 0;
        }
        if (o.triggered) {
            o.triggered = 0;
            o.on = o.on ? 0 : 1;
        }
        // An object that is off makes no sound and kills nothing.
        if (!o.on) continue;
        if (o.kind == kind_laser) {
            raise_loudness(&loop_loudness[loud_77], audio::distance_volume(o.cell_x, o.cell_y, 12.0f));
            laser_kills(o);
        } else if (!o.passive) {
            raise_loudness(&gate_hum_loudness, audio::distance_volume(o.cell_x, o.cell_y, 15.0f));
        }
    }
    // The gate hum loop is set once, after the pass, from the loudness the gates raised.
    audio::set_loop_39(audio::scene_loudness(gate_hum_loudness));
}

void update_deadly_objects()
{
    const index_range r = static_range();
    for (int32_t i = r.first; i < r.end; ++i) {
        level_object& d = level_objects[i];
        if (d.kind != kind_deadly) continue;
        // A positive params[0] is the countdown a bridge starts. A countdown of 30 hums for 29
        // frames and removes the object on the 30th, when it reaches zero.
        if (d.params[0] > 0) {
            d.params[0] -= 1;
            if (d.params[0] == 0)
                remove_deadly(d);
            else
                hum(d);
            continue;
        }
        // Looks at what occupies the cell below. A block other than subtype 4 on the same pixel
        // row and up to one cell to the left removes the object, as does a lift whose top is two
        // cells higher. A bridge starts the countdown; anything else leaves it humming.
        const level_object* o = object_ref(object_at_cell(d.cell_x, d.cell_y + 1));
        if (is_kind(o, kind_block) && o->subtype != 4 && o->px_y == d.px_y && d.px_x - cell_px <= o->px_x &&
            o->px_x <= d.px_x)
            remove_deadly(d);
        else if (is_kind(o, kind_lift) && o->px_y == d.px_y - 2 * cell_px)
            remove_deadly(d);
        else if (is_kind(o, kind_bridge))
            d.params[0] = 30;
        else
            hum(d);
    }
}

}  // namespace level
