#pragma once
// The two files a data update comes in, in "data\opdata\":
//   update_data1.vku: new layer pictures for single levels, with version
//     marks that also reset those levels' results;
//   update_data2.vku: new or changed pictures for the three texture packs.
// Both start with the data version they were made for. They are read whole
// and checked against their own size before anything installed is touched.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/layer_pictures.h"
#include "files/texture_packs.h"

namespace files {

extern const char level_update_path[];
extern const char pack_update_path[];

// update_data1.vku: u32 version, i32 record count, the records, then the
// layer pictures at the offsets the records give.
struct update_level_record {
    int32_t level;              // global level from 0: episode level / 10 + 1, level % 10 in it
    uint32_t reset_version;     // an installation below it loses the level's results and saved positions
    uint32_t graphics_version;  // an installation below it gets the new layers
    uint32_t data_offset;       // of the level's new layers in the file; 0: none
    uint32_t layer_size[layers_per_level];  // 0 keeps the installed layer
};
static_assert(sizeof(update_level_record) == 36);
static_assert(offsetof(update_level_record, data_offset) == 12);
static_assert(offsetof(update_level_record, layer_size) == 16);

constexpr int level_update_header_size = 8;
// update_data2.vku: u32 version, u16 entry count of each pack, then the
// entries of pack 1, 2 and 3 (offsets from the start of this file, masked),
// then the blobs as they will stand in the packs.
constexpr int pack_update_header_size = 10;

// The version a file starts with; false when the file is missing or shorter
// than four bytes.
bool read_update_version(const char* path, uint32_t* version);

struct level_update_file {
    int64_t size = 0;
    std::vector<update_level_record> records;  // of installed episodes
    int32_t skipped = 0;  // records of levels in episodes that are not installed
};
// Reads the records of update_data1.vku (open in fd) and checks them against
// the file: a record count that fits the file, no negative level, new layers
// inside the file after the records. False, with the reason in *why, on the
// first fault. Records of levels beyond the installed episodes (1 ..
// episodes) are counted in `skipped` and left out.
bool read_level_update(int fd, int32_t episodes, level_update_file* out, const char** why);

struct pack_update_file {
    int64_t size = 0;
    std::vector<texture_pack_entry> entries[pack_count];  // unmasked
};
// Reads the entries of update_data2.vku (open in fd): counts that fit the
// file, every blob inside it after the entries. False, with the reason in
// *why, on the first fault.
bool read_pack_update(int fd, pack_update_file* out, const char** why);

// Writers, for the sample data and the tests.
struct level_update {
    int32_t level;
    uint32_t reset_version, graphics_version;
    level_layer_blobs layers;  // an empty blob keeps the installed layer
};
std::vector<uint8_t> make_level_update(uint32_t version, const std::vector<level_update>& levels);
// The pictures of packs 1 to 3, blobs as they are to be stored.
std::vector<uint8_t> make_pack_update(uint32_t version, const std::vector<pack_picture> (&packs)[pack_count]);

}  // namespace files
