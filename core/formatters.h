#pragma once
// Counts with their nouns and durations, in English or Czech by the language
// setting, in code page 1250. Each formatter returns a buffer of its own that
// holds the result until the same formatter is called again; results that do
// not fit are cut.
#include <cstdint>

namespace shell {

extern int32_t time_millis, time_seconds, time_minutes, time_hours, time_days, time_years;

// Hours are not reduced to days.
void split_milliseconds(uint32_t ms);

const char* format_attempts(int32_t n);
const char* format_launches(int32_t n);
const char* format_days(int32_t n);
const char* format_years(int32_t n);
const char* format_kilometres(int32_t n);
const char* format_metres(int32_t n);
const char* format_duration(uint64_t ms);

}  // namespace shell
