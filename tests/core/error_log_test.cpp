/*
 * Tests the error log in ERROR_LOG.dta. Each test starts from a fresh folder, with the used flag
 * cleared and a fixed local time, so every dated line carries the same stamp. The log is read back
 * as raw bytes, which lets the CR LF endings be checked exactly.
 */
#include "core/error_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/fonts.h"
#include "platform/gfx/gfx.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

// Builds the string straight from the bytes, so the CR LF pairs reach the comparison unchanged.
std::string log_text()
{
    std::vector<uint8_t> bytes = test_support::read_file("ERROR_LOG.dta");
    return std::string(bytes.begin(), bytes.end());
}

class ErrorLogTest : public test_support::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // The flag is global and would otherwise carry over from an earlier test;
        // DatedLinesWithCrLf expects it to be 1 after a write.
        shell::error_log_used = 0;
        sys::local_time_fields t{2024, 3, 5, 7, 8, 9};
        // The stamp is formatted as day.month.two-digit year/hh:mm:ss, so the time set here
        // becomes "05.03.24/07:08:09".
        sys::set_fake_local_time(&t);
    }
    // SeparatorOnlyAfterAWrite relies on ERROR_LOG.dta not existing when the test starts.
    test_support::temp_folder folder;
};

TEST_F(ErrorLogTest, DatedLinesWithCrLf)
{
    shell::log_missing_texture("data\\graphic\\x.vkg");
    shell::log_missing_texture("y.vkg");
    EXPECT_EQ(log_text(),
              "05.03.24/07:08:09 - Textura \"data\\graphic\\x.vkg\" nenalezena v pack/gdata souboru!\r\n"
              "05.03.24/07:08:09 - Textura \"y.vkg\" nenalezena v pack/gdata souboru!\r\n");
    EXPECT_EQ(shell::error_log_used, 1);
}

TEST_F(ErrorLogTest, FontErrorsAreDatedLines)
{
    shell::log_font_error(0, "ZELFONT_01");
    // A result of 0 counts as success: nothing is written and the flag stays 0.
    EXPECT_EQ(shell::error_log_used, 0);
    shell::log_font_error(gfx::err_invalid_call, "ZELFONT_01");
    EXPECT_EQ(log_text(),
              "05.03.24/07:08:09 - Volani funkce D3DXCreateFont pro font 'ZELFONT_01' skoncilo chybou > "
              "D3DERR_INVALIDCALL\r\n");
}

TEST_F(ErrorLogTest, TextIsNeverAFormat)
{
    // The first argument chooses whether the line is stamped (1) or not (0). The percent sequences
    // must come out literally in both cases.
    shell::log_error(0, "100% %s %n %d");
    shell::log_error(1, "%x");
    EXPECT_EQ(log_text(), "100% %s %n %d\r\n05.03.24/07:08:09 - %x\r\n");
}

TEST_F(ErrorLogTest, SeparatorOnlyAfterAWrite)
{
    shell::log_separator_if_used();
    EXPECT_FALSE(std::filesystem::exists("ERROR_LOG.dta"));
    shell::log_error(0, "line");
    shell::log_separator_if_used();
    // The separator is 95 dashes plus CR LF. It is written only once the log has been used.
    EXPECT_EQ(log_text(), "line\r\n" + std::string(95, '-') + "\r\n");
}

TEST_F(ErrorLogTest, UnopenableLogLosesTheLineQuietly)
{
    // A directory with the log's name makes the open fail. The write must then return quietly,
    // leaving the directory in place.
    std::filesystem::create_directory("ERROR_LOG.dta");
    shell::log_missing_texture("z.vkg");
    EXPECT_TRUE(std::filesystem::is_directory("ERROR_LOG.dta"));
}

}  // namespace
