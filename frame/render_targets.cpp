/*
 * Owns the offscreen render targets and surfaces: a character-sized and a tile-sized target, a
 * sampler target and the offscreen scene. Each create call releases the old target before making a
 * new one. Surface and scene releases are grouped in release_render_targets, which
 * create_scene_target runs first. bind_second_sampler puts either the sampler target or the
 * layer-5 picture on texture stage 1.
 */
#include "frame/render_targets.h"

#include "core/episode_env.h"
#include "frame/level_pictures.h"
#include "frame/level_textures.h"

namespace frame {

gfx::texture* offscreen_scene = nullptr;
gfx::texture* sampler_target = nullptr;
gfx::texture* character_target = nullptr;
gfx::texture* tile_target = nullptr;
gfx::surface* scene_surface = nullptr;
gfx::surface* back_buffer_surface = nullptr;
gfx::surface* saved_render_target = nullptr;
gfx::surface* target_surface = nullptr;
gfx::surface* sampler_surface = nullptr;
gfx::rect character_blank_rect{};
gfx::rect tile_blank_rect{};
gfx::rect occlusion_rect{};
gfx::rect crack_rect{};

namespace {

// Releases only a non-null target and then nulls the pointer, so calling it twice does no harm.
void release_target(gfx::texture** t)
{
    if (!*t) return;
    gfx::texture_release(*t);
    *t = nullptr;
}

void release_surface(gfx::surface** s)
{
    if (!*s) return;
    gfx::surface_release(*s);
    *s = nullptr;
}

// The old target is always released first. Returns gfx::fail, with a null pointer, when creation
// fails.
int32_t create_target(gfx::texture** t, int32_t width, int32_t height)
{
    release_target(t);
    *t = gfx::texture_create(width, height, true);
    return *t ? gfx::ok : gfx::fail;
}

}  // namespace

void init_render_targets()
{
    // Only nulls the pointers: nothing is released, matching a fresh device.
    offscreen_scene = sampler_target = character_target = tile_target = nullptr;
    scene_surface = back_buffer_surface = saved_render_target = target_surface = sampler_surface = nullptr;
}

int32_t create_character_target()
{
    // The blank rect is 46 by 60, the character target's size.
    character_blank_rect = {2000, 62, 2046, 122};
    return create_target(&character_target, 46, 60);
}

int32_t create_tile_target()
{
    // The blank rect is 30 by 30, the tile target's size.
    tile_blank_rect = {2000, 62, 2030, 92};
    return create_target(&tile_target, 30, 30);
}

int32_t create_sampler_target(int32_t width)
{
    return create_target(&sampler_target, width, wide_target_height(width));
}

int32_t create_scene_target(int32_t width)
{
    // This also drops scene_surface and back_buffer_surface, so any surfaces taken from the old
    // scene must be fetched again.
    release_render_targets();
    return create_target(&offscreen_scene, width, wide_target_height(width));
}

void release_render_targets()
{
    release_surface(&scene_surface);
    release_surface(&back_buffer_surface);
    release_target(&offscreen_scene);
}

// Releases the character, tile and sampler targets, then the scene target and its surfaces.
void release_all_targets()
{
    release_target(&character_target);
    release_target(&tile_target);
    release_target(&sampler_target);
    release_render_targets();
}

// The create results are not checked here; a failed target is left null.
void recreate_all_targets(int32_t width)
{
    create_character_target();
    create_tile_target();
    create_sampler_target(width);
    create_scene_target(width);
}

void bind_second_sampler()
{
    // The sampler target is used when the episode turns it on; otherwise layer 5's picture is
    // used. If the chosen texture is null, stage 1 is left as it was.
    gfx::texture* t = level::episode_env.layer5_sampler_on ? sampler_target : frame::layer5_picture.texture;
    if (t) gfx::set_stage1_texture(t);
}

}  // namespace frame
