// Pixel shaders from their bytecode: translated to GLSL, then linked into the
// sprite pipeline. Kept apart so that the back end links without the
// translator until a caller needs it.
#include <cstdio>

#include "platform/gfx/gl_internal.h"
#include "platform/gfx/shader_translate.h"

namespace gfx {

pixel_shader* pixel_shader_create(const uint32_t* tokens, size_t token_count)
{
    if (!tokens || token_count == 0) return nullptr;
    shader_translation t = translate_pixel_shader(tokens, token_count);
    if (!t.ok) {
        fprintf(stderr, "pixel shader refused: %s\n", t.error.c_str());
        return nullptr;
    }
    return pixel_shader_create_from_glsl(t.glsl.c_str(), t.constants);
}

}  // namespace gfx
