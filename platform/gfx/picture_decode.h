#pragma once
// Pictures in memory to 32-bit pixels: PNG, BMP and JPEG, told apart by their
// first bytes. Both graphics back ends decode through this, so a picture that
// the game cannot show is refused the same way in tests as on screen.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

struct picture {
    int width = 0, height = 0;
    std::vector<uint8_t> bgra;  // width x height x 4, row 0 at the top
};

// Largest side and area accepted; a header that declares more is refused
// before any allocation (a few bytes of compressed data could otherwise ask
// for gigabytes).
constexpr int max_picture_side = 16384;
constexpr int64_t max_picture_pixels = 8192 * 4096;

bool decode_picture(const void* data, size_t size, picture* out);
// The same for a file (a game path).
bool decode_picture_file(const char* path, picture* out);

// A 32-bit BMP file of the pixels (bottom-up rows, as BMP files store them).
std::vector<uint8_t> encode_bmp(int width, int height, const uint8_t* bgra, int pitch);

}  // namespace gfx
