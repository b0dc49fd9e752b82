#pragma once
// Set-up steps of the level start that depend on the loaded objects.
namespace level {

// Toggle walls make the cells beside them solid in the terrain.
void apply_toggle_walls_to_terrain();
// Decorations linked to the light take their look from it.
void init_linked_state_objects();
// Teleports B start their animation at a random point.
void init_teleport_animations();
// Animated decorations of the listed kinds start at a random tick.
void randomise_animation_phases();

}  // namespace level
