#pragma once
// The pictures the level drawing passes share: the level's layer textures,
// the character sheets and atlases, the episode's sky, the in-level panels,
// and the table of animated-decoration textures.
#include <cstdint>

#include "files/texture_cache.h"

namespace frame {

// The level layers (the background itself is screens::screen_background).
extern files::texture_slot layer1_picture;
extern files::texture_slot wall_layer_picture;
extern files::texture_slot layer3_picture;
extern files::texture_slot foreground_picture;
extern files::texture_slot layer5_picture;
// The layer picture being composed; empty between builds.
extern files::texture_slot work_layer_texture;
extern files::texture_slot mask_picture;

// animp_r, animp_b, animp_g for characters 0..2; animp_s for a fall-proof
// or swimming character.
extern files::texture_slot character_pictures[3];
extern files::texture_slot special_character_picture;
extern files::texture_slot anim2_atlas;
extern files::texture_slot anim3_atlas;

// The episode's sky: sky.vkg, skb.vkg, bka.vkg, skn.vkg.
extern files::texture_slot sky_picture;
extern files::texture_slot sky_back_picture;
extern files::texture_slot backdrop_animation_picture;
extern files::texture_slot night_sky_picture;

// The in-level menus and messages (by language) and the help panel.
extern files::texture_slot gmenu_texture;
extern files::texture_slot ginfo_texture;
extern files::texture_slot help_picture;

// The number of files::animx_slots: pack 2's entry count at start-up.
extern int32_t animx_slot_count;
// Pack 2 entries of this index and above lend no offset or size.
constexpr int32_t animx_pack_slots = 10000;

// A fresh start: every slot empty and the table gone. Nothing is released:
// the device that held the textures is new.
void init_level_pictures();
// One slot per entry of pack 2 (which must be open), all empty.
void alloc_animation_slots();
// True when the slot index names a slot of the table.
bool animx_slot_valid(int64_t index);
// Loads or releases the four sky pictures by the episode's sky fields in
// level::episode_env.
void load_sky_textures(int32_t episode);

}  // namespace frame
