#include "files/statistics.h"

#include <gtest/gtest.h>

#include "tests/files/user_files_fixture.h"

namespace {

using test_support::UserFilesTest;
using namespace files;

class StatisticsTest : public UserFilesTest {
protected:
    // Two accounts, logged in as the second, the episode's records loaded.
    void two_accounts(int episodes = 1)
    {
        first_start(episodes);
        ASSERT_TRUE(create("ALPHA1"));
        ASSERT_TRUE(create("BETA22"));
        ASSERT_TRUE(load_episode_stats(1));
        booked_steps = 0;
        booked_time_ms = 0;
    }
    std::string stats() { return read_file(stats_path(1).c_str()); }
};

// Account 1, level 3: record (1 x 10 + 3) x 396 = 5,148; its fields at
// 33-byte steps, field 12 at 5,148 + 363 = 5,511.
TEST_F(StatisticsTest, RecordFieldsAtHandComputedOffsets)
{
    two_accounts();
    best_steps_per_level[3] = 11;
    best_time_per_level[3] = 22;
    steps_to_first_completion[3] = 33;
    time_to_first_completion[3] = (2ull << 32) + 44;
    first_completion_steps[3] = 55;
    first_completion_time[3] = 66;
    total_steps[3] = 77;
    total_time[3] = (1ull << 32) + 5;
    launches_to_first_completion[3] = 99;
    launches[3] = 110;
    deaths_per_level[3] = 121;
    write_level_stats(1, 3, true);

    std::string bytes = stats();
    ASSERT_EQ(bytes.size(), 7920u);
    const char* expect[12] = {"0000000011", "0000000022", "0000000033", "0000000044", "0000000055", "0000000066",
                              "0000000077", "0000000005", "0000000099", "0000000110", "0000000121", "0000065538"};
    for (int f = 0; f < 12; f++) EXPECT_EQ(payload_at(bytes, 5148 + 33 * f), expect[f]) << "field " << f + 1;
    EXPECT_EQ(payload_at(bytes, 5148 - 33), "0000000000");  // level 2's last field
    EXPECT_EQ(payload_at(bytes, 5148 + 396), "0000000000");  // level 4's first
    EXPECT_EQ(payload_at(bytes, 3 * 396), "0000000000");     // account 0, level 3
}

TEST_F(StatisticsTest, ReaderTakesFieldsFromHandComputedOffsets)
{
    two_accounts();
    std::string bytes = stats();
    const char* put[12] = {"0000000001", "0000000002", "0000000003", "0000000004", "0000000005", "0000000006",
                           "0000000007", "0000000008", "0000000009", "0000000010", "0000000011", "0000131075"};
    // 131,075 = 2 << 16 | 3: total time gains 2 x 2^32, the other 3 x 2^32.
    for (int f = 0; f < 12; f++) bytes.replace(4752 + 33 * f, 33, field_of(put[f]));  // account 1, level 2
    write_file(stats_path(1).c_str(), bytes);
    ASSERT_TRUE(load_episode_stats(1));
    EXPECT_EQ(best_steps_per_level[2], 1u);
    EXPECT_EQ(best_time_per_level[2], 2u);
    EXPECT_EQ(steps_to_first_completion[2], 3u);
    EXPECT_EQ(time_to_first_completion[2], (3ull << 32) + 4);
    EXPECT_EQ(first_completion_steps[2], 5u);
    EXPECT_EQ(first_completion_time[2], 6u);
    EXPECT_EQ(total_steps[2], 7u);
    EXPECT_EQ(total_time[2], (2ull << 32) + 8);
    EXPECT_EQ(launches_to_first_completion[2], 9u);
    EXPECT_EQ(launches[2], 10u);
    EXPECT_EQ(deaths_per_level[2], 11u);
    EXPECT_EQ(best_steps_per_level[1], 0u);
}

TEST_F(StatisticsTest, EachBookingAddsOnlyWhatWasPlayedSinceTheBaselines)
{
    two_accounts();
    struct row {
        uint32_t booked_steps, booked_ms, steps, ms;
        uint32_t total_steps;
        uint64_t total_ms;
    } rows[] = {
        {0, 0, 10, 5000, 10, 5000},           // quit after 10 steps
        {10, 5000, 14, 6000, 14, 6000},       // a save had booked the first part
        {14, 6000, 14, 6000, 14, 6000},       // nothing played since
        {0xFFFFFF00u, 0xFFFFFF00u, 0x100, 0x100, 14 + 0x200, 6000 + 0x200},  // the clock wrapped
    };
    for (const row& r : rows) {
        booked_steps = r.booked_steps;
        booked_time_ms = r.booked_ms;
        update_level_stats(1, 4, r.steps, r.ms, false, false);
        EXPECT_EQ(total_steps[4], r.total_steps);
        EXPECT_EQ(total_time[4], r.total_ms);
        EXPECT_EQ(booked_steps, r.booked_steps);  // the caller moves the baselines
    }
    ASSERT_TRUE(load_episode_stats(1));
    EXPECT_EQ(total_steps[4], 14u + 0x200);
    EXPECT_EQ(total_time[4], 6000u + 0x200);
    EXPECT_EQ(first_completion_steps[4], 0u);
}

TEST_F(StatisticsTest, FirstCompletionAndNewBest)
{
    two_accounts();
    // Two unfinished attempts, then the first completion.
    update_level_stats(1, 0, 30, 9000, false, false);
    update_level_stats(1, 0, 20, 4000, false, false);
    ASSERT_TRUE(is_new_best(best_steps_per_level[0], best_time_per_level[0], 25, 7000));
    update_level_stats(1, 0, 25, 7000, true, true);
    EXPECT_EQ(first_completion_steps[0], 25u);
    EXPECT_EQ(first_completion_time[0], 7000u);
    EXPECT_EQ(steps_to_first_completion[0], 75u);
    EXPECT_EQ(time_to_first_completion[0], 20000u);
    EXPECT_EQ(best_steps_per_level[0], 25u);

    // A later, better completion moves the best and leaves the first.
    update_level_stats(1, 0, 21, 8000, true, true);
    EXPECT_EQ(first_completion_steps[0], 25u);
    EXPECT_EQ(steps_to_first_completion[0], 75u);
    EXPECT_EQ(best_steps_per_level[0], 21u);
    EXPECT_EQ(best_time_per_level[0], 8000u);

    // A completion that is no best leaves the stored best fields alone,
    // even where memory says otherwise.
    best_steps_per_level[0] = 1;
    update_level_stats(1, 0, 40, 100, true, false);
    ASSERT_TRUE(load_episode_stats(1));
    EXPECT_EQ(best_steps_per_level[0], 21u);
    EXPECT_EQ(total_steps[0], 30u + 20 + 25 + 21 + 40);

    struct row {
        uint32_t best_steps, best_time, steps, ms;
        bool new_best;
    } rows[] = {
        {0, 0, 50, 9999, true},      // no best yet
        {20, 5000, 19, 9999, true},  // fewer steps
        {20, 5000, 20, 4999, true},  // equal steps, less time
        {20, 5000, 20, 5000, false},
        {20, 5000, 21, 1, false},
    };
    for (const row& r : rows)
        EXPECT_EQ(is_new_best(r.best_steps, r.best_time, r.steps, r.ms), r.new_best) << r.steps << " " << r.ms;
}

TEST_F(StatisticsTest, TimesKeepFortyEightBits)
{
    two_accounts();
    booked_time_ms = 0;
    total_time[6] = 0xFFFFFFFFull;
    update_level_stats(1, 6, 0, 6, true, false);  // crosses 2^32: 2^32 + 5
    EXPECT_EQ(total_time[6], (1ull << 32) + 5);
    std::string bytes = stats();
    size_t at = (10 + 6) * 396;
    EXPECT_EQ(payload_at(bytes, at + 231), "0000000005");
    EXPECT_EQ(payload_at(bytes, at + 99), "0000000005");
    EXPECT_EQ(payload_at(bytes, at + 363), "0000065537");  // 1 in each half
    ASSERT_TRUE(load_episode_stats(1));
    EXPECT_EQ(total_time[6], (1ull << 32) + 5);
    EXPECT_EQ(time_to_first_completion[6], (1ull << 32) + 5);
}

TEST_F(StatisticsTest, RepairMarkerClearsTheHighPartsOnce)
{
    two_accounts(2);
    total_time[1] = (7ull << 32) + 9;
    total_steps[1] = 3;
    write_level_stats(1, 1, false);
    set_login_name("ALPHA1");
    ASSERT_TRUE(login_user());
    ASSERT_TRUE(load_episode_stats(2));
    time_to_first_completion[9] = 5ull << 32;
    write_level_stats(2, 9, true);

    write_file(repair_marker_path, "anything");
    start_accounts();
    EXPECT_FALSE(sys::file_exists(repair_marker_path));
    for (int e = 1; e <= 2; e++) {
        std::string bytes = read_file(stats_path(e).c_str());
        ASSERT_EQ(bytes.size(), 7920u);
        for (int r = 0; r < 20; r++) EXPECT_EQ(payload_at(bytes, r * 396 + 363), "0000000000") << e << " " << r;
    }
    set_login_name("BETA22");
    ASSERT_TRUE(login_user());
    ASSERT_TRUE(load_episode_stats(1));
    EXPECT_EQ(total_time[1], 9u);
    EXPECT_EQ(total_steps[1], 3u);

    // Without the marker the next start repairs nothing.
    total_time[1] = 1ull << 32;
    write_level_stats(1, 1, false);
    start_accounts();
    EXPECT_EQ(payload_at(stats(), 11 * 396 + 363), "0000065536");
}

TEST_F(StatisticsTest, LaunchCountsTowardsTheFirstCompletionWhileUnsolved)
{
    two_accounts();
    stats_episode = 0;
    book_level_launch(1, 2);
    EXPECT_EQ(stats_episode, 1);
    book_level_launch(1, 2);
    EXPECT_EQ(launches[2], 2u);
    EXPECT_EQ(launches_to_first_completion[2], 2u);
    update_level_stats(1, 2, 5, 5, true, true);
    book_level_launch(1, 2);
    EXPECT_EQ(launches[2], 3u);
    EXPECT_EQ(launches_to_first_completion[2], 2u);
    std::string bytes = stats();
    EXPECT_EQ(payload_at(bytes, 12 * 396 + 297), "0000000003");
    EXPECT_EQ(payload_at(bytes, 12 * 396 + 264), "0000000002");
}

// No record of another account is written: not while logged out, not from
// arrays loaded for another episode, and a new account does not inherit the
// arrays of the account used before it.
TEST_F(StatisticsTest, OnlyTheLoggedInAccountsOwnRecordsAreWritten)
{
    two_accounts(2);
    total_steps[0] = 500;
    write_level_stats(1, 0, false);
    std::string before1 = stats();
    std::string before2 = read_file(stats_path(2).c_str());

    write_level_stats(2, 0, false);  // the arrays hold episode 1
    update_level_stats(2, 0, 9, 9, true, true);
    EXPECT_EQ(read_file(stats_path(2).c_str()), before2);

    log_out();
    update_level_stats(1, 0, 9, 9, true, true);
    write_level_stats(1, 0, true);
    book_level_launch(1, 0);
    EXPECT_FALSE(load_episode_stats(1));
    EXPECT_EQ(stats(), before1);

    set_login_name("BETA22");
    ASSERT_TRUE(login_user());
    ASSERT_TRUE(load_episode_stats(1));
    ASSERT_TRUE(create("GAMMA3"));
    EXPECT_EQ(stats_episode, 0);
    book_level_launch(1, 0);
    EXPECT_EQ(total_steps[0], 0u);
    EXPECT_EQ(launches[0], 1u);
    std::string bytes = stats();
    EXPECT_EQ(payload_at(bytes, 20 * 396 + 198), "0000000000");
    EXPECT_EQ(payload_at(bytes, 10 * 396 + 198), "0000000500");

    EXPECT_FALSE(load_episode_stats(3));  // beyond the episodes
    EXPECT_FALSE(load_episode_stats(0));
}

TEST_F(StatisticsTest, ShortFilesAreExtendedAndKeepTheirWholeFields)
{
    two_accounts(1);
    best_steps_per_level[0] = 42;
    write_level_stats(1, 0, true);
    set_login_name("ALPHA1");
    ASSERT_TRUE(login_user());
    ASSERT_TRUE(load_episode_stats(1));
    deaths_per_level[9] = 8;
    write_level_stats(1, 9, false);
    // Cut inside account 1's fourth field.
    std::string bytes = stats();
    write_file(stats_path(1).c_str(), bytes.substr(0, 3960 + 110));

    // Reading what is not there gives blanks, never bytes past the end.
    set_login_name("BETA22");
    ASSERT_TRUE(login_user());
    ASSERT_TRUE(load_episode_stats(1));
    EXPECT_EQ(best_steps_per_level[0], 42u);
    EXPECT_EQ(launches[5], 0u);

    start_accounts();
    bytes = stats();
    ASSERT_EQ(bytes.size(), 7920u);
    EXPECT_EQ(payload_at(bytes, 9 * 396 + 330), "0000000008");  // account 0 kept
    EXPECT_EQ(payload_at(bytes, 3960), "0000000042");              // whole fields kept
    EXPECT_EQ(payload_at(bytes, 3960 + 99), "0000000000");         // the torn one is blank
    EXPECT_EQ(payload_at(bytes, 7920 - 33), "0000000000");

    // A write without the best fields into a file that ends where the
    // account's records begin leaves no bytes that are no fields.
    write_file(stats_path(1).c_str(), bytes.substr(0, 3960));
    set_login_name("BETA22");
    ASSERT_TRUE(login_user());
    ASSERT_TRUE(load_episode_stats(1));
    total_steps[3] = 6;
    write_level_stats(1, 3, false);
    bytes = stats();
    ASSERT_EQ(bytes.size(), 14u * 396u);
    for (int f = 120; f < 14 * 12; f++)
        EXPECT_EQ(payload_at(bytes, 33 * f), f == 13 * 12 + 6 ? "0000000006" : "0000000000") << f;
}

TEST_F(StatisticsTest, NewAccountRecordsGoToTheirOwnPlace)
{
    first_start(2);
    ASSERT_TRUE(create("ALPHA1"));
    // A creation that failed after writing statistics left records behind
    // in episode 1; episode 2 lost part of account 0's records.
    std::string stale;
    for (int f = 0; f < 120; f++) stale += field_of("0000000777");
    write_file(stats_path(1).c_str(), read_file(stats_path(1).c_str()) + stale + stale);
    write_file(stats_path(2).c_str(), read_file(stats_path(2).c_str()).substr(0, 1000));

    ASSERT_TRUE(create("BETA22"));
    std::string one = read_file(stats_path(1).c_str());
    ASSERT_EQ(one.size(), 3u * 3960u);  // nothing cut
    for (int f = 0; f < 120; f++) EXPECT_EQ(payload_at(one, 3960 + 33 * f), "0000000000");
    std::string two = read_file(stats_path(2).c_str());
    ASSERT_EQ(two.size(), 2u * 3960u);
    for (int f = 0; f < 240; f++) EXPECT_EQ(payload_at(two, 33 * f), "0000000000") << f;
}

TEST_F(StatisticsTest, ResetFirstCompletionForEveryAccount)
{
    two_accounts();
    for (int a = 0; a < 2; a++) {
        set_login_name(a == 0 ? "ALPHA1" : "BETA22");
        ASSERT_TRUE(login_user());
        ASSERT_TRUE(load_episode_stats(1));
        for (int l = 3; l <= 4; l++) {
            best_steps_per_level[l] = 1;
            best_time_per_level[l] = 2;
            steps_to_first_completion[l] = 3;
            time_to_first_completion[l] = (1ull << 32) + 4;
            first_completion_steps[l] = 5;
            first_completion_time[l] = 6;
            total_steps[l] = 7;
            total_time[l] = (2ull << 32) + 8;
            launches[l] = 10;
            write_level_stats(1, l, true);
        }
    }
    // A third account whose records the file lacks is skipped, not grown.
    ASSERT_TRUE(create("GAMMA3"));
    std::string full = stats();
    write_file(stats_path(1).c_str(), full.substr(0, 7920 + 100));

    reset_level_first_completion(1, 3);
    std::string bytes = stats();
    ASSERT_EQ(bytes.size(), 7920u + 100);
    for (int a = 0; a < 2; a++) {
        size_t at = (a * 10 + 3) * 396;
        for (int f = 0; f < 6; f++) EXPECT_EQ(payload_at(bytes, at + 33 * f), "0000000000");
        EXPECT_EQ(payload_at(bytes, at + 198), "0000000007");
        EXPECT_EQ(payload_at(bytes, at + 297), "0000000010");
        EXPECT_EQ(payload_at(bytes, at + 363), "0000131072");  // 2 << 16 kept
        EXPECT_EQ(payload_at(bytes, at + 396), "0000000001");  // level 4 untouched
    }
    reset_level_first_completion(9, 3);  // no such file: nothing made
    EXPECT_FALSE(sys::file_exists(stats_path(9).c_str()));
}

}  // namespace
