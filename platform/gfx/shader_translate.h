#pragma once
// Translation of ps_2_0 pixel-shader bytecode into GLSL 3.30 for the sprite
// pipeline. Pure: no GL calls, so it is tested and fuzzed without a context.
//
// The GLSL it writes defines one function, `vec4 ps_main()`, and relies on
// these declarations, which the sprite pipeline puts before it:
//   in vec2 v_texcoord;            // t0, the sprite's texture coordinate
//   in vec4 v_colour;              // v0, the sprite's colour (RGBA, 0..1)
//   uniform sampler2D u_s0;        // s0, the sprite's texture
//   uniform sampler2D u_s1;        // s1, the stage-1 texture
//   uniform vec4 u_c[32];          // c0..c31 set from outside
// `def` constants are written as GLSL constants and win over u_c. texkill
// becomes `discard`. The pipeline calls ps_main(), then applies the sprite's
// alpha discard and the blend state.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

// One entry of the shader's constant table.
struct shader_constant {
    std::string name;
    int register_set;  // 0 bool, 1 int4, 2 float4, 3 sampler
    int register_index;
    int register_count;
};

struct shader_translation {
    bool ok;
    std::string error;  // why the bytecode was refused, when !ok
    std::string glsl;   // the body defining ps_main()
    std::vector<shader_constant> constants;
};

shader_translation translate_pixel_shader(const uint32_t* tokens, size_t token_count);

}  // namespace gfx
