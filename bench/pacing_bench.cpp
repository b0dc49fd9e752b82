// Frame pacing on the real clock: each iteration is one empty, paced frame.
// Counters: median, 99th percentile and the largest deviation from 16.6667 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/system/system.h"
#include "shell/frame_timer.h"

static void report(benchmark::State& state, std::vector<double>& periods)
{
    if (periods.empty()) return;
    std::sort(periods.begin(), periods.end());
    double worst = 0;
    for (double p : periods) worst = std::max(worst, std::fabs(p - 1000.0 / 60.0));
    state.counters["median_ms"] = periods[periods.size() / 2];
    state.counters["p99_ms"] = periods[std::min(periods.size() - 1, periods.size() * 99 / 100)];
    state.counters["max_dev_ms"] = worst;
}

// Paces empty frames with the chosen timer and reports the periods.
static void run_pacing(benchmark::State& state, bool counter_timer)
{
    sys::use_fake_clock(false);
    shell::reset_frame_timer();
    shell::init_precise_timer(counter_timer ? 1 : 0);
    shell::frame_timer.start = static_cast<int64_t>(sys::counter());
    shell::last_tick = sys::tick_ms();
    std::vector<double> periods;
    uint64_t last = sys::counter();
    for (auto _ : state) {
        shell::pace_frame(2);
        uint64_t now = sys::counter();
        periods.push_back(static_cast<double>(now - last) / 1e6);
        last = now;
    }
    report(state, periods);
}

static void BM_CounterPacing(benchmark::State& state) { run_pacing(state, true); }
BENCHMARK(BM_CounterPacing)->Iterations(300)->UseRealTime()->Unit(benchmark::kMillisecond);

static void BM_MillisecondPacing(benchmark::State& state) { run_pacing(state, false); }
BENCHMARK(BM_MillisecondPacing)->Iterations(300)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
