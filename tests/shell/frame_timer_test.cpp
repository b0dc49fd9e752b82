#include "shell/frame_timer.h"

#include <gtest/gtest.h>

#include "core/wall_clock.h"
#include "tests/support/game_fixture.h"

namespace {

using test_support::GameTest;

class FrameTimerTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        shell::reset_frame_timer();
    }
    // Starts a frame period at the current fake time, lets the frame take
    // `work_us`, paces it, and returns the sleeps it asked for.
    std::vector<std::string> pace_after(uint64_t work_us, int8_t state)
    {
        shell::frame_timer.start = static_cast<int64_t>(sys::counter());
        sys::advance_fake_clock_ns(work_us * 1000);
        record::clear();
        shell::pace_frame(state);
        std::vector<std::string> sleeps;
        for (const std::string& line : record::lines())
            if (line.rfind("sys.sleep", 0) == 0) sleeps.push_back(line);
        return sleeps;
    }
};

TEST_F(FrameTimerTest, CounterPacingSleepsOneMillisecondLessThenBusyWaits)
{
    ASSERT_EQ(shell::init_precise_timer(1), 1);
    struct row {
        uint64_t work_us;
        int8_t state;
        const char* sleep;  // nullptr: no sleep
    };
    const row rows[] = {
        {5000, 2, "sys.sleep ms=9"},     // 15 - 5 = 10 whole ms left: sleep 9
        {12500, 2, "sys.sleep ms=2"},    // 15 - 12 = 3: sleep 2
        {13200, 2, nullptr},             // 15 - 13 = 2: too little to sleep
        {20000, 2, nullptr},             // late: neither sleep nor wait
        {5000, 15, "sys.sleep ms=39"},   // the intro video's 45 ms period
        {0, -128, "sys.sleep ms=14"},    // an undefined state is paced too
    };
    for (const row& r : rows) {
        auto sleeps = pace_after(r.work_us, r.state);
        if (r.sleep) {
            ASSERT_EQ(sleeps.size(), 1u) << r.work_us;
            EXPECT_EQ(sleeps[0], r.sleep);
        } else {
            EXPECT_TRUE(sleeps.empty()) << r.work_us;
        }
        double period = r.state == 15 ? 45.0 : 16.6666;
        EXPECT_GE(shell::frame_timer.elapsed_ms, r.work_us >= period * 1000 ? r.work_us / 1000.0 : period);
        // The busy-wait ends within a few counter readings of the period.
        if (r.work_us / 1000.0 < period) {
            EXPECT_LT(shell::frame_timer.elapsed_ms, period + 0.2);
        }
        EXPECT_EQ(shell::frame_ms_int, r.state == 15 ? 45u : 15u);
    }
}

TEST_F(FrameTimerTest, NextPeriodStartsAtTheEndOfTheWait)
{
    shell::init_precise_timer(1);
    pace_after(1000, 2);
    int64_t end_of_wait = shell::frame_timer.start;
    EXPECT_GE(end_of_wait, shell::frame_timer.now);
    EXPECT_LE(end_of_wait - shell::frame_timer.now, 100000);  // one creep of the fake clock
}

TEST_F(FrameTimerTest, MillisecondTimerDoesNotCatchUp)
{
    shell::init_precise_timer(0);
    ASSERT_EQ(shell::hires_timer, 0);
    EXPECT_EQ(shell::use_secondary_timer, 1);
    shell::last_tick = sys::tick_ms();
    // A frame of 40 ms: no sleep, the next frame starts at once.
    sys::advance_fake_clock_ns(40000000);
    record::clear();
    shell::pace_frame(2);
    EXPECT_EQ(record::count("sys.sleep"), 0);
    EXPECT_EQ(shell::last_tick, sys::tick_ms());
    // A frame of 5 ms sleeps the 10 left of 15.
    sys::advance_fake_clock_ns(5000000);
    shell::pace_frame(2);
    EXPECT_EQ(record::find("sys.sleep"), "sys.sleep ms=10");
    EXPECT_EQ(shell::last_tick, sys::tick_ms());
}

TEST_F(FrameTimerTest, LongPauseIsMeasuredWholeAndEndsTheWaitAtOnce)
{
    // Hours without a frame (the window in the background): the microsecond
    // conversion must not overflow, and the frame after it must not wait.
    shell::init_precise_timer(1);
    const uint64_t hour_ns = 3600ull * 1000000000ull;
    for (uint64_t hours : {3ull, 8ull, 24ull * 365ull}) {
        sys::advance_fake_clock_ns(5 * 24 * hour_ns);  // the machine has been up a while
        shell::frame_timer.start = static_cast<int64_t>(sys::counter());
        sys::advance_fake_clock_ns(hours * hour_ns);
        shell::timer_now();
        int64_t ticks = shell::frame_timer.now - shell::frame_timer.start;
        EXPECT_EQ(shell::frame_timer.elapsed_us, ticks / 1000) << hours;
        EXPECT_GE(shell::frame_timer.elapsed_ms, hours * 3600.0 * 1000.0) << hours;

        record::clear();
        int64_t before = static_cast<int64_t>(sys::counter());
        shell::pace_frame(2);
        EXPECT_EQ(record::count("sys.sleep"), 0) << hours;
        EXPECT_LT(shell::frame_timer.start - before, 1000000) << hours;  // a few readings, not hours
    }
}

TEST_F(FrameTimerTest, FrequencyIsReadAgainEvery61stFrame)
{
    shell::init_precise_timer(1);
    for (int i = 0; i < 60; i++) shell::refresh_timer_frequency();
    EXPECT_EQ(shell::qpf_refresh_count, 60);
    shell::refresh_timer_frequency();
    EXPECT_EQ(shell::qpf_refresh_count, 0);
}

TEST_F(FrameTimerTest, ClockHours)
{
    struct row {
        int hour, minute;
        int h24, h12;
    };
    const row rows[] = {{14, 5, 14, 2}, {12, 0, 12, 0}, {0, 0, 0, 0}, {23, 59, 23, 11}, {11, 30, 11, 11}};
    for (const row& r : rows) {
        sys::local_time_fields t{2026, 12, 16, r.hour, r.minute, 7};
        sys::set_fake_local_time(&t);
        shell::update_clock();
        EXPECT_EQ(shell::clock_hour24, r.h24);
        EXPECT_EQ(shell::clock_hour12, r.h12);
        EXPECT_EQ(shell::clock_minute, r.minute);
        EXPECT_EQ(shell::clock_second, 7);
    }
}

}  // namespace
