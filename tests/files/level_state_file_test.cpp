/*
 * Tests saving and loading the per-level weather state in an episode's wdata.vkd. The file holds
 * 72,224-byte records, ten per account, with user u's level L at record u * 10 + L. In a record,
 * byte 0 is the weather kind, the raindrop slot count is at 36, 72-byte raindrop entries start at
 * 216, and the day phase and rate fill the last eight bytes. Saving and loading need
 * files::logged_in and a valid files::user_index. A load restores frame::level_state, the day
 * cycle and the rain and rainbow pictures; saves patch records without changing the file's size.
 */
#include "files/level_state_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/environment.h"
#include "core/episode_env.h"
#include "core/error_log.h"
#include "core/weather_state.h"
#include "files/accounts.h"
#include "files/texture_cache.h"
#include "platform/system/system.h"
#include "tests/support/game_fixture.h"
#include "tests/support/level_fixtures.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::error_log_text;
using test_support::put_f32;
using test_support::put_i32;
using test_support::write_file;

// The day rate at 72220 takes the record's last four bytes.
constexpr size_t record_size = 72224;
const char wdata[] = "data/episodes/ep_0001/wdata.vkd";

class LevelStateFileTest : public test_support::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        write_file("data/graphic/rain.vkg", test_support::make_png(2, 2, 0xFF0000FF));
        write_file("data/graphic/rainbow.vkg", test_support::make_png(3, 3, 0xFF00FF00));
        level::set_episode(1);  // start phase -1.8, rate 0.0001
        // User 1 is logged in, so their records are 10 to 19.
        files::logged_in = 1;
        files::user_index = 1;
        std::memset(&frame::level_state, 0, sizeof frame::level_state);
        shell::error_log_used = 0;
    }
    void TearDown() override
    {
        files::logged_in = 0;
        files::user_index = -1;
        files::release_texture_slot(&frame::rain_picture);
        files::release_texture_slot(&frame::rainbow_picture);
        GameTest::TearDown();
    }
    test_support::temp_folder folder;
};

