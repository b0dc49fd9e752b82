// Shooters firing and their shots flying, hitting and making their sounds.
#include "level/shooters.h"

#include <cstring>

#include "audio/bank_samples.h"
#include "audio/sound_bank.h"
#include "core/episode_env.h"
#include "level/blocks.h"
#include "level/block_reactions.h"
#include "level/character_animation.h"
#include "level/character_loss.h"
#include "level/crumbling.h"
#include "level/query_helpers.h"
#include "level/signals.h"
#include "level/sound_events.h"
#include "platform/system/system.h"

namespace level {

// Per-slot flag, read only by object_in_cell for blocks. fire_shooters sets it for a normal shot
// from a shooter whose `on` is set, and update_shooters_and_projectiles zeroes all slots before
// firing, so the rule bears on a shot only in the pass that fired it.
uint8_t projectile_near_only[projectile_slots];
// The firing shooter's column, px_x / cell_px; for example, a shooter at px_x = 3 * cell_px gives
// column 3. It is paired with the near-only flag of the same slot.
int32_t projectile_origin_column[projectile_slots];

namespace {

using query::is_kind;

// Pixels a shot moves each frame, multiplied by its dir; a fast shot covers twice the distance of
// a normal one.
constexpr int32_t shot_step = 15, fast_shot_step = 30;
// Falloff passed to audio::distance_volume for shot and hit sounds; the signal objects use 1.0f.
constexpr float loudness_fall = 1.5f;

// The loudest of each sound this pass.
struct shot_loudness {
    // Each field holds the highest volume recorded this pass for one sample; play_pass_sounds
    // skips any field still at 0.
    int32_t shot, fast_shot, hit, fast_hit;
};

// Selects the underwater samples for the shot, hit, explosion and death sounds.
bool underwater() { return episode_env.underwater != 0; }

// Scans the static range for triggered shooters of the three shooter kinds. Each one has its
// trigger cleared and its shot placed in the lowest free slot. The trigger is used up even when
// every slot is busy.
void fire_shooters(shot_loudness& l)
{
    for (int32_t i = first_static_object; i < first_decoration_object && i < max_objects; ++i) {
        level_object& s = level_objects[i];
        // Index 0 is skipped. fire_targets toggles `triggered`, so clearing it here makes each
        // firing count once.
        if (i <= 0 || !s.triggered) continue;
        if (s.kind != kind_shooter && s.kind != kind_shooter_open && s.kind != kind_fast_shooter) continue;
        s.triggered = 0;
        int slot = 0;
        while (slot < projectile_slots && projectiles[slot].active) ++slot;
        if (slot == projectile_slots) continue;  // every slot is in flight: the shot is lost
        projectile& p = projectiles[slot];
        p.active = 1;
        // The shot starts at the shooter's own pixel position. Its dir comes from the shooter's
        // subtype and serves as the sign of each step in fly.
        p.px_x = s.px_x;
        p.px_y = s.px_y;
        p.dir = s.subtype;
        // The volume depends on the shooter's cell; each shot can only raise the maximum kept for
        // its kind.
        const int32_t v = audio::distance_volume(s.cell_x, s.cell_y, loudness_fall);
        if (s.kind == kind_fast_shooter) {
            p.fast = 1;
            raise_loudness(&l.fast_shot, v);
        } else {
            p.fast = 0;
            raise_loudness(&l.shot, v);
            // Only normal shots can be near-only; fast shots never are.
            if (s.on) {
                projectile_near_only[slot] = 1;
                projectile_origin_column[slot] = s.px_x / cell_px;
            }
        }
    }
}

// Records the hit sound at the cell where the shot stopped. A fast shot that is louder than the
// current fast_hit raises fast_hit. Every other case goes through raise_loudness on hit.
void note_hit(shot_loudness& l, const projectile& p, int cx, int cy)
{
    const int32_t v = audio::distance_volume(cx, cy, loudness_fall);
    if (p.fast && v > l.fast_hit)
        l.fast_hit = v;
    else
        raise_loudness(&l.hit, v);
}

// Only explosive blocks qualify, and not while they are exploding or in the in-wall effect, so
// hitting an exploding block again does not restart it.
bool explodes_when_hit(const level_object& b)
{
    return b.kind == kind_block && b.subtype == material_explosive && b.effect != effect_exploding &&
           b.effect != effect_in_wall;
}

// What the shot meets in its cell, terrain aside.
enum class meets { nothing, stop };

// The moving object in the cell decides first. The static object is read only when there is no
// moving object or its kind is 0. `my` is the shot's vertical middle.
meets object_in_cell(int slot, const projectile& p, int cx, int cy, int32_t my)
{
    const uint32_t index = object_at_cell(cx, cy);
    if (const level_object* o = object_ref(index); o && o->kind != 0) {
        switch (o->kind) {
        case kind_bridge:
        case kind_u_catcher:
        case kind_frame:
        case kind_magnet:
        case kind_crane: return meets::stop;
        case kind_block: {
            // A block counts only while the shot's middle lies within its two-cell height, px_y to
            // px_y + 2 * cell_px inclusive.
            if (my < o->px_y || my > o->px_y + 2 * cell_px) return meets::nothing;
            // A near-only shot also needs the same block to be the moving object in the cell next
            // to the shooter's column (origin + dir) on this row; otherwise the shot passes
            // through.
            if (projectile_near_only[slot] &&
                object_at_cell(projectile_origin_column[slot] + p.dir, cy) != index)
                return meets::nothing;
            if (explodes_when_hit(*o)) explode_block(index);
            return meets::stop;
        }
        case kind_lift: {
            // The lift spans four cells. Its top and bottom cells always stop the shot, using
            // inclusive bounds. The two middle cells use strict bounds and stop the shot only when
            // targets[3] holds a carried object, which explodes if it is an explosive block.
            const bool roof = o->px_y <= my && my <= o->px_y + cell_px;
            const bool floor = o->px_y + 3 * cell_px <= my && my <= o->px_y + 4 * cell_px;
            if (roof || floor) return meets::stop;
            const bool middle = o->px_y + cell_px < my && my < o->px_y + 3 * cell_px;
            const level_object* carried = object_ref(o->targets[3]);
            if (!middle || !carried || carried->kind == 0) return meets::nothing;
            if (carried->kind == kind_block && carried->subtype == material_explosive &&
                carried->effect != effect_exploding)
                explode_block(o->targets[3]);
            return meets::stop;
        }
        default: return meets::nothing;
        }
    }
    const uint32_t s_index = static_object_at_cell(cx, cy);
    const level_object* s = object_ref(s_index);
    if (!s) return meets::nothing;
    // A plain shooter stops a shot only when the shot's x is a whole number of cells.
    if (s->kind == kind_shooter) return p.px_x % cell_px == 0 ? meets::stop : meets::nothing;
    if (s->kind == kind_fast_shooter) return meets::stop;
    // A target fires its own list and stops the shot.
    if (s->kind == kind_target) {
        fire_targets(s_index);
        return meets::stop;
    }
    return meets::nothing;
}

// Horizontal overlap of the shot with a character one cell wide. A rightward shot tests its
// leading edge, px_x + cell_px; a leftward shot tests px_x. Normal shots use strict bounds and
// fast shots inclusive ones.
bool in_reach(const projectile& p, const character& c)
{
    if (p.fast) {
        if (p.dir > 0) return c.px_x <= p.px_x + cell_px && p.px_x + cell_px <= c.px_x + cell_px;
        return p.px_x <= c.px_x + cell_px && c.px_x <= p.px_x;
    }
    if (p.dir > 0) return c.px_x < p.px_x + cell_px && p.px_x + cell_px < c.px_x + cell_px;
    return p.px_x < c.px_x + cell_px && c.px_x < p.px_x;
}

// Turns the character into a shot corpse. It is marked dead and its loss is counted. Its cell,
// previous and hit positions snap to the cell under its pixel position. Its track is emptied and
// the one-time death animation starts.
void shot_dead(int c)
{
    character& ch = characters[c];
    ch.state = state_shot;
    count_character_loss(c);
    ch.dead = 1;
    ch.cell_x = ch.prev_x = ch.hit_x = ch.px_x / cell_px;
    ch.cell_y = ch.prev_y = ch.hit_y = ch.px_y / cell_px;
    ch.frames_left = 0;
    ch.track_index = 0;
    std::memset(ch.track, 0, sizeof ch.track);
    std::memset(ch.track_f, 0, sizeof ch.track_f);
    start_once_animation(ch, 0, 558, 68, 0, 2);
}

// The first character in the shot's way takes it; true when one did.
bool hits_character(const projectile& p, int32_t my)
{
    // Characters are tried in index order. The first one inside the row band and in reach ends the
    // search even if it is already dead, so a corpse still takes the shot.
    for (int c = 0; c < character_count; ++c) {
        character& ch = characters[c];
        // Absent, fall-proof and teleporting characters are passed through.
        if (!ch.present || ch.fall_proof || ch.state == state_teleport_a || ch.state == state_teleport_b) continue;
        if (my < ch.px_y || my > ch.px_y + 2 * cell_px || !in_reach(p, ch)) continue;
        // A falling character is only marked to die on landing; any other living one dies now. One
        // of three cries, picked with crt_rand, plays through play_sound without distance scaling.
        if (!ch.dead && ch.state < first_death_state) {
            ch.die_on_landing = 1;
            if (ch.state != state_falling) shot_dead(c);
            const int32_t cry = sys::crt_rand() % 3;
            audio::play_sound(underwater() ? audio::sample_shot_deaths_underwater[cry] : audio::sample_shot_deaths[cry]);
        }
        return true;
    }
    return false;
}

// One frame of the shot in `slot`.
void fly(int slot, shot_loudness& l)
{
    projectile& p = projectiles[slot];
    // The shot moves first, then tests. It is dropped once it passes one cell left of x 0 or
    // beyond x 1920.
    p.px_x += p.dir * (p.fast ? fast_shot_step : shot_step);
    if (p.px_x < -cell_px || p.px_x > 1920) {
        p.active = 0;
        return;
    }
    // A leftward shot takes its cell from its middle and a rightward one from its left edge. For
    // example, at px_x = 5 * cell_px / 2 a leftward shot is in column 3 and a rightward one in
    // column 2.
    const int cx = p.dir < 0 ? (p.px_x + cell_px / 2) / cell_px : p.px_x / cell_px;
    const int cy = p.px_y / cell_px;
    // A shot off the grid's columns or rows touches nothing this frame.
    if (query::x_outside(cx) || query::y_outside(cy)) return;
    // The row's middle pixel, tested against the vertical bands of objects and characters.
    const int32_t my = p.px_y + cell_px / 2;
    const uint8_t t = terrain_at(cx, cy);
    bool stopped = false;
    // Solid and crumbling terrain stops the shot. Every kind except terrain_solid also starts
    // crumbling at that cell.
    if (t == terrain_solid || t == terrain_crumble_under || t == terrain_crumble_over || t == terrain_solid2) {
        if (t != terrain_solid) start_crumble(cx, cy);
        stopped = true;
    } else {
        stopped = object_in_cell(slot, p, cx, cy, my) == meets::stop;
    }
    // Only a stop records a hit sound; a shot taken by a character makes none.
    if (stopped) {
        p.active = 0;
        note_hit(l, p, cx, cy);
        return;
    }
    // Characters are checked only when nothing in the cell stopped the shot.
    if (hits_character(p, my)) p.active = 0;
}

// Each sample plays once, at the loudest volume recorded this pass. The fast-shot samples have no
// underwater variant. explosion_loudness is zeroed at the start of the pass and read here.
void play_pass_sounds(const shot_loudness& l)
{
    using namespace audio;
    const bool water = underwater();
    const int32_t sounds[][2] = {
        {l.shot, water ? sample_shot_underwater : sample_shot},
        {l.hit, water ? sample_shot_hit_underwater : sample_shot_hit},
        {explosion_loudness, water ? sample_explosion_underwater : sample_explosion},
        {l.fast_shot, sample_fast_shot},
        {l.fast_hit, sample_fast_shot_hit}};
    for (const auto& s : sounds)
        if (s[0] > 0) play_sound_at_volume(s[1], s[0]);
}

}  // namespace

// The order matters. Loudness and near-only flags clear first, then shooters fire, so a shot fired
// this pass also flies this pass and sees its near-only flag.
void update_shooters_and_projectiles()
{
    shot_loudness l{};
    explosion_loudness = 0;
    std::memset(projectile_near_only, 0, sizeof projectile_near_only);
    fire_shooters(l);
    for (int slot = 0; slot < projectile_slots; ++slot)
        if (projectiles[slot].active) fly(slot, l);
    play_pass_sounds(l);
}

}  // namespace level
