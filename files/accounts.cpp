#include "files/accounts.h"

#include <cstring>
#include <vector>

#include "core/current_level.h"
#include "core/episode_env.h"
#include "files/codec.h"
#include "files/episode_scan.h"
#include "files/level_state_file.h"
#include "files/settings.h"
#include "files/statistics.h"
#include "files/user_fields.h"
#include "platform/system/system.h"

namespace files {

const char accounts_path[] = "data\\opdata\\udata.vkd";
const char default_user_path[] = "data\\opdata\\udef.vkd";

char login_name[11] = "          ";
char current_username[11] = "";
char default_username[11] = "";
uint8_t logged_in = 0;
uint8_t account_activated = 0;
uint8_t accounts_file_corrupt = 0;
int32_t account_offset = -1;
int32_t user_index = -1;
int32_t campaign_position = 1;
int32_t account_progress = 0;
int32_t account_offsets[max_accounts];
int32_t account_count = 0;

namespace {

// The current account's level numbers as the file holds them: in memory
// they are kept within the levels that exist, and a value brought into
// range that way is never written back unless the player changes it.
int32_t position_as_loaded = 1;
uint32_t progress_as_stored = 0;

int32_t record_offset(int32_t index) { return accounts_header_size + account_record_size * index; }

// A stored level number outside the levels that exist would send the
// screens to an episode that is not there.
int32_t clamp_campaign_position(uint32_t value)
{
    uint32_t last = total_levels > 1 ? static_cast<uint32_t>(total_levels) : 1u;
    if (value < 1) return 1;
    return static_cast<int32_t>(value > last ? last : value);
}

int32_t clamp_progress(uint32_t value)
{
    uint32_t last = total_levels > 0 ? static_cast<uint32_t>(total_levels) : 0u;
    return static_cast<int32_t>(value > last ? last : value);
}

}  // namespace

void start_accounts()
{
    std::memset(login_name, ' ', 10);
    login_name[10] = 0;
    current_username[0] = 0;
    default_username[0] = 0;
    log_out();
    accounts_file_corrupt = 0;
    campaign_position = 1;
    account_progress = 0;
    list_accounts();
    scan_episodes_and_repair();
}

void write_accounts_header()
{
    int fd = sys::file_open(accounts_path, sys::open_read_write | sys::open_create);
    bool ok = fd >= 0 && write_number_at(fd, 0, install_stamp);
    if (fd >= 0) sys::file_close(fd);
    if (!ok) log_save_failure(accounts_path);
}

bool accounts_file_mismatch()
{
    int fd = sys::file_open(accounts_path, sys::open_read);
    if (fd < 0) return false;  // no file yet: the first account makes it
    int64_t size = open_file_size(fd);
    uint32_t stamp = 0;
    bool whole = read_number_at(fd, 0, &stamp);
    sys::file_close(fd);
    if (!whole) return size != 0;  // a torn header is not ours
    return stamp != install_stamp;
}

void list_accounts()
{
    account_count = 0;
    std::memset(account_offsets, 0, sizeof account_offsets);
    // A record counts when its name field is there whole.
    int64_t size = sys::file_size(accounts_path);
    while (account_count < max_accounts && record_offset(account_count) + codec_field_size <= size) {
        account_offsets[account_count] = record_offset(account_count);
        account_count++;
    }
}

bool login_user()
{
    int fd = sys::file_open(accounts_path, sys::open_read);
    if (fd < 0) return false;
    // Only the accounts that are listed can be logged in: the per-episode
    // files hold records for those alone.
    uint8_t name[codec_payload_size];
    for (int32_t i = 0; i < max_accounts && read_field_at(fd, record_offset(i), name); i++) {
        if (std::memcmp(name, login_name, codec_payload_size) != 0) continue;
        int32_t offset = record_offset(i);
        if (logged_in && account_offset == offset) {
            sys::file_close(fd);
            return true;
        }
        // A record cut short keeps the values a new account starts with.
        uint32_t position = 1, progress = 1;
        if (!read_number_at(fd, offset + campaign_position_field, &position)) position = 1;
        if (!read_number_at(fd, offset + account_progress_field, &progress)) progress = 1;
        sys::file_close(fd);
        take_login_name();
        account_offset = offset;
        user_index = i;
        logged_in = 1;
        account_activated = 1;
        campaign_position = clamp_campaign_position(position);
        account_progress = clamp_progress(progress);
        position_as_loaded = campaign_position;
        progress_as_stored = progress;
        stats_episode = 0;
        return true;
    }
    sys::file_close(fd);
    return false;
}

void log_out()
{
    logged_in = 0;
    account_activated = 0;
    account_offset = -1;
    user_index = -1;
    stats_episode = 0;
}

void take_login_name()
{
    int k = 0;
    for (; k < 10 && login_name[k] != ' ' && login_name[k] != 0; k++) current_username[k] = login_name[k];
    current_username[k] = 0;
}

void fill_login_from_default()
{
    int k = 0;
    for (; k < 10 && default_username[k] != 0; k++) login_name[k] = default_username[k];
    for (; k < 10; k++) login_name[k] = ' ';
    login_name[10] = 0;
}

bool is_default_user()
{
    return logged_in && default_username[0] != 0 && std::strncmp(current_username, default_username, 10) == 0;
}

void save_default_user(bool clear)
{
    if (!logged_in) return;
    uint8_t payload[codec_payload_size];
    name_to_payload(clear ? "" : current_username, payload);
    char field[codec_field_size];
    encode_field(payload, field);
    if (!sys::write_file_atomic(default_user_path, field, sizeof field)) {
        log_save_failure(default_user_path);
        return;
    }
    if (clear)
        default_username[0] = 0;
    else
        std::memcpy(default_username, current_username, sizeof default_username);
}

void load_default_user()
{
    int fd = sys::file_open(default_user_path, sys::open_read);
    uint8_t name[codec_payload_size];
    bool whole = fd >= 0 && read_field_at(fd, 0, name);
    if (fd >= 0) sys::file_close(fd);
    if (!whole || name[0] == ' ') {
        default_username[0] = 0;
        return;
    }
    std::memcpy(default_username, name, codec_payload_size);
    default_username[10] = 0;
    fill_login_from_default();
    take_login_name();
    std::memcpy(default_username, current_username, sizeof default_username);
    login_user();
}

void save_account_number(int32_t field_offset, uint32_t value)
{
    if (!logged_in || account_offset < accounts_header_size) return;
    if (field_offset != campaign_position_field && field_offset != account_progress_field) return;
    int fd = sys::file_open(accounts_path, sys::open_read_write);
    bool ok = fd >= 0 && write_number_at(fd, account_offset + field_offset, value);
    if (fd >= 0) sys::file_close(fd);
    if (!ok) {
        log_save_failure(accounts_path);
        return;
    }
    if (field_offset == campaign_position_field)
        position_as_loaded = static_cast<int32_t>(value);
    else
        progress_as_stored = value;
}

void save_campaign_position()
{
    if (logged_in && campaign_position != position_as_loaded)
        save_account_number(campaign_position_field, static_cast<uint32_t>(campaign_position));
}

namespace {

// The new account's blank records in the episode's statistics and
// level-state files, at its own place (whatever a failed earlier creation
// may have left there), the level states with the episode's defaults.
bool write_new_account_records(int32_t episode, int32_t index)
{
    char path[64];
    stats_file_path(episode, path, sizeof path);
    int sfd = sys::file_open(path, sys::open_read_write | sys::open_create);
    int64_t held = open_file_size(sfd) / codec_field_size;
    int64_t first = static_cast<int64_t>(index) * stats_fields_per_account;
    bool ok = sfd >= 0 && write_zero_fields(sfd, 0, held < first ? held : first, first + stats_fields_per_account);
    if (sfd >= 0) sys::file_close(sfd);
    if (!ok) {
        log_save_failure(path);
        return false;
    }
    level::set_episode(episode);
    episode_file_path(episode, "wdata.vkd", path, sizeof path);
    int wfd = sys::file_open(path, sys::open_read_write | sys::open_create);
    ok = wfd >= 0 && write_blank_level_states(wfd, index);
    if (wfd >= 0) sys::file_close(wfd);
    if (!ok) log_save_failure(path);
    return ok;
}

// The accounts file with the new record after the listed ones, written whole
// through a temporary file: at every moment it is the old file or the new.
bool write_new_account(int32_t offset)
{
    int fd = sys::file_open(accounts_path, sys::open_read);
    std::vector<uint8_t> file(static_cast<size_t>(offset));
    const int64_t size = fd >= 0 ? open_file_size(fd) : 0;
    bool ok = size >= 0 && (size == 0 || sys::file_seek(fd, 0, sys::seek_set) == 0);
    const uint32_t kept = static_cast<uint32_t>(size < offset ? size : offset);
    if (ok && kept > 0) ok = sys::file_read(fd, file.data(), kept) == static_cast<int>(kept);
    if (fd >= 0) sys::file_close(fd);
    if (ok && size < accounts_header_size) {
        // No whole header yet: the install stamp goes first.
        uint8_t stamp[codec_payload_size];
        number_to_payload(install_stamp, stamp);
        encode_field(stamp, reinterpret_cast<char*>(file.data()));
    }
    uint8_t record[3][codec_payload_size];
    name_to_payload(login_name, record[0]);
    number_to_payload(1, record[1]);
    number_to_payload(1, record[2]);
    file.resize(static_cast<size_t>(offset) + account_record_size);
    for (int f = 0; f < 3; f++)
        encode_field(record[f], reinterpret_cast<char*>(file.data()) + offset + f * codec_field_size);
    ok = ok && sys::write_file_atomic(accounts_path, file.data(), file.size());
    if (!ok) log_save_failure(accounts_path);
    return ok;
}

}  // namespace

bool create_user_files()
{
    if (accounts_file_corrupt) return false;
    // The new record's place follows from the accounts the file holds whole
    // now, not from where the file happens to end.
    list_accounts();
    if (account_count >= max_accounts) return false;
    int32_t index = account_count;
    int32_t offset = record_offset(index);

    // The account's records in every episode first: until its record is in
    // the accounts file they belong to nobody, so a creation that stops or
    // fails on the way leaves the accounts as they were.
    bool ok = true;
    for (int32_t e = 1; ok && e <= episode_count; e++) ok = write_new_account_records(e, index);
    level::set_episode(1);
    if (!ok || !write_new_account(offset)) return false;

    take_login_name();
    account_offset = offset;
    user_index = index;
    logged_in = 1;
    account_activated = 1;
    campaign_position = 1;
    account_progress = 1;
    position_as_loaded = 1;
    progress_as_stored = 1;
    // The arrays in memory belong to the account used before.
    stats_episode = 0;
    list_accounts();
    return true;
}

void unlock_next_level(int32_t episode, int32_t level)
{
    int32_t next = (episode - 1) * levels_per_episode + level + 2;
    if (account_progress < next) {
        account_progress++;
        // A stored progress beyond the levels found (an episode missing this
        // run) already holds this level: it is not lowered.
        if (progress_as_stored < static_cast<uint32_t>(account_progress))
            save_account_number(account_progress_field, static_cast<uint32_t>(account_progress));
        if (account_progress > total_levels) account_progress = total_levels;
    }
}

}  // namespace files
