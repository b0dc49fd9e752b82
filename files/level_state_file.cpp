#include "files/level_state_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/environment.h"
#include "core/episode_env.h"
#include "core/error_log.h"
#include "files/accounts.h"
#include "files/episode_scan.h"
#include "files/level_files.h"
#include "files/texture_cache.h"
#include "files/user_fields.h"
#include "platform/system/system.h"

namespace files {

namespace {

level_state_record record;  // one at a time; too large for the stack
// The record repeated, for the writes that put down several at once.
std::vector<uint8_t> record_copies;

uint32_t copies_of_record(int copies)
{
    const size_t size = sizeof record;
    record_copies.resize(size * static_cast<size_t>(copies));
    for (int i = 0; i < copies; i++) std::memcpy(record_copies.data() + size * static_cast<size_t>(i), &record, size);
    return static_cast<uint32_t>(record_copies.size());
}

// A blank record: the current level_state image (the episode's defaults)
// with the episode's start phase and rate.
void blank_record()
{
    record.level_state = frame::level_state;
    record.day_phase = level::episode_env.day_night_params[0];
    record.day_rate = level::episode_env.day_night_params[1];
}

bool level_in_range(int level) { return level >= 0 && level < level_states_per_user; }

void log_state_refused(const char* path, int level, const char* why)
{
    char text[200];
    snprintf(text, sizeof text, "Level state \"%s\", user %d level %d not read: %s", path,
             static_cast<int>(user_index), level, why);
    shell::log_error(1, text);
}

// Reads the current user's record; false, logged, when it is absent or its
// counts do not fit the tables.
bool read_record(int episode, int level)
{
    char path[80];
    episode_file_path(episode, "wdata.vkd", path, sizeof path);
    int64_t offset = level_state_offset(user_index, level);
    int fd = sys::file_open(path, sys::open_read);
    bool ok = fd >= 0 && sys::file_seek(fd, offset, sys::seek_set) == offset &&
              sys::file_read(fd, &record, sizeof record) == static_cast<int>(sizeof record);
    if (fd >= 0) sys::file_close(fd);
    if (!ok) {
        log_state_refused(path, level, "record missing or short");
        return false;
    }
    if (const char* fault = weather_fault(record.level_state)) {
        log_state_refused(path, level, fault);
        return false;
    }
    return true;
}

void load_weather_pictures()
{
    if (frame::level_state.weather_kind == 0) {
        release_texture_slot(&frame::rain_picture);
        release_texture_slot(&frame::rainbow_picture);
    } else if (frame::level_state.weather_kind == 1) {
        load_texture(&frame::rain_picture, "data\\graphic\\rain.vkg", -1);
        load_texture(&frame::rainbow_picture, "data\\graphic\\rainbow.vkg", -1);
    }
}

}  // namespace

const char* weather_fault(const frame::weather_state& state)
{
    if (state.raindrop_slots < 0 || state.raindrop_slots > frame::raindrop_count) return "raindrop count out of range";
    return nullptr;
}

int64_t level_state_offset(int32_t user, int level)
{
    int64_t index = static_cast<int64_t>(user) * level_states_per_user + level;
    return index * static_cast<int64_t>(sizeof(level_state_record));
}

bool load_level_state(int episode, int level)
{
    bool taken = logged_in && user_index >= 0 && level_in_range(level) && read_record(episode, level);
    if (taken) frame::level_state = record.level_state;
    const float* params = level::episode_env.day_night_params;
    if (taken && std::fabs(record.day_rate) == params[1]) {
        frame::day_phase = record.day_phase;
        frame::day_rate = record.day_rate;
    } else {
        frame::day_phase = params[0];
        frame::day_rate = params[1];
    }
    load_weather_pictures();
    return taken;
}

bool save_level_state(int episode, int level, bool also_next)
{
    // A guest has no records; and the record after a user's tenth is the
    // next account's.
    if (!logged_in || user_index < 0 || !level_in_range(level)) return false;
    int copies = also_next && level + 1 < level_states_per_user ? 2 : 1;
    char path[80];
    episode_file_path(episode, "wdata.vkd", path, sizeof path);
    record.level_state = frame::level_state;
    record.day_phase = frame::day_phase;
    record.day_rate = frame::day_rate;
    // Both copies in one write: the file holds either none or both.
    const uint32_t bytes = copies_of_record(copies);
    int fd = sys::file_open(path, sys::open_write | sys::open_create);
    int64_t offset = level_state_offset(user_index, level);
    bool ok = fd >= 0 && sys::file_seek(fd, offset, sys::seek_set) == offset &&
              sys::file_write(fd, record_copies.data(), bytes) == static_cast<int>(bytes);
    if (fd >= 0) sys::file_close(fd);
    if (!ok) log_save_failure(path);
    return ok;
}

bool write_blank_level_states(int fd, int32_t user)
{
    if (user < 0) return false;
    blank_record();
    copies_of_record(level_states_per_user);
    // From the first record the file does not hold whole (so a gap left by a
    // failed earlier creation is filled too) to the end of this user's ten,
    // a user's ten records in each write.
    int64_t size = sys::file_seek(fd, 0, sys::seek_end);
    if (size < 0) return false;
    int64_t held = size / static_cast<int64_t>(sizeof record);
    int64_t first = static_cast<int64_t>(user) * level_states_per_user;
    int64_t from = held < first ? held : first;
    for (int64_t i = from; i < first + level_states_per_user; i += level_states_per_user) {
        const int64_t count = std::min<int64_t>(level_states_per_user, first + level_states_per_user - i);
        const int64_t offset = i * static_cast<int64_t>(sizeof record);
        const uint32_t part = static_cast<uint32_t>(count) * static_cast<uint32_t>(sizeof record);
        if (sys::file_seek(fd, offset, sys::seek_set) != offset ||
            sys::file_write(fd, record_copies.data(), part) != static_cast<int>(part))
            return false;
    }
    return true;
}

bool append_blank_level_states(int fd)
{
    blank_record();
    const uint32_t bytes = copies_of_record(level_states_per_user);
    return sys::file_seek(fd, 0, sys::seek_end) >= 0 &&
           sys::file_write(fd, record_copies.data(), bytes) == static_cast<int>(bytes);
}

}  // namespace files
