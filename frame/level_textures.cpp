/*
 * Holds the episode's sky and help pictures and the animated-decoration slot table built from
 * texture pack 2. init_level_pictures empties every level picture slot without releasing it.
 * alloc_animation_slots rebuilds the slot table from the open pack, and animx_slot_valid bounds
 * indexes into it. load_sky_textures loads or releases each sky picture by the episode record's
 * fields.
 */
#include "frame/level_textures.h"

#include "core/episode_env.h"
#include "files/texture_cache.h"
#include "files/texture_packs.h"
#include "frame/level_menus.h"
#include "frame/level_pictures.h"

namespace frame {

files::texture_slot sky_picture;
files::texture_slot sky_back_picture;
files::texture_slot backdrop_animation_picture;
files::texture_slot night_sky_picture;
files::texture_slot help_picture;
int32_t animx_slot_count = 0;

// Every slot is overwritten with an empty one; no release is called.
void init_level_pictures()
{
    for (files::texture_slot* slot :
         {&frame::layer1_picture, &frame::wall_layer_picture, &frame::layer3_picture, &frame::foreground_picture,
          &frame::layer5_picture, &frame::work_layer_texture, &frame::mask_picture, &frame::character_pictures[0],
          &frame::character_pictures[1], &frame::character_pictures[2], &frame::special_character_picture,
          &frame::anim2_atlas, &frame::anim3_atlas, &sky_picture, &sky_back_picture, &backdrop_animation_picture,
          &night_sky_picture, &gmenu_texture, &ginfo_texture, &help_picture})
        *slot = files::texture_slot{};
    // The table and its count are both cleared, so animx_slot_valid rejects every index until
    // alloc_animation_slots runs.
    files::animx_slots.clear();
    animx_slot_count = 0;
}

void alloc_animation_slots()
{
    // The textures of the old table are released before the table is replaced.
    for (files::anim_slot& slot : files::animx_slots) gfx::texture_release(slot.texture);
    // The texture_packs table is indexed by pack number minus one.
    const files::texture_pack& pack = files::texture_packs[files::pack_animation - 1];
    animx_slot_count = pack.count;
    files::animx_slots.assign(static_cast<size_t>(animx_slot_count), files::anim_slot{});
    // Slots from animx_pack_slots upward, or past a missing entry, keep an empty offset and size.
    for (int32_t i = 0; i < animx_slot_count && i < animx_pack_slots; i++) {
        const files::texture_pack_entry* e = files::pack_entry(files::pack_animation, i);
        // A missing entry stops the fill; the remaining slots stay empty.
        if (!e) break;
        files::animx_slots[static_cast<size_t>(i)].pack_offset = e->offset;
        files::animx_slots[static_cast<size_t>(i)].pack_size = e->size;
    }
}

bool animx_slot_valid(int64_t index)
{
    // The index is checked against both the count and the table's real size, so it fails safely if
    // the two differ.
    return index >= 0 && index < animx_slot_count && index < static_cast<int64_t>(files::animx_slots.size());
}

namespace {

void load_or_release(files::texture_slot* slot, bool wanted, int32_t episode, const char* name)
{
    if (wanted)
        files::load_episode_texture(slot, episode, name);
    else
        files::release_texture_slot(slot);
}

}  // namespace

void load_sky_textures(int32_t episode)
{
    const level::episode_record& env = level::episode_env;
    load_or_release(&sky_picture, env.sky_mode != 0, episode, "sky.vkg");
    // skb.vkg is needed by either the back sky or the evening sky.
    load_or_release(&sky_back_picture, env.sky_back_on || env.evening_sky_on, episode, "skb.vkg");
    load_or_release(&backdrop_animation_picture, env.backdrop_anim_mode != 0, episode, "bka.vkg");
    load_or_release(&night_sky_picture, env.night_sky_on, episode, "skn.vkg");
}

}  // namespace frame
