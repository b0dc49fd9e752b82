/*
 * Decides whether anything on a lift cage's roof stops it, checking both cells of the row above
 * the cage and every present character standing on the roof row. An unknown lift index counts as
 * blocked.
 */
#include "level/lift_roof.h"

#include "core/level_records.h"
#include "level/movement_queries.h"

namespace level {

bool lift_top_free(uint32_t lift)
{
    const level_object* l = object_ref(lift);
    if (!l) return false;
    const int cx = l->cell_x, cy = l->cell_y;
    for (int x = cx; x <= cx + 1; ++x) {
        const level_object* b = object_ref(object_at_cell(x, cy - 1));
        if (b && b->kind == kind_block) {
            // Blocks of subtypes 4, 5 or 14, with effect 3 or 5, or in state 2 do not stop the
            // lift.
            bool light = b->subtype == 4 || b->subtype == 5 || b->subtype == 14 || b->effect == 5 || b->effect == 3 ||
                         b->state == 2;
            // A block that overhangs the cage and is held up beside it.
            bool held_beside = (x == cx && b->cell_x == cx - 1 && !cell_free_for_block(cx - 1, cy)) ||
                               (x == cx + 1 && b->cell_x == cx + 1 && !cell_free_for_block(cx + 2, cy));
            if (!light && !held_beside) return false;
        }
        for (const character& ch : characters) {
            if (!ch.present) continue;
            // A character is on the roof when its current or previous cell is two rows above the
            // cage top. It blocks unless the lift is in state 2 and the terrain under that column
            // is not empty.
            bool on_roof = (ch.cell_x == x && ch.cell_y == cy - 2) || (ch.prev_x == x && ch.prev_y == cy - 2);
            if (!on_roof) continue;
            if (l->state != 2 || terrain_at(x, cy) == terrain_empty) return false;
        }
    }
    return true;
}

}  // namespace level
