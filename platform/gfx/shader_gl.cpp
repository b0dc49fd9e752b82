// Pixel shaders on OpenGL: a translated body linked into the sprite pipeline,
// its c registers set through the names of its constant table.
#include <cstring>

#include "platform/gfx/gl_internal.h"

namespace gfx {

namespace {
std::vector<std::unique_ptr<pixel_shader>> shaders;
}  // namespace

namespace gl {

void release_shaders()
{
    for (auto& p : shaders) glDeleteProgram(p->program);
    shaders.clear();
}

}  // namespace gl

pixel_shader* pixel_shader_create_from_glsl(const char* body, const std::vector<shader_constant>& constants)
{
    if (!gl::context_ready() || !body) return nullptr;
    GLuint program = gl::build_sprite_program(body);
    if (!program) return nullptr;
    auto p = std::make_unique<pixel_shader>();
    p->program = program;
    p->u_c = glGetUniformLocation(program, "u_c");
    p->u_alpha_test = glGetUniformLocation(program, "u_alpha_test");
    p->u_target_size = glGetUniformLocation(program, "u_target_size");
    p->names = constants;
    shaders.push_back(std::move(p));
    return shaders.back().get();
}

void pixel_shader_release(pixel_shader* p)
{
    if (!p) return;
    gl::flush_sprites();
    gl::forget_shader(p);
    for (auto it = shaders.begin(); it != shaders.end(); ++it)
        if (it->get() == p) {
            glDeleteProgram(p->program);
            shaders.erase(it);
            return;
        }
}

void pixel_shader_set_float(pixel_shader* p, const char* name, float value)
{
    if (!p || !name) return;
    for (const shader_constant& c : p->names) {
        if (c.register_set != 2 || c.name != name) continue;
        if (c.register_index < 0 || c.register_index >= 32) return;
        // Queued draws keep the value they were queued with.
        gl::flush_sprites();
        float* r = p->constants[c.register_index];
        r[0] = value;
        r[1] = r[2] = r[3] = 0.0f;
        return;
    }
}

void set_pixel_shader(pixel_shader* p)
{
    if (!gl::context_ready()) return;
    gl::flush_sprites();
    gl::set_current_shader(p);
}

}  // namespace gfx
