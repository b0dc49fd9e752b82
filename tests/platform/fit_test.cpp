// Where the back buffer lands in the window: present draws into this
// rectangle and the window maps the mouse back through it.
#include "platform/system/fit.h"

#include <gtest/gtest.h>

namespace {

TEST(FitBackBuffer, AspectKeptBarsCentred)
{
    struct row {
        int ww, wh, bw, bh;
        sys::fit_rect expected;
    };
    const row rows[] = {
        {1920, 1080, 1920, 1080, {0, 0, 1920, 1080}},
        {1920, 1080, 1280, 1024, {285, 0, 1350, 1080}},  // narrower buffer: bars left and right
        {1920, 1200, 1920, 1080, {0, 60, 1920, 1080}},   // wider buffer: bars top and bottom
        {1366, 768, 1920, 1080, {0, 0, 1365, 768}},     // a hair wider than 16:9
        {3840, 2160, 800, 600, {480, 0, 2880, 2160}},
        {0, 0, 800, 600, {0, 0, 0, 0}},
    };
    for (const row& r : rows) {
        sys::fit_rect got = sys::fit_back_buffer(r.ww, r.wh, r.bw, r.bh);
        EXPECT_EQ(got.x, r.expected.x) << r.ww << "x" << r.wh << " " << r.bw << "x" << r.bh;
        EXPECT_EQ(got.y, r.expected.y) << r.ww << "x" << r.wh << " " << r.bw << "x" << r.bh;
        EXPECT_EQ(got.width, r.expected.width) << r.ww << "x" << r.wh << " " << r.bw << "x" << r.bh;
        EXPECT_EQ(got.height, r.expected.height) << r.ww << "x" << r.wh << " " << r.bw << "x" << r.bh;
    }
}

}  // namespace
