#include "satchel/user_file_bundle.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/accounts.h"
#include "files/codec.h"
#include "files/statistics.h"
#include "platform/system/system.h"

namespace satchel {

const char bundle_folder[] = "data\\opdata";
const char bundle_path[] = "data\\opdata\\data.vkp";
const char version_path[] = "data\\opdata\\version.vkd";
const char accounts_path[] = "data\\opdata\\udata.vkd";

uint16_t bundle_users = 0;
uint16_t bundle_episodes = 0;

void episode_stats_path(int32_t episode, char* out, size_t size)
{
    snprintf(out, size, "data\\episodes\\ep_%.4d\\udata.vkd", static_cast<int>(episode));
}

namespace {

constexpr int32_t field_size = files::codec_field_size;
constexpr uint32_t max_count = 65535;  // what a u16 of the header holds
// The smallest accounts file with one account in it.
constexpr int64_t min_accounts_size = files::accounts_header_size + files::account_record_size;

uint8_t low_byte(int position) { return static_cast<uint8_t>(position & 0xFF); }

void put_u16(uint8_t* out, uint16_t value)
{
    out[0] = static_cast<uint8_t>(value & 0xFF);
    out[1] = static_cast<uint8_t>(value >> 8);
}

// No bundle was made: an older one must not stay to be saved in its place.
pack_result drop_old_bundle()
{
    sys::remove_file(bundle_path);
    return sys::file_exists(bundle_path) ? pack_result::old_bundle_left : pack_result::not_written;
}

pack_result write_bundle(const uint8_t* bytes, size_t size)
{
    if (sys::write_file_atomic(bundle_path, bytes, size)) return pack_result::packed;
    return drop_old_bundle();
}

// Fills groups from the file, 33 bytes at a time from its start, reading at
// most `limit` bytes (-1: the whole file). A short read is skipped; the end
// of the file (or a file that does not open) ends it. Returns the next free
// group.
int64_t pack_file(const char* path, int64_t limit, bundle_group* groups, int64_t next, int64_t count)
{
    int fd = sys::file_open(path, sys::open_read);
    if (fd < 0) return next;
    int64_t read_so_far = 0;
    while (next < count && (limit < 0 || read_so_far + field_size <= limit)) {
        char field[field_size];
        int got = sys::file_read(fd, field, field_size);
        if (got <= 0) break;
        read_so_far += got;
        if (got == field_size) transcode_group(field, &groups[next++]);
    }
    sys::file_close(fd);
    return next;
}

}  // namespace

void transcode_group(const char field[33], bundle_group* group)
{
    int table = 0;
    int start = files::codec_no_group;
    for (; table < files::codec_table_count; table++) {
        start = files::find_triple(files::codec_tables[table], field, 0);
        if (start != files::codec_no_group) break;
    }
    if (table == files::codec_table_count) {
        // Not a field the game wrote: no table, and no group found anywhere.
        group->table = no_table;
        group->start = group_not_found;
        std::memset(group->position, group_not_found, sizeof group->position);
        return;
    }
    group->table = static_cast<uint8_t>(table);
    group->start = low_byte(start);
    for (int k = 0; k < files::codec_payload_size; k++)
        group->position[k] = low_byte(files::find_triple(files::codec_tables[table], field, 3 + 3 * k));
}

bool user_files_found() { return sys::directory_exists(bundle_folder); }

pack_result pack_user_files()
{
    bundle_users = 0;
    bundle_episodes = 0;
    if (!user_files_found()) return pack_result::no_user_files;
    int64_t accounts_size = sys::file_size(accounts_path);
    if (accounts_size >= min_accounts_size) {
        int64_t users = (accounts_size - files::accounts_header_size) / files::account_record_size;
        bundle_users = static_cast<uint16_t>(users < max_count ? users : max_count);
    }
    for (uint32_t e = 1; e <= max_count; e++) {
        char path[64];
        episode_stats_path(static_cast<int32_t>(e), path, sizeof path);
        int fd = sys::file_open(path, sys::open_read);
        if (fd < 0) break;
        sys::file_close(fd);
        bundle_episodes = static_cast<uint16_t>(e);
    }

    uint8_t header[bundle_header_size] = {'V', 'K', 'P', 0, 0, 0, 0};
    if (bundle_users == 0) {
        // No accounts: the header alone, both counts 0.
        bundle_episodes = 0;
        return write_bundle(header, sizeof header);
    }
    put_u16(header + 3, bundle_users);
    put_u16(header + 5, bundle_episodes);

    // One version field, the accounts header, three fields per account and
    // 120 statistics fields per account and episode. At most some 5 * 10^11
    // groups: 64 bits hold it, an allocation may well not.
    const int64_t users = bundle_users;
    const int64_t count = 2 + users * (3 + files::stats_fields_per_account * static_cast<int64_t>(bundle_episodes));
    const uint64_t size = bundle_header_size + static_cast<uint64_t>(count) * sizeof(bundle_group);
    if (size > SIZE_MAX) return drop_old_bundle();
    auto* bytes = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(size), 1));
    if (!bytes) return drop_old_bundle();
    std::memcpy(bytes, header, sizeof header);
    auto* groups = reinterpret_cast<bundle_group*>(bytes + bundle_header_size);

    int64_t next = pack_file(version_path, -1, groups, 0, count);
    // The accounts file by whole records only: a cut record adds nothing.
    next = pack_file(accounts_path, files::accounts_header_size + users * files::account_record_size, groups, next,
                     count);
    for (int32_t e = 1; e <= bundle_episodes && next < count; e++) {
        char path[64];
        episode_stats_path(e, path, sizeof path);
        next = pack_file(path, -1, groups, next, count);
    }
    pack_result result = write_bundle(bytes, static_cast<size_t>(size));
    std::free(bytes);
    return result;
}

}  // namespace satchel
