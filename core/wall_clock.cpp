/*
 * Copies the local time into shared clock globals, which other code reads after each update_clock
 * call.
 */
#include "core/wall_clock.h"

#include "platform/system/system.h"

namespace shell {

int32_t clock_hour24 = 0, clock_hour12 = 0, clock_minute = 0, clock_second = 0;

void update_clock()
{
    sys::local_time_fields t = sys::local_time_now();
    clock_hour24 = t.hour;
    // The range is 0 to 11: 13 gives 1, and noon and midnight both give 0.
    clock_hour12 = t.hour > 11 ? t.hour - 12 : t.hour;
    clock_minute = t.minute;
    clock_second = t.second;
}

}  // namespace shell
