/*
 * Keeps the design-space scale, reading one float for both axes, and applies it as the same
 * scaling matrix to both sprites.
 */
#include "core/sprite_scale.h"

#include "core/drawing_objects.h"

namespace shell {

scale2 sprite_scale{1.0f, 1.0f};

void set_sprite_scale(const float* scale)
{
    sprite_scale = {*scale, *scale};
    gfx::matrix2d m = gfx::matrix_scaling(*scale, *scale);
    gfx::sprite_set_transform(main_sprite, m);
    gfx::sprite_set_transform(video_sprite, m);
}

}  // namespace shell
