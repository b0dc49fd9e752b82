#pragma once
// Writing the generated data under an output folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mkdata {

// The data version of the game the sample data is made for.
constexpr uint32_t sample_data_version = 6;

// Writes a file of the output, making its folders; false with a message on
// stderr when it cannot.
bool write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// OUT/data: sounds (samples and music), graphic (font and texture packs),
// opdata (key stream, settings, shaders) and episode 1's record.
bool write_data(const std::string& out_dir);

// The intro video, pack5.vkd: intro_frame_count full-screen JPEG frames,
// some four seconds at 45 ms a frame. Empty when it cannot be made.
constexpr int intro_frame_count = 96;
std::vector<uint8_t> intro_video_file();

// OUT/data/opdata/update_data1.vku and update_data2.vku: a sample update for
// the data update at start (a new layer for one level, a changed and a new
// picture in pack 1). Written after write_data, over it.
bool write_sample_update(const std::string& out_dir);

// OUT/pictures/<name>.png for every picture of pack 1, made and checked.
bool write_loose_pictures(const std::string& out_dir);

}  // namespace mkdata
