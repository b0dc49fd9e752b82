#include "shell/frame_timer.h"

#include <cmath>
#include <cstdint>

#include "core/program_state.h"
#include "platform/system/system.h"

namespace shell {

frame_timer_record frame_timer{};
uint8_t hires_timer = 0;
uint8_t hires_first_frame = 1;
uint8_t use_secondary_timer = 0;
int32_t qpf_refresh_count = 0;
uint32_t last_tick = 0;
uint32_t frame_ms_int = 15;

namespace {
constexpr double frame_period_ms = 16.6666;
constexpr double video_period_ms = 45.0;
}  // namespace

void reset_frame_timer()
{
    frame_timer = {};
    hires_timer = 0;
    hires_first_frame = 1;
    use_secondary_timer = 0;
    qpf_refresh_count = 0;
    last_tick = 0;
    frame_ms_int = 15;
}

void timer_now()
{
    frame_timer.now = static_cast<int64_t>(sys::counter());
    // The microseconds of ticks * 1,000,000 / frequency, truncated, without
    // forming the product: with a nanosecond counter it leaves 64 bits after
    // about 2.5 hours without a frame (a minimised window). The frequency is
    // never 0 here: the counter paces only after a positive frequency was read.
    frame_timer.elapsed_us = 0;
    const int64_t ticks = frame_timer.now - frame_timer.start;
    const int64_t f = frame_timer.frequency;
    if (f > 0) {
        constexpr int64_t us_per_s = 1000000;
        const int64_t whole_s = ticks / f;
        const int64_t rest = ticks % f;  // |rest| < f, so rest * us_per_s fits while f < 9.2e12
        if (whole_s > INT64_MAX / us_per_s || whole_s < -(INT64_MAX / us_per_s))
            frame_timer.elapsed_us = whole_s > 0 ? INT64_MAX : -INT64_MAX;
        else
            frame_timer.elapsed_us = whole_s * us_per_s + rest * us_per_s / f;
    }
    frame_timer.elapsed_ms = static_cast<double>(frame_timer.elapsed_us) / 1000.0;
}

uint8_t init_precise_timer(uint8_t enable)
{
    if (enable == 0) {
        hires_timer = 0;
        use_secondary_timer = 1;
        return hires_timer;
    }
    hires_timer = 0;
    hires_first_frame = 1;
    frame_timer.frequency = 0;
    frame_timer.frequency = static_cast<int64_t>(sys::counter_frequency());
    if (frame_timer.frequency > 0) {
        hires_timer = 1;
        use_secondary_timer = 0;
    } else {
        use_secondary_timer = 1;
    }
    return hires_timer;
}

void refresh_timer_frequency()
{
    qpf_refresh_count += 1;
    if (qpf_refresh_count > 60) {
        frame_timer.frequency = static_cast<int64_t>(sys::counter_frequency());
        qpf_refresh_count = 0;
    }
}

void pace_frame(int8_t state)
{
    double period = frame_period_ms;
    frame_ms_int = 15;
    if (state == state_intro_frames) {
        period = video_period_ms;
        frame_ms_int = 45;
    }

    if (hires_timer) {
        timer_now();
        if (frame_timer.elapsed_ms < static_cast<double>(frame_ms_int)) {
            uint32_t d = frame_ms_int - static_cast<uint32_t>(std::floor(frame_timer.elapsed_ms));
            if (d > 2 && d <= frame_ms_int) sys::sleep_ms(d - 1);
        }
        do {
            timer_now();
        } while (frame_timer.elapsed_ms < period);
        refresh_timer_frequency();
        frame_timer.start = static_cast<int64_t>(sys::counter());
        return;
    }

    uint32_t diff = sys::tick_ms() - last_tick;  // unsigned: a wrap gives a large difference
    if (diff < frame_ms_int) sys::sleep_ms(frame_ms_int - diff);
    last_tick = sys::tick_ms();
}

}  // namespace shell
