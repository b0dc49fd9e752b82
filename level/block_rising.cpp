// Buoyant blocks (materials 5 and 14) rise instead of falling, and stop under
// lifts, cranes and bridges that are in their way.
#include "audio/bank_samples.h"
#include "audio/sound_bank.h"
#include "level/blocks.h"
#include "core/episode_env.h"
#include "level/movement_queries.h"
#include "level/query_helpers.h"
#include "level/sound_events.h"

namespace level {

using namespace query;

void start_rising_objects()
{
    // Rising is skipped entirely while the level has no buoyant blocks left.
    if (!buoyant_blocks_left) return;
    int32_t stopped_5 = 0, stopped_14 = 0;
    for (int i = 1; i < first_machine_object && i < max_objects; ++i) {
        level_object& b = level_objects[i];
        // Only resting buoyant blocks are tested, and only when exactly aligned, so a block
        // already moving is never restarted here.
        if (b.kind != kind_block || !material_is_buoyant(b.subtype) || b.state != block_at_rest) continue;
        if (!aligned(b.px_x) || !aligned(b.px_y)) continue;
        // rise_speed is asked about the row just above the block's top-left cell.
        const int32_t speed = rise_speed(b.cell_x, b.cell_y - 1, static_cast<uint32_t>(i));
        if (speed != 0) {
            b.vy = speed;
            b.state = block_rising;
            b.prev_state = block_rising;
            // cell2_y keeps the row being left while cell_y names the row entered. The first pixel
            // step is taken at once, and the grid records the block at the new row.
            b.cell2_y = b.cell_y;
            b.px_y += speed;
            b.cell_y -= 1;
            grid_set_block(b.cell_x, b.cell_y, static_cast<uint32_t>(i));
        } else if (b.prev_state == block_rising) {
            b.prev_state = b.state;
            raise_loudness(b.subtype == 5 ? &stopped_5 : &stopped_14, audio::distance_volume(b.cell_x, b.cell_y, 2.0f));
        }
    }
    // At most one stop sound per material each frame, at the loudest stopped block's volume.
    // Material 5 has an underwater variant.
    if (stopped_5 > 0)
        audio::play_sound_at_volume(episode_env.underwater ? audio::sample_float_stop_underwater : audio::sample_float_stop,
                                    stopped_5);
    if (stopped_14 > 0) audio::play_sound_at_volume(audio::sample_heavy_float_stop, stopped_14);
}

namespace {

// The block comes to rest with its top at px_y and sits on the grid there.
void stop_at(uint32_t index, level_object& b, int32_t px_y)
{
    // The old grid entry is cleared before the row is derived from the new pixel top. For example,
    // px_y 240 with a cell_px of 30 gives row 8 for both cell_y and cell2_y.
    grid_clear_block(b.cell_x, b.cell_y, index);
    b.px_y = px_y;
    b.vy = 0;
    b.cell_y = b.cell2_y = px_y / cell_px;
    grid_set_block(b.cell_x, b.cell_y, index);
}

// Every rising buoyant block whose top lies below min_top, tested against the
// machines of one kind in index order: the first that decides ends the search.
template <typename F>
void rising_blocks_meet(int32_t kind, int32_t min_top, F&& decides)
{
    if (!buoyant_blocks_left) return;
    for (int i = 1; i < first_machine_object && i < max_objects; ++i) {
        level_object& b = level_objects[i];
        // Only blocks moving up (vy < 0) whose top is at or below min_top are tested. The machines
        // are the index range from first_machine_object up to first_static_object.
        if (b.kind != kind_block || !material_is_buoyant(b.subtype) || b.vy >= 0 || b.px_y < min_top) continue;
        for (int m = first_machine_object; m < first_static_object && m < max_objects; ++m) {
            const level_object& o = level_objects[m];
            if (o.kind == kind && decides(static_cast<uint32_t>(i), b, o)) break;
        }
    }
}

bool beside(const level_object& o, const level_object& b)
{
    // True when the machine's cell_x is within one cell of the block's left column.
    const int dx = o.cell_x - b.cell_x;
    return dx >= -1 && dx <= 1;
}

}  // namespace

void stop_rising_under_lift()
{
    rising_blocks_meet(kind_lift, 90, [](uint32_t i, level_object& b, const level_object& lift) {
        // The block must be beside the lift with its top strictly inside the 120 px below the
        // lift's top. A lift at px_y 300 catches tops 301..419 and rests them at 420.
        if (!beside(lift, b) || !(lift.px_y < b.px_y && b.px_y < lift.px_y + 120)) return false;
        if (!lift.on) {
            stop_at(i, b, lift.px_y + 120);
        } else {
            // Held just under the moving cage.
            b.px_y = lift.px_y + 120;
            // vy stays negative, so the block is tested again next frame and keeps following the
            // cage up.
            b.vy = -2;
        }
        return true;
    });
}

void stop_rising_under_crane()
{
    rising_blocks_meet(kind_crane, 30, [](uint32_t i, level_object& b, const level_object& crane) {
        // counter is used as the rope length in px. The block is caught anywhere from the crane's
        // top down to the hook's bottom at px_y + rope + 60.
        const int32_t rope = crane.counter;
        if (!beside(crane, b) || !(crane.px_y < b.px_y && b.px_y < crane.px_y + rope + 60)) return false;
        // An idle crane (state 0) stops the block 60 px below the crane's top; otherwise the block
        // is held under the hook and keeps rising with it.
        if (crane.state == 0) {
            stop_at(i, b, crane.px_y + 60);
        } else {
            b.px_y = crane.px_y + rope + 60;
            b.vy = -2;
        }
        return true;
    });
}

void stop_rising_under_bridge()
{
    rising_blocks_meet(kind_bridge, 0, [](uint32_t i, level_object& b, const level_object& bridge) {
        // Only subtypes 3 and 4 (the bridges that move along y) stop rising blocks. part_rect is
        // the solid body: the block must overlap its columns and have its top below the body's
        // top, no lower than one px under its bottom.
        if (bridge.subtype != 3 && bridge.subtype != 4) return false;
        const pixel_rect& end = bridge.part_rect;
        if (!(end.top < b.px_y) || !(bridge.px_x < b.px_x + 60 && b.px_x < bridge.px_x + bridge.width) ||
            !(b.px_y < end.bottom + 1))
            return false;
        // A bridge whose state is 7 (subtype 3) or 8 (subtype 4) while on carries the block. The
        // block is kept one px under the body with vy -1, so it is tested again next frame.
        const bool moving_up = bridge.on && ((bridge.subtype == 3 && bridge.state == 7) ||
                                             (bridge.subtype == 4 && bridge.state == 8));
        if (moving_up) {
            b.px_y = end.bottom + 1;
            b.vy = -1;
        } else {
            stop_at(i, b, end.bottom + 1);
        }
        return true;
    });
}

}  // namespace level
