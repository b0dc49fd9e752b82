#pragma once
// The episode's sky pictures, the help panel's picture and the table of
// animated-decoration textures. (The level's layer textures, character
// sheets and atlases are in level/level_pictures.h.)
#include <cstdint>

#include "files/texture_cache.h"

namespace frame {

// The episode's sky: sky.vkg, skb.vkg, bka.vkg, skn.vkg.
extern files::texture_slot sky_picture;
extern files::texture_slot sky_back_picture;
extern files::texture_slot backdrop_animation_picture;
extern files::texture_slot night_sky_picture;

// help.vkg, behind the hint texts.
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
