#include "files/accounts.h"

#include <gtest/gtest.h>

#include "files/level_state_file.h"
#include "shell/program.h"

#include "tests/files/user_files_fixture.h"

namespace {

using test_support::UserFilesTest;
using namespace files;

class AccountsTest : public UserFilesTest {};

TEST_F(AccountsTest, NewInstallationHasHeaderAndNoAccounts)
{
    first_start(2);
    std::string bytes = read_file(accounts_path);
    ASSERT_EQ(bytes.size(), 33u);
    EXPECT_EQ(payload_at(bytes, 0), "0000123457");
    EXPECT_EQ(account_count, 0);
    EXPECT_FALSE(logged_in);
    EXPECT_FALSE(accounts_file_mismatch());
    // Statistics files exist but stay empty until an account is made.
    EXPECT_EQ(read_file(stats_path(1).c_str()).size(), 0u);
    EXPECT_EQ(read_file(stats_path(2).c_str()).size(), 0u);
}

// Offsets worked out by hand: header 0..32, account 0 at 33, account 1 at
// 132 (name 132, level 165, progress 198), file end 231; account 1's
// statistics start at 10 x 396 = 3,960.
TEST_F(AccountsTest, SecondAccountRecordAtHandComputedOffsets)
{
    first_start(2);
    ASSERT_TRUE(create("ALPHA1"));
    ASSERT_TRUE(create("BETA22"));
    EXPECT_EQ(user_index, 1);
    EXPECT_EQ(account_offset, 132);
    EXPECT_EQ(account_count, 2);
    EXPECT_STREQ(current_username, "BETA22");
    EXPECT_EQ(campaign_position, 1);
    EXPECT_EQ(account_progress, 1);

    std::string bytes = read_file(accounts_path);
    ASSERT_EQ(bytes.size(), 231u);
    EXPECT_EQ(payload_at(bytes, 33), "ALPHA1    ");
    EXPECT_EQ(payload_at(bytes, 132), "BETA22    ");
    EXPECT_EQ(payload_at(bytes, 165), "0000000001");
    EXPECT_EQ(payload_at(bytes, 198), "0000000001");

    for (int e = 1; e <= 2; e++) {
        std::string stats = read_file(stats_path(e).c_str());
        ASSERT_EQ(stats.size(), 2u * 3960u);
        EXPECT_EQ(payload_at(stats, 3960), "0000000000");
        EXPECT_EQ(payload_at(stats, 2 * 3960 - 33), "0000000000");
    }

    save_account_number(campaign_position_field, 17);
    save_account_number(account_progress_field, 4000000000u);
    bytes = read_file(accounts_path);
    EXPECT_EQ(payload_at(bytes, 165), "0000000017");
    EXPECT_EQ(payload_at(bytes, 198), "4000000000");
    EXPECT_EQ(payload_at(bytes, 66), "0000000001");  // account 0 untouched
}

TEST_F(AccountsTest, LoginAndDefaultAccountSurviveARestart)
{
    first_start(3);
    ASSERT_TRUE(create("ALPHA1"));
    save_account_number(campaign_position_field, 12);
    ASSERT_TRUE(create("BETA22"));
    save_default_user(false);
    EXPECT_TRUE(is_default_user());
    save_account_number(campaign_position_field, 25);
    save_account_number(account_progress_field, 26);

    // The next run: the module starts over on the same folder.
    start_accounts();
    EXPECT_FALSE(logged_in);
    EXPECT_EQ(account_count, 2);
    load_default_user();
    ASSERT_TRUE(logged_in);
    EXPECT_STREQ(current_username, "BETA22");
    EXPECT_STREQ(default_username, "BETA22");
    EXPECT_EQ(user_index, 1);
    EXPECT_EQ(campaign_position, 25);
    EXPECT_EQ(account_progress, 26);
    EXPECT_TRUE(is_default_user());

    set_login_name("ALPHA1");
    ASSERT_TRUE(login_user());
    EXPECT_EQ(user_index, 0);
    EXPECT_EQ(campaign_position, 12);
    EXPECT_FALSE(is_default_user());

    // Cancelling the default: the next run starts logged out.
    set_login_name("BETA22");
    ASSERT_TRUE(login_user());
    save_default_user(true);
    EXPECT_EQ(payload_at(read_file(default_user_path), 0), "          ");
    start_accounts();
    load_default_user();
    EXPECT_FALSE(logged_in);
    EXPECT_EQ(default_username[0], 0);
}

TEST_F(AccountsTest, UnknownNameLeavesTheCurrentAccount)
{
    first_start(1);
    ASSERT_TRUE(create("ALPHA1"));
    set_login_name("ALPHA");  // a prefix is another name
    EXPECT_FALSE(login_user());
    EXPECT_EQ(user_index, 0);
    EXPECT_STREQ(current_username, "ALPHA1");
    EXPECT_TRUE(logged_in);
}

TEST_F(AccountsTest, StoredLevelNumbersAreClampedToTheLevelsThatExist)
{
    first_start(2);  // 20 levels
    ASSERT_TRUE(create("ALPHA1"));
    struct row {
        uint32_t stored_position, stored_progress;
        int32_t position, progress;
    } rows[] = {
        {500, 500, 20, 20},
        {0, 0, 1, 0},
        {4294967295u, 4294967295u, 20, 20},
        {7, 9, 7, 9},
    };
    for (const row& r : rows) {
        save_account_number(campaign_position_field, r.stored_position);
        save_account_number(account_progress_field, r.stored_progress);
        log_out();
        set_login_name("ALPHA1");
        ASSERT_TRUE(login_user());
        EXPECT_EQ(campaign_position, r.position) << r.stored_position;
        EXPECT_EQ(account_progress, r.progress) << r.stored_progress;
    }
}

// With an episode folder missing, the level numbers are kept within the
// levels found, in memory only: the exit, the login screen and a completion
// never write such a value back, so the progress is there again when the
// folder comes back. A value the player changes is written as ever.
TEST_F(AccountsTest, LevelNumbersKeptInRangeAreNeverWrittenBack)
{
    first_start(2);
    ASSERT_TRUE(create("ALPHA1"));
    save_account_number(campaign_position_field, 15);
    save_account_number(account_progress_field, 18);
    char edata2[64];
    episode_file_path(2, "edata.vkd", edata2, sizeof edata2);
    const std::string episode_record = read_file(edata2);
    sys::remove_file(edata2);

    start_accounts();  // one episode: ten levels
    set_login_name("ALPHA1");
    ASSERT_TRUE(login_user());
    EXPECT_EQ(campaign_position, 10);
    EXPECT_EQ(account_progress, 10);
    save_campaign_position();  // the exit and the login screen
    unlock_next_level(1, 9);   // the last level found, completed
    EXPECT_EQ(account_progress, 10);
    test_support::write_key_file();
    save_settings();
    sys::record_window::post_message(sys::msg_close);
    EXPECT_EQ(shell::game_main(), 0);
    std::string bytes = read_file(accounts_path);
    EXPECT_EQ(payload_at(bytes, 66), "0000000015");
    EXPECT_EQ(payload_at(bytes, 99), "0000000018");

    write_file(edata2, episode_record);
    start_accounts();
    set_login_name("ALPHA1");
    ASSERT_TRUE(login_user());
    EXPECT_EQ(campaign_position, 15);
    EXPECT_EQ(account_progress, 18);

    // The player's own change is saved.
    campaign_position = 12;
    save_campaign_position();
    EXPECT_EQ(payload_at(read_file(accounts_path), 66), "0000000012");
}

TEST_F(AccountsTest, ATornTrailingRecordIsReplacedNotFollowed)
{
    first_start(1);
    ASSERT_TRUE(create("ALPHA1"));
    // A write that failed halfway left 20 bytes of a second record.
    std::string bytes = read_file(accounts_path);
    write_file(accounts_path, bytes + std::string(20, 'x'));
    start_accounts();
    EXPECT_EQ(account_count, 1);
    ASSERT_TRUE(create("BETA22"));
    EXPECT_EQ(account_offset, 132);
    bytes = read_file(accounts_path);
    ASSERT_EQ(bytes.size(), 231u);
    EXPECT_EQ(payload_at(bytes, 132), "BETA22    ");
}

TEST_F(AccountsTest, AtMostOneHundredAccounts)
{
    first_start(1);
    char name[11];
    for (int i = 0; i < 100; i++) {
        snprintf(name, sizeof name, "U%.5d", i);
        ASSERT_TRUE(create(name)) << i;
    }
    EXPECT_EQ(account_count, 100);
    std::string before = read_file(accounts_path);
    std::string stats_before = read_file(stats_path(1).c_str());
    EXPECT_EQ(stats_before.size(), 100u * 3960u);

    EXPECT_FALSE(create("U00100"));
    EXPECT_EQ(read_file(accounts_path), before);
    EXPECT_EQ(read_file(stats_path(1).c_str()), stats_before);
    EXPECT_STREQ(current_username, "U00099");

    // A 101st record written by some other means is neither listed nor
    // logged in.
    std::string extra = field_of("EXTRA1    ") + field_of("0000000001") + field_of("0000000001");
    write_file(accounts_path, before + extra);
    start_accounts();
    EXPECT_EQ(account_count, 100);
    set_login_name("EXTRA1");
    EXPECT_FALSE(login_user());
    EXPECT_FALSE(create("U00101"));
}

TEST_F(AccountsTest, CorruptFileRefusesCreationAndHeaderMismatchIsSeen)
{
    first_start(1);
    ASSERT_TRUE(create("ALPHA1"));
    EXPECT_FALSE(accounts_file_mismatch());
    install_stamp = 99;  // a new settings file
    EXPECT_TRUE(accounts_file_mismatch());
    accounts_file_corrupt = 1;
    std::string before = read_file(accounts_path);
    EXPECT_FALSE(create("BETA22"));
    EXPECT_EQ(read_file(accounts_path), before);

    // A header cut short is not ours either; an empty file is a new one.
    write_file(accounts_path, before.substr(0, 20));
    EXPECT_TRUE(accounts_file_mismatch());
    write_file(accounts_path, "");
    EXPECT_FALSE(accounts_file_mismatch());
}

TEST_F(AccountsTest, FirstAccountWithoutHeaderWritesTheHeader)
{
    add_episode(1);
    start_accounts();  // no header was ever written
    ASSERT_TRUE(create("ALPHA1"));
    std::string bytes = read_file(accounts_path);
    ASSERT_EQ(bytes.size(), 132u);
    EXPECT_EQ(payload_at(bytes, 0), "0000123457");
    EXPECT_FALSE(accounts_file_mismatch());
}

TEST_F(AccountsTest, DefaultUserFileCutShortMeansNoDefault)
{
    first_start(1);
    ASSERT_TRUE(create("ALPHA1"));
    save_default_user(false);
    std::string udef = read_file(default_user_path);
    write_file(default_user_path, udef.substr(0, 32));
    start_accounts();
    load_default_user();
    EXPECT_FALSE(logged_in);
    EXPECT_EQ(default_username[0], 0);
}

TEST_F(AccountsTest, NextLevelOpensOnceAndIsSaved)
{
    first_start(1);
    ASSERT_TRUE(create("ALPHA1"));
    unlock_next_level(1, 0);  // level 2 opens
    EXPECT_EQ(account_progress, 2);
    unlock_next_level(1, 0);  // already open
    EXPECT_EQ(account_progress, 2);
    EXPECT_EQ(payload_at(read_file(accounts_path), 99), "0000000002");
    account_progress = 10;
    unlock_next_level(1, 9);  // the last level: saved as 11, kept at 10
    EXPECT_EQ(account_progress, 10);
    EXPECT_EQ(payload_at(read_file(accounts_path), 99), "0000000011");
}

TEST_F(AccountsTest, NothingIsWrittenWhileLoggedOut)
{
    first_start(1);
    ASSERT_TRUE(create("ALPHA1"));
    log_out();
    std::string before = read_file(accounts_path);
    save_account_number(campaign_position_field, 5);
    save_default_user(false);
    EXPECT_EQ(read_file(accounts_path), before);
    EXPECT_FALSE(sys::file_exists(default_user_path));
    EXPECT_EQ(user_index, -1);
}

TEST_F(AccountsTest, ShutdownWritesTheCurrentLevelNumber)
{
    first_start(2);
    ASSERT_TRUE(create("ALPHA1"));
    campaign_position = 14;
    test_support::write_key_file();
    save_settings();  // the same install stamp: not a first run
    sys::record_window::post_message(sys::msg_close);
    EXPECT_EQ(shell::game_main(), 0);
    EXPECT_EQ(payload_at(read_file(accounts_path), 66), "0000000014");
}

}  // namespace

