#pragma once
// The intro video "data\graphic\pack5.vkd": u32 frame count, u32 size of the
// largest frame, the u32 size of every frame, then the frames back to back,
// each a whole JPEG file, in playing order. Not masked.
#include <cstdint>
#include <vector>

namespace files {

extern const char intro_video_path[];
constexpr int intro_video_header_size = 8;

struct intro_video_header {
    uint32_t frame_count = 0;
    uint32_t max_frame_size = 0;  // the size of the frame buffer
    std::vector<uint32_t> frame_sizes;
    int64_t file_size = 0;
    int64_t first_frame = 0;  // offset of frame 0, after the table
};

// Reads the header and the frame table of the file open in fd and checks
// them against the file: at least one frame, a table inside the file, and a
// largest frame size above 0 that fits in what follows the table. False,
// with the reason in *why, on the first fault. Frame sizes are checked one by
// one as the frames are read.
bool read_intro_video_header(int fd, intro_video_header* out, const char** why);

// The whole file for the frames, in order.
std::vector<uint8_t> make_intro_video(const std::vector<std::vector<uint8_t>>& frames);

}  // namespace files
