#include "files/level_state_file.h"

#include <cmath>
#include <cstdio>

#include "core/environment.h"
#include "core/episode_env.h"
#include "core/error_log.h"
#include "files/accounts.h"
#include "files/episode_scan.h"
#include "files/level_files.h"
#include "files/texture_cache.h"
#include "platform/system/system.h"

namespace files {

namespace {

level_state_record record;  // one at a time; too large for the stack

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
    int32_t slots = record.level_state.raindrop_slots;
    if (slots < 0 || slots > frame::raindrop_count) {
        log_state_refused(path, level, "raindrop count out of range");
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
    int fd = sys::file_open(path, sys::open_write | sys::open_create);
    if (fd < 0) return false;
    record.level_state = frame::level_state;
    record.day_phase = frame::day_phase;
    record.day_rate = frame::day_rate;
    int64_t offset = level_state_offset(user_index, level);
    bool ok = sys::file_seek(fd, offset, sys::seek_set) == offset;
    for (int i = 0; ok && i < copies; i++)
        ok = sys::file_write(fd, &record, sizeof record) == static_cast<int>(sizeof record);
    sys::file_close(fd);
    return ok;
}

bool write_blank_level_states(int fd, int32_t user)
{
    if (user < 0) return false;
    record.level_state = frame::level_state;
    record.day_phase = level::episode_env.day_night_params[0];
    record.day_rate = level::episode_env.day_night_params[1];
    // From the first record the file does not hold whole (so a gap left by a
    // failed earlier creation is filled too) to the end of this user's ten.
    int64_t size = sys::file_seek(fd, 0, sys::seek_end);
    if (size < 0) return false;
    int64_t held = size / static_cast<int64_t>(sizeof record);
    int64_t first = static_cast<int64_t>(user) * level_states_per_user;
    int64_t from = held < first ? held : first;
    int64_t offset = from * static_cast<int64_t>(sizeof record);
    if (sys::file_seek(fd, offset, sys::seek_set) != offset) return false;
    for (int64_t i = from; i < first + level_states_per_user; i++)
        if (sys::file_write(fd, &record, sizeof record) != static_cast<int>(sizeof record)) return false;
    return true;
}

bool append_blank_level_states(int fd)
{
    record.level_state = frame::level_state;
    record.day_phase = level::episode_env.day_night_params[0];
    record.day_rate = level::episode_env.day_night_params[1];
    if (sys::file_seek(fd, 0, sys::seek_end) < 0) return false;
    for (int i = 0; i < level_states_per_user; i++)
        if (sys::file_write(fd, &record, sizeof record) != static_cast<int>(sizeof record)) return false;
    return true;
}

}  // namespace files
