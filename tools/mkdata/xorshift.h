#pragma once
// The generator's one random stream: xorshift32 from a fixed seed, so that
// every run and machine makes the same data.
#include <cstdint>

namespace mkdata {

struct xorshift32 {
    uint32_t s;
    uint32_t next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    float unit() { return (next() >> 8) / 16777216.0f; }  // 0..1
};

}  // namespace mkdata
