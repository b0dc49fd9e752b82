// Textures on OpenGL: RGBA8 storage filled from BGRA rows, top row first.
// Render targets carry a framebuffer object. A texture that is locked keeps a
// CPU copy from then on; unlock uploads it again.
#include <cstddef>
#include <cstring>

#include "platform/gfx/gl_internal.h"
#include "platform/gfx/picture_decode.h"

namespace gfx {

namespace {

// Owns every texture made here. Handed-out pointers stay valid until texture_release or
// gl::release_textures destroys the entry, because the vector moves only the owning pointers.
std::vector<std::unique_ptr<texture>> textures;

// What the drawing may take for granted about a picture's pixels.
void note_content(texture* t, const uint8_t* bgra)
{
    const size_t bytes = static_cast<size_t>(t->width) * t->height * 4;
    bool opaque = true, zero = true;
    for (size_t i = 0; i < bytes && (opaque || zero); i += 4) {
        opaque = opaque && bgra[i + 3] == 255;
        zero = zero && (bgra[i] | bgra[i + 1] | bgra[i + 2] | bgra[i + 3]) == 0;
    }
    t->opaque = opaque;
    t->transparent_black = zero;
}

// The smaller of the driver's limit and max_picture_side. If the query leaves limit at 0, every
// size is refused.
int max_side()
{
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    return limit < max_picture_side ? limit : max_picture_side;
}

// Returns null, leaving no GL objects behind, when there is no context, a side is outside
// 1..max_side(), or GL reports an error.
texture* make_texture(int width, int height, bool render_target, const uint8_t* bgra)
{
    if (!gl::context_ready() || width <= 0 || height <= 0 || width > max_side() || height > max_side()) return nullptr;
    auto t = std::make_unique<texture>();
    t->width = width;
    t->height = height;
    t->render_target = render_target;
    std::vector<uint8_t> zeros;
    // A plain texture given no pixels starts as zeros and is marked transparent black. A render
    // target gets null data and is cleared through its framebuffer instead.
    if (!bgra && !render_target) {
        zeros.assign(static_cast<size_t>(width) * height * 4, 0);
        bgra = zeros.data();
    }
    if (!render_target) note_content(t.get(), bgra);
    // Drains earlier errors so the check below sees only these calls.
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenTextures(1, &t->name);
    glBindTexture(GL_TEXTURE_2D, t->name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    bool good = glGetError() == GL_NO_ERROR;
    if (good && render_target) {
        glGenFramebuffers(1, &t->fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->name, 0);
        good = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (good) {
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        // Restores the framebuffer in use, so creating a render target does not redirect drawing.
        glBindFramebuffer(GL_FRAMEBUFFER, gl::current_fbo());
    }
    if (!good) {
        glDeleteFramebuffers(1, &t->fbo);
        glDeleteTextures(1, &t->name);
        return nullptr;
    }
    textures.push_back(std::move(t));
    return textures.back().get();
}

// Frees GL objects only; the textures entry is left to the caller.
void delete_gl(texture* t)
{
    glDeleteFramebuffers(1, &t->fbo);
    glDeleteTextures(1, &t->name);
}

}  // namespace

namespace gl {

void release_textures()
{
    for (auto& t : textures) delete_gl(t.get());
    textures.clear();
}

void read_texture(texture* t, uint8_t* out)
{
    // Queued sprite draws go out first so the read sees them.
    flush_sprites();
    glBindTexture(GL_TEXTURE_2D, t->name);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, out);
}

void read_fbo(GLuint fbo, int width, int height, uint8_t* out)
{
    flush_sprites();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, out);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, current_fbo());
}

// A one-byte-per-pixel texture, all zero at first. The swizzle makes it sample as white with the
// coverage as alpha.
texture* create_coverage_texture(int width, int height)
{
    if (!context_ready() || width <= 0 || height <= 0 || width > max_side() || height > max_side()) return nullptr;
    auto t = std::make_unique<texture>();
    t->width = width;
    t->height = height;
    std::vector<uint8_t> zeros(static_cast<size_t>(width) * height, 0);
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenTextures(1, &t->name);
    glBindTexture(GL_TEXTURE_2D, t->name);
    // Rows of width bytes need not be multiples of four, so unpacking is byte-aligned for the
    // upload and then set back to 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &t->name);
        return nullptr;
    }
    textures.push_back(std::move(t));
    return textures.back().get();
}

void upload_coverage_rows(texture* t, int top, int bottom, const uint8_t* coverage)
{
    // Empty or out-of-range spans do nothing. coverage holds the whole image at width bytes a row,
    // so top 2 with width 100 starts at byte 200.
    if (!t || top < 0 || bottom > t->height || top >= bottom) return;
    glBindTexture(GL_TEXTURE_2D, t->name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, t->width, bottom - top, GL_RED, GL_UNSIGNED_BYTE,
                    coverage + static_cast<ptrdiff_t>(top) * t->width);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

}  // namespace gl

texture* texture_from_memory(const void* data, size_t size)
{
    if (!gl::context_ready()) return nullptr;
    picture pic;
    if (!decode_picture(data, size, &pic)) return nullptr;
    return make_texture(pic.width, pic.height, false, pic.bgra.data());
}

texture* texture_from_file(const char* path)
{
    if (!gl::context_ready()) return nullptr;
    picture pic;
    if (!decode_picture_file(path, &pic)) return nullptr;
    return make_texture(pic.width, pic.height, false, pic.bgra.data());
}

texture* texture_create(int width, int height, bool render_target)
{
    return make_texture(width, height, render_target, nullptr);
}

void texture_release(texture* t)
{
    if (!t) return;
    // Draws queued with it go out first; then nothing may refer to it.
    gl::flush_sprites();
    gl::forget_texture(t);
    // A pointer not in textures is still forgotten by the sprite code, but nothing is deleted.
    for (auto it = textures.begin(); it != textures.end(); ++it)
        if (it->get() == t) {
            delete_gl(t);
            textures.erase(it);
            return;
        }
}

texture_desc texture_level_desc(const texture* t)
{
    if (!t) return {0, 0, false};
    return {t->width, t->height, t->render_target};
}

bool texture_lock(texture* t, locked_rect* out)
{
    // A plain texture is read back only on its first lock, and later locks reuse the kept copy.
    if (!t || t->locked) return false;
    // A render target changes on the GPU: its copy is read each time.
    if (t->pixels.empty() || t->render_target) {
        t->pixels.resize(static_cast<size_t>(t->width) * t->height * 4);
        gl::read_texture(t, t->pixels.data());
    }
    t->locked = true;
    out->pitch = t->width * 4;
    out->bits = t->pixels.data();
    return true;
}

void texture_unlock(texture* t)
{
    if (!t || !t->locked) return;
    t->locked = false;
    // Draws queued against the old content go out before the upload replaces it. Opacity flags are
    // then recomputed from the edited pixels.
    gl::flush_sprites();
    if (!t->render_target) note_content(t, t->pixels.data());
    glBindTexture(GL_TEXTURE_2D, t->name);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width, t->height, GL_BGRA, GL_UNSIGNED_BYTE, t->pixels.data());
}

bool texture_save_to_memory(texture* t, std::vector<uint8_t>* out)
{
    if (!t) return false;
    // Reads the GPU's current pixels, not any locked copy.
    std::vector<uint8_t> pixels(static_cast<size_t>(t->width) * t->height * 4);
    gl::read_texture(t, pixels.data());
    *out = encode_bmp(t->width, t->height, pixels.data(), t->width * 4);
    return true;
}

}  // namespace gfx
