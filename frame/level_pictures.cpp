/*
 * Storage for the level's shared picture slots declared in the header. init_level_pictures empties
 * them, and drawing passes such as draw_bridges and bind_second_sampler read them.
 */
#include "frame/level_pictures.h"

namespace frame {

files::texture_slot character_pictures[level::character_count];
files::texture_slot special_character_picture;
files::texture_slot anim2_atlas;
files::texture_slot anim3_atlas;
files::texture_slot wall_layer_picture;
files::texture_slot layer3_picture;
files::texture_slot layer1_picture;
files::texture_slot foreground_picture;
files::texture_slot layer5_picture;
files::texture_slot work_layer_texture;
files::texture_slot mask_picture;

}  // namespace frame
