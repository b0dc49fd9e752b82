#include "shell/device.h"

#include <cmath>

#include "platform/gfx/gfx.h"
#include "platform/system/system.h"
#include "shell/program.h"

namespace shell {

uint8_t resolution_index = 255;
int32_t display_width = 1920, display_height = 1080;
uint8_t display_scaled = 0;
float display_scale = 1.0f;
float letterbox_offset = 60.0f;

void compute_display_scale()
{
    // Until the mode table is in, every choice is the desktop size.
    display_width = screen_width;
    display_height = screen_height;
    if (display_width == 1920) {
        display_scaled = 0;
        display_scale = 1.0f;
        letterbox_offset = display_height == 1200 ? 60.0f : 0.0f;
        return;
    }
    display_scaled = 1;
    display_scale = static_cast<float>(display_width) / 1920.0f;
    float design_h = 1920.0f / static_cast<float>(display_width) * static_cast<float>(display_height);
    letterbox_offset = std::floor((design_h - 1080.0f) / 2.0f + 0.5f);
}

int32_t init_direct3d()
{
    resolution_index = 254;
    compute_display_scale();
    gfx::device_params params{display_width, display_height, 0};
    if (gfx::device_create(sys::native_window(), params) != gfx::ok) return gfx::fail;
    sys::show_cursor(false);
    return 0;
}

void handle_device_lost() {}

}  // namespace shell
