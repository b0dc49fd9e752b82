/*
 * Builds and caches the level picture, and loads the textures a level needs.
 * build_level_background either reuses the stored pair of images when the level key matches, or
 * loads the episode's layer pictures and composes them in one of three ways chosen by the episode
 * record. It then saves the background and wall layer into memory and records the key. Composition
 * moves the cells that change in play out of layer 2 into the wall layer, so they are drawn apart
 * from the fixed picture. load_animx_textures marks the animation slots the level's decorations
 * use, releases the others and loads the marked ones from the animation pack or from files.
 */
#include "frame/level_graphics.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/current_level.h"
#include "core/episode_env.h"
#include "core/error_log.h"
#include "core/level_records.h"
#include "core/screen_state.h"
#include "files/background_images.h"
#include "files/layer_pictures.h"
#include "files/settings.h"
#include "files/texture_cache.h"
#include "files/texture_packs.h"
#include "frame/layer_compose.h"
#include "frame/level_menus.h"
#include "frame/level_pictures.h"
#include "frame/level_start.h"
#include "frame/level_textures.h"
#include "frame/render_targets.h"
#include "level/level_setup.h"

namespace frame {

// The level picture is made from the level's tables throughout.
using namespace level;

// Set until a composed picture has been stored, so after init a matching key alone does not reuse
// the cache.
uint8_t background_cache_empty = 1;
// Starts at 99 so that, unless the language setting is itself 99, the menu pictures are loaded on
// first use.
uint8_t menu_language = 99;

int load_menu_pictures()
{
    menu_language = files::language;
    frame::load_level_menu_pictures();
    // The result counts the menu pictures that did not load: 0, 1 or 2.
    return (frame::gmenu_texture.loaded ? 0 : 1) + (frame::ginfo_texture.loaded ? 0 : 1);
}

namespace {

int load_layer(files::texture_slot* slot, int32_t episode, int layer)
{
    return files::load_layer_picture(slot, episode, level_index, layer);
}

// Copies one cell's 30 x 30 pixels from the work picture into the wall layer
// and clears them in the work picture; cells outside the level are skipped.
void move_cell(frame::layer_lock* wall, frame::layer_lock* work, int cx, int cy)
{
    if (!cell_inside(cx, cy)) return;
    for (int row = cell_px * cy; row < cell_px * cy + cell_px; row++) {
        // Offsets are in bytes: one cell is cell_px pixels of four bytes each, at the same place
        // in both pictures.
        uint8_t* to = wall->rect.bits + static_cast<ptrdiff_t>(row) * wall->rect.pitch + cell_px * 4 * cx;
        uint8_t* from = work->rect.bits + static_cast<ptrdiff_t>(row) * work->rect.pitch + cell_px * 4 * cx;
        std::memcpy(to, from, cell_px * 4);
        // The cell is cleared in the work picture so the composed background holds no fixed copy
        // of a cell that changes.
        std::memset(from, 0, cell_px * 4);
    }
}

// The cells that change in play (bridges, crumbling floors, second-layer
// walls) go from the work picture into an otherwise transparent wall layer.
bool move_changeable_cells()
{
    frame::layer_lock work, wall;
    if (!frame::lock_layer_picture(&frame::work_layer_texture, "layer 2", &work)) return false;
    if (!frame::lock_layer_picture(&frame::wall_layer_picture, "wall layer", &wall)) {
        frame::unlock_layer_picture(&work);
        return false;
    }
    // The wall layer starts fully transparent on each build.
    for (int y = 0; y < frame::layer_height; y++)
        std::memset(wall.rect.bits + static_cast<ptrdiff_t>(y) * wall.rect.pitch, 0, frame::layer_width * 4);
    // The walk starts at 1 because record 0 holds no object. Passive bridges are left in the
    // composed picture.
    for (int i = 1; i < max_objects; i++) {
        const level_object& o = level_objects[i];
        if (o.kind != kind_bridge || o.passive) continue;
        // Pixel position and size become cells by integer division, so a size under one cell moves
        // nothing. For example, a bridge at x 95 and 90 wide covers cells 3 to 5.
        int x0 = o.px_x / cell_px, y0 = o.px_y / cell_px;
        int columns = o.width / cell_px, rows = o.height / cell_px;
        // Clipped to the level first, so no size from a file makes a long walk.
        for (int cx = x0 < 0 ? 0 : x0; cx < x0 + columns && cx < level_width; cx++)
            for (int cy = y0 < 0 ? 0 : y0; cy < y0 + rows && cy < level_height; cy++) move_cell(&wall, &work, cx, cy);
    }
    // Crumbling floors and second-layer walls are found through the terrain rather than through
    // objects.
    for (int x = 0; x < level_width; x++)
        for (int y = 0; y < level_height; y++) {
            uint8_t t = terrain_at(x, y);
            if (t == terrain_crumble_under || t == terrain_crumble_over || t == terrain_solid2) move_cell(&wall, &work, x, y);
        }
    frame::unlock_layer_picture(&wall);
    frame::unlock_layer_picture(&work);
    return true;
}

// A slot whose texture was composed is kept under a name of its own, so that
// loading its source picture again does not find the composition.
void name_composed(files::texture_slot* slot, const char* what, int32_t episode)
{
    char name[64];
    // For example, layer1_texture in episode 2, level 7 becomes layer1_texture_ep2_lvl_7.
    snprintf(name, sizeof name, "%s_ep%d_lvl_%d", what, episode, level_index);
    files::set_slot_name(slot, name);
}

// Layer 2's changeable cells into the wall layer, the rest over `over`.
bool compose_layer2(int32_t episode, bool over_layer1)
{
    load_layer(&frame::work_layer_texture, episode, 2);
    // The work picture is released whether or not the moves and the composition worked.
    bool ok = move_changeable_cells() && (over_layer1 ? frame::compose_layer_b() : frame::compose_layer_a());
    files::release_texture_slot(&frame::work_layer_texture);
    if (!ok) return false;
    // The wall layer's name is emptied so that no later load by file name finds this built
    // texture.
    files::set_slot_name(&frame::wall_layer_picture, "");
    if (over_layer1) name_composed(&frame::layer1_picture, "layer1_texture", episode);
    return true;
}

bool store_images()
{
    // Index 0 takes the background and index 1 the wall layer; the cache branch of
    // build_level_background passes both slots to load_background_textures.
    return gfx::texture_save_to_memory(screens::screen_background.texture, &files::background_images[0]) &&
           gfx::texture_save_to_memory(frame::wall_layer_picture.texture, &files::background_images[1]);
}

}  // namespace

void init_level_graphics()
{
    background_cache_empty = 1;
    menu_language = 99;
}

uint8_t compose_background_layer1(int32_t episode)
{
    files::load_episode_texture(&screens::screen_background, episode, "bkg.vkg");
    load_layer(&frame::work_layer_texture, episode, 1);
    frame::layer_lock background, work;
    // Each lock failure unlocks whatever was locked before it, and the work picture is released in
    // every case.
    bool ok = frame::lock_layer_picture(&screens::screen_background, "background", &background);
    if (ok && !frame::lock_layer_picture(&frame::work_layer_texture, "layer 1", &work)) {
        frame::unlock_layer_picture(&background);
        ok = false;
    }
    if (ok) {
        frame::compose_locked_over(&background, &work, false);
        frame::unlock_layer_picture(&background);
        frame::unlock_layer_picture(&work);
        // The texture is renamed only once composed, so a failed composition keeps the file's
        // name.
        name_composed(&screens::screen_background, "background_texture", episode);
    }
    files::release_texture_slot(&frame::work_layer_texture);
    return ok ? 1 : 0;
}

uint8_t build_level_background(int32_t episode)
{
    const episode_record& env = episode_env;
    // The key combines episode and level: episode 2, level 7 gives 17.
    int32_t key = episode * 10 - 10 + level_index;
    // A cache hit still loads layer 3, and layer 4 when it is missing, because the stored images
    // hold only the background and the wall layer.
    if (key == files::cached_level_key && !background_cache_empty) {
        load_layer(&frame::layer3_picture, episode, 3);
        if (has_foreground_layer && !frame::foreground_picture.texture) load_layer(&frame::foreground_picture, episode, 4);
        files::load_background_textures(&screens::screen_background, &frame::wall_layer_picture, false, episode,
                                        level_index);
        return 1;
    }

    if (has_foreground_layer) {
        load_layer(&frame::foreground_picture, episode, 4);
        // The foreground rectangles are read here, on a full build only.
        load_layer4_rects(episode);
    } else {
        files::release_texture_slot(&frame::foreground_picture);
    }
    load_layer(&frame::layer3_picture, episode, 3);
    if (env.layer5_sampler_on) {
        load_layer(&frame::layer5_picture, episode, 5);
        char path[80];
        snprintf(path, sizeof path, "data\\episodes\\ep_%.4d\\%s", episode, "mask.vkg");
        files::load_texture_file(&frame::mask_picture, path);
        // With the layer 5 sampler on, stage 1 takes the sampler target.
        gfx::set_stage1_texture(frame::sampler_target);
    }

    bool ok = true;
    // There are three build modes. In the first, the layer pictures serve directly as background
    // and wall layer. In day and night, layer 2 goes over layer 1 while the background stays
    // separate. Otherwise layer 1 is baked into the background and layer 2 goes over that.
    if (env.layer_pictures_direct) {
        load_layer(&screens::screen_background, episode, 1);
        load_layer(&frame::wall_layer_picture, episode, 2);
    } else if (env.day_night_on) {
        // In day and night without the sampler, stage 1 takes layer 5 itself.
        if (!env.layer5_sampler_on) {
            load_layer(&frame::layer5_picture, episode, 5);
            gfx::set_stage1_texture(frame::layer5_picture.texture);
        }
        files::load_episode_texture(&screens::screen_background, episode, "bkg.vkg");
        load_layer(&frame::layer1_picture, episode, 1);
        ok = compose_layer2(episode, true);
    } else {
        ok = compose_background_layer1(episode) && compose_layer2(episode, false);
    }
    // A refused picture leaves the cache as it was: the next start tries again.
    if (!ok || !store_images()) return 0;
    background_cache_empty = 0;
    files::cached_level_key = key;
    // The new key is kept by saving it with the settings.
    files::save_settings();
    return 1;
}

uint8_t load_level_graphics(int32_t episode)
{
    // Sky textures are reloaded only when the cached key belongs to another episode. key / 10 + 1
    // reverses the key formula for level indexes 0 to 9.
    if (level_episode != files::cached_level_key / 10 + 1) frame::load_sky_textures(episode);
    uint8_t built = build_level_background(episode);
    // The menu pictures are reloaded after a change of language.
    if (menu_language != files::language) load_menu_pictures();
    return built;
}

void load_animx_textures()
{
    // Every slot's need is cleared, then set again only for slots a decoration names. An index
    // outside the slots is logged and skipped.
    for (files::anim_slot& slot : files::animx_slots) slot.needed = 0;
    for (int i = 1; i < max_objects; i++) {
        const level_object& o = level_objects[i];
        if (o.kind < kind_first_decoration) continue;
        int32_t index = o.deco_params[3];
        if (frame::animx_slot_valid(index)) {
            files::animx_slots[static_cast<size_t>(index)].needed = 1;
            continue;
        }
        char text[120];
        snprintf(text, sizeof text, "Object %d names animation %d, but there are %d", i, index, frame::animx_slot_count);
        shell::log_error(1, text);
    }

    int32_t shown = -1;
    for (int32_t i = 0; i < frame::animx_slot_count; i++) {
        // The strip runs from 50 % to 95 % over the slots. Each step is drawn
        // once: with thousands of slots a step would otherwise be presented
        // hundreds of times, each waiting for the vertical blank.
        const int32_t percent = 50 + static_cast<int32_t>(50.0 * i / frame::animx_slot_count);
        // Each 5 % step is drawn once; for example, with 200 slots, slot 20 gives 50 + 5 = 55 %.
        if (percent % 5 == 0 && percent != shown) {
            draw_loading_frame(percent);
            shown = percent;
        }
        files::anim_slot& slot = files::animx_slots[static_cast<size_t>(i)];
        if (!slot.needed) {
            // Slots the level does not need give up their texture, so textures left from the
            // previous level do not stay loaded.
            if (slot.loaded) {
                gfx::texture_release(slot.texture);
                slot.texture = nullptr;
                slot.loaded = 0;
            }
            continue;
        }
        if (slot.loaded) continue;
        char path[64];
        snprintf(path, sizeof path, "data\\graphic\\animx\\animx_%.4d.vkg", i);
        // The pack is used only when the slot has a pack size and the pack's entry for this file
        // name carries the slot's own index.
        if (slot.pack_size != 0 && files::find_pack_entry(files::pack_animation, files::get_file_basename(path)) == i) {
            const files::texture_pack_entry* e = files::pack_entry(files::pack_animation, i);
            std::vector<uint8_t> blob(e->size);
            // If the read fails, control falls through to the file load below.
            if (files::read_pack_entry(files::pack_animation, i, blob.data())) {
                files::create_texture_from_memory(&slot.texture, path, blob.data(), blob.size());
                slot.loaded = slot.texture ? 1 : 0;
                continue;
            }
        }
        // The path is logged, then the slot is loaded through load_anim_texture.
        shell::log_missing_texture(path);
        files::load_anim_texture(i);
    }
}

}  // namespace frame
