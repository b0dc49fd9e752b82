#include "files/episode_scan.h"

#include <cstdio>

#include "core/current_level.h"
#include "core/episode_env.h"
#include "files/accounts.h"
#include "files/codec.h"
#include "files/settings.h"
#include "files/statistics.h"
#include "files/user_fields.h"
#include "platform/system/system.h"

namespace files {

const char repair_marker_path[] = "data\\opdata\\repair_userfile.vkd";

int32_t episode_count = 0;
int32_t total_levels = 0;
int32_t music_track_count = 5;

void episode_file_path(int32_t episode, const char* name, char* out, size_t size)
{
    snprintf(out, size, "data\\episodes\\ep_%.4d\\%s", static_cast<int>(episode), name);
}

bool episode_exists(int32_t episode)
{
    char path[64];
    episode_file_path(episode, "edata.vkd", path, sizeof path);
    int fd = sys::file_open(path, sys::open_read);
    if (fd < 0) return false;
    sys::file_close(fd);
    return true;
}

namespace {

void prepare_stats_file(int32_t episode, bool repair)
{
    char path[64];
    stats_file_path(episode, path, sizeof path);
    // Every listed account gets its records, also where the file stops short;
    // a file that holds them all is not opened for writing.
    const int64_t fields = static_cast<int64_t>(account_count) * stats_fields_per_account;
    const int64_t size = sys::file_size(path);
    if (!repair && size >= 0 && size / codec_field_size >= fields) return;
    int fd = sys::file_open(path, sys::open_read_write | sys::open_create);
    bool ok = fd >= 0 && extend_stats_file(fd, fields);
    if (ok && repair) {
        constexpr int32_t high_parts = offsetof(level_statistics_record, high_parts);
        for (int32_t r = 0; ok && r < account_count * levels_per_episode; r++)
            ok = write_number_at(fd, static_cast<int64_t>(r) * stats_record_size + high_parts, 0);
    }
    if (fd >= 0) sys::file_close(fd);
    if (!ok) log_save_failure(path);
}

}  // namespace

namespace {

// A level-state file shorter than the listed accounts need (a failed
// creation, an older file) gets blank records with the episode's defaults.
void extend_level_states(int32_t episode)
{
    if (account_count <= 0) return;
    char path[64];
    episode_file_path(episode, "wdata.vkd", path, sizeof path);
    int64_t need = static_cast<int64_t>(account_count) * level_states_per_user * level_state_record_size;
    if (sys::file_size(path) >= need) return;
    int fd = sys::file_open(path, sys::open_read_write | sys::open_create);
    // The blanks carry the episode's defaults; the loaded record stays as it was.
    level::episode_record loaded = level::episode_env;
    level::set_episode(episode);
    bool ok = fd >= 0 && write_blank_level_states(fd, account_count - 1);
    level::episode_env = loaded;
    if (fd >= 0) sys::file_close(fd);
    if (!ok) log_save_failure(path);
}

}  // namespace

void scan_episodes_and_repair()
{
    level::selected_episode = 1;
    episode_count = 0;
    bool repair = false;
    if (sys::file_exists(repair_marker_path)) {
        sys::remove_file(repair_marker_path);
        repair = true;
    }
    while (episode_exists(episode_count + 1)) {
        episode_count++;
        prepare_stats_file(episode_count, repair);
        extend_level_states(episode_count);
    }
    music_track_count = episode_count + 5;
    total_levels = 10 * episode_count;
}

int32_t startup_episode()
{
    if (cached_level_key < 1) return 1;
    int32_t episode = cached_level_key / 10 + 1;
    return episode <= episode_count ? episode : 1;
}

}  // namespace files
