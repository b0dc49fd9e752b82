/*
 * Reads the intro video's header and frame table from an open file and checks them, and builds the
 * same layout from a list of frames; the frames themselves are read elsewhere, using the sizes and
 * offsets kept in intro_video_header.
 */
#include "files/intro_video_file.h"

#include <cstring>

#include "platform/system/system.h"

namespace files {

const char intro_video_path[] = "data\\graphic\\pack5.vkd";

bool read_intro_video_header(int fd, intro_video_header* out, const char** why)
{
    *out = intro_video_header{};
    // The size comes from seeking to the end; the seek back to 0 below then positions the read.
    out->file_size = sys::file_seek(fd, 0, sys::seek_end);
    uint32_t head[2];
    if (out->file_size < intro_video_header_size || sys::file_seek(fd, 0, sys::seek_set) != 0 ||
        sys::file_read(fd, head, sizeof head) != static_cast<int>(sizeof head)) {
        *why = "shorter than its header";
        return false;
    }
    out->frame_count = head[0];
    out->max_frame_size = head[1];
    if (out->frame_count == 0) {
        *why = "no frames";
        return false;
    }
    // 100 frames put frame 0 at 8 + 4 * 100 = 408.
    out->first_frame = intro_video_header_size + 4 * static_cast<int64_t>(out->frame_count);
    // Keeping first_frame within INT32_MAX also bounds frame_count * 4, so the 32-bit byte count
    // below cannot wrap and fits the int that the read's result is compared with.
    if (out->first_frame > out->file_size || out->first_frame > INT32_MAX) {
        *why = "frame table runs past the end of the file";
        return false;
    }
    // The largest frame is the frame buffer's size: it must be a size some
    // frame of this file can have.
    if (out->max_frame_size == 0 || out->max_frame_size > out->file_size - out->first_frame) {
        *why = "largest frame size does not fit the file";
        return false;
    }
    out->frame_sizes.resize(out->frame_count);
    uint32_t bytes = out->frame_count * 4;
    if (sys::file_read(fd, out->frame_sizes.data(), bytes) != static_cast<int>(bytes)) {
        *why = "frame table unreadable";
        return false;
    }
    return true;
}

std::vector<uint8_t> make_intro_video(const std::vector<std::vector<uint8_t>>& frames)
{
    uint32_t head[2] = {static_cast<uint32_t>(frames.size()), 0};
    std::vector<uint32_t> sizes;
    for (const std::vector<uint8_t>& f : frames) {
        sizes.push_back(static_cast<uint32_t>(f.size()));
        // head[1] ends as the largest frame's size; with no frames the count is 0, which the
        // reader refuses.
        if (sizes.back() > head[1]) head[1] = sizes.back();
    }
    std::vector<uint8_t> out(sizeof head + sizes.size() * 4);
    std::memcpy(out.data(), head, sizeof head);
    if (!sizes.empty()) std::memcpy(out.data() + sizeof head, sizes.data(), sizes.size() * 4);
    for (const std::vector<uint8_t>& f : frames) out.insert(out.end(), f.begin(), f.end());
    return out;
}

}  // namespace files
