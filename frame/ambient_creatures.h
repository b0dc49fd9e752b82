#pragma once
// The creatures of the outdoor episodes, drawn behind the level background
// or in front of the objects by the episode's creatures_layer.
#include <cstdint>

namespace frame {

// Moves and draws the creatures of the episode's kind, inside main_sprite's batch.
void ambient_creatures_step();
// Starts the pair of flyers (records 0 and 1).
void spawn_creature_pair();
// Starts a swarm of five records from `first` (2 or 7), its leader first.
void spawn_creature(int32_t first);

}  // namespace frame
