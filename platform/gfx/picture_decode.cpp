/*
 * Turns PNG, BMP or JPEG bytes into a top-down BGRA picture, and writes BGRA pixels back out as a
 * 32-bit BMP. decode_picture picks a decoder by the first bytes, and each decoder reads the
 * declared width and height and checks them with size_accepted before allocating pixels. PNG goes
 * through stb_image and is swizzled from RGBA, BMP is parsed by hand, and JPEG goes through the
 * TurboJPEG wrapper. decode_picture_file reads a whole file through the sys calls and hands it to
 * decode_picture.
 */
#include "platform/gfx/picture_decode.h"

#include <stb/stb_image.h>

#include <cstring>

#include "platform/gfx/gfx.h"
#include "platform/system/system.h"

namespace gfx {

namespace {

// Little-endian reads; p[3] is widened before its shift so bit 31 lands in an unsigned value
// rather than a signed int.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The area is taken in 64 bits so it cannot overflow; e.g. 16384x1 passes, while 8192x4097 fails
// on area (33,562,624 > 33,554,432) although both sides are within the limit.
bool size_accepted(int w, int h)
{
    return w > 0 && h > 0 && w <= max_picture_side && h <= max_picture_side &&
           static_cast<int64_t>(w) * h <= max_picture_pixels;
}

// Every chunk after the signature lies inside the file. The decoder sizes
// its buffer by a chunk's declared length before reading it, so a damaged
// length would make it ask for up to gigabytes.
bool png_chunks_inside(const uint8_t* data, size_t size)
{
    // Skips the 8-byte signature; each chunk is a big-endian length, a type, the data and a 4-byte
    // CRC, so it takes 12 bytes plus its data.
    size_t at = 8;
    while (at + 12 <= size) {
        const uint32_t length = (static_cast<uint32_t>(data[at]) << 24) | (data[at + 1] << 16) | (data[at + 2] << 8) | data[at + 3];
        // Compared as a subtraction so at + 12 + length cannot wrap; the loop guard keeps size -
        // at - 12 from going below zero.
        if (length > size - at - 12) return false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
        at += 12 + static_cast<size_t>(length);
    }
    // Running out of bytes before an IEND chunk also refuses the file.
    return false;
}

bool decode_png(const uint8_t* data, size_t size, picture* out)
{
    // stb_image takes an int length, hence the 0x7FFFFFFF cap.
    if (size > 0x7FFFFFFF || !png_chunks_inside(data, size)) return false;
    int w = 0, h = 0, n = 0;
    // Reads only the header, so the size check happens before stb allocates any pixels.
    if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &n)) return false;
    if (!size_accepted(w, h)) return false;
    // Asking for 4 channels makes stb return RGBA whatever the source layout, so the swap loop can
    // step 4 bytes at a time.
    stbi_uc* rgba = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    if (!rgba) return false;
    out->width = w;
    out->height = h;
    // RGBA to BGRA in one pass over the pixels.
    const size_t bytes = static_cast<size_t>(w) * h * 4;
    out->bgra.resize(bytes);
    uint8_t* to = out->bgra.data();
    for (size_t i = 0; i < bytes; i += 4) {
        to[i] = rgba[i + 2];
        to[i + 1] = rgba[i + 1];
        to[i + 2] = rgba[i];
        to[i + 3] = rgba[i + 3];
    }
    stbi_image_free(rgba);
    return true;
}

// Uncompressed BMP, 24 or 32 bits, bottom-up (positive height) or top-down.
bool decode_bmp(const uint8_t* data, size_t size, picture* out)
{
    // 54 bytes is the 14-byte file header plus a 40-byte info header, the least this reader needs.
    if (size < 54) return false;
    uint32_t pixel_offset = le32(data + 10);
    uint32_t header_size = le32(data + 14);
    if (header_size < 40 || 14 + static_cast<size_t>(header_size) > size) return false;
    int32_t w = static_cast<int32_t>(le32(data + 18));
    int32_t h = static_cast<int32_t>(le32(data + 22));
    uint16_t bits = le16(data + 28);
    uint32_t compression = le32(data + 30);
    bool top_down = h < 0;
    if (top_down) {
        if (h < -max_picture_side) return false;  // also keeps -h from overflowing
        h = -h;
    }
    if (!size_accepted(w, h)) return false;
    if (bits != 24 && bits != 32) return false;
    // 0 plain; 3 bit fields, accepted for 32 bits in the usual BGRA order
    // only (the masks follow a 40-byte header, or sit inside a longer one).
    if (compression != 0 && !(compression == 3 && bits == 32)) return false;
    if (compression == 3) {
        if (size < 14 + 40 + 12) return false;
        // The red, green and blue masks must be exactly this BGRA layout; any other order is
        // refused rather than remapped.
        if (le32(data + 54) != 0x00FF0000u || le32(data + 58) != 0x0000FF00u || le32(data + 62) != 0x000000FFu)
            return false;
    }
    // Rows are padded to a multiple of 4 bytes; e.g. a 3-pixel 24-bit row is 9 bytes, rounded up
    // to 12.
    size_t row_bytes = (static_cast<size_t>(w) * (bits / 8) + 3) & ~static_cast<size_t>(3);
    // pixel_offset is checked first so size - pixel_offset cannot wrap; with w and h capped,
    // row_bytes * h stays far inside size_t.
    if (pixel_offset > size || row_bytes * static_cast<size_t>(h) > size - pixel_offset) return false;

    out->width = w;
    out->height = h;
    out->bgra.assign(static_cast<size_t>(w) * h * 4, 0);
    // A 32-bit BMP whose alpha bytes are all zero means "no alpha": opaque.
    bool any_alpha = false;
    for (int y = 0; y < h; y++) {
        // Bottom-up files store the last screen row first, so output row y reads file row h - 1 -
        // y.
        const uint8_t* src = data + pixel_offset + row_bytes * static_cast<size_t>(top_down ? y : h - 1 - y);
        uint8_t* dst = out->bgra.data() + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; x++) {
            dst[x * 4 + 0] = src[0];
            dst[x * 4 + 1] = src[1];
            dst[x * 4 + 2] = src[2];
            dst[x * 4 + 3] = bits == 32 ? src[3] : 255;
            if (bits == 32 && src[3] != 0) any_alpha = true;
            src += bits / 8;
        }
    }
    if (bits == 32 && !any_alpha)
        for (size_t i = 3; i < out->bgra.size(); i += 4) out->bgra[i] = 255;
    return true;
}

