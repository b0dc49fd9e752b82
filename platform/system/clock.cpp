/*
 * Provides a monotonic nanosecond counter, a millisecond tick and a sleep, each switchable to a
 * fake clock for tests. In fake mode, counter and sleep_ms read and advance fake_ns and both call
 * the optional hook, so a test can act each time the game reads the time or sleeps. tick_ms reads
 * fake_ns without calling the hook.
 */
#include <ctime>
#include <cerrno>

#include "platform/record/record_log.h"
#include "platform/system/system.h"

namespace sys {

namespace {
bool fake_clock = false;
uint64_t fake_ns = 0;
void (*fake_clock_hook)() = nullptr;

uint64_t real_ns()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Seconds times 10^9 plus nanoseconds, as one 64-bit count.
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}
}  // namespace

uint64_t counter()
{
    if (!fake_clock) return real_ns();
    if (fake_clock_hook) fake_clock_hook();
    return fake_ns;
}

uint64_t counter_frequency() { return 1000000000ull; }

uint32_t tick_ms()
{
    // Wraps every 49.7 days, as the millisecond timer the game was paced by.
    uint64_t ns = fake_clock ? fake_ns : real_ns();
    // 5,000,000,000 ns gives 5000. The cast to 32 bits is what makes it wrap.
    return static_cast<uint32_t>(ns / 1000000ull);
}

void sleep_ms(uint32_t ms)
{
    if (fake_clock) {
        record::addf("sys.sleep ms=%u", ms);
        // A fake sleep returns at once, having logged itself and moved the clock forward.
        fake_ns += static_cast<uint64_t>(ms) * 1000000ull;
        if (fake_clock_hook) fake_clock_hook();
        return;
    }
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // nanosleep writes the remaining time back into ts, so a sleep cut short by a signal resumes
    // with only what is left.
    while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
    }
}

void use_fake_clock(bool fake)
{
    // Each switch restarts fake time at 0 and drops any hook.
    fake_clock = fake;
    fake_ns = 0;
    fake_clock_hook = nullptr;
}

void advance_fake_clock_ns(uint64_t ns) { fake_ns += ns; }

void set_fake_clock_hook(void (*hook)()) { fake_clock_hook = hook; }

}  // namespace sys
