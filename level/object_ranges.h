#pragma once
// The object table's ranges as the updaters walk them, kept inside the
// table whatever the level file said about their bounds.
#include <algorithm>
#include <cstdint>

#include "core/level_records.h"

namespace level {

struct index_range {
    int32_t first, end;  // first .. end - 1
};

inline index_range clamped_range(int32_t first, int32_t end)
{
    const int32_t a = std::clamp(first, 1, max_objects);
    return {a, std::clamp(end, a, max_objects)};
}
inline index_range machine_range() { return clamped_range(first_machine_object, first_static_object); }
inline index_range static_range() { return clamped_range(first_static_object, first_decoration_object); }

}  // namespace level
