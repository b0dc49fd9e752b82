#include "platform/system/system.h"

namespace sys {

namespace {
uint32_t rand_state = 1;  // the C runtime's state before any srand
}

void crt_srand(uint32_t seed) { rand_state = seed; }

int crt_rand()
{
    rand_state = rand_state * 214013u + 2531011u;
    return static_cast<int>((rand_state >> 16) & 0x7FFF);
}

}  // namespace sys
