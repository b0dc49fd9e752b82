#pragma once
// Links between objects: indices stored in level files and saved positions.
// A link is followed only when it names an object of the kind it is for.
#include <cstdint>

#include "core/level_records.h"

namespace level {

// The object index names when it is of the kind, else null (also for 0 and
// for indices outside 1..255).
level_object* linked_object(int32_t index, int32_t kind);
// A block's carrier (crane, magnet, lift, U catcher or toggle wall) or null.
level_object* block_carrier(const level_object& block);

// The generator's selection: option 0..9 of its material table.
constexpr int generator_options = 10;

// After the objects are read: every link that names no object of its kind
// is logged and cleared, a generator selection outside its table is logged
// and left unused, a rolling direction outside -1..1 and a target count
// outside 0..20 are logged and brought inside.
void check_object_links();

}  // namespace level
