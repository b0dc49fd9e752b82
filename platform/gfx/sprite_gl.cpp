// Sprites on OpenGL: one queue of textured quads for the whole device, drawn
// in one call per run of draws with the same texture. Anything that changes
// what the queued quads would look like (a render state, the target, the
// shader, a read-back) draws the queue first, so every draw is made with the
// state that held when it was queued.
#include <cstdio>

#include "platform/gfx/gl_internal.h"

namespace gfx {

struct sprite {
    bool begun = false;
    matrix2d transform = matrix_identity();
    blend_state saved_blend;
    pixel_shader* saved_shader = nullptr;
};

namespace {

constexpr int max_quads = 16384;  // 4 vertices each: 16-bit indices suffice

const char vertex_source[] = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_texcoord;
layout(location = 2) in vec4 a_colour;
uniform vec2 u_target_size;
out vec2 v_texcoord;
out vec4 v_colour;
void main()
{
    v_texcoord = a_texcoord;
    v_colour = a_colour;
    // Pixel y = 0 lands on the target's first row (see gl_internal.h).
    gl_Position = vec4(a_pos / u_target_size * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char fragment_head[] = R"(#version 330 core
in vec2 v_texcoord;
in vec4 v_colour;
uniform sampler2D u_s0;
uniform sampler2D u_s1;
uniform vec4 u_c[32];
uniform bool u_alpha_test;
out vec4 o_colour;
)";

// The classic test passes alpha above 0 once it is stored in 8 bits.
const char fragment_tail[] = R"(
void main()
{
    vec4 c = ps_main();
    if (u_alpha_test && c.a < 0.5 / 255.0) discard;
    o_colour = c;
}
)";

const char modulate_body[] = "vec4 ps_main() { return texture(u_s0, v_texcoord) * v_colour; }\n";
const char colour_body[] = "vec4 ps_main() { return v_colour; }\n";

struct program_info {
    GLuint name = 0;
    GLint u_target_size = -1, u_alpha_test = -1;
};

std::vector<std::unique_ptr<sprite>> sprites;
GLuint vao = 0, vbo = 0, ibo = 0;
program_info modulate, colour_only;
std::vector<gl::vertex> queue;
texture* queue_texture = nullptr;
bool queue_full_alpha = true;  // every queued quad has colour alpha 255

GLuint compile(GLenum type, const char* const* parts, int count)
{
    GLuint s = glCreateShader(type);
    glShaderSource(s, count, parts, nullptr);
    glCompileShader(s);
    GLint good = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &good);
    if (!good) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        fprintf(stderr, "shader compile: %s\n", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

program_info info_of(GLuint name)
{
    program_info p;
    p.name = name;
    p.u_target_size = glGetUniformLocation(name, "u_target_size");
    p.u_alpha_test = glGetUniformLocation(name, "u_alpha_test");
    return p;
}

// Draws vertices with a program: the target's size, the blend state, the
// vertex buffer refilled (orphaned first so the driver need not wait).
void draw(const program_info& p, const blend_state& b, GLenum mode, const gl::vertex* v, size_t count,
          const pixel_shader* shader)
{
    int w = 0, h = 0;
    gl::current_target_size(&w, &h);
    glUseProgram(p.name);
    glUniform2f(p.u_target_size, static_cast<float>(w), static_cast<float>(h));
    glUniform1i(p.u_alpha_test, b.alpha_test ? 1 : 0);
    if (shader && shader->u_c >= 0) glUniform4fv(shader->u_c, 32, &shader->constants[0][0]);
    gl::apply_blend(b);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    GLsizeiptr bytes = static_cast<GLsizeiptr>(count * sizeof(gl::vertex));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, v);
    if (mode == GL_TRIANGLES)
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    else
        glDrawArrays(mode, 0, static_cast<GLsizei>(count));
}

// What the blending of the queued quads would do to the target equals a copy:
// an opaque texture at full colour alpha, blended by its own alpha, with an
// alpha channel that ends at 1 either way. Copying then spares the read of
// every covered target pixel.
bool blend_is_a_copy(const blend_state& b, const pixel_shader* shader)
{
    if (!b.enable || shader || !queue_texture->opaque || !queue_full_alpha) return false;
    if (b.src != blend_src_alpha || b.dest != blend_inv_src_alpha) return false;
    if (!b.separate_alpha) return true;
    return b.src_alpha == blend_one && (b.op_alpha == blend_op_add || b.op_alpha == blend_op_max);
}

// One unblended quad of a transparent black picture over the whole target:
// whatever its colour, it leaves every covered pixel 0, as a clear does.
bool copy_is_a_clear(const blend_state& b, const pixel_shader* shader)
{
    if (b.enable || b.alpha_test || shader || !queue_texture->transparent_black || queue.size() != 4) return false;
    int w = 0, h = 0;
    gl::current_target_size(&w, &h);
    const gl::vertex* v = queue.data();
    return v[0].x <= 0 && v[0].y <= 0 && v[1].x >= static_cast<float>(w) && v[1].y <= 0 && v[2].x <= 0 &&
           v[2].y >= static_cast<float>(h) && v[3].x >= static_cast<float>(w) && v[3].y >= static_cast<float>(h);
}

}  // namespace

namespace gl {

void colour_bytes(uint32_t argb, uint8_t* rgba)
{
    rgba[0] = static_cast<uint8_t>(argb >> 16);
    rgba[1] = static_cast<uint8_t>(argb >> 8);
    rgba[2] = static_cast<uint8_t>(argb);
    rgba[3] = static_cast<uint8_t>(argb >> 24);
}

GLuint build_sprite_program(const char* body)
{
    const char* vs_parts[] = {vertex_source};
    const char* fs_parts[] = {fragment_head, body, fragment_tail};
    GLuint vs = compile(GL_VERTEX_SHADER, vs_parts, 1);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fs_parts, 3) : 0;
    GLuint program = 0;
    if (vs && fs) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint good = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &good);
        if (!good) {
            char log[1024];
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            fprintf(stderr, "shader link: %s\n", log);
            glDeleteProgram(program);
            program = 0;
        }
    }
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (program) {
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "u_s0"), 0);
        glUniform1i(glGetUniformLocation(program, "u_s1"), 1);
    }
    return program;
}

