// Sprites per second into a 1920 x 1080 target: our batch against SDL's own
// 2-D renderer (its OpenGL driver) drawing the same textured, colour-modulated,
// alpha-blended 32 x 32 quads. Each iteration is one frame of N quads, waited
// for with glFinish, so the GPU's (here: llvmpipe's) work is counted.
// Run headless: SDL_VIDEODRIVER=offscreen build/<config>/bench/sprite_bench
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "platform/gfx/gfx.h"
#include "platform/system/system.h"

namespace {

// Edge length in pixels of the square texture and of every quad drawn by both benchmarks.
constexpr int side = 32;

// A quad's top-left corner in target pixels and its modulation colour, packed as 0xAARRGGBB.
struct quad {
    int x, y;
    uint32_t argb;
};

// The same scattered quads for both renderers.
std::vector<quad> quads(int n)
{
    std::vector<quad> out;
    // The fixed seed and linear congruential step make quads(n) return the same list on every
    // call, so both renderers draw identical scenes. The >> 8 drops the low bits, which cycle
    // quickly in a power-of-two generator.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    // x runs 0..1887 and y runs 0..1047, so every 32-pixel quad lies wholly inside 1920 x 1080.
    // The colour keeps random RGB bits and forces the alpha byte to 0x80.
    for (int i = 0; i < n; i++)
        out.push_back({static_cast<int>(next() % (1920 - side)), static_cast<int>(next() % (1080 - side)),
                       0x80000000u | (next() & 0x00FFFFFFu)});
    return out;
}

std::vector<uint8_t> picture()
{
    std::vector<uint8_t> px(side * side * 4);
    // The channel patterns wrap at 256 through the uint8_t casts. Alpha runs from 64 to 255 (64 +
    // 0..191), so blending always meets partly transparent texels.
    for (int i = 0; i < side * side; i++) {
        px[i * 4 + 0] = static_cast<uint8_t>(i * 7);
        px[i * 4 + 1] = static_cast<uint8_t>(i * 3);
        px[i * 4 + 2] = static_cast<uint8_t>(i);
        px[i * 4 + 3] = static_cast<uint8_t>(64 + i % 192);
    }
    return px;
}

// Window procedure for sys::create_window. It handles no message and always returns 0.
intptr_t no_proc(uint32_t, uintptr_t, intptr_t) { return 0; }

// Times the gfx sprite batch: one window, device, texture and sprite object for the whole run.
// Each iteration clears, draws N quads with alpha blending, and waits in glFinish, so the GPU work
// is part of the measured time.
void BM_OurSpriteBatch(benchmark::State& state)
{
    const std::vector<quad> q = quads(static_cast<int>(state.range(0)));
    if (!sys::create_window("sprite bench", no_proc) ||
        gfx::device_create(sys::native_window(), {1920, 1080, 0}) != gfx::ok) {
        // Either failure marks the run skipped instead of timing an empty loop.
        state.SkipWithError("no device");
        return;
    }
    gfx::texture* t = gfx::texture_create(side, side, false);
    gfx::locked_rect r;
    // The texture is filled once, before timing, so the upload is not counted in any frame.
    gfx::texture_lock(t, &r);
    std::vector<uint8_t> px = picture();
    std::copy(px.begin(), px.end(), r.bits);
    gfx::texture_unlock(t);
    gfx::sprite* s = gfx::sprite_create();
    for (auto _ : state) {
        gfx::clear(0xFF000000);
        gfx::sprite_begin(s, gfx::sprite_alpha_blend);
        for (const quad& d : q)
            gfx::sprite_draw(s, t, nullptr, 0, 0, static_cast<float>(d.x), static_cast<float>(d.y), d.argb);
        gfx::sprite_end(s);
        glFinish();
    }
    // Items are quads, so the reported rate is sprites per second. For example, 30 iterations of
    // 10000 quads gives 300000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    gfx::device_release();
    sys::destroy_window();
}

void BM_SdlRenderCopy(benchmark::State& state)
{
    const std::vector<quad> q = quads(static_cast<int>(state.range(0)));
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_Window* w = SDL_CreateWindow("sdl bench", 0, 0, 1920, 1080, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || SDL_strcmp(info.name, "opengl") != 0) {
        state.SkipWithError("no SDL opengl renderer");
        if (w) SDL_DestroyWindow(w);
        return;
    }
    // Draws into an off-screen 1920 x 1080 target texture, so SDL renders at the same size as the
    // batch's device, whatever the hidden window holds.
    SDL_Texture* target =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1920, 1080);
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, side);
    std::vector<uint8_t> px = picture();
    SDL_UpdateTexture(t, nullptr, px.data(), side * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer, target);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const quad& d : q) {
            // Colour and alpha modulation are set before every copy from the packed argb. This
            // matches the per-draw colour that the batch receives.
            SDL_SetTextureColorMod(t, static_cast<Uint8>(d.argb >> 16), static_cast<Uint8>(d.argb >> 8),
                                   static_cast<Uint8>(d.argb));
            SDL_SetTextureAlphaMod(t, static_cast<Uint8>(d.argb >> 24));
            SDL_Rect dst{d.x, d.y, side, side};
            SDL_RenderCopy(renderer, t, nullptr, &dst);
        }
        // Pushes SDL's queued commands into GL before glFinish. Without this, glFinish could
        // return before the quads were submitted.
        SDL_RenderFlush(renderer);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    SDL_DestroyTexture(t);
    SDL_DestroyTexture(target);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(w);
}

}  // namespace

// UseRealTime reports wall-clock time, so time spent waiting in glFinish counts, not only the
// thread's CPU time.
BENCHMARK(BM_OurSpriteBatch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SdlRenderCopy)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
