// What is on the virtual X server's screen, for the end-to-end tests: the
// root window read back, compared with the intro video's frames and with
// screenshots. Pictures are compared as 240 x 135 thumbnails (8 x 8 blocks
// averaged), which is quick and forgives JPEG differences between decoders.
#include "tests/e2e/e2e_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
// The picture decoder and writer: the system's stb library, built optimised.
#include <stb_image.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// 1920 / 8 = 240 and 1080 / 8 = 135 exactly, so every block is whole and no edge pixels are left
// over.
constexpr int full_w = 1920, full_h = 1080, block = 8;
constexpr int thumb_w = full_w / block, thumb_h = full_h / block;
// Mean difference per channel below which two pictures show the same frame,
// and above which they are plainly different pictures.
constexpr double same_picture = 6.0, different_picture = 12.0;

// Packed 8-bit R, G, B triples, row after row, so rgb holds width * height * 3 bytes.
struct rgb_picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

using thumbnail = std::vector<float>;

// Each thumbnail value is the mean of one channel over one 8 x 8 block. For example, a block with
// 32 red pixels at 255 and 32 at 0 gives 127.5. A picture of any other size gives an empty
// thumbnail, which difference scores as 255.
thumbnail make_thumbnail(const rgb_picture& p)
{
    if (p.width != full_w || p.height != full_h) return {};
    thumbnail t(static_cast<size_t>(thumb_w) * thumb_h * 3, 0.0f);
    for (int y = 0; y < full_h; ++y)
        for (int x = 0; x < full_w; ++x)
            for (int c = 0; c < 3; ++c)
                t[(static_cast<size_t>(y / block) * thumb_w + x / block) * 3 + c] +=
                    p.rgb[(static_cast<size_t>(y) * full_w + x) * 3 + c];
    // The sums stay exact in float, since the largest is 64 x 255 = 16,320.
    for (float& v : t) v /= block * block;
    return t;
}

// The mean absolute difference over all 240 x 135 x 3 = 97,200 values. An empty or mismatched
// thumbnail gets 255, the largest possible mean, so it never passes as the same picture.
double difference(const thumbnail& a, const thumbnail& b)
{
    if (a.empty() || a.size() != b.size()) return 255;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::fabs(a[i] - b[i]);
    return sum / static_cast<double>(a.size());
}

bool decode(const uint8_t* data, size_t size, rgb_picture* out)
{
    int w = 0, h = 0, n = 0;
    // Asking for 3 channels makes stb convert grey or alpha pictures to RGB, so the copy below
    // always takes w * h * 3 bytes.
    unsigned char* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 3);
    if (!px) return false;
    out->width = w;
    out->height = h;
    out->rgb.assign(px, px + static_cast<size_t>(w) * h * 3);
    stbi_image_free(px);
    return true;
}

bool load(const char* path, rgb_picture* out)
{
    std::ifstream f(path, std::ios::binary);
    // A missing file reads as no bytes, so load fails without calling the decoder.
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    return !bytes.empty() && decode(bytes.data(), bytes.size(), out);
}

// The root window of $DISPLAY.
bool grab_screen(rgb_picture* out)
{
    // A null name means $DISPLAY. Each grab opens and closes its own connection.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    // ZPixmap with AllPlanes returns the root window in the server's own pixel layout, and the
    // masks below take the channels out of it.
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    bool ok = image != nullptr;
    if (ok) {
        out->width = attributes.width;
        out->height = attributes.height;
        out->rgb.resize(static_cast<size_t>(out->width) * out->height * 3);
        // Shifts the mask down to its lowest set bit, then scales that field to 0..255. For a mask
        // of 0xF800 the shift is 11 and the mask 31, so a field value of 16 gives 16 * 255 / 31 =
        // 131. An empty mask gives 0.
        auto channel = [](unsigned long pixel, unsigned long mask) {
            int shift = 0;
            while (mask && !(mask & 1)) {
                mask >>= 1;
                ++shift;
            }
            return static_cast<uint8_t>(mask ? ((pixel >> shift) & mask) * 255 / mask : 0);
        };
        for (int y = 0; y < out->height; ++y)
            for (int x = 0; x < out->width; ++x) {
                unsigned long pixel = XGetPixel(image, x, y);
                uint8_t* p = &out->rgb[(static_cast<size_t>(y) * out->width + x) * 3];
                p[0] = channel(pixel, image->red_mask);
                p[1] = channel(pixel, image->green_mask);
                p[2] = channel(pixel, image->blue_mask);
            }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return ok;
}

bool save_png(const char* path, const rgb_picture& p)
{
    return stbi_write_png(path, p.width, p.height, 3, p.rgb.data(), p.width * 3) != 0;
}

std::vector<uint8_t> read_all(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

uint32_t u32_at(const std::vector<uint8_t>& b, size_t at)
{
    // Little-endian. The top byte is cast before the shift by 24 so it does not land in int's sign
    // bit. The caller must keep at + 4 within b.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The frames of pack5.vkd, each whole JPEG file, in order.
bool intro_frames(const std::string& folder, std::vector<std::vector<uint8_t>>* frames)
{
    // The layout read here is a 4-byte count, 4 bytes left unread, the count 4-byte frame sizes,
    // and then the frames back to back. With count 2 and sizes 100 and 200, the frames lie at
    // 16..116 and 116..316.
    std::vector<uint8_t> file = read_all(folder + "/data/graphic/pack5.vkd");
    if (file.size() < 8) return false;
    uint32_t count = u32_at(file, 0);
    // Computed in size_t so a huge count cannot wrap. Once this check passes, every size read in
    // the loop lies inside the file.
    size_t at = 8 + 4 * static_cast<size_t>(count);
    if (at > file.size()) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t size = u32_at(file, 8 + 4 * static_cast<size_t>(i));
        // Compared against the bytes left rather than at + size, so the sum cannot overflow.
        if (size > file.size() - at) return false;
        frames->emplace_back(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + size));
        at += size;
    }
    return true;
}

}  // namespace

