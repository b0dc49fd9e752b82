// The decoration pass: each decoration by its kind family, then the sounds
// of every decoration drawn: one-shots on a frame of its animation, and its
// loudness for the loop of its kind.
#include "frame/decoration_kinds.h"

#include "audio/bank_samples.h"
#include "audio/sound_bank.h"
#include "core/level_records.h"
#include "core/picture_drawing.h"
#include "core/random_numbers.h"
#include "files/texture_cache.h"
#include "frame/decoration_drawing.h"
#include "frame/draw_support.h"
#include "frame/level_textures.h"
#include "level/level_setup.h"
#include "level/sound_events.h"
#include "platform/system/system.h"

namespace frame {

// Recomputed at the start of each draw_decorations, so every decoration in one pass sees the same
// value.
uint8_t darkness_holding = 0;

namespace {

using level::level_object;

// The pause on the last picture and the running period after the wrap of
// the kinds that have them.
struct pause_rule {
    int32_t first, last;                   // kinds
    int32_t pause_lo, pause_hi;            // random_between
    int32_t period_lo, period_hi;          // random_between; equal for a fixed period
};

// Kind ranges are inclusive and searched in order, first match wins. Example: kind 0x133 falls in
// the second row, so its last picture is held 10..480 ticks and after the wrap its period is drawn
// from 10..60.
constexpr pause_rule pause_rules[] = {
    {0xc8, 0xd0, 100, 400, 8, 8},         {0x132, 0x133, 10, 480, 10, 60}, {0x13c, 0x13c, 120, 1200, 4, 4},
    {0x141, 0x141, 200, 1000, 2, 2},      {0x15b, 0x15c, 200, 1000, 2, 2}, {0x15d, 0x15d, 400, 2000, 3, 3},
    {0x15e, 0x15f, 100, 400, 8, 8},       {0x190, 0x190, 200, 800, 2, 2},
};

// Kinds with no row get null, and draw_generic then leaves their period as it is.
const pause_rule* pause_rule_of(int32_t kind)
{
    for (const pause_rule& r : pause_rules)
        if (kind >= r.first && kind <= r.last) return &r;
    return nullptr;
}

bool kind_in(int32_t kind, std::initializer_list<int32_t> kinds)
{
    for (int32_t k : kinds)
        if (k == kind) return true;
    return false;
}

bool lit_by_a_light(int32_t kind)
{
    // Only the two lamp kinds, and only while a light object exists and the level is dark.
    return (kind == 0x132 || kind == 0x133) && level::light_object != 0 && darkness_holding;
}

void draw_generic(level_object& o)
{
    int32_t* a = o.anim;
    const pause_rule* rule = pause_rule_of(o.kind);
    // The tick counts only while anim_run is set, and the frame moves only when the incremented
    // tick equals the period exactly.
    if (a[anim_run] != 0 && ++a[anim_tick] == a[anim_period]) {
        a[anim_tick] = 0;
        a[anim_frame] += 1;
        if (a[anim_frame] == a[anim_frame_count] - 1) {
            // The pause becomes the period, so the last picture is held longer; the wrap below
            // restores a running period.
            if (rule) a[anim_period] = shell::random_between(rule->pause_lo, rule->pause_hi);
        } else if (a[anim_frame] == a[anim_frame_count]) {
            a[anim_frame] = 0;
            if (rule) a[anim_period] = shell::random_between(rule->period_lo, rule->period_hi);
        }
        // Kind 0xd3 runs one tick faster from frame 14 and one slower again from frame 3, which
        // cancel over a full loop.
        if (o.kind == 0xd3) {
            if (a[anim_frame] == 14) a[anim_period] -= 1;
            if (a[anim_frame] == 3) a[anim_period] += 1;
        }
        // The rectangle is recomputed only on a frame change.
        set_multi_row_rect(o, 0);
    }
    if (o.kind == 0x158) draw_decoration(o, {810, 90, 1020, 180}, static_cast<float>(o.px_x - 60), static_cast<float>(o.px_y));
    // Applied on every call after the advance, so any frame step made while dark is undone.
    if (lit_by_a_light(o.kind)) {
        // The lamp stays on its lit picture while the level is dark.
        a[anim_frame] = 0;
        a[anim_tick] = 0;
        a[anim_period] = 1;
        o.sprite_rect.left = o.kind == 0x132 ? 300 : 285;
        o.sprite_rect.right = o.kind == 0x132 ? 330 : 345;
    }
    // Kind 0x13c is not drawn in the dark, though its animation has already advanced above.
    if (o.kind == 0x13c && darkness_holding) return;
    draw_decoration(o, o.sprite_rect, static_cast<float>(o.px_x + o.vx), static_cast<float>(o.px_y + o.vy));
}

void draw_by_family(level_object& o)
{
    const int32_t k = o.kind;
    // These kinds skip drawing but still reach play_one_shots and raise_loudness in
    // draw_decorations.
    if (kind_in(k, {0x13d, 0x13e, 0x13f, 0x15a})) return;  // sound sources only
    if (k == level::kind_nim_terminal) return draw_nim_terminal(o);
    if (k >= 0x146 && k <= 0x14a) return draw_analogue_clock(o);
    if (k == 0x1a1 || k == 0x1a2) return draw_digital_clock(o);
    if (k == level::kind_light_linked_decoration) return draw_light_machine(o);
    if (k == 0x14b || k == 0x14c) return draw_scrolling_strip(o);
    if (kind_in(k, {0x10e, 0x10f, 0x175, 0x176})) return draw_walker(o);
    if (k == 0x134 || k == 0x135) return draw_machine_linked(o);
    // Each kind reaches at most one family; anything unmatched falls through to the pause-rule
    // animation.
    draw_generic(o);
}

// A one-shot on a frame of the animation: kinds, frame, sample, cell offset.
struct one_shot {
    // Three kinds share a frame; dy moves the sound's cell down from the decoration's.
    int32_t kinds[3];
    int32_t frame;
    int32_t dy;
};

void play_one_shots(const level_object& o)
{
    // Sounds play only while the tick is 0, as it is right after a frame change, so a held frame
    // does not repeat its sound on the following calls.
    if (o.anim[anim_tick] != 0) return;
    const int32_t k = o.kind, f = o.anim[anim_frame];
    const int32_t cx = o.cell_x, cy = o.cell_y;
    const int32_t drip = level::level_alt_sound_set ? audio::sample_dripping_alt : audio::sample_dripping;
    // Example: kind 0xcc on frame 14 drips at (cx, cy + 2).
    static const one_shot drips[] = {{{0xc8, 0xcb, 0xce}, 13, 1}, {{0xc9, 0xcc, 0xcf}, 14, 2}, {{0xca, 0xcd, 0xd0}, 15, 3}};
    for (const one_shot& d : drips)
        if (kind_in(k, {d.kinds[0], d.kinds[1], d.kinds[2]}) && f == d.frame)
            audio::play_sound_at_cell_freq(drip, cx, cy + d.dy, 18050 + sys::crt_rand() / 4, 10);
    if (k == 0x13c && f == 1 && !darkness_holding)
        audio::play_sound_at_cell_freq(audio::sample_lamp_flicker, cx, cy, 22050, 10);
    if (kind_in(k, {0x141, 0x15b, 0x15c}) && f == 5)
        audio::play_sound_at_cell_freq(water_slot(audio::sample_bubbles, audio::sample_bubbles_underwater), cx + 1, cy,
                                       22050, 10);
    if ((k == 0x15e || k == 0x15f) && f == 10)
        audio::play_sound_at_cell_freq(audio::sample_machine_knock, cx, cy, 15050 + sys::crt_rand() / 5, 10);
}

// The loudness of a decoration for its loop: cell offset, range, halved.
struct loudness_rule {
    int32_t first, last;
    int32_t dx, dy;
    float range;
    bool halved;
    level::loop_loudness_index loop;
};

constexpr loudness_rule loudness_rules[] = {
    {0xd2, 0xd5, 0, 0, 15, false, level::loud_19},   {0xd7, 0xd7, 0, 0, 15, false, level::loud_19},
    {0xd6, 0xd6, 1, 2, 15, false, level::loud_19},   {0xdc, 0xdd, 0, 1, 15, false, level::loud_19},
    {0xde, 0xe0, 0, 2, 15, false, level::loud_19},   {0xe6, 0xe8, 0, 0, 15, true, level::loud_19},
    {0xef, 0xef, 1, 1, 15, false, level::loud_19},   {0xf0, 0xf0, 1, 1, 12, false, level::loud_37},
    {0xf1, 0xf1, 1, 2, 12, false, level::loud_37},   {0x159, 0x159, 0, -1, 12, false, level::loud_37},
    {0x172, 0x173, 0, -1, 18, true, level::loud_37}, {0x19a, 0x19a, 1, 4, 12, false, level::loud_37},
    {0x131, 0x131, 3, 3, 12, false, level::loud_83}, {0x13d, 0x13d, 0, 0, 12, false, level::loud_72},
    {0x13f, 0x13f, 0, 0, 18, false, level::loud_117}, {0x13e, 0x13e, 0, 0, 18, false, level::loud_53},
    {0x144, 0x144, 0, 2, 15, false, level::loud_51}, {0x145, 0x145, 0, 1, 15, false, level::loud_51},
    {0x15a, 0x15a, 1, 0, 10, false, level::loud_124}, {0x12d, 0x12d, 1, 1, 15, true, level::loud_77},
    {0x152, 0x152, 1, 1, 15, true, level::loud_77},  {0x158, 0x158, 1, 1, 15, false, level::loud_77},
};

void raise_loudness(const level_object& o)
{
    for (const loudness_rule& r : loudness_rules) {
        if (o.kind < r.first || o.kind > r.last) continue;
        // The machine that runs in the light is silent while it stands.
        if (o.kind == level::kind_light_linked_decoration && darkness_holding) return;
        // The loudness comes from the offset cell and the row's range; halved rows keep half of
        // it.
        int32_t v = audio::distance_volume(o.cell_x + r.dx, o.cell_y + r.dy, r.range);
        if (r.halved) v /= 2;
        audio::last_sound_volume = v;
        // Each loop slot keeps the largest value offered, so the loudest matching decoration sets
        // it.
        if (v > level::loop_loudness[r.loop]) level::loop_loudness[r.loop] = v;
        // Only the first matching row counts.
        return;
    }
}

}  // namespace

gfx::texture* decoration_texture(const level_object& o)
{
    const int32_t slot = o.deco_params[3];
    // deco_params[3] names the animx slot; with no valid slot the decoration is not drawn.
    if (!animx_slot_valid(slot)) return nullptr;
    return files::animx_slots[static_cast<size_t>(slot)].texture;
}

void draw_decoration(const level_object& o, const level::pixel_rect& r, float x, float y)
{
    gfx::texture* t = decoration_texture(o);
    if (!t) return;
    const gfx::rect source{r.left, r.top, r.right, r.bottom};
    shell::draw_picture(t, &source, x, y, scene_tint());
}

void set_multi_row_rect(level_object& o, int32_t shift)
{
    const int32_t per_row = o.params[0];
    const int32_t f = o.anim[anim_frame];
    const int32_t step = o.width + o.anim[anim_gap];
    // One row when params[0] is 0 or negative, or while the frame is still within the first row.
    // Example: per_row 5, frame 7, width 30, gap 2: left is sprite_x + 64, top is sprite_y +
    // height + row_gap - shift.
    if (per_row <= 0 || f < per_row) {
        o.sprite_rect = {o.sprite_x + step * f, o.sprite_y, o.sprite_x + step * f + o.width, o.sprite_y + o.height};
        return;
    }
    const int32_t left = o.sprite_x + step * (f % per_row);
    const int32_t top = o.sprite_y + (o.height + o.anim[anim_row_gap]) * (f / per_row) - shift;
    o.sprite_rect = {left, top, left + o.width, top + o.height};
}

void draw_decorations()
{
    darkness_holding = level::level_dark && level::light_fade_step != -15 ? 1 : 0;
    const int32_t end = range_end(level::object_count);
    // From first_decoration_object, never below 1, up to object_count cut to max_objects.
    for (int32_t i = range_start(level::first_decoration_object); i < end; ++i) {
        level_object& o = level::level_objects[i];
        // A decoration with on set or deco_params[2] nonzero is skipped entirely, sounds included.
        if (o.on || o.deco_params[2] != 0) continue;
        draw_by_family(o);
        play_one_shots(o);
        raise_loudness(o);
    }
}

}  // namespace frame