bool create_sprite_pipeline()
{
    modulate = info_of(build_sprite_program(modulate_body));
    colour_only = info_of(build_sprite_program(colour_body));
    if (!modulate.name || !colour_only.name) return false;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(vertex), reinterpret_cast<void*>(offsetof(vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(vertex), reinterpret_cast<void*>(offsetof(vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(vertex),
                          reinterpret_cast<void*>(offsetof(vertex, rgba)));
    std::vector<uint16_t> indices(static_cast<size_t>(max_quads) * 6);
    for (int q = 0; q < max_quads; q++) {
        uint16_t base = static_cast<uint16_t>(q * 4);
        const uint16_t quad[6] = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                  static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 1),
                                  static_cast<uint16_t>(base + 3)};
        for (int i = 0; i < 6; i++) indices[static_cast<size_t>(q) * 6 + i] = quad[i];
    }
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(),
                 GL_STATIC_DRAW);
    queue.reserve(static_cast<size_t>(max_quads) * 4);
    return true;
}

void release_sprite_pipeline()
{
    glDeleteProgram(modulate.name);
    glDeleteProgram(colour_only.name);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
    modulate = colour_only = program_info{};
    vao = vbo = ibo = 0;
    queue.clear();
    queue_texture = nullptr;
    queue_full_alpha = true;
}

void release_sprites() { sprites.clear(); }

void forget_shader(pixel_shader* p)
{
    if (current_shader() == p) set_current_shader(nullptr);
    for (auto& s : sprites)
        if (s->saved_shader == p) s->saved_shader = nullptr;
}

