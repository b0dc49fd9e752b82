// The intro video (pack5.vkd): dusk over the hills, the sun going down, the
// title coming up and the three friends walking in under it, drawn frame by
// frame and stored as JPEG files.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>

#include "files/intro_video_file.h"
#include "platform/gfx/gfx.h"
#include "tools/mkdata/art.h"
#include "tools/mkdata/generate.h"
#include "tools/mkdata/scenery.h"
#include "tools/mkdata/text.h"

namespace mkdata {

namespace {

constexpr int width = 1920, height = 1080;
constexpr int jpeg_quality = 70;

// The sky, and the hills drawn apart so that the sun can set behind them.
struct intro_scenery {
    canvas hills, landscape;  // the hills alone, and over the sky
};

intro_scenery intro_background()
{
    intro_scenery s{make_canvas(width, height), make_canvas(width, height)};
    draw_hills(s.hills, 0.15f);
    // The hills at dusk: darker than by day.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            colour c = get_pixel(s.hills, x, y);
            if (c.a) put_pixel(s.hills, x, y, with_alpha(shade(c, 0.7f), c.a));
        }
    vertical_gradient(s.landscape, {0, 0, width, 560}, rgb(18, 24, 70), rgb(235, 130, 70));
    fill_rect(s.landscape, {0, 560, width, height}, rgb(235, 130, 70));
    draw_canvas(s.landscape, s.hills, 0, 0);
    return s;
}

float ease(float t) { return t <= 0 ? 0 : t >= 1 ? 1 : t * t * (3 - 2 * t); }

uint8_t level_of(float t) { return static_cast<uint8_t>(255 * ease(t)); }

canvas intro_frame(const intro_scenery& scenery, int frame)
{
    canvas c = scenery.landscape;
    float t = static_cast<float>(frame) / (intro_frame_count - 1);
    // The sun sinks behind the hills: the hills are drawn again over it.
    point sun{1450, 250 + 300 * t};
    {
        constexpr int glow = 220;
        int x = static_cast<int>(sun.x), y = static_cast<int>(sun.y);
        clip_scope around_sun(c, {x - glow, y - glow, x + glow, y + glow});
        radial_glow(c, sun, glow, rgb(255, 200, 120, 160));
        fill_ellipse(c, sun, 70, 70, rgb(255, 225, 150));
        for (int py = std::max(0, y - glow); py < std::min(height, y + glow); ++py)
            for (int px = x - glow; px < x + glow; ++px) {
                colour hill = get_pixel(scenery.hills, px, py);
                if (hill.a) blend_pixel(c, px, py, hill, 1.0f);
            }
    }
    // Stars come out.
    for (int i = 0; i < 40; ++i) {
        float x = static_cast<float>((i * 397) % width), y = static_cast<float>((i * 131) % 360);
        fill_ellipse(c, {x, y}, 2, 2, rgb(255, 255, 230, level_of(t * 2 - 0.4f - (i % 5) * 0.1f)));
    }
    // The title rises into place, then the subtitle.
    int title_y = 170 + static_cast<int>(60 * (1 - ease(t * 2.5f)));
    draw_text_in(c, {0, title_y, width, title_y + 160}, "Tessmor Lumarindale", face::serif, 130,
                 rgb(255, 240, 200, level_of(t * 2.5f)), rgb(0, 0, 0, level_of(t * 2.5f - 0.3f)));
    draw_text_in(c, {0, 360, width, 430}, "three friends · one way home", face::serif, 54,
                 rgb(255, 230, 190, level_of(t * 3 - 1.2f)));
    // The friends walk in from the left in a row and stop side by side.
    float walked = std::min(1.0f, t / 0.7f);
    for (int k = 0; k < 3; ++k) {
        int x = static_cast<int>(-450 + 150 * k + 1210 * walked);
        pose p = walked < 1 ? pose{pose_kind::walk, std::fmod(t * 9 + 0.3f * k, 1.0f), false} : pose{pose_kind::front, 0, false};
        draw_character(c, {x - 50, 780, x + 150, 980}, character_colour(k), p);
    }
    draw_text_in(c, {0, 1020, width, 1070}, "Esc · Space · Enter", face::sans, 26, rgb(255, 255, 255, 150));
    return c;
}

// The canvas is opaque: its alpha bytes are what the encoder skips.
bool encode_jpeg(const canvas& c, std::vector<uint8_t>* out)
{
    return gfx::jpeg_encode(c.bgra.data(), c.width, c.height, c.width * 4, jpeg_quality, out);
}

}  // namespace

std::vector<uint8_t> intro_video_file()
{
    if (!text_init()) return {};
    const intro_scenery scenery = intro_background();
    std::vector<std::vector<uint8_t>> frames(intro_frame_count);
    std::atomic<int> next{0};
    std::atomic<bool> ok{true};
    // Each frame on its own into its own slot: the output does not depend on
    // the order the threads take them in.
    auto worker = [&] {
        for (int i = next++; i < intro_frame_count; i = next++)
            if (!encode_jpeg(intro_frame(scenery, i), &frames[static_cast<size_t>(i)])) ok = false;
    };
    unsigned n = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned k = 0; k < n; ++k) threads.emplace_back(worker);
    for (std::thread& t : threads) t.join();
    if (!ok) {
        std::fprintf(stderr, "mkdata: cannot encode the intro video\n");
        return {};
    }
    return files::make_intro_video(frames);
}

}  // namespace mkdata
