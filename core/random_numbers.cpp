/*
 * Random ranges come from the C-runtime generator by a remainder.
 */
#include "core/random_numbers.h"

#include "core/level_records.h"
#include "platform/system/system.h"

namespace shell {

// The span b - a + 1 is the modulus: for 0 and 5000 the remainder is 0..5000, then shifted by a.
int32_t random_between(int32_t a, int32_t b) { return sys::crt_rand() % (b - a + 1) + a; }

int32_t random_between_capped(int32_t a, int32_t b) { return random_between(a, b); }

void reset_idle_timer(int32_t character)
{
    level::characters[character].idle_timer = 10000 + random_between(0, 5000);
}

}  // namespace shell
