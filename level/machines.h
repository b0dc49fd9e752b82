#pragma once
// Machines fired by levers, plates and gates or acting by themselves:
// cranes, electromagnets, lasers and one-way gates, toggle walls and deadly
// objects. One per-frame pass each.
#include <cstdint>

namespace level {

void update_cranes();
void update_magnets();
void update_lasers_and_gates();
void update_toggle_walls();
void update_deadly_objects();

}  // namespace level
