#pragma once
// The per-user level states of an episode, wdata.vkd: ten records per
// account in the order of the accounts file, each the level's weather and
// its day-and-night phase and rate. Records are patched in place; the file
// is never truncated.
#include <cstddef>
#include <cstdint>

#include "core/weather_state.h"

namespace files {

struct level_state_record {
    frame::weather_state level_state;
    float day_phase;
    float day_rate;
};
static_assert(sizeof(level_state_record) == 72224);
static_assert(offsetof(level_state_record, day_phase) == 72216);
static_assert(offsetof(level_state_record, day_rate) == 72220);

constexpr int level_states_per_user = 10;

// Why a stored weather state cannot be used, or null.
const char* weather_fault(const frame::weather_state& state);

// Where the record of user u (0-based) and level l lies.
int64_t level_state_offset(int32_t user, int level);

// The current user's record of the level into level_state, day_phase and
// day_rate, then the weather pictures. The saved phase and rate are kept
// only when the saved rate is, but for its sign, the episode's rate;
// otherwise the episode's start values apply. True when a record was taken;
// without one (no user logged in, records missing, a record out of range)
// level_state keeps its contents.
bool load_level_state(int episode, int level);

// Writes level_state, day_phase and day_rate into the current user's
// record of the level, and with also_next into the user's next level as
// well (never past the user's tenth). Nothing is written while nobody is
// logged in.
bool save_level_state(int episode, int level, bool also_next);

// Appends ten records of the current level_state with the episode's start
// phase and rate to an open wdata.vkd.
bool append_blank_level_states(int fd);
// Ten blank records (the loaded episode's defaults) at the user's own place,
// and blanks for any whole record missing before them.
bool write_blank_level_states(int fd, int32_t user);

}  // namespace files
