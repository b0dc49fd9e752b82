#pragma once
// The pictures of the running level that the drawing passes share: the
// object atlases, the character pictures and the level's layer textures.
#include "files/texture_cache.h"
#include "level/level_records.h"

namespace level {

// animp_r, animp_b, animp_g for characters 0, 1 and 2.
extern files::texture_slot character_pictures[character_count];
// animp_s: a fall-proof character, or one in water.
extern files::texture_slot special_character_picture;
// anim2.vkg (blocks) and anim3.vkg (the blocks' sparkles).
extern files::texture_slot anim2_atlas;
extern files::texture_slot anim3_atlas;
// The cells of the level picture that change in play (bridges, crumbling
// floors), and layer 3, which lies in front of the characters.
extern files::texture_slot wall_layer_picture;
extern files::texture_slot layer3_picture;

}  // namespace level
