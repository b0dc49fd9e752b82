/*
 * Turns counts into text with the noun form that the language needs, and splits millisecond times
 * into the shared time fields before formatting them. Each count formatter writes into its own
 * slot of a small table, so two different formatters can be used in one output line.
 * format_duration itself calls format_years and format_days, and its text also sits in a static
 * buffer that the next call overwrites.
 */
#include "core/formatters.h"

#include <cstdio>

#include "core/language.h"

namespace shell {

// Written by split_milliseconds and format_duration and read by callers afterwards; each call
// replaces all the fields it sets.
int32_t time_millis = 0, time_seconds = 0, time_minutes = 0, time_hours = 0, time_days = 0, time_years = 0;

namespace {

constexpr int count_size = 48;

// English: singular for 1. Czech: singular for 1, the second form for 2 to 4
// and the third for everything else, negative counts included.
struct noun_forms {
    const char* english[2];
    const char* czech[3];
};

const noun_forms attempts{{"%d attempt", "%d attempts"}, {"%d pokus", "%d pokusy", "%d pokus\xF9"}};
const noun_forms launches{{"%d launch", "%d launches"},
                          {"%d spu\x9At\xECn\xED", "%d spu\x9At\xECn\xED", "%d spu\x9At\xECn\xED"}};
const noun_forms days{{"%d day", "%d days"}, {"%d den", "%d dny", "%d dn\xF9"}};
const noun_forms years{{"%d year", "%d years"}, {"%d rok", "%d roky", "%d let"}};
const noun_forms kilometres{{"%d kilometer", "%d kilometers"}, {"%d kilometr", "%d kilometry", "%d kilometr\xF9"}};
const noun_forms metres{{"%d meter", "%d meters"}, {"%d metr", "%d metry", "%d metr\xF9"}};

// One result buffer per formatter.
char results[6][count_size];

const char* format_count(char* out, const noun_forms& forms, int32_t n)
{
    const char* form;
    // Czech picks its form from the unsigned value, so a negative count becomes huge and takes the
    // third form: 1 gives the first, 3 the second, 5 or -2 the third.
    uint32_t u = static_cast<uint32_t>(n);
    if (files::language == 1)
        form = forms.czech[u == 1 ? 0 : (u >= 2 && u <= 4 ? 1 : 2)];
    else
        form = forms.english[n == 1 ? 0 : 1];
    // Every form holds one %d, so the count is the only argument; output longer than 48 bytes is
    // cut.
    snprintf(out, count_size, form, n);
    return out;
}

}  // namespace

void split_milliseconds(uint32_t ms)
{
    // Worked example: 3723456 ms gives 1 hour, 2 minutes, 3 seconds and 456 ms; hours keep growing
    // past 24.
    time_millis = static_cast<int32_t>(ms % 1000);
    time_seconds = static_cast<int32_t>(ms / 1000 % 60);
    time_minutes = static_cast<int32_t>(ms / 60000 % 60);
    time_hours = static_cast<int32_t>(ms / 3600000);
}

const char* format_attempts(int32_t n) { return format_count(results[0], attempts, n); }
const char* format_launches(int32_t n) { return format_count(results[1], launches, n); }
const char* format_days(int32_t n) { return format_count(results[2], days, n); }
const char* format_years(int32_t n) { return format_count(results[3], years, n); }
const char* format_kilometres(int32_t n) { return format_count(results[4], kilometres, n); }
const char* format_metres(int32_t n) { return format_count(results[5], metres, n); }

// Days are counted as 365 to the year, with no leap years. Worked example: 90061001 ms is 1 day, 1
// hour, 1 minute, 1 second and 1 ms, printed as the day count, then 01:01:01.001.
const char* format_duration(uint64_t ms)
{
    static char out[128];
    time_millis = static_cast<int32_t>(ms % 1000);
    uint64_t s = ms / 1000;
    time_seconds = static_cast<int32_t>(s % 60);
    time_minutes = static_cast<int32_t>(s / 60 % 60);
    // Unlike split_milliseconds, hours wrap at 24 here because the rest goes to days.
    time_hours = static_cast<int32_t>(s / 3600 % 24);
    uint64_t d = s / 86400;
    time_days = static_cast<int32_t>(d % 365);
    time_years = static_cast<int32_t>(d / 365);
    // Only the largest nonzero unit decides the layout; smaller zero parts are still printed, and
    // under an hour the minutes are not padded.
    if (time_years != 0)
        snprintf(out, sizeof out, "%s, %s, %.2d:%.2d:%.2d.%.3d", format_years(time_years), format_days(time_days),
                 time_hours, time_minutes, time_seconds, time_millis);
    else if (time_days != 0)
        snprintf(out, sizeof out, "%s, %.2d:%.2d:%.2d.%.3d", format_days(time_days), time_hours, time_minutes,
                 time_seconds, time_millis);
    else if (time_hours != 0)
        snprintf(out, sizeof out, "%d:%.2d:%.2d.%.3d", time_hours, time_minutes, time_seconds, time_millis);
    else
        snprintf(out, sizeof out, "%d:%.2d.%.3d", time_minutes, time_seconds, time_millis);
    return out;
}

}  // namespace shell
