#pragma once
// The pictures of the running level that the drawing passes share: the
// object atlases, the character pictures and the level's layer textures.
#include "core/level_records.h"
#include "files/texture_cache.h"

namespace frame {

// animp_r, animp_b, animp_g for characters 0, 1 and 2.
extern files::texture_slot character_pictures[level::character_count];
// animp_s: a fall-proof character, or one in water.
extern files::texture_slot special_character_picture;
// anim2.vkg (blocks) and anim3.vkg (the blocks' sparkles).
extern files::texture_slot anim2_atlas;
extern files::texture_slot anim3_atlas;
// The cells of the level picture that change in play (bridges, crumbling
// floors), and layer 3, which lies in front of the characters.
extern files::texture_slot wall_layer_picture;
extern files::texture_slot layer3_picture;
// Layer 1 (day-and-night episodes, layer 2 composed over it), layer 4 (the
// foreground), layer 5 (the second shader sampler), the layer picture being
// composed (empty between builds) and the episode's mask.vkg.
extern files::texture_slot layer1_picture;
extern files::texture_slot foreground_picture;
extern files::texture_slot layer5_picture;
extern files::texture_slot work_layer_texture;
extern files::texture_slot mask_picture;

}  // namespace frame
