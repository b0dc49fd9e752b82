// JPEG through TurboJPEG: screenshots are compressed here, and pictures and
// video frames decoded. The one place that calls the library.
#include <turbojpeg.h>

#include "platform/gfx/gfx.h"

namespace gfx {

// Owns one TurboJPEG decompress handle; make it with jpeg_decoder_create, free it with
// jpeg_decoder_release, and reuse it across jpeg_size and jpeg_decode calls.
struct jpeg_decoder {
    tjhandle tj;
};

// Compresses rows of 4-byte BGRX pixels with full-resolution chroma (4:4:4) and the fast DCT,
// using a handle that lives only for this call; success means out ended up holding bytes.
bool jpeg_encode(const uint8_t* bgrx, int width, int height, int pitch, int quality, std::vector<uint8_t>* out)
{
    out->clear();
    tjhandle tj = tjInitCompress();
    if (!tj) return false;
    unsigned char* jpeg = nullptr;  // allocated by the compressor
    unsigned long size = 0;
    int result =
        tjCompress2(tj, bgrx, width, pitch, height, TJPF_BGRX, &jpeg, &size, TJSAMP_444, quality, TJFLAG_FASTDCT);
    if (result == 0 && jpeg && size > 0) out->assign(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(tj);
    return !out->empty();
}

jpeg_decoder* jpeg_decoder_create()
{
    tjhandle tj = tjInitDecompress();
    return tj ? new jpeg_decoder{tj} : nullptr;
}

void jpeg_decoder_release(jpeg_decoder* d)
{
    if (!d) return;
    tjDestroy(d->tj);
    delete d;
}

// Reads only the header; width and height are zeroed first and again on any failure, so callers
// see 0 x 0 whenever this returns false.
bool jpeg_size(jpeg_decoder* d, const void* data, size_t size, int* width, int* height)
{
    *width = *height = 0;
    // Lengths above 0xFFFFFFFF are refused before the cast to unsigned long below.
    if (!d || !data || size == 0 || size > 0xFFFFFFFFul) return false;
    int subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(d->tj, static_cast<const unsigned char*>(data), static_cast<unsigned long>(size), width,
                            height, &subsampling, &colourspace) != 0 ||
        *width <= 0 || *height <= 0) {
        *width = *height = 0;
        return false;
    }
    return true;
}

bool jpeg_decode(jpeg_decoder* d, const void* data, size_t size, uint8_t* bgra, int width, int height, int pitch)
{
    int w = 0, h = 0;
    if (!bgra || !jpeg_size(d, data, size, &w, &h)) return false;
    // The picture is decoded at its own size into the top-left of the caller's buffer, which must
    // be at least that large and whose rows must hold w pixels; e.g. a 100x50 JPEG into 128x64 at
    // pitch 512 passes.
    if (w > width || h > height || pitch / 4 < w) return false;
    return tjDecompress2(d->tj, static_cast<const unsigned char*>(data), static_cast<unsigned long>(size), bgra, w,
                         pitch, h, TJPF_BGRA, TJFLAG_FASTDCT) == 0;
}

}  // namespace gfx
