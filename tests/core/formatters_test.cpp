/*
 * Checks the count and duration formatters in English (language 0) and Czech (language 1, code
 * page 1250 bytes). Each case sets the global language before calling the formatter and compares
 * the returned string at once; language is reset to 0 at the end. format_duration also leaves its
 * parts in time_days and time_years, and split_milliseconds fills the hour to millisecond fields.
 */
#include "core/formatters.h"

#include <gtest/gtest.h>

#include <string>

#include "files/settings.h"

namespace {

// format points at the formatter under test, and n is the count passed to it.
struct count_case {
    const char* (*format)(int32_t);
    int32_t n;
    const char* english;
    const char* czech;  // code page 1250
};

TEST(Formatters, CountsTakeTheirNounInBothLanguages)
{
    // English uses the singular only for 1, so -1 takes the plural. Czech uses one form for 1,
    // another for 2 to 4, and the plural for 0, 5, 21 and negatives, as in 2 pokusy against 5 and
    // 21 pokus\xF9.
    const count_case cases[] = {
        {shell::format_attempts, 0, "0 attempts", "0 pokus\xF9"},
        {shell::format_attempts, 1, "1 attempt", "1 pokus"},
        {shell::format_attempts, 2, "2 attempts", "2 pokusy"},
        {shell::format_attempts, 4, "4 attempts", "4 pokusy"},
        {shell::format_attempts, 5, "5 attempts", "5 pokus\xF9"},
        {shell::format_attempts, 21, "21 attempts", "21 pokus\xF9"},
        {shell::format_attempts, -2, "-2 attempts", "-2 pokus\xF9"},
        {shell::format_launches, 1, "1 launch", "1 spu\x9At\xECn\xED"},
        {shell::format_launches, 3, "3 launches", "3 spu\x9At\xECn\xED"},
        {shell::format_days, 1, "1 day", "1 den"},
        {shell::format_days, 2, "2 days", "2 dny"},
        {shell::format_days, 0, "0 days", "0 dn\xF9"},
        {shell::format_years, 1, "1 year", "1 rok"},
        {shell::format_years, 4, "4 years", "4 roky"},
        {shell::format_years, 5, "5 years", "5 let"},
        {shell::format_kilometres, 1, "1 kilometer", "1 kilometr"},
        {shell::format_kilometres, 3, "3 kilometers", "3 kilometry"},
        {shell::format_kilometres, 21, "21 kilometers", "21 kilometr\xF9"},
        {shell::format_metres, 1, "1 meter", "1 metr"},
        {shell::format_metres, 2, "2 meters", "2 metry"},
        {shell::format_metres, -1, "-1 meters", "-1 metr\xF9"},
    };
    // The formatter reads the language at call time, so it is switched before each of the two
    // calls.
    for (const count_case& c : cases) {
        files::language = 0;
        EXPECT_STREQ(c.format(c.n), c.english);
        files::language = 1;
        EXPECT_STREQ(c.format(c.n), c.czech);
    }
    // Restores English for the tests that run next.
    files::language = 0;
}

TEST(Formatters, DurationTakesTheFormOfItsLargestUnit)
{
    // Worked example: 90061001 ms is one day (86400000) plus 3661001, that is 1 h 1 min 1 s 1 ms,
    // giving "1 day, 01:01:01.001". Under a day the hours are not padded (3723004 gives
    // "1:02:03.004"). 31536000000 is 365 days, which gives 1 year and 0 days.
    struct {
        uint64_t ms;
        const char* english;
        const char* czech;
    } const cases[] = {
        {0, "0:00.000", "0:00.000"},
        {61234, "1:01.234", "1:01.234"},
        {3723004, "1:02:03.004", "1:02:03.004"},
        {90061001, "1 day, 01:01:01.001", "1 den, 01:01:01.001"},
        {31536000000ull, "1 year, 0 days, 00:00:00.000", "1 rok, 0 dn\xF9, 00:00:00.000"},
        // The largest duration still fits its buffer.
        {UINT64_MAX, "584942417 years, 129 days, 14:25:51.615", "584942417 let, 129 dn\xF9, 14:25:51.615"},
    };
    for (const auto& c : cases) {
        files::language = 0;
        EXPECT_STREQ(shell::format_duration(c.ms), c.english);
        files::language = 1;
        EXPECT_STREQ(shell::format_duration(c.ms), c.czech);
    }
    files::language = 0;
    // The split stays in the globals after the call: 1 day and 0 years for this value.
    shell::format_duration(90061001);
    EXPECT_EQ(shell::time_days, 1);
    EXPECT_EQ(shell::time_years, 0);
}

TEST(Formatters, SplitMillisecondsKeepsHoursPastADay)
{
    // 90000000 ms is 25 hours; the hours do not wrap at 24.
    shell::split_milliseconds(90000000);
    EXPECT_EQ(shell::time_hours, 25);
    EXPECT_EQ(shell::time_minutes, 0);
    EXPECT_EQ(shell::time_seconds, 0);
    EXPECT_EQ(shell::time_millis, 0);
    // 3723004 = 3600000 + 120000 + 3000 + 4.
    shell::split_milliseconds(3723004);
    EXPECT_EQ(shell::time_hours, 1);
    EXPECT_EQ(shell::time_minutes, 2);
    EXPECT_EQ(shell::time_seconds, 3);
    EXPECT_EQ(shell::time_millis, 4);
}

}  // namespace
