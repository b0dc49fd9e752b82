// The statics pass and the late collectibles: triggers, hazards, teleports,
// exits, pick-ups, plants, toggle walls and generators, from anim_atlas.
#include <cstring>

#include "audio/bank_samples.h"
#include "audio/sound_bank.h"
#include "core/environment.h"
#include "core/episode_env.h"
#include "core/picture_drawing.h"
#include "core/random_numbers.h"
#include "core/screen_state.h"
#include "frame/draw_support.h"
#include "frame/object_drawing.h"
#include "platform/system/system.h"

namespace frame {

namespace {

using level::level_object;
using level::pixel_rect;

// Every picture in this file is cut from anim_atlas.
const files::texture_slot& atlas() { return screens::anim_atlas; }

// A plant or wall that fades with the sky: 60 x 60 pictures in one row.
void draw_faded_strip(const level_object& o, int32_t alpha)
{
    const int32_t f = o.anim[anim_frame2];
    // Frame f picks a column: f = 5 cuts x 300..360 of the row at y 1015.
    shell::draw_picture(atlas(), {60 * f, 1015, 60 * f + 60, 1075}, o.px_x, o.px_y, tint_with_alpha(alpha));
}

// The three values a two-layer plant keeps in its target bytes.
struct plant_layer {
    // draw_plant copies these in and out of o.targets from element 4 with memcpy, so the second
    // layer keeps its own counter, frame and period from frame to frame.
    int32_t counter, frame, period;
};

void draw_plant(level_object& o)
{
    if (o.subtype == 2) {
        if (++o.anim[anim_tick2] >= 4) {
            o.anim[anim_tick2] = 0;
            // Runs backwards through 24 pictures, one step every 4 frames, wrapping from 0 to 23.
            if (--o.anim[anim_frame2] < 0) o.anim[anim_frame2] = 23;
        }
        const int32_t a = o.deco_params[0];
        draw_faded_strip(o, level::episode_env.day_night_on ? sky_adjusted_alpha(a) : a);
        return;
    }
    plant_layer second;
    std::memcpy(&second, o.targets + 4, sizeof second);
    const int32_t p = second.period;
    // The first layer steps every p frames through 17 pictures and the second every p + 1 frames
    // through 34, so the two drift apart: with p = 5 they step every 5 and every 6 frames.
    if (++o.counter == p) {
        o.counter = 0;
        if (++o.counter2 >= 17) o.counter2 = 0;
    }
    const int32_t c = o.counter2;
    // Column c of 45 x 45 pictures: c = 3 cuts x 135..180.
    shell::draw_picture(atlas(), {45 * c, 1650, 45 * c + 45, 1695}, o.px_x + 5, o.px_y, scene_tint());
    if (++second.counter == p + 1) {
        second.counter = 0;
        if (++second.frame >= 34) second.frame = 0;
    }
    const int32_t d = second.frame;
    shell::draw_picture(atlas(), {45 * d, 1695, 45 * d + 45, 1740}, o.px_x + 15, o.px_y + 20, scene_tint());
    // Writes the second layer's advanced values back into the object.
    std::memcpy(o.targets + 4, &second, sizeof second);
}

struct wall_looks {
    pixel_rect horizontal_a, horizontal_b, vertical_a, vertical_b;
};
// One row for each look in deco_params[1], 0..2; each row holds the normal and the other picture
// of a horizontal and of a vertical wall.
constexpr wall_looks wall_look_table[] = {
    {{1560, 1680, 1680, 1740}, {1800, 1680, 1920, 1740}, {1710, 1650, 1770, 1770}, {1950, 1650, 2010, 1770}},
    {{1410, 1883, 1530, 1943}, {1560, 1883, 1680, 1943}, {1710, 1860, 1770, 1980}, {1785, 1860, 1845, 1980}},
    {{1110, 1883, 1230, 1943}, {1260, 1883, 1380, 1943}, {1380, 1380, 1440, 1500}, {1455, 1380, 1515, 1500}},
};

// A wall with a flicker counts down to its next flicker; while one runs,
// true on the frames that show the other look.
bool wall_flickers(level_object& o)
{
    if (o.counter <= 0) {
        // The next wait is 1200..2400 frames; flag_c stays 0 until the first wait is set, so the
        // first countdown starts no flicker.
        o.counter = 1200 + sys::crt_rand() % 1201;
        if (o.flag_c) {
            // A flicker lasts 30 frames, and its sound plays only when the distance volume is
            // above 0.
            o.counter2 = 30;
            const int32_t v = audio::distance_volume(o.cell_x, o.cell_y, 15.0f);
            if (v > 0) audio::play_sound_at_volume(audio::sample_wall_flicker, v);
        }
        o.flag_c = 1;
    } else {
        o.counter -= 1;
    }
    if (o.counter2 == 0) return false;
    const int32_t r = sys::crt_rand() % 5 + 2;
    // With r drawn anew each frame from 2..6, frames whose count r divides show the normal look,
    // and the last nine frames always show the other: counter2 = 12 with r = 4 gives normal, 13
    // gives other. A running animation keeps the normal look.
    const bool other = (o.counter2 % r != 0 || o.counter2 < 10) && o.anim[anim_run] == 0;
    o.counter2 -= 1;
    return other;
}

void draw_toggle_wall(level_object& o)
{
    if (o.subtype == 2) {
        if (o.on) return;
        if (++o.anim[anim_tick2] >= 4) {
            o.anim[anim_tick2] = 0;
            // Counts up through 24 pictures, one step every 4 frames; the wall is hidden while it
            // is on.
            if (++o.anim[anim_frame2] >= 24) o.anim[anim_frame2] = 0;
        }
        const int32_t a = o.deco_params[0];
        draw_faded_strip(o, level::episode_env.day_night_on ? sky_adjusted_alpha(a) : a);
        return;
    }
    const bool horizontal = o.subtype == 0;
    const int32_t look = o.deco_params[1];
    // A look outside 0..2 leaves wall_look_a and wall_look_b as the previous wall set them.
    if (look >= 0 && look < 3) {
        const wall_looks& l = wall_look_table[look];
        wall_look_a = horizontal ? l.horizontal_a : l.vertical_a;
        wall_look_b = horizontal ? l.horizontal_b : l.vertical_b;
    }
    // A wall that is on shows the other look; one that is off, with params[2] set, shows it only
    // on flicker frames.
    bool show_b = o.on != 0;
    if (!o.on && o.params[2] != 0 && wall_flickers(o)) show_b = true;
    // The long pictures start 30 pixels before the object along their length.
    const int32_t x = horizontal ? o.px_x - 30 : o.px_x;
    const int32_t y = horizontal ? o.px_y : o.px_y - 30;
    shell::draw_picture(atlas(), show_b ? wall_look_b : wall_look_a, x, y, scene_tint());
}

void draw_generator(level_object& o)
{
    const int32_t x = o.px_x, y = o.px_y;
    if (!o.on) {
        shell::draw_picture(atlas(), {1530, 1410, 1620, 1500}, x, y, scene_tint());
        return;
    }
    // A lit generator runs 22 pictures, one every 4 frames, from a 40 x 15 strip drawn at (25,
    // 25).
    if (++o.counter >= 4) {
        o.counter = 0;
        if (++o.counter2 >= 22) o.counter2 = 0;
    }
    const int32_t g = o.counter2;
    shell::draw_picture(atlas(), {40 * g + 1170, 1620, 40 * g + 1210, 1635}, x + 25, y + 25, scene_tint());
    const int32_t s = o.params[0];
    // The sign's column comes from params[0]: s = 1 cuts x 1770..1800; the three cases below
    // replace it for particular targets.
    pixel_rect sign{30 * (s + 58), 1410, 30 * (s + 59), 1440};
    if (s == 0 && o.targets[0] == 2) sign = {1770, 1440, 1800, 1470};
    if (s == 0 && (o.targets[0] == 4 || o.targets[0] == 5)) sign = {1740, 1440, 1770, 1470};
    if (s == 4 && o.targets[4] == 1) sign = {1800, 1440, 1830, 1470};
    shell::draw_picture(atlas(), sign, x + 30, y + 45, scene_tint());
    // The casing is drawn last, over the strip and the sign.
    shell::draw_picture(atlas(), {1620, 1410, 1710, 1500}, x, y, scene_tint());
}

// The glow over a teleport B: a blinking mark, or a scanning bar, in the
// partner's colour or as a loop to itself.
void draw_teleport_overlay(level_object& o, uint32_t index)
{
    int32_t* a = o.anim;
    const bool to_itself = o.targets[0] == index;
    // Pictures left of 1384 get a mark, a picture at exactly 1384 gets the bar, and any other gets
    // nothing.
    if (o.sprite_rect.left < 1384) {
        pixel_rect mark{1380, 436, 1440, 466};
        if (!to_itself) {
            a[anim_tick] += 1;
            // A link to another teleport blinks: with a period of 76, ticks 0..37 show the first
            // mark and 38..76 the second, and then a new period between 70 and 80 is drawn.
            if (a[anim_tick] > a[anim_period]) {
                a[anim_tick] = 0;
                a[anim_period] = shell::random_between_capped(70, 80);
            }
            mark = a[anim_tick] < a[anim_period] / 2 ? pixel_rect{1440, 436, 1500, 466}
                                                      : pixel_rect{1500, 436, 1560, 466};
        }
        shell::draw_picture(atlas(), mark, o.px_x, o.px_y, scene_tint());
        return;
    }
    if (o.sprite_rect.left != 1384) return;
    a[anim_tick] += 1;
    if (a[anim_tick] == a[anim_period]) {
        a[anim_tick] = 0;
        a[anim_frame] += 1;
        // The bar steps one frame every anim_period ticks; at the next-to-last frame the period
        // stretches to between 120 and 160 as a pause, and at the end it restarts at frame 0 with
        // 6 ticks a step.
        if (a[anim_frame] == a[anim_frame_count] - 1) a[anim_period] = shell::random_between_capped(120, 160);
        if (a[anim_frame] == a[anim_frame_count]) {
            a[anim_frame] = 0;
            a[anim_period] = 6;
        }
    }
    const int32_t f = a[anim_frame];
    const int32_t left = to_itself ? 1740 : 1782;
    // Each frame moves the 40 x 4 bar down 6 pixels: f = 2 cuts y 402..406, from the column chosen
    // by to_itself.
    shell::draw_picture(atlas(), {left, 390 + 6 * f, left + 40, 394 + 6 * f}, o.px_x + 25, o.px_y + 14, scene_tint());
}

void draw_plain_static(level_object& o, uint32_t index)
{
    if (o.passive) return;
    if (o.anim[anim_run] != 0) {
        // A laser that is off holds one fixed picture; one that is on gets a fresh period between
        // 3 and 5 each time its animation wraps.
        if (o.kind == level::kind_laser && !o.on) {
            o.sprite_rect = {1260, 1470, 1320, 1530};
        } else if (advance_object(o) == advance_result::wrapped && o.kind == level::kind_laser) {
            o.anim[anim_period] = shell::random_between(3, 5);
        }
    }
    shell::draw_picture(atlas(), o.sprite_rect, o.px_x, o.px_y, scene_tint());
    // The overlay goes over the teleport's own picture.
    if (o.kind == level::kind_teleport_b) draw_teleport_overlay(o, index);
}

bool skipped_static(const level_object& o)
{
    switch (o.kind) {
    case 0:
    case level::kind_lever:        // drawn with the projectiles
    case level::kind_one_way_gate:  // likewise
        return true;
    // Plates in state 2 and passive plates are not drawn; passive collectibles are left to
    // draw_late_collectibles.
    case level::kind_plate: return o.state == 2 || o.passive;
    case level::kind_collectible: return o.passive;  // a late collectible
    default: return false;
    }
}

}  // namespace

void draw_statics()
{
    const int32_t end = range_end(level::first_decoration_object);
    for (int32_t i = range_start(level::first_static_object); i < end; ++i) {
        level_object& o = level::level_objects[i];
        if (skipped_static(o)) continue;
        switch (o.kind) {
        case level::kind_plant: draw_plant(o); break;
        case level::kind_toggle_wall: draw_toggle_wall(o); break;
        case level::kind_generator: draw_generator(o); break;
        case level::kind_shooter:
        case level::kind_shooter_open:
        case level::kind_fast_shooter:
        // These kinds draw nothing in this pass.
        case level::kind_target: break;
        default: draw_plain_static(o, static_cast<uint32_t>(i)); break;
        }
    }
}

void draw_late_collectibles()
{
    const int32_t end = range_end(level::first_decoration_object);
    for (int32_t i = range_start(level::first_static_object); i < end; ++i) {
        level_object& o = level::level_objects[i];
        // Exactly the collectibles that skipped_static leaves out: the passive ones, each advanced
        // and drawn here.
        if (o.kind != level::kind_collectible || !o.passive) continue;
        advance_object(o);
        shell::draw_picture(atlas(), o.sprite_rect, o.px_x, o.px_y, scene_tint());
    }
}

}  // namespace frame
