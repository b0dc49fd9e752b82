/*
 * Reads the wall clock and the local time from the system, or from fields pinned by
 * set_fake_local_time; while pinned, wall_time turns those fields into one fixed second, so values
 * seeded from it repeat between runs.
 */
#include <ctime>

#include "platform/system/system.h"

namespace sys {

namespace {
bool fake_local = false;
local_time_fields fake_fields{};
}  // namespace

int64_t wall_time()
{
    if (!fake_local) return static_cast<int64_t>(time(nullptr));
    // The pinned local time, read as UTC: a fixed second for each pinned time.
    tm parts{};
    parts.tm_year = fake_fields.year - 1900;
    parts.tm_mon = fake_fields.month - 1;
    parts.tm_mday = fake_fields.day;
    parts.tm_hour = fake_fields.hour;
    parts.tm_min = fake_fields.minute;
    parts.tm_sec = fake_fields.second;
    // Example: pinned 1970-01-01 00:00:10 gives 10, whatever the machine's time zone.
    return static_cast<int64_t>(timegm(&parts));
}

local_time_fields local_time_now()
{
    if (fake_local) return fake_fields;
    time_t now = time(nullptr);
    tm parts{};
    localtime_r(&now, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

void set_fake_local_time(const local_time_fields* fields)
{
    fake_local = fields != nullptr;
    // Copied, so the caller's fields need not outlive this call.
    if (fields) fake_fields = *fields;
}

}  // namespace sys