int watch_intro(const std::string& folder, int seconds, const char* png)
{
    std::vector<std::vector<uint8_t>> frames;
    if (!intro_frames(folder, &frames)) {
        fprintf(stderr, "no intro video in %s\n", folder.c_str());
        return 2;
    }
    // A looped video repeats its frames: each distinct one is decoded once,
    // on several threads, before the video starts.
    std::set<std::vector<uint8_t>> distinct(frames.begin(), frames.end());
    // The pointers stay valid because distinct is not changed after this point.
    std::vector<const std::vector<uint8_t>*> jobs;
    for (const auto& f : distinct) jobs.push_back(&f);
    std::vector<thumbnail> thumbnails(jobs.size());
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    auto worker = [&] {
        // next++ hands each index to exactly one thread, and a thread stops once it draws an index
        // past the end.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            rgb_picture p;
            // A failed decode leaves p at 0 x 0, so its thumbnail is empty, and ok turns the whole
            // call into a 2.
            if (!decode(jobs[i]->data(), jobs[i]->size(), &p)) ok = false;
            // Each slot is written by one thread only, and the vector was sized beforehand, so no
            // lock is needed.
            thumbnails[i] = make_thumbnail(p);
        }
    };
    std::vector<std::thread> threads;
    for (int k = 0; k < 6; ++k) threads.emplace_back(worker);
    for (std::thread& t : threads) t.join();
    if (!ok) return 2;
    // Frame indices, so a frame that stays on screen over many polls counts once.
    std::set<size_t> seen;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        rgb_picture screen;
        if (!grab_screen(&screen)) return 2;
        thumbnail t = make_thumbnail(screen);
        size_t best = 0;
        // A screen that is not 1920 x 1080 scores 255 against every frame and never matches.
        double best_difference = 255;
        for (size_t i = 0; i < thumbnails.size(); ++i) {
            double d = difference(t, thumbnails[i]);
            if (d < best_difference) {
                best_difference = d;
                best = i;
            }
        }
        if (best_difference <= same_picture) {
            seen.insert(best);
            // Two different frames seen: the video plays.
            if (seen.size() >= 2) return save_png(png, screen) ? 0 : 2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Reached only when the time runs out. 1 tells this apart from the errors, which return 2.
    fprintf(stderr, "no intro frame on the screen within %d s (%zu seen)\n", seconds, seen.size());
    return 1;
}

int grab(const char* png)
{
    rgb_picture screen;
    // The PNG is written only if the grab succeeded.
    return grab_screen(&screen) && save_png(png, screen) ? 0 : 2;
}

int differ(const char* a, const char* b)
{
    rgb_picture pa, pb;
    if (!load(a, &pa) || !load(b, &pb)) return 2;
    double d = difference(make_thumbnail(pa), make_thumbnail(pb));
    printf("%.1f\n", d);
    // Pictures between 6.0 and 12.0 are neither the same nor plainly different, and they also give
    // 1.
    return d >= different_picture ? 0 : 1;
}

// The count becomes frames * times, and header bytes 4..7 are kept. The size table is repeated
// times over, then the frame bytes, so the i-th size still matches the i-th frame. For example, 3
// frames twice gives a count of 6, sizes s0 s1 s2 s0 s1 s2, and frames f0 f1 f2 f0 f1 f2.
int loop_intro(const std::string& folder, int times)
{
    std::vector<std::vector<uint8_t>> frames;
    if (!intro_frames(folder, &frames) || times < 1) return 2;
    // intro_frames passed, so the file holds at least 8 + 4 * count bytes and both slices below
    // are in range.
    std::vector<uint8_t> file = read_all(folder + "/data/graphic/pack5.vkd");
    uint32_t count = static_cast<uint32_t>(frames.size()) * static_cast<uint32_t>(times);
    std::vector<uint8_t> out(file.begin(), file.begin() + 8);
    std::memcpy(out.data(), &count, 4);
    for (int t = 0; t < times; ++t)
        out.insert(out.end(), file.begin() + 8, file.begin() + 8 + 4 * static_cast<long>(frames.size()));
    for (int t = 0; t < times; ++t)
        for (const auto& f : frames) out.insert(out.end(), f.begin(), f.end());
    // The unnamed stream closes at the end of the statement, so the file is flushed before the
    // return.
    std::ofstream(folder + "/data/graphic/pack5.vkd", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return 0;
}
