// Carriers letting go of a block: a crane's hook and a lift's cage.
#include "level/blocks.h"
#include "core/level_records.h"
#include "level/lifts.h"
#include "level/object_links.h"

namespace level {

void crane_lets_go(uint32_t crane, bool keep_link)
{
    level_object* c = object_ref(crane);
    if (!c || c->kind != kind_crane) return;
    c->state = c->state == 2 ? 3 : 0;  // a lifting crane raises its empty hook
    c->params[0] = 0;
    if (!keep_link) c->params[1] = 0;
}

void drop_carried_object(uint32_t carrier)
{
    level_object* l = object_ref(carrier);
    if (!l || (l->params[1] != 0 && l->effect != effect_vanishing)) return;
    const uint32_t carried = l->targets[3];
    level_object* c = linked_object(static_cast<int32_t>(carried), kind_block);
    if (!c) return;
    c->params[0] = 0;
    c->state = block_at_rest;
    c->cell_x = c->cell2_x = l->cell_x;
    c->cell_y = c->cell2_y = l->cell_y + 1;
    grid_set_block(c->cell_x, c->cell_y, carried);
    l->targets[3] = 0;
    l->params[0] = 0;
}

}  // namespace level
