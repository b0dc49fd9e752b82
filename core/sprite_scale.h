#pragma once
// The scale that main_sprite and video_sprite draw the design space with.

namespace shell {

struct scale2 {
    float x, y;
};
extern scale2 sprite_scale;

// Sets the scaling transform (scale, scale) on main_sprite and video_sprite.
void set_sprite_scale(const float* scale);

}  // namespace shell
