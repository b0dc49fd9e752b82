#pragma once
// The level's signal sources and the simplest receivers: levers pulled by the
// active character, pressure plates pressed by what occupies their cell,
// logic gates over two sources and sound emitters. A source that switches
// fires its target list; every other receiver reads the flags the firing
// leaves in its record in its own updater.
#include <cstdint>

namespace level {

// The firing rule shared by levers, plates, gates and shot targets: each
// target of the source's list is toggled (triggered), reversed, or has the
// source recorded as a gate input. Two firings at one receiver before its
// updater runs cancel each other.
void fire_targets(uint32_t source);

void update_levers();
void update_pressure_plates();
void update_logic_gates();
void update_sound_emitters();

}  // namespace level
