#pragma once
// The level's last drawing passes, after the objects and characters: the
// creatures in front of the objects, the rain and the refresh of the second
// shader sampler. draw_front_passes runs them in their order inside
// main_sprite's batch.
namespace frame {

// The creatures in front, the drops and bolts, the second sampler.
void hand_over_passes();

void draw_front_passes();

}  // namespace frame
