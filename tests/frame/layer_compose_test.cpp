#include "frame/layer_compose.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

uint32_t over(uint32_t destination, uint32_t source)
{
    uint8_t d[4], s[4];
    std::memcpy(d, &destination, 4);  // little-endian: B, G, R, A
    std::memcpy(s, &source, 4);
    frame::compose_pixel_over(d, s);
    uint32_t out;
    std::memcpy(&out, d, 4);
    return out;
}

TEST(LayerCompose, OverRule)
{
    struct row {
        uint32_t d, s, expected;
    };
    const row rows[] = {
        {0x11223344, 0x00FFFFFF, 0x11223344},  // transparent source keeps the destination
        {0x80102030, 0xFFABCDEF, 0xFFABCDEF},  // opaque source replaces colour and alpha
        {0x00000000, 0x80C86432, 0x80C86432},  // half source over nothing: its own colour and alpha
        {0x00FFFFFF, 0x40030201, 0x40030201},
        {0xFF0000FF, 0x8000FF00, 0xFF00807E},  // half green over opaque blue, truncated
    };
    for (const row& r : rows) EXPECT_EQ(over(r.d, r.s), r.expected) << std::hex << r.d << " " << r.s;

    // Every colour of a half-transparent source over nothing comes through exactly.
    for (uint32_t a = 1; a < 255; a++)
        for (uint32_t c = 0; c < 256; c += 5) {
            uint32_t s = a << 24 | c << 16 | c << 8 | c;
            ASSERT_EQ(over(0, s), s) << a << " " << c;
        }
}

TEST(LayerCompose, LayerBClearsTransparentDestinationPixelsLayerADoesNot)
{
    std::vector<uint8_t> dst(1920 * 1080 * 4, 0), src(1920 * 1080 * 4, 0);
    const uint8_t hidden[4] = {9, 8, 7, 0};  // colour under alpha 0
    std::memcpy(dst.data(), hidden, 4);
    frame::layer_lock d{nullptr, {1920 * 4, dst.data()}}, s{nullptr, {1920 * 4, src.data()}};
    frame::compose_locked_over(&d, &s, false);
    EXPECT_EQ(std::memcmp(dst.data(), hidden, 4), 0);
    frame::compose_locked_over(&d, &s, true);
    EXPECT_EQ(dst[0] | dst[1] | dst[2] | dst[3], 0);
}

}  // namespace
