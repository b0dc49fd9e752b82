#pragma once
// What the files of the OpenGL back end share: the objects behind the seam's
// handles, the device's state model and the sprite pipeline's programs.
//
// Orientation: row 0 is the top row everywhere. Pictures are uploaded top row
// first, and drawing into a framebuffer object maps pixel y = 0 to the FBO's
// first row, so a target read back or sampled as a texture is upright. Only
// present flips, into the window.
#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "platform/gfx/gfx.h"
#include "platform/gfx/shader_translate.h"

namespace gfx {

struct texture {
    GLuint name = 0;
    int width = 0, height = 0;
    bool render_target = false;
    GLuint fbo = 0;                // render targets only
    std::vector<uint8_t> pixels;   // the CPU copy, made at the first lock
    bool locked = false;
    // Every pixel has alpha 255 (never so for a render target): blending it
    // at full colour alpha gives what copying it gives.
    bool opaque = false;
    // Every byte is 0 (never so for a render target): copied over a whole
    // target it is a clear.
    bool transparent_black = false;
    std::unique_ptr<struct surface> level0;
};

enum class surface_kind { texture_level, back_buffer, system };

struct surface {
    surface_kind kind = surface_kind::system;
    int width = 0, height = 0;
    texture* owner = nullptr;      // texture_level
    std::vector<uint8_t> pixels;   // system; the back buffer's read-back on lock
};

// The blend part of the device state, as the game's render states set it.
struct blend_state {
    bool enable = false;
    uint32_t src = blend_one, dest = blend_zero;
    bool separate_alpha = false;
    uint32_t src_alpha = blend_one, dest_alpha = blend_zero;
    uint32_t op_alpha = blend_op_add;
    bool alpha_test = false;  // the sprite's "alpha 0 is not drawn"
};

struct pixel_shader {
    GLuint program = 0;
    GLint u_c = -1;
    GLint u_alpha_test = -1;
    GLint u_target_size = -1;
    float constants[32][4] = {};
    std::vector<shader_constant> names;  // from the shader's constant table
};

namespace gl {

// --- device (device_gl.cpp) ---
bool context_ready();
// A texture going away stops being the render target or the stage-1 texture.
void forget_texture(texture* t);
// The FBO and size of the current render target.
GLuint current_fbo();
void current_target_size(int* width, int* height);
GLuint back_buffer_fbo();
void back_buffer_size(int* width, int* height);
blend_state& device_blend();
pixel_shader* current_shader();
void set_current_shader(pixel_shader* p);
// Puts the device's blend state on GL.
void apply_blend(const blend_state& b);

// --- the sprite pipeline (sprite_gl.cpp) ---
struct vertex {
    float x, y;     // target pixels
    float u, v;     // texture coordinates, v = 0 at the top row
    uint8_t rgba[4];
};

// Draws what the begun sprite has queued, so that a state change, a read-back
// or another kind of drawing comes after it.
void flush_sprites();
void release_sprites();
// A shader going away stops being current or saved by a begun sprite.
void forget_shader(pixel_shader* p);
// ARGB to the vertex's R, G, B, A bytes.
void colour_bytes(uint32_t argb, uint8_t* rgba);
bool create_sprite_pipeline();
void release_sprite_pipeline();
// A program of the pipeline for a fragment body defining vec4 ps_main();
// 0 when it does not compile or link (the log goes to stderr).
GLuint build_sprite_program(const char* body);
// Draws a line strip in target pixels, alpha blended, untextured.
void draw_line_strip(const vertex* v, int count);

// --- textures and surfaces (texture_gl.cpp, surface_gl.cpp) ---
void release_textures();
void release_surfaces();
// Reads the pixels of a texture (B, G, R, A, row 0 at the top).
void read_texture(texture* t, uint8_t* out);
// Reads the pixels of an FBO into out (width x height, top row first).
void read_fbo(GLuint fbo, int width, int height, uint8_t* out);
// A one-channel texture that samples as white with its channel as alpha
// (glyph coverage), cleared; and rows [top, bottom) of it replaced from
// `coverage` (one byte per pixel, rows of the texture's width, row 0 first).
// Nothing draws or locks the rows it changes in between, so queued draws
// stay queued.
texture* create_coverage_texture(int width, int height);
void upload_coverage_rows(texture* t, int top, int bottom, const uint8_t* coverage);

// --- line (line_gl.cpp), shaders (shader_gl.cpp) ---
void release_lines();
void release_shaders();

}  // namespace gl

// Links the sprite pipeline with a translated (or hand-written) GLSL body that
// defines vec4 ps_main() (shader_translate.h says what it may use); the
// constants name its registers. Null when it does not compile.
pixel_shader* pixel_shader_create_from_glsl(const char* body, const std::vector<shader_constant>& constants);

}  // namespace gfx
