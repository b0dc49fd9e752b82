#pragma once
// The user-file bundle: the version file, the accounts file and every
// episode's statistics file in one file, each codec field kept as the number
// of its table and the positions of its eleven groups in that table, so
// nothing is decoded on the way.
#include <cstddef>
#include <cstdint>

namespace satchel {

extern const char bundle_folder[];
extern const char bundle_path[];
extern const char version_path[];
extern const char accounts_path[];
// "data\episodes\ep_0001\udata.vkd" and so on.
void episode_stats_path(int32_t episode, char* out, size_t size);

// One field of a user file in the bundle.
struct bundle_group {
    uint8_t table;         // the codec table holding the field's group 0
    uint8_t start;         // the position of group 0 in that table
    uint8_t position[10];  // the positions of groups 1 to 10 there
};
static_assert(sizeof(bundle_group) == 12);

// "VKP", then u16 users and u16 episodes, little-endian.
constexpr int32_t bundle_header_size = 7;
// What a group that is not in the table stores: the low byte of the codec's
// "no group" answer.
constexpr uint8_t group_not_found = 232;
// The table byte of a field whose group 0 is in none of the tables.
constexpr uint8_t no_table = 255;

extern uint16_t bundle_users;
extern uint16_t bundle_episodes;

// The 33 characters of a field as a bundle_group.
void transcode_group(const char field[33], bundle_group* group);

// What a packing came to.
enum class pack_result {
    packed,           // the bundle is written whole
    no_user_files,    // no bundle_folder here: not a game folder
    not_written,      // the bundle cannot be made, and none is left
    old_bundle_left,  // the bundle cannot be made, nor an older one removed
};

// Whether the current folder holds the game's user files: bundle_folder,
// where the version and accounts files live and the bundle is written.
bool user_files_found();

// Packs the user files of the game in the current folder into bundle_path,
// through a temporary file that replaces it only once written whole. When
// the bundle cannot be made an older one is removed, so that it cannot pass
// for this one; the result says when even that failed.
pack_result pack_user_files();

}  // namespace satchel
