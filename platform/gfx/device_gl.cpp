#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>

#include "platform/gfx/gfx.h"
#include "platform/system/fit.h"
#include "platform/system/system.h"

namespace gfx {

namespace {
SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
device_params params{1920, 1080, 0};
}  // namespace

int device_create(void* native_window, const device_params& p)
{
    window = static_cast<SDL_Window*>(native_window);
    if (!window) return fail;
    context = SDL_GL_CreateContext(window);
    if (!context) {
        fprintf(stderr, "OpenGL context: %s\n", SDL_GetError());
        return fail;
    }
    SDL_GL_SetSwapInterval(1);
    params = p;
    sys::set_back_buffer_size(p.width, p.height);
    return ok;
}

void device_release()
{
    if (context) SDL_GL_DeleteContext(context);
    context = nullptr;
    window = nullptr;
}

bool device_exists() { return context != nullptr; }

void clear(uint32_t argb)
{
    if (!context) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                 ((argb >> 24) & 0xFF) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void begin_scene() {}
void end_scene() {}

void present()
{
    if (context) SDL_GL_SwapWindow(window);
}

}  // namespace gfx
