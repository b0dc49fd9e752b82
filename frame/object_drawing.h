#pragma once
// The level drawing passes between the rotating decorations and the
// projectiles. The level frame calls them in this order, each once a frame:
//   play_loop_volumes, draw_statics, draw_bridges, draw_toppling_decorations,
//   draw_late_collectibles, draw_characters, draw_blocks, draw_front_objects
// (draw_object_passes runs all eight). They draw with main_sprite, begun by
// the caller, and also advance the animations of what they draw, detect a
// character that falls out of the level and play the step sounds.
#include <cstdint>

#include "core/level_records.h"

namespace frame {

// Character indices in drawing order, rebuilt every frame.
extern int32_t character_draw_order[level::character_count];
// The active character's step samples: normal set, alternative set.
extern int32_t step_samples[2];
// The two looks of the toggle wall being drawn; a wall with an unknown look
// keeps those of the wall before it.
extern level::pixel_rect wall_look_a;
extern level::pixel_rect wall_look_b;

// 1. The ten per-frame loop loudnesses into their loop controllers.
void play_loop_volumes();
// 2. Static objects in index order.
void draw_statics();
// 3. Bridges, from the wall-layer picture.
void draw_bridges();
// 4. Decorations that topple once triggered (only in levels that have them).
void draw_toppling_decorations();
// 5. Collectibles that show in front of the statics.
void draw_late_collectibles();
// 6. The three characters, the active one last (first during teleport A).
void draw_characters();
// 7. Blocks, with their sparkles.
void draw_blocks();
// 8. Toggle walls and plants that are changing, then the machines.
void draw_front_objects();

void draw_object_passes();

}  // namespace frame
