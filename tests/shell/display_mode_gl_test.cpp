// The settings' change of display mode on a real, headless GL device: the
// back buffer takes the new size, and the scale and letterbox follow.
#include <gtest/gtest.h>

#include "core/display.h"
#include "core/drawing_objects.h"
#include "files/settings.h"
#include "platform/gfx/gfx.h"
#include "platform/system/system.h"
#include "shell/device.h"
#include "tests/support/temp_folder.h"

namespace {

intptr_t no_proc(uint32_t, uintptr_t, intptr_t) { return 0; }

int back_buffer_width(int* height)
{
    gfx::surface* back = gfx::back_buffer_surface();
    int width = 0;
    gfx::surface_size(back, &width, height);
    gfx::surface_release(back);
    return width;
}

TEST(DisplayModeGl, TheBackBufferFollowsAModeChange)
{
    test_support::temp_folder folder;
    sys::make_directory("data");
    sys::make_directory("data\\opdata");
    ASSERT_TRUE(sys::create_window("display mode test", no_proc));
    shell::resolution_index = 15;
    shell::compute_display_scale();
    shell::present_params = {1920, 1080, 0};
    ASSERT_EQ(gfx::device_create(sys::native_window(), shell::present_params), gfx::ok);
    ASSERT_EQ(shell::create_drawing_objects(), nullptr);

    ASSERT_EQ(shell::change_display_mode(4), 1);  // 1280 x 960
    int height = 0;
    EXPECT_EQ(back_buffer_width(&height), 1280);
    EXPECT_EQ(height, 960);
    EXPECT_EQ(shell::resolution_index, 4);
    EXPECT_FLOAT_EQ(shell::display_scale, 1280.0f / 1920.0f);
    EXPECT_FLOAT_EQ(shell::letterbox_offset, 180.0f);

    // A frame draws and presents in the new mode.
    gfx::clear(0xFF102030);
    gfx::begin_scene();
    gfx::end_scene();
    gfx::present();

    ASSERT_EQ(shell::change_display_mode(15), 1);
    EXPECT_EQ(back_buffer_width(&height), 1920);
    EXPECT_EQ(height, 1080);
    gfx::device_release();
    sys::destroy_window();
}

}  // namespace
