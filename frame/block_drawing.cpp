// The blocks pass: each block's animation, its place while it passes
// through a machine or a toggle wall, its picture from anim2_atlas and the
// sparkle of the glowing materials from anim3_atlas.
#include <algorithm>

#include "core/picture_drawing.h"
#include "frame/draw_support.h"
#include "frame/level_pictures.h"
#include "frame/object_drawing.h"
#include "level/block_reactions.h"
#include "level/blocks.h"

namespace frame {

namespace {

using level::level_object;
using level::pixel_rect;

using level::effect_exploding;
using level::effect_in_wall;
using level::effect_inside;
using level::effect_pair_reaction;
using level::effect_rising;
using level::effect_sinking;
using level::effect_vanishing;
constexpr int32_t level_bottom = 1020;
constexpr int32_t block_px = 60;  // a block's picture is 60 x 60

void advance_block(level_object& o)
{
    const advance_result r = advance_object(o);
    if (r == advance_result::none || r == advance_result::tick) return;
    if (o.subtype == level::material_explosive && o.effect == effect_exploding && o.anim[anim_frame] == 3)
        o.anim[anim_period] = 7;
}

struct place {
    int32_t x, y;
};

// One frame of a passage through a machine, then where the block is drawn
// and the part of its picture that shows while it sinks into, stays in or
// rises out of a machine. The effect before the step decides.
place block_place(uint32_t index, level_object& o)
{
    const int32_t effect = o.effect;
    level::passage_step(index);
    const int32_t x = o.px_x, y = o.px_y;
    switch (effect) {
    case effect_vanishing: return {x - 16, y - 16};
    case effect_sinking:
        // The picture shrinks to an empty rectangle, never past it: the
        // frame the block goes inside the counter starts again at its top.
        if (o.counter >= 0 && o.sprite_rect.bottom > o.sprite_rect.top) o.sprite_rect.bottom -= 1;
        return {x, y - o.counter + 60};
    case effect_rising:
        // The picture grows back to a block's height, never past it: the
        // frame the block comes out the counter starts again at 0.
        if (o.counter >= 0 && o.sprite_rect.bottom - o.sprite_rect.top < block_px) o.sprite_rect.top -= 1;
        return {x, y};
    default: return {x, y};
    }
}

bool held_by_magnet(const level_object& o)
{
    if (o.subtype != 7 || o.state != 2) return false;
    // The link is an object index from the level file.
    const level_object* link = level::object_ref(static_cast<uint32_t>(o.params[0]));
    return link && link->kind == level::kind_magnet;
}

// The sparkle's rectangle and place, or false when this block shows none.
bool sparkle(level_object& o, pixel_rect* r, place* at, bool clip)
{
    if (o.sprite_rect.left == 1427 && o.sprite_rect.top == 838) return false;
    const int32_t x = o.px_x, y = o.px_y;
    int32_t* a = o.anim;
    if (o.subtype == 2) {
        if (o.effect == effect_vanishing || o.effect == effect_inside) return false;
        if (o.effect == effect_sinking && o.counter < 16) return false;
        if (o.effect == effect_rising && o.counter > 44) return false;
        if (++a[anim_frame2] >= 768 || a[anim_frame2] < 0) a[anim_frame2] = 0;
        const int32_t i = a[anim_frame2] / 32, j = a[anim_frame2] % 32;
        *r = {28 * j + 1, 28 * i + 1, 28 * j + 27, 28 * i + 27};
        *at = {x + 17, y + 17};
        if (o.effect == effect_sinking) at->y = y - o.counter + 77;
        if (o.effect == effect_rising) at->y = y - o.counter + 17;
        if (clip && y + 43 > 1080) r->bottom = std::max(r->bottom - (y - 1037), r->top);
        return true;
    }
    if (o.subtype == 5) {
        if (++a[anim_tick2] >= 3) {
            a[anim_tick2] = 0;
            if (++a[anim_frame2] >= 96 || a[anim_frame2] < 0) a[anim_frame2] = 0;
        }
        const int32_t i = a[anim_frame2] / 24, j = a[anim_frame2] % 24;
        *r = {28 * j + 1, 28 * i + 701, 28 * j + 27, 28 * i + 727};
        *at = {x + 17, y + 17};
        if (clip && y + 17 < 0) {
            r->top = std::min(r->top - (y + 17), r->bottom);
            at->y = 0;
        }
        return true;
    }
    return false;
}

void draw_sparkle(level_object& o, bool clip)
{
    pixel_rect r;
    place at;
    if (sparkle(o, &r, &at, clip)) shell::draw_picture(frame::anim3_atlas, r, at.x, at.y, scene_tint());
}

void draw_block(uint32_t index, level_object& o)
{
    advance_block(o);
    if (o.effect == effect_pair_reaction && !level::reaction_sync_taken) {
        level::reaction_sync_frame = o.anim[anim_frame];
        level::reaction_sync_taken = 1;
    }
    place at = block_place(index, o);
    pixel_rect source = o.sprite_rect;
    if (held_by_magnet(o)) {
        source.top += 62;
        source.bottom += 62;
    }
    if (o.effect == effect_in_wall) {
        // Hidden while the wall holds it.
        if (o.counter >= 48 && o.counter <= 131) return;
        shell::draw_picture(frame::anim2_atlas, source, at.x, at.y, scene_tint());
        draw_sparkle(o, false);
        return;
    }
    if (at.y < 0) {
        source.top -= at.y;
        at.y = 0;
    } else if (at.y > level_bottom) {
        source.bottom -= at.y - level_bottom;
    }
    shell::draw_picture(frame::anim2_atlas, source, at.x, at.y, scene_tint());
    draw_sparkle(o, true);
}

}  // namespace

void draw_blocks()
{
    level::reaction_sync_taken = 0;
    const int32_t end = range_end(level::first_machine_object);
    for (int32_t i = range_start(1); i < end; ++i) {
        level_object& o = level::level_objects[i];
        if (o.kind == level::kind_block || o.effect == effect_vanishing) draw_block(static_cast<uint32_t>(i), o);
    }
}

}  // namespace frame
