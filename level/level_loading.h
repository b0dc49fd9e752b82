#pragma once
// Starting a level: the per-attempt reset, the episode, the level files, the
// objects in the grids, the counters, the launch booking and the music.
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

// 0: the level is ready. 1: it cannot be played (no character, or a level
// file was refused); the caller goes back to the main menu.
int32_t load_level();

// The episode's environment record and ambient samples, read again only
// when the episode changed; otherwise only its running state restarts.
void load_episode_samples(int32_t episode);

// Clears and fills the object grids from level_objects and gives the
// decorations their random start values.
void register_level_objects();
void init_wall_and_plant_sprites(int32_t index);

// The record of level_index from the episode's rect4.vkd. A record that is
// missing or holds more rectangles than the table is refused with a line in
// the error log and leaves no rectangles; false then.
bool load_layer4_rects(int32_t episode);

// One complete frame with the loading progress picture, while the wait sign
// is shown; nothing otherwise. percent: 0, 25, 50, 55, ..., 95, 100.
void draw_loading_frame(int32_t percent);

}  // namespace level
