// Weak stand-ins for the seam calls the OpenGL back end does not make yet, so
// the game links; the back end's own definitions replace them. Remove this
// file once device_gl.cpp has them all.
#include "platform/gfx/gfx.h"

namespace gfx {

#define PENDING __attribute__((weak))

PENDING texture* texture_from_memory(const void*, size_t) { return nullptr; }
PENDING texture* texture_from_file(const char*) { return nullptr; }
PENDING void texture_release(texture*) {}
PENDING surface* back_buffer_surface() { return nullptr; }
PENDING surface* surface_create_system(int, int) { return nullptr; }
PENDING void surface_release(surface*) {}
PENDING int surface_copy(surface*, surface*) { return fail; }
PENDING bool surface_lock(surface*, locked_rect*) { return false; }
PENDING void surface_unlock(surface*) {}
PENDING int surface_save_bmp(surface*, const char*) { return fail; }

}  // namespace gfx
