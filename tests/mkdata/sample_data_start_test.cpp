// The game started on the generated sample data, on the recording back ends:
// through both loading states into the main menu, a while in the menu, then the
// window closes. No box, nothing in the error log, exit code 0.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/frame_dispatch.h"
#include "shell/program.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

int menu_clock_readings = 0;
void close_after_some_menu_clock_readings()
{
    test_support::creep_clock();
    if (shell::game_state == shell::state_main_menu && ++menu_clock_readings == 2000)
        sys::record_window::post_message(sys::msg_close);
}

class SampleDataStart : public test_support::GameTest {};

TEST_F(SampleDataStart, ReachesTheMainMenuWithNothingLogged)
{
    test_support::temp_folder folder;
    std::filesystem::copy(std::filesystem::path(MKDATA_GENERATED) / "data", "data",
                          std::filesystem::copy_options::recursive);
    menu_clock_readings = 0;
    sys::set_fake_clock_hook(close_after_some_menu_clock_readings);
    EXPECT_EQ(shell::game_main(), 0);
    sys::single_instance_release();
    EXPECT_EQ(record::find("sys.message_box"), "");
    EXPECT_GE(menu_clock_readings, 2000);
    std::string log;
    if (std::filesystem::exists("ERROR_LOG.dta")) {
        std::vector<uint8_t> bytes = test_support::read_file("ERROR_LOG.dta");
        log.assign(bytes.begin(), bytes.end());
    }
    EXPECT_EQ(log, "");
    // Every music file rests in its stored form after the run.
    for (const auto& entry : std::filesystem::directory_iterator("data/sounds"))
        EXPECT_NE(entry.path().extension(), ".ogg") << entry.path();
}

}  // namespace