// The file in one read (these files run to megabytes).
std::vector<uint8_t> read_file(const char* path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // tellg returns -1 when the file cannot be opened; clamping to 0 gives an empty vector.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Three accounts' records, every byte 0xAB.
std::vector<uint8_t> three_users() { return std::vector<uint8_t>(30 * record_size, 0xAB); }

void set_rain()
{
    frame::weather_state& s = frame::level_state;
    s.weather_kind = 1;
    s.raining = 1;
    s.rain_level = 0.75f;
    s.raindrop_slots = 600;
    s.rain_pattern = 4;
    // The last raindrop entry, at 216 + 999 * 72 in the record, shows that the whole array is
    // saved.
    s.raindrops[999].x = 123.5f;
    frame::day_phase = 0.3f;
    // A negative rate, which the load keeps with its sign.
    frame::day_rate = -0.0001f;
}

// Which of the file's records differ from 0xAB filling.
std::vector<int> changed_records(const std::vector<uint8_t>& file)
{
    const std::vector<uint8_t> filling(record_size, 0xAB);
    std::vector<int> changed;
    // Only whole records are compared; a trailing partial record is ignored.
    for (size_t r = 0; (r + 1) * record_size <= file.size(); r++)
        if (std::memcmp(file.data() + r * record_size, filling.data(), record_size) != 0)
            changed.push_back(static_cast<int>(r));
    return changed;
}

TEST_F(LevelStateFileTest, SaveAndLoadRoundTripAtTheUsersRecordInPlace)
{
    write_file(wdata, three_users());
    set_rain();
    ASSERT_TRUE(files::save_level_state(1, 0, false));

    std::vector<uint8_t> file = read_file(wdata);
    ASSERT_EQ(file.size(), 30 * record_size) << "patched in place, not truncated";
    EXPECT_EQ(changed_records(file), std::vector<int>{10}) << "user 1, level 0 follows user 0's ten records";
    const uint8_t* r = file.data() + 10 * record_size;
    int32_t slots;
    float phase, rate, x;
    std::memcpy(&slots, r + 36, 4);
    // A raindrop's x lies 20 bytes into its entry.
    std::memcpy(&x, r + 216 + 999 * 72 + 20, 4);
    std::memcpy(&phase, r + 72216, 4);
    std::memcpy(&rate, r + 72220, 4);
    EXPECT_EQ(r[0], 1);
    EXPECT_EQ(slots, 600);
    EXPECT_EQ(x, 123.5f);
    EXPECT_EQ(phase, 0.3f);
    EXPECT_EQ(rate, -0.0001f);

    frame::weather_state saved = frame::level_state;
    std::memset(&frame::level_state, 0, sizeof frame::level_state);
    frame::day_phase = frame::day_rate = 9;
    ASSERT_TRUE(files::load_level_state(1, 0));
    // The whole level_state comes back byte for byte.
    EXPECT_EQ(std::memcmp(&frame::level_state, &saved, sizeof saved), 0);
    EXPECT_EQ(frame::day_phase, 0.3f);
    EXPECT_EQ(frame::day_rate, -0.0001f) << "the rate keeps its sign";
    EXPECT_TRUE(frame::rain_picture.loaded);
    EXPECT_STREQ(frame::rainbow_picture.name, "data\\graphic\\rainbow.vkg");
}

TEST_F(LevelStateFileTest, AlsoNextStaysWithinTheUsersTenRecords)
{
    write_file(wdata, three_users());
    set_rain();
    // With also-next set, level 3 and the level after it are written, records 13 and 14.
    ASSERT_TRUE(files::save_level_state(1, 3, true));
    EXPECT_EQ(changed_records(read_file(wdata)), (std::vector<int>{13, 14}));

    write_file(wdata, three_users());
    // At level 9 the next record, 20, is user 2's level 0, so only record 19 is written.
    ASSERT_TRUE(files::save_level_state(1, 9, true));
    EXPECT_EQ(changed_records(read_file(wdata)), std::vector<int>{19}) << "user 2's level 0 is not written";
}

TEST_F(LevelStateFileTest, WithoutALoggedInUserNothingIsReadOrWritten)
{
    write_file(wdata, three_users());
    set_rain();
    // Both a logged-in flag and a valid user_index are needed; either alone refuses the save.
    files::logged_in = 0;
    EXPECT_FALSE(files::save_level_state(1, 0, false));
    files::logged_in = 1;
    files::user_index = -1;
    EXPECT_FALSE(files::save_level_state(1, 0, false));
    EXPECT_TRUE(changed_records(read_file(wdata)).empty());
    EXPECT_FALSE(files::save_level_state(2, 0, false));
    // The refused save creates no wdata file for episode 2.
    EXPECT_FALSE(sys::file_exists("data\\episodes\\ep_0002\\wdata.vkd"));

    files::logged_in = 0;
    files::user_index = 1;
    frame::level_state.weather_kind = 0;
    // The rain picture is loaded so that the failed load's release can be seen.
    files::load_texture(&frame::rain_picture, "data\\graphic\\rain.vkg", -1);
    EXPECT_FALSE(files::load_level_state(1, 0));
    EXPECT_EQ(frame::level_state.raindrop_slots, 600) << "level_state keeps its contents";
    // A failed load still puts the day back to the episode's start phase and rate.
    EXPECT_EQ(frame::day_phase, -1.8f);
    EXPECT_EQ(frame::day_rate, 0.0001f);
    EXPECT_FALSE(frame::rain_picture.loaded) << "no weather: the rain picture is released";
}

TEST_F(LevelStateFileTest, SavedRateOfAnotherMagnitudeRestartsTheDay)
{
    std::vector<uint8_t> file = three_users();
    std::fill(file.begin() + 10 * record_size, file.begin() + 11 * record_size, 0);
    // A rate of 0.0002 is twice the episode's 0.0001, so the day restarts at -1.8 with 0.0001 even
    // though the load succeeds. The round trip kept -0.0001, which has the same size.
    put_f32(file, 10 * record_size + 72216, 0.7f);
    put_f32(file, 10 * record_size + 72220, 0.0002f);
    write_file(wdata, file);
    EXPECT_TRUE(files::load_level_state(1, 0));
    EXPECT_EQ(frame::day_phase, -1.8f);
    EXPECT_EQ(frame::day_rate, 0.0001f);
}

TEST_F(LevelStateFileTest, RecordsMissingOrOutOfRangeAreNotRead)
{
    const struct {
        const char* name;
        int32_t slots;
        size_t file_size;
    } cases[] = {
        {"1,001 raindrops", 1001, 30 * record_size},
        {"negative raindrops", -1, 30 * record_size},
        {"record cut short", 5, 11 * record_size - 1},
        {"user's records missing", 5, 10 * record_size},
    };
    int lines = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file(30 * record_size, 0);
        put_i32(file, 10 * record_size + 36, c.slots);
        put_f32(file, 10 * record_size + 72220, 0.0001f);
        put_f32(file, 10 * record_size + 72216, 0.5f);
        file.resize(c.file_size);
        write_file(wdata, file);
        // A marker showing that a refused record leaves level_state untouched.
        frame::level_state.raindrop_slots = 77;
        EXPECT_FALSE(files::load_level_state(1, 0));
        EXPECT_EQ(frame::level_state.raindrop_slots, 77);
        EXPECT_EQ(frame::day_phase, -1.8f);
        EXPECT_EQ(test_support::error_log_lines(), ++lines);
    }
    EXPECT_NE(error_log_text().find("Level state \"data\\episodes\\ep_0001\\wdata.vkd\", user 1 level 0 not read: "
                                    "raindrop count out of range"),
              std::string::npos);
}

TEST_F(LevelStateFileTest, BlankRecordsCarryTheEpisodeDefaults)
{
    level::set_episode(1);
    // One user's ten records; the blank ones are appended after them as records 10 to 19.
    write_file(wdata, std::vector<uint8_t>(10 * record_size, 0xAB));
    int fd = sys::file_open("data\\episodes\\ep_0001\\wdata.vkd", sys::open_read_write);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(files::append_blank_level_states(fd));
    sys::file_close(fd);

    std::vector<uint8_t> file = read_file(wdata);
    ASSERT_EQ(file.size(), 20 * record_size);
    for (int r = 10; r < 20; r++) {
        const uint8_t* p = file.data() + r * record_size;
        int32_t loop_sample;
        float phase, rate;
        std::memcpy(&loop_sample, p + 32, 4);
        std::memcpy(&phase, p + 72216, 4);
        std::memcpy(&rate, p + 72220, 4);
        EXPECT_EQ(p[0], 1) << "episode 1 has weather";
        EXPECT_EQ(p[1], 1);
        // Each blank record holds the same loop sample, phase and rate that episode 1's
        // set_episode supplies.
        EXPECT_EQ(loop_sample, 128);
        EXPECT_EQ(phase, -1.8f);
        EXPECT_EQ(rate, 0.0001f);
    }
}

}  // namespace
