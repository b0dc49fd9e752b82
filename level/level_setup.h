#pragma once
// The level's own steps of a level start: the objects into the grids, the
// foreground rectangles, and the set-up steps that depend on the loaded
// objects. The level start (frame/level_start.h) calls them in its order.
#include <cstddef>
#include <cstdint>

namespace level {

// The foreground rectangles of the level, one record of the episode's
// rect4.vkd read whole.
struct foreground_rects {
    uint8_t flag;
    uint8_t reserved_01[3];
    int32_t num_of_rects;  // 0..100
    int32_t rects[100][4];  // left, top, right (exclusive), bottom (exclusive)
};
static_assert(sizeof(foreground_rects) == 1608);
static_assert(offsetof(foreground_rects, num_of_rects) == 4);
static_assert(offsetof(foreground_rects, rects) == 8);
constexpr int32_t max_foreground_rects = 100;
extern foreground_rects layer4_rect;

// The level's copy of the episode's alt_sound_set.
extern uint8_t level_alt_sound_set;
// Fade step of the light object.
extern int32_t light_fade_step;
// The level start has just counted a launch; a position loaded right after
// it does not count another.
extern uint8_t attempt_already_counted;

// Clears and fills the object grids from level_objects and gives the
// decorations their random start values.
void register_level_objects();
void init_wall_and_plant_sprites(int32_t index);
// The record of level_index from the episode's rect4.vkd. A record that is
// missing or holds more rectangles than the table is refused with a line in
// the error log and leaves no rectangles; false then.
bool load_layer4_rects(int32_t episode);

// Toggle walls make the cells beside them solid in the terrain.
void apply_toggle_walls_to_terrain();
// Decorations linked to the light take their look from it.
void init_linked_state_objects();
// Teleports B start their animation at a random point.
void init_teleport_animations();
// Animated decorations of the listed kinds start at a random tick.
void randomise_animation_phases();

}  // namespace level
