#pragma once
// The wall clock that the clock decorations show, read once a level frame.
#include <cstdint>

namespace shell {

extern int32_t clock_hour24, clock_hour12, clock_minute, clock_second;

void update_clock();

}  // namespace shell
