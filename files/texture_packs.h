#pragma once
// The three texture packs "data\graphic\pack1.vkd" (general pictures),
// pack2.vkd (animations) and pack3.vkd (book pictures), and the episode
// picture file gdata2.vkd. The packs stay open from loading until exit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace files {

constexpr int pack_general = 1;
constexpr int pack_animation = 2;
constexpr int pack_book = 3;
constexpr int pack_count = 3;

constexpr uint8_t image_masked_png = 0;
constexpr uint8_t image_masked_bmp = 1;

// A pack file: "VK_IMG_PKG", u16 count, the directory, then the blobs.
constexpr int pack_magic_size = 10;
constexpr int pack_directory_offset = 12;

struct texture_pack_entry {
    char name[20];  // file name without folders, NUL-terminated when shorter
    uint8_t image_type;
    uint8_t source_flag;  // only while a pack is rebuilt
    uint8_t unused[2];
    uint32_t stamp;
    uint32_t offset;  // XOR mask on disk
    uint32_t size;    // XOR mask on disk
    uint32_t mask;
};
static_assert(sizeof(texture_pack_entry) == 40);
static_assert(offsetof(texture_pack_entry, image_type) == 20);
static_assert(offsetof(texture_pack_entry, stamp) == 24);
static_assert(offsetof(texture_pack_entry, offset) == 28);
static_assert(offsetof(texture_pack_entry, mask) == 36);

struct texture_pack {
    int fd = -1;
    uint16_t count = 0;
    std::vector<texture_pack_entry> directory;  // unmasked
    int64_t file_size = 0;
};
// Packs 1 to 3 at index 0 to 2.
extern texture_pack texture_packs[pack_count];

// Opens the three packs and reads their directories. Entries that point past
// the end of their file are kept with size 0, so that reading them misses.
// False, with nothing left open, when a pack cannot be opened.
bool open_texture_packs();
// Reads the count and the directory of the pack open in pack->fd and unmasks
// it, with the same cuts as open_texture_packs. False when it cannot be read.
bool read_pack_directory(texture_pack* pack);
void close_texture_packs();
// Index of the first entry named exactly `name`, or -1.
int find_pack_entry(int pack, const char* name);
// The entry, or null when pack or index is out of range.
const texture_pack_entry* pack_entry(int pack, int index);
// Reads the entry's blob into buffer (entry size bytes) and unmasks it by
// its type. False when the entry is empty, the read is short or the blob is
// too short for its mask.
bool read_pack_entry(int pack, int index, uint8_t* buffer);

// Entry names are compared within their 20 bytes.
bool entry_name_equals(const char (&entry_name)[20], const char* name);

// XORs offset and size with the entry's mask: on disk <-> in memory.
void toggle_entry_mask(texture_pack_entry* entry);

// A picture for the pack writer: the blob as it is to be stored (already
// masked when its type says so).
struct pack_picture {
    std::string name;
    uint8_t image_type;
    uint32_t stamp;
    uint32_t mask;
    std::vector<uint8_t> blob;
};
// The picture's directory entry for a blob stored at `offset`, masked as on
// disk.
texture_pack_entry make_pack_entry(const pack_picture& picture, uint32_t offset);
// The whole pack file for the pictures, in order.
std::vector<uint8_t> make_texture_pack(const std::vector<pack_picture>& pictures);

// The episode picture file: an 11-byte header, 10 entries, the blobs.
constexpr int episode_image_header_size = 11;
constexpr int episode_image_entry_count = 10;

struct episode_image_entry {
    char name[20];
    uint32_t offset;
    uint32_t size;
    uint8_t image_type;  // 1 masked BMP, anything else masked PNG
    uint8_t unused[3];
};
static_assert(sizeof(episode_image_entry) == 32);
static_assert(offsetof(episode_image_entry, offset) == 20);
static_assert(offsetof(episode_image_entry, image_type) == 28);

// The whole gdata2.vkd for up to ten pictures (names and types as given,
// blobs already masked; stamps and masks are not stored).
std::vector<uint8_t> make_episode_image_file(const std::vector<pack_picture>& pictures);

}  // namespace files
