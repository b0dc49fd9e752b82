#pragma once
// Small tests shared by the cell and block queries.
#include <initializer_list>

#include "core/level_records.h"

namespace level::query {

inline level_object* object_in_grid(int x, int y) { return object_ref(object_at_cell(x, y)); }

inline bool is_kind(const level_object* o, int32_t kind) { return o && o->kind == kind; }

inline bool aligned(int32_t px) { return px % cell_px == 0; }

// A solid shooter registered at the cell.
inline bool shooter_at(int x, int y) { return is_kind(object_ref(static_object_at_cell(x, y)), kind_shooter); }

inline bool x_outside(int x) { return static_cast<unsigned>(x) >= static_cast<unsigned>(level_width); }
inline bool y_outside(int y) { return static_cast<unsigned>(y) >= static_cast<unsigned>(level_height); }

inline bool is_one_of(int32_t v, std::initializer_list<int32_t> set)
{
    for (int32_t s : set)
        if (v == s) return true;
    return false;
}

}  // namespace level::query
