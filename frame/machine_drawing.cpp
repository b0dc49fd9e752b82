// Bridges, and the front pass: toggle walls and plants in a one-shot change,
// then the machines (cranes, conveyors and the rest).
#include <algorithm>

#include "core/picture_drawing.h"
#include "core/screen_state.h"
#include "frame/draw_support.h"
#include "frame/level_pictures.h"
#include "frame/object_drawing.h"

namespace frame {

namespace {

using level::level_object;
using level::pixel_rect;

// The atlas that holds the machine, plant and toggle-wall pictures.
const files::texture_slot& atlas() { return screens::anim_atlas; }

// Draws the body and then the cable below it.
void draw_crane(const level_object& o)
{
    pixel_rect body = o.sprite_rect;
    // In state 4 the body uses the picture 62 px to the right.
    if (o.state == 4) {  // holding
        body.left += 62;
        body.right += 62;
    }
    shell::draw_picture(atlas(), body, o.px_x, o.px_y, scene_tint());
    // The cable strip's top rises with counter, so the cable lengthens. At counter 30 the source
    // is rows 1110 to 1170, 60 px tall, drawn 30 px below the body.
    shell::draw_picture(atlas(), {1980, 1140 - o.counter, 2040, 1170}, o.px_x, o.px_y + 30, scene_tint());
}

// Steps the conveyor's frame and slides the 30 px source window. Running forward, frame f shows
// sprite_x + 30f. Running backward, the offsets go 0, 270, 240, ... 30, the same strip in reverse.
// Stopped, it shows frame 0.
void step_conveyor(level_object& o)
{
    int32_t* a = o.anim;
    if (a[anim_run] > 0) {
        a[anim_frame] = (a[anim_frame] + 1) % 10;
        o.sprite_rect.left = o.sprite_x + 30 * a[anim_frame];
    } else if (a[anim_run] < 0) {
        a[anim_frame] += 1;
        if (a[anim_frame] >= 10) a[anim_frame] = 0;
        o.sprite_rect.left = o.sprite_x + (a[anim_frame] == 0 ? 0 : 30 * (10 - a[anim_frame]));
    } else {
        a[anim_frame] = 0;
        o.sprite_rect.left = o.sprite_x;
    }
    o.sprite_rect.right = o.sprite_rect.left + 30;
}

void draw_conveyor(level_object& o)
{
    step_conveyor(o);
    const pixel_rect start = o.sprite_rect;
    // The middle piece is 600 px and the end piece 300 px to the right of the start piece, in the
    // same frame.
    const pixel_rect middle{start.left + 600, start.top, start.right + 600, start.bottom};
    const pixel_rect end{start.left + 300, start.top, start.right + 300, start.bottom};
    shell::draw_picture(atlas(), start, o.px_x, o.px_y, scene_tint());
    // The end column comes from the level file: kept inside the level, so
    // the middle pieces stay a row of at most 64.
    const int32_t end_x = std::clamp(o.cell2_x, -1, level::level_width) * level::cell_px;
    const int32_t first_x = std::clamp(o.cell_x + 1, -1, level::level_width) * level::cell_px;
    for (int32_t x = first_x; x < end_x; x += level::cell_px)
        shell::draw_picture(atlas(), middle, x, o.px_y, scene_tint());
    shell::draw_picture(atlas(), end, end_x, o.px_y, scene_tint());
}

// True for kinds the machine loop skips. They include removed objects (kind 0), bridges, which
// draw_bridges covers, and toggle walls and plants, which are drawn in the statics loop just
// before.
bool behind_front_pass(int32_t kind)
{
    switch (kind) {
    case 0:  // removed
    case level::kind_light:
    case level::kind_logic_gate:
    case level::kind_sound_emitter:
    case level::kind_foreground_marker:
    case level::kind_bridge:
    case level::kind_toggle_wall:
    case level::kind_plant: return true;
    default: return false;
    }
}

}  // namespace

// Only the machine range (first_machine_object up to first_static_object) is searched for bridges.
void draw_bridges()
{
    const int32_t end = range_end(level::first_static_object);
    for (int32_t i = range_start(level::first_machine_object); i < end; ++i) {
        const level_object& o = level::level_objects[i];
        if (o.kind != level::kind_bridge || o.passive) continue;
        const pixel_rect& r = o.sprite_rect;
        const int32_t x = o.px_x, y = o.px_y;
        // The source is taken at the bridge's own level position in the wall-layer picture, offset
        // by sprite_rect, so the bridge shows the matching part of the level.
        const pixel_rect source{x + r.left, y + r.top, x + r.right, y + r.bottom};
        switch (o.subtype) {  // the direction it extends in
        case 1:
        case 3: shell::draw_picture(frame::wall_layer_picture, source, x, y, scene_tint()); break;
        // Anchored to the right edge: a bridge 90 px wide with r.right 60 is drawn at x + 30.
        case 2: shell::draw_picture(frame::wall_layer_picture, source, x + o.width - r.right, y, scene_tint()); break;
        // Anchored to the bottom edge, in the same way as subtype 2 is anchored to the right.
        case 4: shell::draw_picture(frame::wall_layer_picture, source, x, y + o.height - r.bottom, scene_tint()); break;
        default: break;
        }
    }
}

// A toggle wall or plant is drawn only while it changes (anim_run not 0); a still one is drawn by
// another pass.
void draw_front_objects()
{
    const int32_t statics_end = range_end(level::first_decoration_object);
    for (int32_t i = range_start(level::first_static_object); i < statics_end; ++i) {
        level_object& o = level::level_objects[i];
        if (o.kind != level::kind_toggle_wall && o.kind != level::kind_plant) continue;
        int32_t* a = o.anim;
        if (a[anim_run] == 0) continue;
        // The change ends when its last frame is reached or passed (as in
        // advance_object).
        a[anim_tick] += 1;
        // Every anim_period ticks the frame moves by anim_run. For a negative run the change ends
        // once the frame falls to anim_frame_count or below; the object then rests at frame 0.
        if (a[anim_tick] >= a[anim_period]) {
            a[anim_tick] = 0;
            a[anim_frame] += a[anim_run];
            if (a[anim_run] > 0 ? a[anim_frame] >= a[anim_frame_count] : a[anim_frame] <= a[anim_frame_count]) {
                a[anim_frame] = 0;
                a[anim_run] = 0;
            }
            set_strip_rect(o);
        }
        shell::draw_picture(atlas(), o.sprite_rect, o.px_x, o.px_y, scene_tint());
    }

    const int32_t machines_end = range_end(level::first_static_object);
    for (int32_t i = range_start(level::first_machine_object); i < machines_end; ++i) {
        level_object& o = level::level_objects[i];
        if (behind_front_pass(o.kind)) continue;
        // Conveyors step their own frames and are drawn every frame; advance_object is not called
        // for them.
        if (o.kind == level::kind_conveyor) {
            draw_conveyor(o);
            continue;
        }
        advance_object(o);
        // A passive machine still advances; it is only not drawn.
        if (o.passive) continue;
        if (o.kind == level::kind_crane)
            draw_crane(o);
        else
            shell::draw_picture(atlas(), o.sprite_rect, o.px_x, o.px_y, scene_tint());
    }
}

}  // namespace frame
