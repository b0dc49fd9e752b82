// stb_image_write compiled here with zlib as its compressor: its own deflate
// takes seconds for the large atlases.
#include <zlib.h>

#include <cstdlib>

namespace {

unsigned char* zlib_compress(unsigned char* data, int data_len, int* out_len, int /*quality*/)
{
    uLongf size = compressBound(static_cast<uLong>(data_len));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out) return nullptr;
    if (compress2(out, &size, data, static_cast<uLong>(data_len), 6) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *out_len = static_cast<int>(size);
    return out;
}

}  // namespace

#define STBIW_ZLIB_COMPRESS zlib_compress
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "tools/mkdata/canvas.h"

namespace mkdata {

std::vector<uint8_t> encode_png(const canvas& c)
{
    // One filter for every row: trying all five costs more than the bytes it saves.
    stbi_write_force_png_filter = 0;
    std::vector<uint8_t> rgba(c.bgra.size());
    for (size_t i = 0; i < c.bgra.size(); i += 4) {
        rgba[i] = c.bgra[i + 2];
        rgba[i + 1] = c.bgra[i + 1];
        rgba[i + 2] = c.bgra[i];
        rgba[i + 3] = c.bgra[i + 3];
    }
    std::vector<uint8_t> out;
    auto sink = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    if (!stbi_write_png_to_func(sink, &out, c.width, c.height, 4, rgba.data(), c.width * 4)) out.clear();
    return out;
}

}  // namespace mkdata
