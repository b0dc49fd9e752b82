/*
 * Keeps the logged-in account's per-level statistics for one episode in the global arrays and
 * stores them as codec fields of 33 bytes, twelve to a level record. load_episode_stats fills
 * every array from the episode's file. book_level_launch and update_level_stats change one level
 * in memory and then call write_level_stats, which encodes that level again and writes it back.
 * Times are 64-bit in memory but stored as a 32-bit low field plus a shared high_parts field.
 */
#include "files/statistics.h"

#include <cstdio>
#include <cstring>

#include "files/accounts.h"
#include "files/codec.h"
#include "files/episode_scan.h"
#include "files/user_fields.h"
#include "platform/system/system.h"

namespace files {

int32_t stats_episode = 0;
uint32_t best_steps_per_level[levels_per_episode];
uint32_t best_time_per_level[levels_per_episode];
uint32_t steps_to_first_completion[levels_per_episode];
uint64_t time_to_first_completion[levels_per_episode];
uint32_t first_completion_steps[levels_per_episode];
uint32_t first_completion_time[levels_per_episode];
uint32_t total_steps[levels_per_episode];
uint64_t total_time[levels_per_episode];
uint32_t launches_to_first_completion[levels_per_episode];
uint32_t launches[levels_per_episode];
uint32_t deaths_per_level[levels_per_episode];
uint32_t booked_steps = 0;
uint32_t booked_time_ms = 0;

namespace {

constexpr int field_size = 33;
constexpr int high_parts_index = offsetof(level_statistics_record, high_parts) / field_size;

int64_t record_offset(int32_t user, int32_t level)
{
    // Records are laid out account by account, ten levels each: user 2, level 3 starts at (2 * 10
    // + 3) * 396 = 9108.
    return (static_cast<int64_t>(user) * levels_per_episode + level) * stats_record_size;
}

// The arrays may be written only for the logged-in account, for the episode
// they were loaded from and a level that exists.
bool current_record(int32_t episode, int32_t level)
{
    return logged_in && user_index >= 0 && user_index < max_accounts && episode >= 1 && episode <= episode_count &&
           episode == stats_episode && level >= 0 && level < levels_per_episode;
}

uint32_t high_parts_of(int32_t level)
{
    // Keeps bits 32..47 of each time. For example, time_to_first_completion 0x100000005 and
    // total_time 0x200000000 give 0x00020001, while their low halves 5 and 0 go to their own
    // fields.
    return static_cast<uint32_t>((time_to_first_completion[level] >> 32) & 0xFFFF) |
           static_cast<uint32_t>(((total_time[level] >> 32) & 0xFFFF) << 16);
}

}  // namespace

void stats_file_path(int32_t episode, char* out, size_t size) { episode_file_path(episode, "udata.vkd", out, size); }

bool extend_stats_file(int fd, int64_t fields)
{
    int64_t size = open_file_size(fd);
    if (size < 0) return false;
    // Only whole fields count: a 100-byte file holds 3 fields (99 bytes), so a request for 12 goes
    // to write_zero_fields.
    int64_t held = size / field_size;
    return held >= fields || write_zero_fields(fd, 0, held, fields);
}

bool load_episode_stats(int32_t episode)
{
    if (!logged_in || user_index < 0 || episode < 1 || episode > episode_count) return false;
    // Set even when the file cannot be opened; the loop still rewrites every level, and any field
    // that cannot be read is 0.
    stats_episode = episode;
    char path[64];
    stats_file_path(episode, path, sizeof path);
    int fd = sys::file_open(path, sys::open_read);
    for (int32_t l = 0; l < levels_per_episode; l++) {
        // A record the file does not hold reads as blank.
        uint32_t v[stats_fields_per_record] = {};
        for (int f = 0; f < stats_fields_per_record; f++)
            if (!read_number_at(fd, record_offset(user_index, l) + f * field_size, &v[f])) v[f] = 0;
        best_steps_per_level[l] = v[0];
        best_time_per_level[l] = v[1];
        steps_to_first_completion[l] = v[2];
        // Field 11 carries the high bits: its low 16 bits extend time_to_first_completion and its
        // high 16 bits extend total_time.
        time_to_first_completion[l] = v[3] + (static_cast<uint64_t>(v[11] & 0xFFFF) << 32);
        first_completion_steps[l] = v[4];
        first_completion_time[l] = v[5];
        total_steps[l] = v[6];
        total_time[l] = v[7] + (static_cast<uint64_t>(v[11] >> 16) << 32);
        launches_to_first_completion[l] = v[8];
        launches[l] = v[9];
        deaths_per_level[l] = v[10];
    }
    if (fd >= 0) sys::file_close(fd);
    return true;
}

void write_level_stats(int32_t episode, int32_t level, bool with_best)
{
    if (!current_record(episode, level)) return;
    uint32_t v[stats_fields_per_record] = {
        best_steps_per_level[level],
        best_time_per_level[level],
        steps_to_first_completion[level],
        static_cast<uint32_t>(time_to_first_completion[level]),
        first_completion_steps[level],
        first_completion_time[level],
        total_steps[level],
        static_cast<uint32_t>(total_time[level]),
        launches_to_first_completion[level],
        launches[level],
        deaths_per_level[level],
        high_parts_of(level),
    };
    // Without with_best, the best steps and time (fields 0 and 1) stay as the file holds them, and
    // only fields 2..11 are written.
    int first = with_best ? 0 : 2;
    uint8_t payloads[stats_fields_per_record][codec_payload_size];
    for (int f = first; f < stats_fields_per_record; f++) number_to_payload(v[f], payloads[f]);

    char path[64];
    stats_file_path(episode, path, sizeof path);
    int fd = sys::file_open(path, sys::open_read_write | sys::open_create);
    // Never leave a gap of bytes that are no fields before what is written.
    int64_t at = record_offset(user_index, level) + first * field_size;
    // For account 0, level 1 without best fields, at is 396 + 66 = 462, so the file must first
    // hold 14 whole fields.
    bool ok = fd >= 0 && extend_stats_file(fd, at / field_size) &&
              write_fields_at(fd, at, payloads + first, stats_fields_per_record - first);
    if (fd >= 0) sys::file_close(fd);
    if (!ok) log_save_failure(path);
}

void book_played(int32_t level, uint32_t steps, uint32_t ms)
{
    if (level < 0 || level >= levels_per_episode) return;
    // Only the part played since the baseline is added: 50 steps against a baseline of 20 adds 30.
    total_steps[level] += steps - booked_steps;
    // The difference is taken in 32 bits before widening, so a millisecond count that wrapped past
    // 2^32 since the baseline still adds the elapsed amount.
    total_time[level] += static_cast<uint32_t>(ms - booked_time_ms);
}

void update_level_stats(int32_t episode, int32_t level, uint32_t steps, uint32_t ms, bool completed, bool new_best)
{
    if (!current_record(episode, level)) return;
    // Booked first, so the totals already include this attempt when they are copied as the effort
    // to the first completion.
    book_played(level, steps, ms);
    if (new_best) {
        best_steps_per_level[level] = steps;
        best_time_per_level[level] = ms;
    }
    if (completed && first_completion_steps[level] == 0) {
        first_completion_steps[level] = steps;
        first_completion_time[level] = ms;
        steps_to_first_completion[level] = total_steps[level];
        time_to_first_completion[level] = total_time[level];
    }
    write_level_stats(episode, level, new_best);
}

void book_level_launch(int32_t episode, int32_t level)
{
    // Switching episodes reloads the arrays first. If that load is refused (no login),
    // current_record fails and nothing is counted.
    if (stats_episode != episode) load_episode_stats(episode);
    if (!current_record(episode, level)) return;
    if (first_completion_steps[level] == 0) launches_to_first_completion[level]++;
    launches[level]++;
    write_level_stats(episode, level, false);
}

bool is_new_best(uint32_t best_steps, uint32_t best_time, uint32_t steps, uint32_t ms)
{
    // With a best of 40 steps in 9000 ms, 40 steps in 8500 ms is a new best, and so is 39 steps in
    // any time; a best_steps of 0 means none yet.
    return best_steps == 0 || steps < best_steps || (steps == best_steps && ms < best_time);
}

void reset_level_first_completion(int32_t episode, int32_t level)
{
    if (episode < 1 || level < 0 || level >= levels_per_episode) return;
    char path[64];
    stats_file_path(episode, path, sizeof path);
    int fd = sys::file_open(path, sys::open_read_write);
    if (fd < 0) {
        // A missing file has nothing to reset; one that cannot be written is said.
        if (sys::file_exists(path)) log_save_failure(path);
        return;
    }
    // Six blank fields cover best steps, best time and the four first-completion fields at the
    // start of the record.
    uint8_t zeros[6][codec_payload_size];
    for (auto& z : zeros) number_to_payload(0, z);
    bool ok = true;
    // Every account's record of this level is patched, not only the logged-in one; the arrays in
    // memory are not changed here.
    for (int32_t a = 0; a < account_count; a++) {
        int64_t at = record_offset(a, level);
        uint32_t high = 0;
        // Only a record the file holds whole is patched.
        if (!read_number_at(fd, at + high_parts_index * field_size, &high)) continue;
        ok = write_fields_at(fd, at, zeros, 6) && ok;
        // Clears bits 0..15, the high bits of time_to_first_completion, and keeps bits 16..31 of
        // total_time.
        ok = write_number_at(fd, at + high_parts_index * field_size, high & 0xFFFF0000u) && ok;
    }
    sys::file_close(fd);
    if (!ok) log_save_failure(path);
}

}  // namespace files
