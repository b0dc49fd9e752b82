#pragma once
// The level's last drawing passes, after the objects and characters: the
// projectiles, the levers and running one-way gates in front of them, the
// foreground picture inside its rectangles, the ambient movers, and the
// hand-over to the creatures in front, the rain and the second sampler.
// draw_front_passes runs them in this order inside main_sprite's batch.
namespace frame {

void draw_projectiles();
void draw_levers_and_gates();
// Layer 4 of the level, only inside the level's foreground rectangles.
void draw_foreground();
void draw_ambient_movers();
// The creatures in front, the drops and bolts, the second sampler.
void hand_over_passes();

void draw_front_passes();

}  // namespace frame
