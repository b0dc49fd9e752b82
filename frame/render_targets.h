#pragma once
// The four render targets of the level drawing and the small off-screen
// passes that draw into them in the middle of a frame. The targets are lost
// with the device; they are released before a reset and made again after.
#include <cstdint>

#include "platform/gfx/gfx.h"

namespace frame {

// display_width x (display_width x 9 / 16): the level frame before a shader pass.
extern gfx::texture* offscreen_scene;
// The same size: the pixel shaders' second sampler.
extern gfx::texture* sampler_target;
// 46 x 60: a character's silhouette coloured by layer 3.
extern gfx::texture* character_target;
// 30 x 30: a wall cell with its crack erased.
extern gfx::texture* tile_target;

// Fetched by the level frame when it first needs them; released with the scene target.
extern gfx::surface* scene_surface;
extern gfx::surface* back_buffer_surface;
// Alive only inside one pass.
extern gfx::surface* saved_render_target;
extern gfx::surface* target_surface;
extern gfx::surface* sampler_surface;

// Blank areas of the character sheets that clear a target before a pass.
extern gfx::rect character_blank_rect;
extern gfx::rect tile_blank_rect;
extern gfx::rect occlusion_rect;
extern gfx::rect crack_rect;

// The height of the wide targets for a width.
inline int32_t wide_target_height(int32_t width) { return width * 9 / 16; }

// A fresh start: no targets or surfaces (nothing is released; the device
// that held them is new).
void init_render_targets();
// Each releases the old target, makes the new one and returns gfx::ok or a
// negative code.
int32_t create_character_target();
int32_t create_tile_target();
int32_t create_sampler_target(int32_t width);
int32_t create_scene_target(int32_t width);
// offscreen_scene, scene_surface and back_buffer_surface.
void release_render_targets();
// Every target, before a device reset.
void release_all_targets();
// Every target again after a reset, at the width; results are not examined.
void recreate_all_targets(int32_t width);

// Stage 1: sampler_target in episodes with the layer-5 sampler, else layer 5;
// left alone when the chosen texture is missing.
void bind_second_sampler();

// Layer 5 into sampler_target, its alpha cut by the rising pulsers' masks in
// episode 5. Called with main_sprite's batch ended.
void refresh_sampler_target(int32_t episode);
// Character c's frame coloured by layer 3 into character_target; called
// inside main_sprite's batch, which it ends and begins again.
void render_character_occlusion(int32_t c, int32_t x, int32_t y, const gfx::rect& frame_rect);
// The wall layer's cell with crack mask n erased into tile_target; called
// inside main_sprite's batch.
void render_crack_tile(int32_t n, const gfx::rect& cell_rect);

}  // namespace frame
