/*
 * Builds one-colour test pictures as encoded file bytes. solid_bgra turns an ARGB number into B,
 * G, R, A pixel bytes; the BMP maker passes these to the game's own encoder, and the PNG maker
 * reorders them for stb's writer. The JPEG maker builds R, G, B bytes itself. The stb writers hand
 * back chunks of output that a callback appends to a vector.
 */
#pragma once
// Small pictures for the tests: one colour, as PNG or BMP file bytes.
#include <stb/stb_image_write.h>

#include <cstdint>
#include <vector>

#include "platform/gfx/picture_decode.h"

namespace test_support {

inline std::vector<uint8_t> solid_bgra(int width, int height, uint32_t argb)
{
    // Widening to size_t before multiplying keeps large sizes from overflowing int. For
    // 0xFF102030, each pixel becomes 0x30, 0x20, 0x10, 0xFF.
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = argb & 0xFF;
        px[i + 1] = (argb >> 8) & 0xFF;
        px[i + 2] = (argb >> 16) & 0xFF;
        px[i + 3] = argb >> 24;
    }
    return px;
}

inline std::vector<uint8_t> make_bmp(int width, int height, uint32_t argb)
{
    std::vector<uint8_t> px = solid_bgra(width, height, argb);
    return gfx::encode_bmp(width, height, px.data(), width * 4);
}

// A PNG of the given B, G, R, A pixels.
inline std::vector<uint8_t> make_png_of(int width, int height, std::vector<uint8_t> rgba)
{
    // stb reads R first, so swapping bytes 0 and 2 of each pixel turns B, G, R, A into R, G, B, A.
    // The vector is taken by value, so the caller's pixels stay unchanged.
    for (size_t i = 0; i < rgba.size(); i += 4) std::swap(rgba[i], rgba[i + 2]);
    std::vector<uint8_t> out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* o = static_cast<std::vector<uint8_t>*>(context);
            o->insert(o->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

inline std::vector<uint8_t> make_png(int width, int height, uint32_t argb)
{
    return make_png_of(width, height, solid_bgra(width, height, argb));
}

// A JPEG of one colour (baseline, quality 95).
inline std::vector<uint8_t> make_jpeg(int width, int height, uint32_t argb)
{
    std::vector<uint8_t> rgb;
    for (int i = 0; i < width * height; ++i) {
        rgb.push_back(static_cast<uint8_t>(argb >> 16));
        rgb.push_back(static_cast<uint8_t>(argb >> 8));
        rgb.push_back(static_cast<uint8_t>(argb));
    }
    std::vector<uint8_t> out;
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
            auto* o = static_cast<std::vector<uint8_t>*>(context);
            o->insert(o->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, width, height, 3, rgb.data(), 95);
    return out;
}

}  // namespace test_support
