// The cost of a frame on the real OpenGL back end at 1920 x 1080: the main
// menu, and a level of the sample data with its full look (day and night,
// heavy rain with lightning, the creatures and whatever the level holds),
// whole and pass by pass. Every figure is also given as a ratio to the fill
// floor, one opaque full-screen textured quad, measured in the same run
// between the frames, so the ratios hold across machines and loads.
//
// Run headless: SDL_VIDEODRIVER=offscreen build/<config>/bench/frame_bench
// (it generates the sample data with mkdata into a folder of its own; give
// mkdata's path with TESSMOR_MKDATA when it is not where it was built, or a
// folder mkdata has already filled with TESSMOR_MKDATA, to copy it instead).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/drawing_objects.h"
#include "core/episode_env.h"
#include "core/level_records.h"
#include "core/program_state.h"
#include "core/weather_state.h"
#include "files/texture_cache.h"
#include "frame/level_frame.h"
#include "frame/level_menus.h"
#include "frame/weather.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/gl_internal.h"
#include "tests/support/gl_game.h"

namespace {

using clock_type = std::chrono::steady_clock;

gfx::texture* fill_picture = nullptr;

double seconds_since(clock_type::time_point t0)
{
    return std::chrono::duration<double>(clock_type::now() - t0).count();
}

// Everything queued so far, drawn and finished.
void finish()
{
    gfx::gl::flush_sprites();
    glFinish();
}

// One opaque full-screen textured quad, drawn and finished: its seconds.
double fill_once()
{
    const clock_type::time_point t0 = clock_type::now();
    gfx::sprite_begin(shell::main_sprite, 0);
    gfx::sprite_draw(shell::main_sprite, fill_picture, nullptr, 0, 0, 0, 0, 0xFFFFFFFF);
    gfx::sprite_end(shell::main_sprite);
    finish();
    return seconds_since(t0);
}

// A frame of the current screen, finished, its time manual; a fill quad
// after each, so the ratio compares work done under the same load.
void run_frames(benchmark::State& state)
{
    double frames = 0, fills = 0;
    for (auto _ : state) {
        const clock_type::time_point t0 = clock_type::now();
        test_support::gl_game::draw_frame();
        finish();
        const double t = seconds_since(t0);
        state.SetIterationTime(t);
        frames += t;
        fills += fill_once();
    }
    state.counters["fill_ms"] = 1000 * fills / static_cast<double>(state.iterations());
    state.counters["x_fill"] = fills > 0 ? frames / fills : 0;
}

void BM_FillFloor(benchmark::State& state)
{
    for (auto _ : state) state.SetIterationTime(fill_once());
    state.counters["x_fill"] = 1;
}

void BM_MainMenu(benchmark::State& state)
{
    shell::change_state(shell::state_main_menu);
    run_frames(state);
}

bool level_ready = false;

// The level, entered once, raining as hard as the weather allows, with its
// drops already falling all over the screen.
bool busiest_level()
{
    if (level_ready) return true;
    if (!test_support::gl_game::enter_level(1, 0)) return false;
    if (!frame::rain_picture.texture) files::load_texture(&frame::rain_picture, "data\\graphic\\rain.vkg", -1);
    frame::weather_state& w = frame::level_state;
    w.weather_kind = 1;
    w.rain_pattern = 0;
    frame::rain_state_step();
    w.raindrop_max = static_cast<float>(frame::raindrop_count);
    w.raindrop_slots = frame::raindrop_count;
    w.rain_delay = 0;
    w.rain_level = 1;
    w.rain_rate = 0.0001f;
    w.rain_peak = 1e9f;
    for (int i = 0; i < 240; ++i) test_support::gl_game::draw_frame();
    finish();
    level_ready = true;
    return true;
}

void BM_BusiestLevel(benchmark::State& state)
{
    if (!busiest_level()) {
        state.SkipWithError("the level did not start");
        return;
    }
    shell::change_state(shell::state_play);
    run_frames(state);
    state.counters["drops"] = frame::level_state.raindrops_drawn;
}

// The level's drawing passes one by one, each finished before the next.
void BM_LevelPasses(benchmark::State& state)
{
    if (!busiest_level()) {
        state.SkipWithError("the level did not start");
        return;
    }
    shell::change_state(shell::state_play);
    std::vector<double> spent(static_cast<size_t>(frame::level_pass_count), 0);
    double total = 0, fills = 0;
    for (auto _ : state) {
        gfx::clear(0x00000000);
        gfx::begin_scene();
        finish();
        double frame_time = 0;
        for (int i = 0; i < frame::level_pass_count; ++i) {
            const clock_type::time_point t0 = clock_type::now();
            frame::level_passes[i].draw();
            finish();
            const double t = seconds_since(t0);
            spent[static_cast<size_t>(i)] += t;
            frame_time += t;
        }
        gfx::sprite_end(shell::main_sprite);
        gfx::end_scene();
        state.SetIterationTime(frame_time);
        total += frame_time;
        fills += fill_once();
    }
    if (fills <= 0) return;
    for (int i = 0; i < frame::level_pass_count; ++i) {
        std::string name = frame::level_passes[i].name;
        for (char& c : name)
            if (c == ' ') c = '_';
        state.counters[name] = spent[static_cast<size_t>(i)] / fills;
    }
    state.counters["x_fill"] = total / fills;
}

}  // namespace

BENCHMARK(BM_FillFloor)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainMenu)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusiestLevel)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelPasses)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const char* mkdata = std::getenv("TESSMOR_MKDATA");
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("frame_bench." + std::to_string(getpid()));
    const std::string why = test_support::gl_game::start(mkdata ? mkdata : TESSMOR_MKDATA_PATH, folder);
    int code = 0;
    if (!why.empty()) {
        std::fprintf(stderr, "frame_bench: %s\n", why.c_str());
        code = 1;
    } else {
        std::vector<uint8_t> white(1920 * 1080 * 4, 0xFF);
        fill_picture = gfx::texture_create(1920, 1080, false);
        gfx::locked_rect r;
        if (fill_picture && gfx::texture_lock(fill_picture, &r)) {
            std::copy(white.begin(), white.end(), r.bits);
            gfx::texture_unlock(fill_picture);
        }
        benchmark::RunSpecifiedBenchmarks();
        test_support::gl_game::stop();
    }
    benchmark::Shutdown();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(folder);
    return code;
}
