// The OpenGL device: a 3.3 core context in the SDL window, the back buffer as
// a framebuffer object of the mode's size, presented scaled into the window
// with its aspect kept; the adapter's mode list; the render-state model.
#include <SDL.h>

#include <cstdio>

#include "platform/gfx/gl_internal.h"
#include "platform/gfx/picture_decode.h"
#include "platform/system/fit.h"
#include "platform/system/system.h"

namespace gfx {

namespace {

// window and context are set together in device_create and cleared together. A non-null context is
// what each entry point checks for a live device.
SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
// The last parameters accepted by create or reset.
device_params params{1920, 1080, 0};
// Returned by test_cooperative_level while a context exists. Create and reset set it back to ok;
// force_cooperative_level overrides it.
int cooperative = ok;

// An RGB8 texture attached to back_fbo. All drawing goes here, and present scales it into the
// window.
GLuint back_texture = 0, back_fbo = 0;
surface back_surface{surface_kind::back_buffer, 0, 0, nullptr, {}};
surface* target = nullptr;  // null: the back buffer
// The texture bound on unit 1, kept so forget_texture can unbind it.
texture* stage1 = nullptr;
// Unit 0 samples linearly with clamping, unit 1 nearest with repeat. Both samplers are bound to
// their units once, at creation.
GLuint sampler_sprite = 0, sampler_stage1 = 0;

// Holds the states that set_render_state records; other back end files read it through
// device_blend and hand it to apply_blend.
blend_state blend;
pixel_shader* shader = nullptr;

// While set, the mode queries answer from the injected lists instead of SDL.
bool injected = false;
std::vector<display_mode> injected_modes;
bool desktop_injected = false;
display_mode injected_desktop{};

// The back buffer has no alpha channel, as the classic X8R8G8B8 one: blends
// that read the destination's alpha see 1.
bool make_back_buffer(int width, int height)
{
    // The names are reused across resets and only the storage is reallocated. The new storage is
    // then cleared to black, and the render target reverts to the back buffer with its viewport
    // set.
    if (!back_texture) glGenTextures(1, &back_texture);
    glBindTexture(GL_TEXTURE_2D, back_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (!back_fbo) glGenFramebuffers(1, &back_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, back_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, back_texture, 0);
    // The status is read before the clear, and that result is returned.
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    back_surface.width = width;
    back_surface.height = height;
    target = nullptr;
    return complete;
}

void bind_target()
{
    // Rebinds the current target's framebuffer with a full-size viewport. It is needed after
    // present and after the target changes.
    int w = 0, h = 0;
    gl::current_target_size(&w, &h);
    glBindFramebuffer(GL_FRAMEBUFFER, gl::current_fbo());
    glViewport(0, 0, w, h);
}

// Unknown factors map to GL_ONE; gl_op maps unknown operations to add.
GLenum gl_factor(uint32_t f)
{
    switch (f) {
    case blend_zero: return GL_ZERO;
    case blend_one: return GL_ONE;
    case blend_src_colour: return GL_SRC_COLOR;
    case blend_inv_src_colour: return GL_ONE_MINUS_SRC_COLOR;
    case blend_src_alpha: return GL_SRC_ALPHA;
    case blend_inv_src_alpha: return GL_ONE_MINUS_SRC_ALPHA;
    case blend_dest_alpha: return GL_DST_ALPHA;
    case blend_inv_dest_alpha: return GL_ONE_MINUS_DST_ALPHA;
    case blend_dest_colour: return GL_DST_COLOR;
    case blend_inv_dest_colour: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
    }
}

GLenum gl_op(uint32_t op)
{
    switch (op) {
    case blend_op_subtract: return GL_FUNC_SUBTRACT;
    case blend_op_rev_subtract: return GL_FUNC_REVERSE_SUBTRACT;
    case blend_op_min: return GL_MIN;
    case blend_op_max: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

// Called before the context is deleted. It releases the other back end modules' objects, then the
// samplers and back buffer, and resets pointers and blend state.
void release_objects()
{
    gl::release_sprites();
    gl::release_lines();
    gl::release_shaders();
    gl::release_surfaces();
    gl::release_textures();
    gl::release_sprite_pipeline();
    glDeleteSamplers(1, &sampler_sprite);
    glDeleteSamplers(1, &sampler_stage1);
    glDeleteFramebuffers(1, &back_fbo);
    glDeleteTextures(1, &back_texture);
    // The names are zeroed because make_back_buffer creates new ones only when they are 0.
    sampler_sprite = sampler_stage1 = back_fbo = back_texture = 0;
    target = nullptr;
    stage1 = nullptr;
    shader = nullptr;
    blend = blend_state{};
}

bool video_ready() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

// Present waits for the vertical blank only when the desktop under the window
// runs at 60 Hz. The window covers the desktop in its own mode, which is never
// switched: at 50 Hz waiting would slow the game down, at 75 to 144 Hz it
// would judder against the pacing. At those rates (or an unknown one) the
// frame pacing alone keeps the 60 frames a second.
void apply_swap_interval()
{
    // hz stays 0 when the rate is unknown, which turns the wait off.
    int hz = 0;
    if (desktop_injected) {
        hz = injected_desktop.refresh_rate;
    } else {
        // A negative display index falls back to display 0.
        int display = SDL_GetWindowDisplayIndex(window);
        SDL_DisplayMode m;
        if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &m) == 0) hz = m.refresh_rate;
    }
    SDL_GL_SetSwapInterval(hz == 60 ? 1 : 0);
}

}  // namespace

// --- what the other files of the back end share -------------------------------

namespace gl {

bool context_ready() { return context != nullptr; }

// A set target is a texture level, and its owner's framebuffer is used.
GLuint current_fbo() { return target ? target->owner->fbo : back_fbo; }

void current_target_size(int* width, int* height)
{
    const surface* s = target ? target : &back_surface;
    *width = s->width;
    *height = s->height;
}

GLuint back_buffer_fbo() { return back_fbo; }

void back_buffer_size(int* width, int* height)
{
    *width = back_surface.width;
    *height = back_surface.height;
}

blend_state& device_blend() { return blend; }

pixel_shader* current_shader() { return shader; }

void set_current_shader(pixel_shader* p) { shader = p; }

// With separate alpha, colour always adds and only alpha uses op_alpha. Without it, both use add.
void apply_blend(const blend_state& b)
{
    if (!b.enable) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    if (b.separate_alpha) {
        glBlendFuncSeparate(gl_factor(b.src), gl_factor(b.dest), gl_factor(b.src_alpha), gl_factor(b.dest_alpha));
        glBlendEquationSeparate(GL_FUNC_ADD, gl_op(b.op_alpha));
    } else {
        glBlendFunc(gl_factor(b.src), gl_factor(b.dest));
        glBlendEquation(GL_FUNC_ADD);
    }
}

// Called before a texture goes away. A render target on it falls back to the back buffer and is
// rebound, and it is removed from stage 1.
void forget_texture(texture* t)
{
    if (target && target->owner == t) {
        target = nullptr;
        bind_target();
    }
    if (stage1 == t) set_stage1_texture(nullptr);
}

}  // namespace gl

// --- adapter -------------------------------------------------------------------

int adapter_mode_count()
{
    // The injected list wins. Without the video subsystem there are no modes, and an SDL error
    // counts as 0.
    if (injected) return static_cast<int>(injected_modes.size());
    if (!video_ready()) return 0;
    int n = SDL_GetNumDisplayModes(0);
    return n > 0 ? n : 0;
}

bool adapter_mode(int index, display_mode* out)
{
    if (injected) {
        if (index < 0 || index >= static_cast<int>(injected_modes.size())) return false;
        *out = injected_modes[static_cast<size_t>(index)];
        return true;
    }
    SDL_DisplayMode m;
    // Indexes refer to display 0. A mode under 24 bits returns false even inside the count, so
    // callers must skip failures rather than stop.
    if (!video_ready() || SDL_GetDisplayMode(0, index, &m) != 0) return false;
    // Only the 32-bit modes count, as the game asked for X8R8G8B8.
    if (SDL_BITSPERPIXEL(m.format) < 24) return false;
    *out = {m.w, m.h, m.refresh_rate};
    return true;
}

bool adapter_current_mode(display_mode* out)
{
    if (desktop_injected) {
        *out = injected_desktop;
        return true;
    }
    SDL_DisplayMode m;
    if (!video_ready() || SDL_GetDesktopDisplayMode(0, &m) != 0) return false;
    *out = {m.w, m.h, m.refresh_rate};
    return true;
}

void inject_adapter_modes(const display_mode* modes, int count)
{
    // A count of 0 still turns injection on, with an empty list; a negative count turns it off and
    // empties the list.
    injected = count >= 0;
    injected_modes.assign(modes, modes + (count > 0 ? count : 0));
}

void inject_desktop_mode(const display_mode* mode)
{
    // Passing null turns the injected desktop off.
    desktop_injected = mode != nullptr;
    if (mode) injected_desktop = *mode;
}

// --- device ------------------------------------------------------------------

int device_create(void* native_window, const device_params& p)
{
    // A second create while a context exists is refused, and so are sizes outside 1 to
    // max_picture_side.
    if (context) return err_invalid_call;
    if (p.width <= 0 || p.height <= 0 || p.width > max_picture_side || p.height > max_picture_side)
        return err_invalid_call;
    window = static_cast<SDL_Window*>(native_window);
    if (!window) return fail;
    context = SDL_GL_CreateContext(window);
    if (!context) {
        fprintf(stderr, "OpenGL context: %s\n", SDL_GetError());
        window = nullptr;
        return fail;
    }
    // epoxy_gl_version returns major * 10 + minor, so 33 prints as 3.3. Failure goes through
    // device_release.
    if (epoxy_gl_version() < 33) {
        fprintf(stderr, "OpenGL 3.3 is needed, the driver offers %d.%d\n", epoxy_gl_version() / 10,
                epoxy_gl_version() % 10);
        device_release();
        return err_not_available;
    }
    apply_swap_interval();
    glGenSamplers(1, &sampler_sprite);
    glSamplerParameteri(sampler_sprite, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler_sprite, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler_sprite, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_sprite, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenSamplers(1, &sampler_stage1);
    glSamplerParameteri(sampler_stage1, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(sampler_stage1, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(sampler_stage1, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(sampler_stage1, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // The samplers stay bound for the device's life, so their filtering and wrapping apply to
    // every texture later bound on these units.
    glBindSampler(0, sampler_sprite);
    glBindSampler(1, sampler_stage1);
    // Row alignment of 4 for both uploads and readbacks.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // On failure, device_release undoes everything created so far.
    if (!make_back_buffer(p.width, p.height) || !gl::create_sprite_pipeline()) {
        device_release();
        return fail;
    }
    params = p;
    cooperative = ok;
    sys::set_back_buffer_size(p.width, p.height);
    return ok;
}

void device_release()
{
    if (!context) return;
    release_objects();
    SDL_GL_DeleteContext(context);
    context = nullptr;
    window = nullptr;
}

bool device_exists() { return context != nullptr; }

int test_cooperative_level() { return context ? cooperative : err_device_lost; }

void force_cooperative_level(int code) { cooperative = code; }

// The context, textures and samplers are kept. Queued sprites are flushed first, because the back
// buffer storage is replaced and the target reverts to it.
int device_reset(const device_params& p)
{
    if (!context) return err_invalid_call;
    if (p.width <= 0 || p.height <= 0 || p.width > max_picture_side || p.height > max_picture_side)
        return err_invalid_call;
    gl::flush_sprites();
    if (!make_back_buffer(p.width, p.height)) return fail;
    apply_swap_interval();
    params = p;
    cooperative = ok;
    sys::set_back_buffer_size(p.width, p.height);
    return ok;
}

void clear(uint32_t argb)
{
    if (!context) return;
    gl::flush_sprites();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // For example, 0xFF336699 clears to red 0.2, green 0.4, blue 0.6 and alpha 1. The colour mask
    // is reset first so every channel is written.
    glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                 ((argb >> 24) & 0xFF) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Nothing to do; drawing goes straight to the current target.
void begin_scene() {}

void end_scene()
{
    if (context) gl::flush_sprites();
}

void present()
{
    // The whole window is cleared to black so the area outside the fitted rectangle stays black.
    // The back buffer is blitted into the rectangle from fit_back_buffer, the window swaps, and
    // the current target is rebound.
    if (!context) return;
    gl::flush_sprites();
    int ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window, &ww, &wh);
    sys::fit_rect r = sys::fit_back_buffer(ww, wh, back_surface.width, back_surface.height);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, ww, wh);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, back_fbo);
    // The window's rows count from the bottom: the back buffer's top row goes up.
    glBlitFramebuffer(0, 0, back_surface.width, back_surface.height, r.x, wh - r.y, r.x + r.width,
                      wh - r.y - r.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    SDL_GL_SwapWindow(window);
    bind_target();
}

void set_render_state(render_state state, uint32_t value)
{
    if (!context) return;
    gl::flush_sprites();
    // Queued sprites are flushed first so they draw with the old state. States not listed are
    // ignored.
    switch (state) {
    case rs_src_blend: blend.src = value; break;
    case rs_dest_blend: blend.dest = value; break;
    case rs_separate_alpha_blend_enable: blend.separate_alpha = value != 0; break;
    case rs_src_blend_alpha: blend.src_alpha = value; break;
    case rs_dest_blend_alpha: blend.dest_alpha = value; break;
    case rs_blend_op_alpha: blend.op_alpha = value; break;
    }
}

void set_stage1_texture(texture* t)
{
    if (!context) return;
    gl::flush_sprites();
    stage1 = t;
    // The texture is bound on unit 1, and the active unit is returned to 0.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, t ? t->name : 0);
    glActiveTexture(GL_TEXTURE0);
}

// --- render targets ------------------------------------------------------------

surface* back_buffer_surface() { return context ? &back_surface : nullptr; }

surface* get_render_target() { return target; }

// Only the back buffer, or a level of a texture made as a render target, is accepted. Null and the
// back buffer both leave target null.
int set_render_target(surface* s)
{
    if (!context) return err_invalid_call;
    if (s && s->kind != surface_kind::back_buffer && !(s->kind == surface_kind::texture_level && s->owner->render_target))
        return err_invalid_call;
    gl::flush_sprites();
    target = s && s->kind == surface_kind::texture_level ? s : nullptr;
    bind_target();
    return ok;
}

}  // namespace gfx
