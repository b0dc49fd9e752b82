#pragma once
// The graphics seam: the device and everything drawn through it. The game
// never includes a GL header; it calls these functions only.
//
// Two back ends: platform_gfx_gl (OpenGL 3.3 core) for the game and
// platform_gfx_record for tests, which draws nothing and logs every call.
#include <cstdint>

namespace gfx {

// Result codes in the classic style: 0 is success, negative is failure.
constexpr int ok = 0;
constexpr int fail = static_cast<int>(0x80004005u);

struct device_params {
    int width, height;  // back-buffer size
    int refresh_rate;   // 0: the display's own
};

// Creates the device in the window that the system seam made.
int device_create(void* native_window, const device_params& params);
void device_release();
bool device_exists();

// Clears the back buffer to an ARGB colour.
void clear(uint32_t argb);
void begin_scene();
void end_scene();
// Shows the back buffer in the window, scaled to fit with its aspect kept.
void present();

}  // namespace gfx
