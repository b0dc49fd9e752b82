/*
 * Tests the episode scan that runs when accounts start, the choice of startup episode from the
 * cached level key, and the data version file. Episodes count only while their numbers run on
 * without a gap. Each episode adds ten levels. Each written version is one 33-byte record.
 */
#include "files/episode_scan.h"

#include <gtest/gtest.h>

#include "core/current_level.h"
#include "files/version_file.h"
#include "tests/files/user_files_fixture.h"

namespace {

using test_support::UserFilesTest;
using namespace files;

class EpisodeScanTest : public UserFilesTest {};

TEST_F(EpisodeScanTest, CountsConsecutiveEpisodes)
{
    add_episode(1);
    add_episode(2);
    add_episode(4);  // after a gap: not an episode
    // Episode 3 is past the two that are found, so the scan resets the selection to 1.
    level::selected_episode = 3;
    start_accounts();
    EXPECT_EQ(episode_count, 2);
    EXPECT_EQ(total_levels, 20);
    EXPECT_EQ(music_track_count, 7);
    EXPECT_EQ(level::selected_episode, 1);
    EXPECT_TRUE(sys::file_exists(stats_path(2).c_str()));
    EXPECT_FALSE(sys::file_exists(stats_path(4).c_str()));
}

TEST_F(EpisodeScanTest, NewEpisodeGetsBlankRecordsForEveryAccount)
{
    first_start(1);
    ASSERT_TRUE(create("ALPHA1"));
    ASSERT_TRUE(create("BETA22"));
    add_episode(2);
    start_accounts();
    EXPECT_EQ(episode_count, 2);
    std::string bytes = read_file(stats_path(2).c_str());
    // The new stats file holds 240 records of 33 bytes, and every payload is blank.
    ASSERT_EQ(bytes.size(), 240u * 33u);
    for (int f = 0; f < 240; f++) EXPECT_EQ(payload_at(bytes, 33 * f), "0000000000");
}

TEST_F(EpisodeScanTest, StartupEpisodeFollowsTheCachedLevel)
{
    first_start(2);
    struct row {
        int32_t key, episode;
    } rows[] = {{-1, 1}, {0, 1}, {9, 1}, {10, 2}, {19, 2}, {20, 1}, {2147483647, 1}, {-5, 1}};
    for (const row& r : rows) {
        cached_level_key = r.key;
        EXPECT_EQ(startup_episode(), r.episode) << r.key;
    }
}

TEST_F(EpisodeScanTest, VersionFile)
{
    EXPECT_EQ(read_data_version(), 0u);  // missing
    write_data_version(6);
    EXPECT_EQ(read_file(version_path).size(), 33u);
    EXPECT_EQ(payload_at(read_file(version_path), 0), "0000000006");
    EXPECT_EQ(read_data_version(), 6u);
    // Cutting the record to 30 bytes makes the read fail, and a failed read reports version 0.
    write_file(version_path, read_file(version_path).substr(0, 30));
    EXPECT_EQ(read_data_version(), 0u);  // cut short
}

}  // namespace
