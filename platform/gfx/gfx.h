#pragma once
// The graphics seam: the device and everything drawn through it. The game
// never includes a GL header; it calls these functions only.
//
// Two back ends: platform_gfx_gl (OpenGL 3.3 core) for the game and
// platform_gfx_record for tests, which draws nothing and logs every call as
// "gfx.<call> key=value ...".
//
// Conventions: colours are ARGB in a u32 (0xAARRGGBB); pixels in memory are
// bytes B, G, R, A; row 0 is the top row of every texture, surface and target.
// Creation calls return a handle or null; calls on a null handle do nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

// ---------------------------------------------------------------------------
// Result codes in the classic style: 0 is success, negative is failure.
constexpr int ok = 0;
constexpr int fail = static_cast<int>(0x80004005u);
constexpr int err_invalid_call = static_cast<int>(0x8876086Cu);
constexpr int err_not_available = static_cast<int>(0x8876086Au);
constexpr int err_device_lost = static_cast<int>(0x88760868u);
constexpr int err_device_not_reset = static_cast<int>(0x88760869u);

// ---------------------------------------------------------------------------
// The adapter's display modes (32-bit colour).
struct display_mode {
    int width, height;
    int refresh_rate;  // Hz, 0 when unknown
};

int adapter_mode_count();
// false when the index is out of range or the query fails.
bool adapter_mode(int index, display_mode* out);
// The desktop's current mode.
bool adapter_current_mode(display_mode* out);
// Tests replace the adapter's list; a negative count returns to the real one.
void inject_adapter_modes(const display_mode* modes, int count);
// Tests replace the desktop's mode; null returns to the real one.
void inject_desktop_mode(const display_mode* mode);

// ---------------------------------------------------------------------------
// The device.
struct device_params {
    int width, height;  // back-buffer size
    int refresh_rate;   // 0: the display's own
};

// Creates the device in the window that the system seam made (its native
// handle). Returns ok or a negative code.
int device_create(void* native_window, const device_params& params);
void device_release();
bool device_exists();
// ok, err_device_lost or err_device_not_reset. A GL device is never lost by
// itself; tests force an answer to exercise the reset path.
int test_cooperative_level();
void force_cooperative_level(int code);
// Resizes the back buffer. Render targets are the caller's to re-create.
int device_reset(const device_params& params);

// Clears the current render target to an ARGB colour (depth to 1).
void clear(uint32_t argb);
void begin_scene();
void end_scene();
// Shows the back buffer in the window, scaled to fit with its aspect kept.
void present();

// Render states the game sets; values are the classic numbers.
enum render_state : uint32_t {
    rs_src_blend = 19,
    rs_dest_blend = 20,
    rs_separate_alpha_blend_enable = 206,
    rs_src_blend_alpha = 207,
    rs_dest_blend_alpha = 208,
    rs_blend_op_alpha = 209,
};
enum blend_factor : uint32_t {
    blend_zero = 1,
    blend_one = 2,
    blend_src_colour = 3,
    blend_inv_src_colour = 4,
    blend_src_alpha = 5,
    blend_inv_src_alpha = 6,
    blend_dest_alpha = 7,
    blend_inv_dest_alpha = 8,
    blend_dest_colour = 9,
    blend_inv_dest_colour = 10,
};
enum blend_op : uint32_t {
    blend_op_add = 1,
    blend_op_subtract = 2,
    blend_op_rev_subtract = 3,
    blend_op_min = 4,
    blend_op_max = 5,
};
void set_render_state(render_state state, uint32_t value);

// ---------------------------------------------------------------------------
// Textures: 32-bit BGRA with alpha, one level, at the picture's own size.
struct texture;

struct texture_desc {
    int width, height;
    bool render_target;
};

struct locked_rect {
    int pitch;      // bytes per row: width x 4
    uint8_t* bits;  // B, G, R, A
};

// Decodes a picture held in memory: PNG, BMP (24 and 32 bits, bottom-up and
// top-down) or JPEG, by its first bytes. Null when it cannot be decoded.
texture* texture_from_memory(const void* data, size_t size);
// The same from a file (a game path).
texture* texture_from_file(const char* path);
// An empty texture (transparent black), or a render target.
texture* texture_create(int width, int height, bool render_target);
void texture_release(texture* t);
texture_desc texture_level_desc(const texture* t);
// A lock gives the CPU copy; unlock uploads it again.
bool texture_lock(texture* t, locked_rect* out);
void texture_unlock(texture* t);
// The texture as a picture file in memory (BMP), for the caller to keep.
bool texture_save_to_memory(texture* t, std::vector<uint8_t>* out);
// Binds a texture to sampler stage 1 (point sampling, wrap); null unbinds.
void set_stage1_texture(texture* t);

// ---------------------------------------------------------------------------
// Surfaces: a render target's level 0, the back buffer, or a system-memory
// surface for reading pixels back.
struct surface;

// Level 0 of a texture (a render target's surface to draw into).
surface* texture_surface(texture* t);
surface* back_buffer_surface();
// A system-memory surface of the given size.
surface* surface_create_system(int width, int height);
void surface_release(surface* s);
void surface_size(const surface* s, int* width, int* height);
// Reads the pixels of a render target or the back buffer into a
// system-memory surface; a smaller destination gets a box-filtered copy.
int surface_copy(surface* from, surface* to);
bool surface_lock(surface* s, locked_rect* out);
void surface_unlock(surface* s);
// Saves a surface as a BMP file (32 bits, top-down rows in the file's own
// bottom-up order).
int surface_save_bmp(surface* s, const char* path);

