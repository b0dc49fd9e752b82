// Saves that cannot be written (a full disk, a read-only data folder) are
// refused with a line in the error log, and every user file keeps what it
// held. The faults come from the file seam.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "core/episode_env.h"
#include "core/weather_state.h"
#include "files/accounts.h"
#include "files/level_state_file.h"
#include "files/statistics.h"
#include "files/version_file.h"
#include "tests/files/user_files_fixture.h"
#include "tests/support/level_fixtures.h"

namespace {

using namespace files;
using test_support::error_log_lines;
using test_support::error_log_text;

class SaveFailuresTest : public test_support::UserFilesTest {
protected:
    void SetUp() override
    {
        UserFilesTest::SetUp();
        // Two episodes, two accounts, the second logged in and the default,
        // a version and the settings: every user file there is.
        first_start(2);
        ASSERT_TRUE(create("ALPHA1"));
        ASSERT_TRUE(create("BETA22"));
        save_default_user(false);
        write_data_version(6);
        ASSERT_TRUE(save_settings());
        ASSERT_TRUE(load_episode_stats(1));
        update_level_stats(1, 2, 30, 4000, true, true);
        frame::level_state.weather_kind = 1;
        ASSERT_TRUE(save_level_state(1, 2, false));
    }
    void TearDown() override
    {
        sys::set_file_fault(sys::file_fault::none);
        UserFilesTest::TearDown();
    }

    static std::map<std::string, std::string> user_files()
    {
        std::map<std::string, std::string> files;
        for (const char* path : {accounts_path, default_user_path, version_path, settings_path,
                                 "data\\episodes\\ep_0001\\udata.vkd", "data\\episodes\\ep_0002\\udata.vkd",
                                 "data\\episodes\\ep_0001\\wdata.vkd", "data\\episodes\\ep_0002\\wdata.vkd"})
            files[path] = read_file(path);
        return files;
    }
};

struct save_case {
    const char* name;
    std::function<void()> save;
    const char* logged;  // the file named in the log line
};

TEST_F(SaveFailuresTest, EverySaveIsRefusedWithALogLineAndKeepsTheFiles)
{
    const save_case cases[] = {
        {"settings", [] { EXPECT_FALSE(save_settings()); }, "setting.vkd"},
        {"campaign position",
         [] {
             campaign_position = 7;
             save_campaign_position();
         },
         "opdata\\udata.vkd"},
        {"progress", [] { unlock_next_level(1, 5); }, "opdata\\udata.vkd"},
        {"statistics", [] { update_level_stats(1, 4, 12, 900, true, true); }, "ep_0001\\udata.vkd"},
        {"first completions reset", [] { reset_level_first_completion(1, 2); }, "ep_0001\\udata.vkd"},
        {"level state", [] { EXPECT_FALSE(save_level_state(1, 3, true)); }, "ep_0001\\wdata.vkd"},
        {"default account", [] { save_default_user(true); }, "udef.vkd"},
        {"data version", [] { write_data_version(7); }, "version.vkd"},
        {"new account", [] { EXPECT_FALSE(create("GAMMA333")); }, "ep_0001\\udata.vkd"},
    };
    const std::map<std::string, std::string> before = user_files();
    for (sys::file_fault fault : {sys::file_fault::read_only, sys::file_fault::disk_full}) {
        for (const save_case& c : cases) {
            // A full disk takes what overwrites bytes a file already has:
            // only the saves that add to a file or make one fail there.
            const bool adds = std::string(c.name) == "new account" || std::string(c.name) == "default account" ||
                              std::string(c.name) == "data version";
            if (fault == sys::file_fault::disk_full && !adds) continue;
            SCOPED_TRACE(std::string(c.name) + (fault == sys::file_fault::read_only ? ", read-only" : ", disk full"));
            const int lines = error_log_lines();
            sys::set_file_fault(fault);
            c.save();
            sys::set_file_fault(sys::file_fault::none);
            EXPECT_EQ(user_files(), before);
            EXPECT_EQ(error_log_lines(), lines + 1);
            EXPECT_NE(error_log_text().rfind(std::string(c.logged) + "\" failed: the file keeps what it held"),
                      std::string::npos);
            // Nothing in memory pretends the save happened.
            EXPECT_STREQ(current_username, "BETA22");
            EXPECT_EQ(user_index, 1);
            EXPECT_STREQ(default_username, "BETA22");
        }
    }
    // Once the fault is gone the same saves go through.
    EXPECT_TRUE(save_settings());
    EXPECT_TRUE(create("GAMMA333"));
    EXPECT_EQ(account_count, 3);
}

// On a full disk a record that already exists is still overwritten: the
// settings, the level number, the statistics and the level state are saved.
TEST_F(SaveFailuresTest, AFullDiskStillTakesWritesInPlace)
{
    sys::set_file_fault(sys::file_fault::disk_full);
    const int lines = error_log_lines();
    EXPECT_TRUE(save_settings());
    campaign_position = 8;
    save_campaign_position();
    update_level_stats(1, 2, 20, 3000, true, true);
    frame::level_state.weather_kind = 0;
    EXPECT_TRUE(save_level_state(1, 2, true));
    sys::set_file_fault(sys::file_fault::none);
    EXPECT_EQ(error_log_lines(), lines);
    EXPECT_EQ(payload_at(read_file(accounts_path), 132 + 33), "0000000008");
    log_out();
    set_login_name("BETA22");
    ASSERT_TRUE(login_user());
    ASSERT_TRUE(load_episode_stats(1));
    EXPECT_EQ(best_steps_per_level[2], 20u);
}

}  // namespace
