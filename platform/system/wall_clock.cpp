#include <ctime>

#include "platform/system/system.h"

namespace sys {

namespace {
bool fake_local = false;
local_time_fields fake_fields{};
}  // namespace

int64_t wall_time() { return static_cast<int64_t>(time(nullptr)); }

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
    if (fields) fake_fields = *fields;
}

}  // namespace sys