namespace {

// Each new account gets its ten level states in every episode at its own
// place: a torn tail left by a failed earlier creation is written over, not
// followed, and the episode's defaults are in the blank records.
TEST_F(AccountsTest, NewAccountLevelStatesGoToTheirOwnPlace)
{
    first_start(2);
    ASSERT_TRUE(create("ALPHA1"));
    const int64_t ten = 10 * static_cast<int64_t>(sizeof(files::level_state_record));
    EXPECT_EQ(sys::file_size("data\\episodes\\ep_0001\\wdata.vkd"), ten);
    EXPECT_EQ(sys::file_size("data\\episodes\\ep_0002\\wdata.vkd"), ten);

    // A failed creation left a record and a half behind the first account.
    std::string torn = read_file("data\\episodes\\ep_0002\\wdata.vkd");
    torn += std::string(sizeof(files::level_state_record) * 3 / 2, 'x');
    write_file("data\\episodes\\ep_0002\\wdata.vkd", torn);
    ASSERT_TRUE(create("BRAVO2"));
    EXPECT_EQ(sys::file_size("data\\episodes\\ep_0001\\wdata.vkd"), 2 * ten);
    EXPECT_EQ(sys::file_size("data\\episodes\\ep_0002\\wdata.vkd"), 2 * ten);
    std::string after = read_file("data\\episodes\\ep_0002\\wdata.vkd");
    EXPECT_EQ(after.find('x'), std::string::npos);
}

}  // namespace

namespace {

// The start-up scan gives every listed account its level states.
TEST_F(AccountsTest, StartUpScanExtendsShortLevelStateFiles)
{
    first_start(1);
    ASSERT_TRUE(create("ALPHA1"));
    ASSERT_TRUE(create("BRAVO2"));
    const int64_t record = static_cast<int64_t>(sizeof(files::level_state_record));
    std::string cut = read_file("data\\episodes\\ep_0001\\wdata.vkd").substr(0, 13 * record + 7);
    write_file("data\\episodes\\ep_0001\\wdata.vkd", cut);
    files::start_accounts();
    EXPECT_EQ(sys::file_size("data\\episodes\\ep_0001\\wdata.vkd"), 20 * record);
}

}  // namespace
