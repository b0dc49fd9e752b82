#pragma once
// The two start-up states: 100 opens the packs, shows the loading picture,
// initialises the game data and loads the pixel shaders; 101 loads the main
// pictures with a growing progress frame, fades the loading picture out and
// makes the render targets. Any failure sets quit_code.
#include <cstdint>

#include "core/screen_state.h"
#include "files/texture_cache.h"

namespace shell {

// Brightness of the loading picture in state 101; 255: the main pictures are
// still to be loaded.
extern int32_t startup_fade;
// loading.vkg during start-up, black.vkg afterwards (drawn as a black cover);
// the screens draw the same slot.
using screens::cover_picture;
// blank.vkg, cleared to transparent black.
using screens::blank_picture;
// loadingp.vkg: six 200 x 200 progress frames side by side.
extern files::texture_slot progress_frames_picture;

// quit_code of a sampler_target that cannot be made (1 to 7 are the table's).
constexpr uint32_t quit_sampler_target = 8;

// Back to the values of a fresh start, with every picture and render target
// of the game's own modules forgotten (the device is new).
void init_startup_loading();
// game_state 100, inside an open scene.
void loading_state();
// game_state 101, with no scene open: draws and presents its own frames.
void startup_loading_screen();
void init_game_data();
// Start-up: sky, in-level pictures, atlases and character sheets, with
// progress frames 20 to 80. The number of the nine pictures that failed.
int32_t load_game_graphics(int32_t key);
// 1 when every picture loaded.
uint8_t load_main_textures();
// The source rectangle of a step's progress frame; false for another step.
bool progress_frame_rect(int32_t step, gfx::rect* out);
// The progress frame's scale at a brightness: 1 at 255, one third at 0.
float progress_frame_scale(uint8_t brightness);
// One whole frame: the loading picture and the step's progress frame, both
// at the brightness.
void draw_loading_progress(int32_t step, uint8_t brightness);

}  // namespace shell
