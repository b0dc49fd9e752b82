#include "tools/mkdata/sample_key.h"

#include "tools/mkdata/xorshift.h"

namespace mkdata {

namespace {

struct stream {
    xorshift32 r;
    uint8_t next() { return static_cast<uint8_t>(r.next() >> 24); }
};

}  // namespace

std::array<uint8_t, 1024> sample_key_table()
{
    std::array<uint8_t, 1024> table{};
    stream r{{0x5EED1234u}};
    // No zero bytes: a zero would leave its positions unmasked.
    for (uint8_t& b : table)
        do b = r.next();
        while (b == 0);
    return table;
}

std::array<uint8_t, 100> sample_level_key_starts()
{
    std::array<uint8_t, 100> starts{};
    stream r{{0x0BADF00Du}};
    for (uint8_t& b : starts) b = r.next();
    return starts;
}

}  // namespace mkdata