// A decoder is made per call and released on every path; a null one from a failed create makes
// jpeg_size fail, and on any failure out is reset so no half-filled pixels are returned.
bool decode_jpeg(const uint8_t* data, size_t size, picture* out)
{
    jpeg_decoder* decoder = jpeg_decoder_create();
    int w = 0, h = 0;
    bool ok = jpeg_size(decoder, data, size, &w, &h) && size_accepted(w, h);
    if (ok) {
        out->width = w;
        out->height = h;
        out->bgra.assign(static_cast<size_t>(w) * h * 4, 0);
        // Pitch w * 4 is exactly one row of the freshly sized buffer, so jpeg_decode's size and
        // pitch checks hold.
        ok = jpeg_decode(decoder, data, size, out->bgra.data(), w, h, w * 4);
    }
    jpeg_decoder_release(decoder);
    if (!ok) *out = picture{};
    return ok;
}

}  // namespace

// out is cleared first, so it is empty after every refusal; fewer than 4 bytes cannot carry any of
// the signatures checked.
bool decode_picture(const void* data, size_t size, picture* out)
{
    *out = picture{};
    const uint8_t* p = static_cast<const uint8_t*>(data);
    if (!p || size < 4) return false;
    if (p[0] == 0x89 && p[1] == 'P' && p[2] == 'N' && p[3] == 'G') return decode_png(p, size, out);
    if (p[0] == 'B' && p[1] == 'M') return decode_bmp(p, size, out);
    if (p[0] == 0xFF && p[1] == 0xD8) return decode_jpeg(p, size, out);
    return false;
}

bool decode_picture_file(const char* path, picture* out)
{
    *out = picture{};
    int64_t size = sys::file_size(path);
    // Sizes of zero or below and above 0x7FFFFFFF are refused; the cap also lets the size fit the
    // 32-bit read length.
    if (size <= 0 || size > 0x7FFFFFFF) return false;
    int fd = sys::file_open(path, sys::open_read);
    if (fd < 0) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    int n = sys::file_read(fd, bytes.data(), static_cast<uint32_t>(size));
    sys::file_close(fd);
    // A short read makes n differ from size, so the file is refused rather than partly decoded.
    return n == size && decode_picture(bytes.data(), bytes.size(), out);
}

// Writes a 54-byte header, then rows of width * 4 bytes in bottom-up order; 4-byte pixels keep
// every row a multiple of 4, so no padding is needed, and rows are read from bgra at pitch stride,
// so the source rows may be wider than width.
std::vector<uint8_t> encode_bmp(int width, int height, const uint8_t* bgra, int pitch)
{
    size_t row = static_cast<size_t>(width) * 4;
    size_t pixels = row * static_cast<size_t>(height);
    std::vector<uint8_t> file(54 + pixels, 0);
    uint8_t* h = file.data();
    auto put32 = [](uint8_t* at, uint32_t v) {
        at[0] = v & 0xFF;
        at[1] = (v >> 8) & 0xFF;
        at[2] = (v >> 16) & 0xFF;
        at[3] = (v >> 24) & 0xFF;
    };
    h[0] = 'B';
    h[1] = 'M';
    put32(h + 2, static_cast<uint32_t>(file.size()));
    put32(h + 10, 54);
    put32(h + 14, 40);
    put32(h + 18, static_cast<uint32_t>(width));
    put32(h + 22, static_cast<uint32_t>(height));
    // Offset 26 is the plane count and 28 the bit depth; the other fields, compression included,
    // stay zero, meaning uncompressed.
    h[26] = 1;
    h[28] = 32;
    put32(h + 34, static_cast<uint32_t>(pixels));
    for (int y = 0; y < height; y++)
        memcpy(file.data() + 54 + row * static_cast<size_t>(height - 1 - y), bgra + static_cast<size_t>(y) * pitch, row);
    return file;
}

}  // namespace gfx
