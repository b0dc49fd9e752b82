#pragma once
// Random whole numbers from the C-runtime generator the game seeds once.
#include <cstdint>

namespace shell {

// a to b inclusive (a <= b).
int32_t random_between(int32_t a, int32_t b);
// The same numbers; its bound b + 1 is never reached.
int32_t random_between_capped(int32_t a, int32_t b);
// The character's idle timer := 10,000 + a random number from 0 to 5,000.
void reset_idle_timer(int32_t character);

}  // namespace shell