// The current render target (index 0); null is the back buffer.
surface* get_render_target();
int set_render_target(surface* s);

// ---------------------------------------------------------------------------
// JPEG through TurboJPEG: work on memory only, the same in both back ends and
// not logged.

// Compresses 32-bit pixels (bytes B, G, R and one unused; rows `pitch` bytes
// apart, top row first) at `quality` 1..100 with full-resolution colour
// (4:4:4) and the fast DCT. False when nothing was made; *out is then empty.
bool jpeg_encode(const uint8_t* bgrx, int width, int height, int pitch, int quality, std::vector<uint8_t>* out);

// A decoder kept for a run of pictures (the frames of a video). Null when it
// cannot be made.
struct jpeg_decoder;
jpeg_decoder* jpeg_decoder_create();
void jpeg_decoder_release(jpeg_decoder* d);
// The picture size in a JPEG's header; false when the header is unreadable.
bool jpeg_size(jpeg_decoder* d, const void* data, size_t size, int* width, int* height);
// Decodes a JPEG at its own size into B, G, R, A pixels (alpha 255) with the
// fast DCT: the top row at `bgra`, rows `pitch` bytes apart, as in a locked
// texture of width x height. A picture larger than that is refused before
// anything is written; a damaged one may leave the rows partly written.
bool jpeg_decode(jpeg_decoder* d, const void* data, size_t size, uint8_t* bgra, int width, int height, int pitch);

// ---------------------------------------------------------------------------
// 2-D transforms: the row-vector 3 x 2 affine matrix that the sprite applies
// to each vertex: (x, y) -> (x*m11 + y*m21 + dx, x*m12 + y*m22 + dy).
struct matrix2d {
    float m11, m12, m21, m22, dx, dy;
};

matrix2d matrix_identity();
matrix2d matrix_scaling(float sx, float sy);
// Scaling about a centre, then rotation (radians, clockwise on screen) about
// a centre, then translation.
matrix2d matrix_transformation_2d(float scale_cx, float scale_cy, float sx, float sy, float rot_cx, float rot_cy,
                                  float angle, float tx, float ty);

// ---------------------------------------------------------------------------
// Sprites: a batch of textured quads.
struct sprite;

struct rect {
    int left, top, right, bottom;
};

constexpr uint32_t sprite_alpha_blend = 0x10;

sprite* sprite_create();
// Begins a batch: saves the device state and applies the sprite's own. With
// sprite_alpha_blend: SRC_ALPHA / INV_SRC_ALPHA and alpha-0 fragments
// discarded; without flags: a straight copy, alpha included. Render states
// set after begin hold for the draws that follow.
void sprite_begin(sprite* s, uint32_t flags);
// Queues a quad: corners (source rectangle, or the whole texture when null)
// minus centre plus position, through the transform current at this draw.
// Colour multiplies the texel.
void sprite_draw(sprite* s, texture* t, const rect* source, float centre_x, float centre_y, float x, float y,
                 uint32_t argb);
void sprite_set_transform(sprite* s, const matrix2d& m);
matrix2d sprite_transform(const sprite* s);
// Flushes the batch and restores the saved state (blend, pixel shader).
void sprite_end(sprite* s);
void sprite_on_lost(sprite* s);
void sprite_on_reset(sprite* s);

// ---------------------------------------------------------------------------
// The line object: a polyline in back-buffer pixels, width 1, alpha blended.
struct line;

struct point {
    float x, y;
};

line* line_create();
void line_set_antialias(line* l, bool on);
void line_set_width(line* l, float width);
void line_draw(line* l, const point* points, int count, uint32_t argb);
void line_on_lost(line* l);
void line_on_reset(line* l);

// ---------------------------------------------------------------------------
// Fonts: faces come from registered font files (or are substituted); glyphs
// are drawn as quads through the caller's sprite and its transform.
struct font;

enum font_quality : uint32_t { font_default = 0, font_antialiased = 4 };

// Registers a font file for this run (its faces become known by family name).
bool register_font_file(const char* path);
// height > 0: cell height (ascent plus descent); width 0: from the face.
font* font_create(const char* face, int height, int width, int weight, font_quality quality);
void font_release(font* f);
// Draws UTF-16 text with its top-left at (x, y) in the sprite's coordinates;
// '\n' breaks lines. Returns the height drawn.
int font_draw(font* f, sprite* s, const char16_t* text, int length, int x, int y, uint32_t argb);
// The rectangle the text would take: width of the longest line, lines x
// cell height. length -1: up to the terminator.
rect font_measure(font* f, const char16_t* text, int length);

// ---------------------------------------------------------------------------
// Pixel shaders: Direct3D 9 ps_2_0 bytecode, translated for the sprite
// pipeline. The constant table names the constants.
struct pixel_shader;

pixel_shader* pixel_shader_create(const uint32_t* tokens, size_t token_count);
void pixel_shader_release(pixel_shader* p);
// Sets register.x of the named float constant (others 0); unknown names are
// ignored.
void pixel_shader_set_float(pixel_shader* p, const char* name, float value);
// The shader that sprite draws use from now on (null: none). A sprite's end
// restores the one that was set at its begin.
void set_pixel_shader(pixel_shader* p);

}  // namespace gfx
