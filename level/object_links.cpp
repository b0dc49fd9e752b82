/*
 * Validates the links stored in object records after a level is read, and follows them for
 * callers. linked_object is the single kind-checked lookup: link_ok accepts a link when
 * linked_object finds it under any allowed kind, and block_carrier applies the same idea to the
 * carrier kinds. check_object_links walks every record once, and each bad link is logged through
 * log_link and then cleared or clamped, so later passes only meet zero or a valid index.
 */
#include "level/object_links.h"

#include <cstdio>
#include <initializer_list>

#include "core/error_log.h"

namespace level {

namespace {

// The kinds whose target lists are checked and clamped.
bool fires_targets(int32_t kind)
{
    return kind == kind_lever || kind == kind_plate || kind == kind_logic_gate || kind == kind_target;
}

// snprintf cuts the message at 159 characters; it is logged at level 1.
void log_link(int index, const char* what, int32_t value)
{
    char text[160];
    snprintf(text, sizeof text, "Level object %d: %s %d ignored", index, what, static_cast<int>(value));
    shell::log_error(1, text);
}

bool carrier_kind(int32_t kind)
{
    return kind == kind_crane || kind == kind_magnet || kind == kind_lift || kind == kind_u_catcher ||
           kind == kind_toggle_wall;
}

// A link that may be 0; anything else must name an object of one of the kinds.
bool link_ok(int32_t index, std::initializer_list<int32_t> kinds)
{
    if (index == 0) return true;
    for (int32_t k : kinds)
        if (linked_object(index, k)) return true;
    return false;
}

// Only the first target slot is checked for these kinds.
void check_target_link(int i, level_object& o, int32_t kind, const char* what)
{
    if (link_ok(o.targets[0], {kind})) return;
    log_link(i, what, o.targets[0]);
    o.targets[0] = 0;
}

}  // namespace

// A negative index is refused before the unsigned cast, so -1 cannot wrap into a large index.
level_object* linked_object(int32_t index, int32_t kind)
{
    if (index < 0) return nullptr;
    level_object* o = object_ref(static_cast<uint32_t>(index));
    return o && o->kind == kind ? o : nullptr;
}

level_object* block_carrier(const level_object& block)
{
    // A negative carrier index is read as 0.
    level_object* o = object_ref(static_cast<uint32_t>(block.params[0] < 0 ? 0 : block.params[0]));
    return o && carrier_kind(o->kind) ? o : nullptr;
}

void check_object_links()
{
    // Every record, not only those before the first empty one: the object
    // passes walk past an empty record.
    for (int i = 1; i < max_objects; ++i) {
        level_object& o = level_objects[i];
        switch (o.kind) {
        case kind_block:
            if (!link_ok(o.params[0], {kind_crane, kind_magnet, kind_lift, kind_u_catcher, kind_toggle_wall})) {
                log_link(i, "block's carrier", o.params[0]);
                o.params[0] = 0;
            }
            if (!link_ok(o.params[1], {kind_frame, kind_plant})) {
                log_link(i, "block's machine", o.params[1]);
                o.params[1] = 0;
            }
            // Only -1, 0 and 1 are kept; any other value becomes 0.
            if (o.target_count < -1 || o.target_count > 1) {
                log_link(i, "rolling direction", o.target_count);
                o.target_count = 0;
            }
            break;
        case kind_u_catcher: check_target_link(i, o, kind_frame, "catcher's machine"); break;
        case kind_toggle_wall: check_target_link(i, o, kind_plant, "toggle wall's output"); break;
        case kind_plant: check_target_link(i, o, kind_generator, "output's generator"); break;
        case kind_generator:
            // Left as it is: an unknown selection converts nothing until the
            // generator is cycled to an offered one.
            if (o.params[0] < 0 || o.params[0] >= generator_options) log_link(i, "generator selection", o.params[0]);
            break;
        default: break;
        }
        // The count is clamped before the loop below reads that many target slots: -3 becomes 0
        // and 25 becomes 20.
        if (fires_targets(o.kind) && (o.target_count < 0 || o.target_count > 20)) {
            log_link(i, "target count", o.target_count);
            o.target_count = o.target_count < 0 ? 0 : 20;
        }
        if (fires_targets(o.kind)) {
            // A target that names no object would be fired at an empty record.
            for (int t = 0; t < o.target_count; ++t) {
                const level_object* target = object_ref(o.targets[t]);
                // A kind of 0 marks an empty record, so the target is logged and cleared.
                if (target && target->kind != 0) continue;
                log_link(i, "target", o.targets[t]);
                o.targets[t] = 0;
            }
        }
        if (o.kind == kind_lift && !link_ok(o.targets[3], {kind_block})) {
            log_link(i, "lift's carried block", o.targets[3]);
            o.targets[3] = 0;
        }
        if ((o.kind == kind_crane || o.kind == kind_magnet) && !link_ok(o.params[0], {kind_block})) {
            log_link(i, "held block", o.params[0]);
            o.params[0] = 0;
        }
    }
}

}  // namespace level