void flush_sprites()
{
    if (queue.empty()) return;
    pixel_shader* shader = current_shader();
    program_info p = modulate;
    if (shader) {
        p.name = shader->program;
        p.u_target_size = shader->u_target_size;
        p.u_alpha_test = shader->u_alpha_test;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, queue_texture->name);
    blend_state b = device_blend();
    if (copy_is_a_clear(b, shader)) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        queue.clear();
        queue_full_alpha = true;
        return;
    }
    if (blend_is_a_copy(b, shader)) {
        b.enable = false;
        b.alpha_test = false;
    }
    draw(p, b, GL_TRIANGLES, queue.data(), queue.size(), shader);
    queue.clear();
    queue_full_alpha = true;
}

void draw_line_strip(const vertex* v, int count)
{
    flush_sprites();
    blend_state b;
    b.enable = true;
    b.src = blend_src_alpha;
    b.dest = blend_inv_src_alpha;
    draw(colour_only, b, GL_LINE_STRIP, v, static_cast<size_t>(count), nullptr);
}

}  // namespace gl

sprite* sprite_create()
{
    if (!gl::context_ready()) return nullptr;
    sprites.push_back(std::make_unique<sprite>());
    return sprites.back().get();
}

void sprite_begin(sprite* s, uint32_t flags)
{
    if (!s || s->begun || !gl::context_ready()) return;
    gl::flush_sprites();
    blend_state& b = gl::device_blend();
    s->saved_blend = b;
    s->saved_shader = gl::current_shader();
    s->begun = true;
    if (flags & sprite_alpha_blend) {
        b.enable = true;
        b.src = blend_src_alpha;
        b.dest = blend_inv_src_alpha;
        b.separate_alpha = false;
        b.alpha_test = true;
    } else {
        b.enable = false;
        b.alpha_test = false;
    }
}

void sprite_draw(sprite* s, texture* t, const rect* source, float centre_x, float centre_y, float x, float y,
                 uint32_t argb)
{
    if (!s || !s->begun || !t) return;
    // Without a shader, the alpha test drops every pixel of a quad at colour
    // alpha 0: nothing of it would be drawn.
    if ((argb >> 24) == 0 && gl::device_blend().alpha_test && !gl::current_shader()) return;
    if (t != queue_texture || queue.size() + 4 > static_cast<size_t>(max_quads) * 4) {
        gl::flush_sprites();
        queue_texture = t;
    }
    rect r = source ? *source : rect{0, 0, t->width, t->height};
    // Differences in 64 bits: a rectangle from outside data may span more
    // than an int holds.
    float w = static_cast<float>(static_cast<int64_t>(r.right) - r.left);
    float h = static_cast<float>(static_cast<int64_t>(r.bottom) - r.top);
    float u0 = static_cast<float>(r.left) / static_cast<float>(t->width);
    float u1 = static_cast<float>(r.right) / static_cast<float>(t->width);
    float v0 = static_cast<float>(r.top) / static_cast<float>(t->height);
    float v1 = static_cast<float>(r.bottom) / static_cast<float>(t->height);
    const matrix2d& m = s->transform;
    float ox = x - centre_x, oy = y - centre_y;
    const float corners[4][4] = {{0, 0, u0, v0}, {w, 0, u1, v0}, {0, h, u0, v1}, {w, h, u1, v1}};
    gl::vertex v;
    gl::colour_bytes(argb, v.rgba);
    if ((argb >> 24) != 255) queue_full_alpha = false;
    for (const auto& c : corners) {
        float px = c[0] + ox, py = c[1] + oy;
        v.x = px * m.m11 + py * m.m21 + m.dx;
        v.y = px * m.m12 + py * m.m22 + m.dy;
        v.u = c[2];
        v.v = c[3];
        queue.push_back(v);
    }
}

void sprite_set_transform(sprite* s, const matrix2d& m)
{
    if (s) s->transform = m;
}

matrix2d sprite_transform(const sprite* s) { return s ? s->transform : matrix_identity(); }

void sprite_end(sprite* s)
{
    if (!s || !s->begun) return;
    gl::flush_sprites();
    gl::device_blend() = s->saved_blend;
    gl::set_current_shader(s->saved_shader);
    s->begun = false;
}

// GL objects survive what a classic device loses; nothing to drop or rebuild.
void sprite_on_lost(sprite*) {}
void sprite_on_reset(sprite*) {}

}  // namespace gfx
