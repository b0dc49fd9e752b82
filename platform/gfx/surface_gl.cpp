// Surfaces on OpenGL: a texture's level 0, the back buffer, and system-memory
// surfaces that take read-backs (with a box-filtered smaller copy).
#include <cstring>

#include "platform/gfx/gl_internal.h"
#include "platform/gfx/picture_decode.h"
#include "platform/system/system.h"

namespace gfx {

namespace {

// Owns the system-memory surfaces; a pointer handed out stays valid until surface_release or
// release_surfaces.
std::vector<std::unique_ptr<surface>> system_surfaces;

// The surface's pixels as they are now, B, G, R, A, top row first.
void read_surface(surface* s, std::vector<uint8_t>* out)
{
    switch (s->kind) {
    case surface_kind::system: *out = s->pixels; return;
    case surface_kind::texture_level:
        out->resize(static_cast<size_t>(s->width) * s->height * 4);
        // While the texture is locked, its pixels vector is copied instead of reading the texture
        // back from GL.
        if (s->owner->locked)
            memcpy(out->data(), s->owner->pixels.data(), out->size());
        else
            gl::read_texture(s->owner, out->data());
        return;
    case surface_kind::back_buffer:
        out->resize(static_cast<size_t>(s->width) * s->height * 4);
        gl::read_fbo(gl::back_buffer_fbo(), s->width, s->height, out->data());
        return;
    }
}

// Each destination pixel is the rounded mean of the source box it covers;
// an exact half size averages 2 x 2 pixels.
void box_filter(const uint8_t* src, int sw, int sh, uint8_t* dst, int dw, int dh)
{
    for (int y = 0; y < dh; y++) {
        // Box edges are y*sh/dh computed in 64 bits; with sh 5 and dh 2, row 0 covers source rows
        // 0 to 1 and row 1 covers rows 2 to 4.
        int y0 = static_cast<int>(static_cast<long long>(y) * sh / dh);
        int y1 = static_cast<int>(static_cast<long long>(y + 1) * sh / dh);
        // Keeps at least one source row, so n below is never 0.
        if (y1 <= y0) y1 = y0 + 1;
        for (int x = 0; x < dw; x++) {
            int x0 = static_cast<int>(static_cast<long long>(x) * sw / dw);
            int x1 = static_cast<int>(static_cast<long long>(x + 1) * sw / dw);
            if (x1 <= x0) x1 = x0 + 1;
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int yy = y0; yy < y1; yy++)
                for (int xx = x0; xx < x1; xx++) {
                    const uint8_t* p = src + (static_cast<size_t>(yy) * sw + xx) * 4;
                    for (int c = 0; c < 4; c++) sum[c] += p[c];
                }
            uint32_t n = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
            uint8_t* d = dst + (static_cast<size_t>(y) * dw + x) * 4;
            // Adding n/2 rounds to the nearest value: a sum of 5 over 2 pixels gives 3.
            for (int c = 0; c < 4; c++) d[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
    }
}

}  // namespace

namespace gl {

void release_surfaces() { system_surfaces.clear(); }

}  // namespace gl

surface* texture_surface(texture* t)
{
    if (!t) return nullptr;
    // Created on first request and owned by the texture, so every call returns the same pointer.
    if (!t->level0) {
        t->level0 = std::make_unique<surface>();
        t->level0->kind = surface_kind::texture_level;
        t->level0->width = t->width;
        t->level0->height = t->height;
        t->level0->owner = t;
    }
    return t->level0.get();
}

surface* surface_create_system(int width, int height)
{
    // Sizes beyond max_picture_side are refused; the pixels start at zero.
    if (width <= 0 || height <= 0 || width > max_picture_side || height > max_picture_side) return nullptr;
    auto s = std::make_unique<surface>();
    s->kind = surface_kind::system;
    s->width = width;
    s->height = height;
    s->pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    system_surfaces.push_back(std::move(s));
    return system_surfaces.back().get();
}

// A texture's level and the back buffer go with their owners.
void surface_release(surface* s)
{
    // Only system surfaces are removed here; a pointer that is not in the list is ignored.
    if (!s || s->kind != surface_kind::system) return;
    for (auto it = system_surfaces.begin(); it != system_surfaces.end(); ++it)
        if (it->get() == s) {
            system_surfaces.erase(it);
            return;
        }
}

void surface_size(const surface* s, int* width, int* height)
{
    *width = s ? s->width : 0;
    *height = s ? s->height : 0;
}

int surface_copy(surface* from, surface* to)
{
    if (!from || !to || to->kind != surface_kind::system) return err_invalid_call;
    // The destination may only be the same size or smaller: the same size moves the read pixels
    // over, and a smaller size is box-filtered.
    if (to->width > from->width || to->height > from->height) return err_invalid_call;
    std::vector<uint8_t> pixels;
    read_surface(from, &pixels);
    if (to->width == from->width && to->height == from->height)
        to->pixels = std::move(pixels);
    else
        box_filter(pixels.data(), from->width, from->height, to->pixels.data(), to->width, to->height);
    return ok;
}

bool surface_lock(surface* s, locked_rect* out)
{
    if (!s) return false;
    switch (s->kind) {
    case surface_kind::texture_level: return texture_lock(s->owner, out);
    case surface_kind::back_buffer:
        // Read only: what is written into the copy is not shown.
        read_surface(s, &s->pixels);
        break;
    case surface_kind::system: break;
    }
    // Rows are tightly packed at four bytes per pixel.
    out->pitch = s->width * 4;
    out->bits = s->pixels.data();
    return true;
}

void surface_unlock(surface* s)
{
    // Only texture levels need unlocking; the other kinds expose their own pixels vector.
    if (s && s->kind == surface_kind::texture_level) texture_unlock(s->owner);
}

int surface_save_bmp(surface* s, const char* path)
{
    if (!s) return err_invalid_call;
    std::vector<uint8_t> pixels;
    read_surface(s, &pixels);
    // The pitch is width*4, matching the packed layout that read_surface returns.
    std::vector<uint8_t> file = encode_bmp(s->width, s->height, pixels.data(), s->width * 4);
    return sys::write_file_atomic(path, file.data(), file.size()) ? ok : fail;
}

}  // namespace gfx
