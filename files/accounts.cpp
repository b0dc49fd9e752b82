#include "files/accounts.h"

#include <cstring>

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
    if (fd < 0) return;
    write_number_at(fd, 0, install_stamp);
    sys::file_close(fd);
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
    sys::write_file_atomic(default_user_path, field, sizeof field);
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
    if (fd < 0) return;
    write_number_at(fd, account_offset + field_offset, value);
    sys::file_close(fd);
}

bool create_user_files()
{
    if (accounts_file_corrupt) return false;
    // The new record's place follows from the accounts the file holds whole
    // now, not from where the file happens to end.
    list_accounts();
    if (account_count >= max_accounts) return false;
    int32_t index = account_count;
    int32_t offset = record_offset(index);

    int fd = sys::file_open(accounts_path, sys::open_read_write | sys::open_create);
    if (fd < 0) return false;
    bool ok = true;
    if (open_file_size(fd) < accounts_header_size) ok = write_number_at(fd, 0, install_stamp);
    uint8_t record[3][codec_payload_size];
    name_to_payload(login_name, record[0]);
    number_to_payload(1, record[1]);
    number_to_payload(1, record[2]);
    ok = ok && write_fields_at(fd, offset, record, 3);
    sys::file_close(fd);
    if (!ok) return false;

    take_login_name();
    account_offset = offset;
    user_index = index;
    logged_in = 1;
    account_activated = 1;
    campaign_position = 1;
    account_progress = 1;
    // The arrays in memory belong to the account used before.
    stats_episode = 0;

    char path[64];
    for (int32_t e = 1; e <= episode_count; e++) {
        stats_file_path(e, path, sizeof path);
        int sfd = sys::file_open(path, sys::open_read_write | sys::open_create);
        if (sfd < 0) continue;
        // Blank records at the new account's own place, whatever a failed
        // earlier creation may have left there.
        int64_t held = open_file_size(sfd) / 33;
        int64_t first = static_cast<int64_t>(index) * stats_fields_per_account;
        write_zero_fields(sfd, 0, held < first ? held : first, first + stats_fields_per_account);
        sys::file_close(sfd);

        // The level states, with this episode's defaults.
        level::set_episode(e);
        episode_file_path(e, "wdata.vkd", path, sizeof path);
        int wfd = sys::file_open(path, sys::open_read_write | sys::open_create);
        if (wfd < 0) continue;
        write_blank_level_states(wfd, index);
        sys::file_close(wfd);
    }
    list_accounts();
    level::set_episode(1);
    return true;
}

void unlock_next_level(int32_t episode, int32_t level)
{
    int32_t next = (episode - 1) * levels_per_episode + level + 2;
    if (account_progress < next) {
        account_progress++;
        save_account_number(account_progress_field, static_cast<uint32_t>(account_progress));
        if (account_progress > total_levels) account_progress = total_levels;
    }
}

}  // namespace files
