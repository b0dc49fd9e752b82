// Fuzz targets: the data update's two files and the intro video's frame
// table, read as the start-up reads them.
#include <numeric>

#include "files/intro_video_file.h"
#include "files/update_files.h"
#include "platform/system/system.h"
#include "tests/fuzz/fuzz_targets.h"

namespace fuzz {

namespace {

// The input as the file at path, open for reading.
int open_input(const char* path, const uint8_t* data, size_t size)
{
    // The readers take a file descriptor, so the fuzz bytes are first written under the path each
    // reader is given and then opened for reading.
    put_file(path, data, size);
    return sys::file_open(path, sys::open_read);
}

// With two episodes, the level check below accepts levels 0 to 19, ten for each installed episode.
constexpr int32_t installed_episodes = 2;

}  // namespace

void level_update(const uint8_t* data, size_t size)
{
    const int fd = open_input(files::level_update_path, data, size);
    files::level_update_file file;
    const char* why = nullptr;
    const bool ok = files::read_level_update(fd, installed_episodes, &file, &why);
    sys::file_close(fd);
    // A refusal must come with a reason. A success may leave `why` set.
    check(ok || why, "a refusal without a reason");
    if (!ok) return;
    // A file the reader accepts must report exactly the number of bytes it was given.
    check(file.size == static_cast<int64_t>(size), "the file's size");
    for (const files::update_level_record& r : file.records) {
        check(r.level >= 0 && r.level < installed_episodes * 10, "a level outside the installed episodes");
        // The sum is kept in 64 bits so that a hostile set of layer sizes cannot wrap. Its offset
        // is widened the same way before the end-of-file test.
        const int64_t layers = std::accumulate(std::begin(r.layer_size), std::end(r.layer_size), int64_t{0});
        // An offset of 0 stands for a record with no new layers, so only nonzero offsets must fit.
        // For example, a record at offset 100 with layers of 4 and 2 bytes needs a file of at
        // least 106 bytes.
        check(r.data_offset == 0 || static_cast<int64_t>(r.data_offset) + layers <= file.size,
              "new layers beyond the end of the file");
    }
}

void pack_update(const uint8_t* data, size_t size)
{
    const int fd = open_input(files::pack_update_path, data, size);
    files::pack_update_file file;
    const char* why = nullptr;
    const bool ok = files::read_pack_update(fd, &file, &why);
    sys::file_close(fd);
    check(ok || why, "a refusal without a reason");
    if (!ok) return;
    for (const auto& pack : file.entries)
        for (const files::texture_pack_entry& e : pack)
            check(static_cast<int64_t>(e.offset) + e.size <= file.size, "a picture beyond the end of the file");
}

void intro_video(const uint8_t* data, size_t size)
{
    const int fd = open_input(files::intro_video_path, data, size);
    files::intro_video_header header;
    const char* why = nullptr;
    const bool ok = files::read_intro_video_header(fd, &header, &why);
    sys::file_close(fd);
    check(ok || why, "a refusal without a reason");
    if (!ok) return;
    // An accepted header has at least one frame and one size entry for each frame.
    check(header.frame_count > 0 && header.frame_sizes.size() == header.frame_count, "the frame table");
    check(header.first_frame <= header.file_size, "a frame table beyond the end of the file");
    // The largest frame must be nonzero and no larger than the bytes that follow the frame table.
    check(header.max_frame_size > 0 && header.max_frame_size <= header.file_size - header.first_frame,
          "a frame buffer larger than the frames");
}

seed_list level_update_seeds()
{
    files::level_layer_blobs layers;
    layers[0] = {1, 2, 3, 4};
    layers[3] = {5, 6};
    // The seed has two records: level 3, with bytes in layers 0 and 3 (4 and 2 bytes), and level
    // 14 with no layers. Both lie below the 20 levels of two episodes.
    return {files::make_level_update(6, {{3, 6, 6, layers}, {14, 5, 0, {}}})};
}

seed_list pack_update_seeds()
{
    std::vector<files::pack_picture> packs[files::pack_count];
    // One picture each in packs 0 and 2, with 3 and 4 bytes of data. The other packs are left
    // empty.
    packs[0].push_back({"a.vkg", 0, 1, 0x55, {1, 2, 3}});
    packs[2].push_back({"page1.vkg", 0, 2, 0, {4, 5, 6, 7}});
    return {files::make_pack_update(6, packs)};
}

seed_list intro_video_seeds()
{
    // Three frames of 4, 3 and 5 bytes, so an accepted header should show three frames and a
    // largest frame of 5.
    return {files::make_intro_video({{0xFF, 0xD8, 1, 2}, {0xFF, 0xD8, 3}, {0xFF, 0xD8, 4, 5, 6}})};
}

}  // namespace fuzz
