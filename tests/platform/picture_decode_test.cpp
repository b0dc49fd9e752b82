// Picture decoding, JPEG and the 2-D matrices, without a device.
#include "platform/gfx/picture_decode.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <turbojpeg.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/gfx/gfx.h"

namespace {

using bytes = std::vector<uint8_t>;

// Writes `v` little-endian, low byte first, as BMP header fields are stored: 0x01020304 at `at`
// gives the bytes 04 03 02 01.
void put32(bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A BMP written the way other programs write them, from BGRA pixels (top row
// first), independently of encode_bmp.
bytes make_bmp(int w, int h, int bits, bool top_down, const bytes& bgra, uint32_t compression = 0,
               const uint32_t* masks = nullptr)
{
    // BMP rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits is 9 bytes, rounded up to
    // 12; at 32 bits it is already 12.
    size_t row = (static_cast<size_t>(w) * (bits / 8) + 3) & ~size_t{3};
    // Pixels follow the 14-byte file header and the 40-byte info header; the three 32-bit masks,
    // when given, add 12 bytes, so the offset becomes 66.
    size_t offset = 54 + (masks ? 12 : 0);
    bytes b(offset + row * h, 0);
    b[0] = 'B';
    b[1] = 'M';
    // Standard BMP header fields: the total size at 2, the pixel offset at 10, the info header
    // size at 14, the width at 18, the height at 22, the plane count at 26, the bits per pixel at
    // 28 and the compression at 30.
    put32(b, 2, static_cast<uint32_t>(b.size()));
    put32(b, 10, static_cast<uint32_t>(offset));
    put32(b, 14, 40);
    put32(b, 18, static_cast<uint32_t>(w));
    // A negative height marks rows stored top row first; a positive one means bottom row first.
    put32(b, 22, static_cast<uint32_t>(top_down ? -h : h));
    b[26] = 1;
    b[28] = static_cast<uint8_t>(bits);
    put32(b, 30, compression);
    if (masks)
        for (int i = 0; i < 3; i++) put32(b, 54 + 4 * i, masks[i]);
    for (int y = 0; y < h; y++) {
        // Bottom-up files hold the picture's last row first: with h = 2, picture row 0 goes to
        // file row 1.
        uint8_t* dst = b.data() + offset + row * (top_down ? y : h - 1 - y);
        for (int x = 0; x < w; x++)
            for (int c = 0; c < bits / 8; c++) dst[x * (bits / 8) + c] = bgra[(y * w + x) * 4 + c];
    }
    return b;
}

// 3 x 2 pixels, B, G, R, A, with every channel different.
const bytes sample = {10, 20, 30, 255, 40, 50, 60, 128, 70, 80, 90, 0,
                      1,  2,  3,  4,   100, 110, 120, 130, 200, 210, 220, 230};

// The expected pixels when the file carries no usable alpha: `sample` with every fourth byte set
// to 255.
bytes sample_opaque()
{
    bytes b = sample;
    for (size_t i = 3; i < b.size(); i += 4) b[i] = 255;
    return b;
}

// Matches the write-callback shape of stb_image_write; `context` is the vector to which each chunk
// is appended.
void append(void* context, void* data, int size)
{
    auto* out = static_cast<bytes*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

bytes make_png(int w, int h, const bytes& bgra)
{
    bytes rgba = bgra;
    // stb writes RGBA, so B and R are swapped in each pixel; alpha and G stay where they are.
    for (size_t i = 0; i < rgba.size(); i += 4) std::swap(rgba[i], rgba[i + 2]);
    bytes out;
    stbi_write_png_to_func(append, &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

bytes make_jpeg(int w, int h, uint8_t b, uint8_t g, uint8_t r)
{
    bytes bgrx(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < bgrx.size(); i += 4) {
        bgrx[i] = b;
        bgrx[i + 1] = g;
        bgrx[i + 2] = r;
        bgrx[i + 3] = 255;
    }
    tjhandle tj = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // A single solid colour at 4:4:4 and quality 95; the tests allow each decoded channel to be
    // within 2 of it.
    tjCompress2(tj, bgrx.data(), w, w * 4, h, TJPF_BGRX, &jpeg, &size, TJSAMP_444, 95, 0);
    bytes out(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(tj);
    return out;
}

TEST(PictureDecode, BmpOfEveryKindGivesTheSamePixels)
{
    // Red in bits 16–23, green in 8–15, blue in 0–7: the same layout as plain 32-bit BGRA, so this
    // file must decode to exactly `sample`.
    const uint32_t bgra_masks[3] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu};
    struct row {
        const char* name;
        bytes file;
        bytes expected;
    };
    const row rows[] = {
        {"24 bottom-up", make_bmp(3, 2, 24, false, sample), sample_opaque()},
        {"24 top-down", make_bmp(3, 2, 24, true, sample), sample_opaque()},
        {"32 bottom-up", make_bmp(3, 2, 32, false, sample), sample},
        {"32 top-down", make_bmp(3, 2, 32, true, sample), sample},
        {"32 bit fields", make_bmp(3, 2, 32, false, sample, 3, bgra_masks), sample},
    };
    // Each row's `name` is streamed into its failure messages, so a failing row identifies itself.
    for (const row& r : rows) {
        gfx::picture pic;
        ASSERT_TRUE(gfx::decode_picture(r.file.data(), r.file.size(), &pic)) << r.name;
        EXPECT_EQ(pic.width, 3) << r.name;
        EXPECT_EQ(pic.height, 2) << r.name;
        EXPECT_EQ(pic.bgra, r.expected) << r.name;
    }
}

TEST(PictureDecode, Bmp32WithoutAnyAlphaIsOpaque)
{
    bytes clear = sample;
    // With every alpha byte zero the decoder must treat the file as having no alpha and return 255
    // throughout.
    for (size_t i = 3; i < clear.size(); i += 4) clear[i] = 0;
    bytes file = make_bmp(3, 2, 32, false, clear);
    gfx::picture pic;
    ASSERT_TRUE(gfx::decode_picture(file.data(), file.size(), &pic));
    EXPECT_EQ(pic.bgra, sample_opaque());
}

TEST(PictureDecode, PngAndJpeg)
{
    // PNG is lossless and keeps alpha, so the decoded bytes must match `sample` exactly, alpha
    // included.
    bytes png = make_png(3, 2, sample);
    gfx::picture pic;
    ASSERT_TRUE(gfx::decode_picture(png.data(), png.size(), &pic));
    EXPECT_EQ(pic.width, 3);
    EXPECT_EQ(pic.height, 2);
    EXPECT_EQ(pic.bgra, sample);

    // A 16 x 8 solid block; the loop below accepts a drift of 2 per channel from JPEG's lossy
    // coding.
    bytes jpeg = make_jpeg(16, 8, 40, 120, 200);
    ASSERT_TRUE(gfx::decode_picture(jpeg.data(), jpeg.size(), &pic));
    EXPECT_EQ(pic.width, 16);
    EXPECT_EQ(pic.height, 8);
    for (size_t i = 0; i < pic.bgra.size(); i += 4) {
        EXPECT_NEAR(pic.bgra[i], 40, 2);
        EXPECT_NEAR(pic.bgra[i + 1], 120, 2);
        EXPECT_NEAR(pic.bgra[i + 2], 200, 2);
        EXPECT_EQ(pic.bgra[i + 3], 255);
    }
}

// Every broken file must be refused, and the refusal must leave the picture reset to width 0 with
// no pixels.
TEST(PictureDecode, BadInputIsRefusedWhole)
{
    bytes png = make_png(3, 2, sample);
    bytes bmp = make_bmp(3, 2, 32, false, sample);
    bytes jpeg = make_jpeg(16, 8, 40, 120, 200);

    bytes bmp16 = bmp;
    // Byte 28 is bits per pixel; 16 bits is a depth the decoder must refuse.
    bmp16[28] = 16;
    bytes bmp_rle = bmp;
    // Byte 30 is the compression field; 1 is a compressed kind that must be refused.
    bmp_rle[30] = 1;
    // Red in the low byte: the reverse of the accepted BGRA masks.
    const uint32_t rgba_masks[3] = {0x000000FFu, 0x0000FF00u, 0x00FF0000u};
    bytes bmp_odd_masks = make_bmp(3, 2, 32, false, sample, 3, rgba_masks);
    bytes bmp_offset = bmp;
    // A pixel offset near 4 GiB, far past the file's end; adding it to any position must not wrap
    // round into range.
    put32(bmp_offset, 10, 0xFFFFFFF0u);
    // Declared sizes far beyond the bytes that follow, or beyond any picture.
    bytes bmp_huge = bmp;
    // 16384 x 16384 at 4 bytes is 1 GiB of pixels declared, against 24 bytes present.
    put32(bmp_huge, 18, 16384);
    put32(bmp_huge, 22, 16384);
    bytes bmp_wide = bmp;
    // 20000 pixels per row at 32 bits is 80000 bytes per row, with only 24 pixel bytes in the
    // file.
    put32(bmp_wide, 18, 20000);
    bytes bmp_min_height = bmp;
    // The lowest int32 height; negating it to get a top-down row count would overflow.
    put32(bmp_min_height, 22, static_cast<uint32_t>(INT32_MIN));
    // Width 00 01 00 00 big-endian, that is 65536.
    bytes png_huge = png;  // IHDR width and height at 16 and 20, big-endian
    png_huge[16] = 0x00;
    png_huge[17] = 0x01;
    png_huge[18] = 0x00;
    png_huge[19] = 0x00;
    // 0x4000 = 16384 on each side; 16384 x 16384 x 4 bytes = 1 GiB.
    bytes png_vast = png;  // each side allowed, the area not: 1 GiB of pixels
    png_vast[18] = png_vast[22] = 0x40;
    png_vast[19] = png_vast[23] = 0x00;
    png_vast[16] = png_vast[17] = png_vast[20] = png_vast[21] = 0x00;
    bytes png_long_chunk = png;  // the IHDR chunk's length far past the end
    // The chunk length is big-endian at bytes 8–11, so setting its top byte to 0x35 makes it at
    // least 0x35000000.
    png_long_chunk[8] = 0x35;
    bytes png_bad = png;
    // Scrambles everything from byte 40 up to the last 12 bytes, keeping the signature, the IHDR
    // chunk and the end of the file intact.
    for (size_t i = 40; i < png_bad.size() - 12; i++) png_bad[i] ^= 0x5A;
    bytes jpeg_bad = jpeg;
    // Keeps the two-byte JPEG start marker and overwrites the header segments after it.
    for (size_t i = 2; i < 40; i++) jpeg_bad[i] = 0x11;

    struct row {
        const char* name;
        bytes file;
    };
    const row rows[] = {
        {"empty", {}},
        {"unknown kind", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}},
        {"png truncated", bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
        {"png header only", bytes(png.begin(), png.begin() + 8)},
        {"png corrupt data", png_bad},
        {"png huge", png_huge},
        {"png vast", png_vast},
        {"png chunk past the end", png_long_chunk},
        {"bmp truncated", bytes(bmp.begin(), bmp.end() - 1)},
        {"bmp header only", bytes(bmp.begin(), bmp.begin() + 20)},
        {"bmp 16 bits", bmp16},
        {"bmp compressed", bmp_rle},
        {"bmp other masks", bmp_odd_masks},
        {"bmp offset past end", bmp_offset},
        {"bmp huge", bmp_huge},
        {"bmp too wide", bmp_wide},
        {"bmp lowest height", bmp_min_height},
        {"jpeg truncated", bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2))},
        {"jpeg corrupt header", jpeg_bad},
    };
    for (const row& r : rows) {
        gfx::picture pic;
        // A nonzero width set beforehand, so the check below proves that a failed decode clears
        // it.
        pic.width = 99;
        EXPECT_FALSE(gfx::decode_picture(r.file.data(), r.file.size(), &pic)) << r.name;
        EXPECT_EQ(pic.width, 0) << r.name;
        EXPECT_TRUE(pic.bgra.empty()) << r.name;
    }
}

TEST(PictureDecode, EncodedBmpReadsBack)
{
    // `12` is the row pitch in bytes, 3 pixels x 4; reading back must return every byte, alpha
    // included.
    bytes file = gfx::encode_bmp(3, 2, sample.data(), 12);
    gfx::picture pic;
    ASSERT_TRUE(gfx::decode_picture(file.data(), file.size(), &pic));
    EXPECT_EQ(pic.bgra, sample);
}

// Four quadrants of different colours, in rows `pitch` bytes apart; the
// bytes past each row are 0xEE.
bytes quadrants(int w, int h, int pitch)
{
    // Quadrant colours as B, G, R; the index is 2 for the bottom half plus 1 for the right half.
    const uint8_t colours[4][3] = {{200, 100, 50}, {10, 20, 240}, {30, 220, 40}, {128, 128, 128}};
    // Every byte starts as 0xEE, so the padding past `w * 4` in each row stays 0xEE.
    bytes px(static_cast<size_t>(pitch) * h, 0xEE);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // For w = 48, h = 32: the pixel (30, 20) is in the right and bottom halves, so it
            // takes colour 3, the grey.
            const uint8_t* c = colours[(y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0)];
            uint8_t* p = px.data() + static_cast<size_t>(y) * pitch + x * 4;
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
            p[3] = 0;  // unused by the encoder
        }
    return px;
}

TEST(Jpeg, FrameEncodedAndDecodedBackIntoALockedPitch)
{
    const int w = 48, h = 32;
    // A source pitch 16 bytes longer than its pixels, so the encoder must step by the pitch and
    // not by the width.
    bytes source = quadrants(w, h, w * 4 + 16);
    bytes jpeg;
    ASSERT_TRUE(gfx::jpeg_encode(source.data(), w, h, w * 4 + 16, 90, &jpeg));

    // Full-resolution colour, as the screenshots keep it.
    tjhandle tj = tjInitDecompress();
    int hw = 0, hh = 0, subsampling = -1, colourspace = -1;
    // Reads only the header, to check that the chroma is stored at full resolution (4:4:4).
    ASSERT_EQ(tjDecompressHeader3(tj, jpeg.data(), jpeg.size(), &hw, &hh, &subsampling, &colourspace), 0);
    tjDestroy(tj);
    EXPECT_EQ(subsampling, TJSAMP_444);

    gfx::jpeg_decoder* decoder = gfx::jpeg_decoder_create();
    ASSERT_NE(decoder, nullptr);
    int fw = 0, fh = 0;
    ASSERT_TRUE(gfx::jpeg_size(decoder, jpeg.data(), jpeg.size(), &fw, &fh));
    EXPECT_EQ(fw, w);
    EXPECT_EQ(fh, h);
    // Decoded twice by the same decoder into a destination whose rows are
    // longer than the picture's: each row lands at its pitch, and the bytes
    // past it stay as they were.
    const int pitch = w * 4 + 24;
    // Two runs check that one decoder can be reused.
    for (int run = 0; run < 2; run++) {
        // 0x77 filler, so any byte the decoder writes past a row's 192 picture bytes shows in the
        // check at the end.
        bytes locked(static_cast<size_t>(pitch) * h, 0x77);
        ASSERT_TRUE(gfx::jpeg_decode(decoder, jpeg.data(), jpeg.size(), locked.data(), w, h, pitch));
        bytes expected = quadrants(w, h, pitch);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                // Away from the edges between the quadrants.
                if (std::abs(x - w / 2) < 4 || std::abs(y - h / 2) < 4) continue;
                const uint8_t* got = locked.data() + static_cast<size_t>(y) * pitch + x * 4;
                const uint8_t* want = expected.data() + static_cast<size_t>(y) * pitch + x * 4;
                for (int c = 0; c < 3; c++) ASSERT_NEAR(got[c], want[c], 6) << x << "," << y << " run " << run;
                // Alpha must be 255 on output although the source's fourth bytes were 0.
                ASSERT_EQ(got[3], 255);
            }
        // Bytes 192–215 of each row must still be 0x77.
        for (int y = 0; y < h; y++)
            for (int x = w * 4; x < pitch; x++) ASSERT_EQ(locked[static_cast<size_t>(y) * pitch + x], 0x77);
    }
    gfx::jpeg_decoder_release(decoder);
}

TEST(Jpeg, WhatDoesNotFitOrDecodeIsRefused)
{
    const int w = 32, h = 16;
    bytes source = quadrants(w, h, w * 4);
    bytes jpeg;
    ASSERT_TRUE(gfx::jpeg_encode(source.data(), w, h, w * 4, 70, &jpeg));
    bytes damaged = jpeg;
    for (size_t i = 2; i < 40; i++) damaged[i] = 0x11;

    gfx::jpeg_decoder* decoder = gfx::jpeg_decoder_create();
    ASSERT_NE(decoder, nullptr);
    struct row {
        const char* name;
        const bytes* file;
        size_t size;
        int width, height, pitch;
    } rows[] = {
        {"narrower destination", &jpeg, jpeg.size(), w - 1, h, w * 4},
        {"lower destination", &jpeg, jpeg.size(), w, h - 1, w * 4},
        {"rows shorter than the picture's", &jpeg, jpeg.size(), w, h, w * 4 - 4},
        {"damaged header", &damaged, damaged.size(), w, h, w * 4},
        {"empty", &jpeg, 0, w, h, w * 4},
    };
    for (const row& r : rows) {
        // A buffer of the picture's exact size, filled with 0x77; each refusal must leave every
        // byte untouched.
        bytes locked(static_cast<size_t>(w) * 4 * h, 0x77);
        EXPECT_FALSE(gfx::jpeg_decode(decoder, r.file->data(), r.size, locked.data(), r.width, r.height, r.pitch))
            << r.name;
        EXPECT_EQ(locked, bytes(locked.size(), 0x77)) << r.name;
    }
    bytes locked(static_cast<size_t>(w) * 4 * h);
    // A null decoder must be refused, and releasing null must be accepted.
    EXPECT_FALSE(gfx::jpeg_decode(nullptr, jpeg.data(), jpeg.size(), locked.data(), w, h, w * 4));
    gfx::jpeg_decoder_release(decoder);
    gfx::jpeg_decoder_release(nullptr);

    // Nothing to compress: no file, and the output left empty.
    bytes out = {1, 2, 3};
    // `out` starts non-empty, so these checks prove that a refused encode clears it; width 0 and
    // quality 101 must both be refused.
    EXPECT_FALSE(gfx::jpeg_encode(source.data(), 0, h, w * 4, 70, &out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(gfx::jpeg_encode(source.data(), w, h, w * 4, 101, &out));
    EXPECT_TRUE(out.empty());
}

// Row vectors: scaling about its centre, rotation about its centre, then the
// translation; a positive angle turns x toward y (clockwise on screen).
TEST(Matrix, Transformation2dAsComposedByHand)
{
    // Row-vector convention: [x y 1] times the matrix, so (dx, dy) is the third row.
    auto apply = [](const gfx::matrix2d& m, float x, float y) {
        return std::pair<float, float>{x * m.m11 + y * m.m21 + m.dx, x * m.m12 + y * m.m22 + m.dy};
    };
    struct row {
        float scx, scy, sx, sy, rcx, rcy, angle, tx, ty;
        float x, y, ex, ey;
    };
    const float half_pi = 1.57079632679f;
    // Last row traced: (11, 0) scaled by 2 about (10, 0) gives (12, 0); a quarter turn about (10,
    // 0) turns the offset (2, 0) into (0, 2), giving (10, 2); adding (1, 1) gives (11, 3).
    const row rows[] = {
        {0, 0, 1, 1, 0, 0, 0, 0, 0, 3, 4, 3, 4},
        {0, 0, 2, 3, 0, 0, 0, 0, 0, 3, 4, 6, 12},
        {10, 10, 2, 2, 0, 0, 0, 0, 0, 12, 10, 14, 10},      // scaling keeps its centre
        {0, 0, 1, 1, 0, 0, half_pi, 0, 0, 1, 0, 0, 1},      // x turns to +y
        {0, 0, 1, 1, 5, 5, half_pi, 0, 0, 6, 5, 5, 6},      // about the rotation centre
        {0, 0, 1, 1, 0, 0, 0, 7, -2, 1, 1, 8, -1},
        {10, 0, 2, 2, 10, 0, half_pi, 1, 1, 11, 0, 11, 3},  // all three, in order
    };
    for (const row& r : rows) {
        gfx::matrix2d m = gfx::matrix_transformation_2d(r.scx, r.scy, r.sx, r.sy, r.rcx, r.rcy, r.angle, r.tx, r.ty);
        auto [x, y] = apply(m, r.x, r.y);
        EXPECT_NEAR(x, r.ex, 1e-4) << r.x << "," << r.y;
        EXPECT_NEAR(y, r.ey, 1e-4) << r.x << "," << r.y;
    }
}

}  // namespace
