/*
 * Drives the settings screen frame by frame through a fixture that fakes the mouse, keyboard,
 * adapter and files, then checks the settings-file bytes, sound plays, recorded draws and shell
 * globals it leaves behind. SetUp resets the settings, injects three adapter modes, selects row 15
 * at 1920 x 1080 and saves the file, so every test starts from known bytes. It then runs one entry
 * frame and clears the record. Tests act through click_at, which spends three frames on move,
 * press and release, and read single bytes back from the 37-byte settings file by offset.
 */
#include "screens/settings_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/display.h"
#include "core/screen_state.h"
#include "files/settings.h"
#include "screens/main_menu.h"
#include "screens/settings_boxes.h"
#include "shell/device.h"
#include "shell/frame_timer.h"
#include "shell/program.h"
#include "tests/screens/screen_fixture.h"

namespace {

using namespace screens;

class SettingsScreenTest : public test_support::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Language and volume are set after the reset and before the save below, so the file
        // written at the end of SetUp holds them.
        files::reset_settings();
        files::sound_volume = 200;
        files::language = 0;
        // No box and no hovered row may carry over from an earlier test; the timer and BMP tests
        // rely on the box opening fresh.
        message_box.active = 0;
        hovered_resolution_row = no_resolution_row;
        // Secondary timer off, precise timer on and not_xp set: the start that the timer test's
        // OK, Cancel and way-back steps expect.
        shell::use_secondary_timer = 0;
        shell::hires_timer = 1;
        shell::not_xp = 1;
        // The adapter offers 1920 x 1080, 1280 x 720 and 800 x 600; the game runs at 1920 x 1080.
        const gfx::display_mode modes[] = {{1920, 1080, 60}, {1280, 720, 60}, {800, 600, 75}};
        // The modes must be injected before enumeration so the resolution table marks them
        // present; scale and letterbox are computed only after row 15 is chosen.
        gfx::inject_adapter_modes(modes, 3);
        shell::enumerate_display_modes();
        shell::resolution_index = 15;
        shell::compute_display_scale();
        shell::present_params = {1920, 1080, 60};
        // Writes the file that stored() reads; without it the first read in a test would find no
        // bytes.
        files::save_settings();
        shell::game_state = shell::state_settings;
        // state_entered makes the next frame run the screen's entry work once.
        shell::state_entered = 1;
        frame();
        // Drops the entry frame's draws and sounds so that plays() and texts() count only what
        // each test does.
        record::clear();
    }
    void TearDown() override
    {
        // Puts the shell display globals back to 1920 x 1080 at scale 1 with stored choice 255,
        // the values later tests in the same binary start from.
        gfx::inject_adapter_modes(nullptr, -1);
        shell::resolution_index = 255;
        shell::display_width = 1920;
        shell::display_height = 1080;
        shell::display_scale = 1.0f;
        ScreenTest::TearDown();
    }

    static void frame() { settings_screen(); }
    // The hover frame comes before the press, so a control already sees the pointer over it when
    // the button goes down; the release frame lets the click finish.
    static void click_at(int x, int y)
    {
        move_mouse(x, y);
        frame();
        press_left(true);
        frame();
        press_left(false);
        frame();
    }
    // Reads the whole file on every call; at() throws when the offset lies past its end.
    static uint8_t stored(int offset) { return static_cast<uint8_t>(read_file(files::settings_path).at(static_cast<size_t>(offset))); }
    // Rows are 40 units apart from y 140: row 0 is at 140, row 2 at 220 and row 15 at 740.
    static int32_t row_y(int r) { return 140 + 40 * r; }
};

// Each click must change exactly one byte, play sound 1 once and rewrite the file at its full 37
// bytes right away.
TEST_F(SettingsScreenTest, EachControlChangesItsByteAndSavesAtOnce)
{
    struct control_case {
        const char* what;
        int x, y;
        int offset;
        uint8_t before, after;
    };
    // The cases run in order and depend on one another: quality goes 70 to 60 and back, and skip
    // intro is toggled twice so it ends at 0.
    const control_case cases[] = {
        {"skip intro", 127, 950, 28, 0, 1},
        {"screenshot size", 300, 420, 30, 0, 1},
        {"quality down", 300, 620, 31, 70, 60},
        {"quality up", 420, 620, 31, 60, 70},
        {"skip intro again", 127, 950, 28, 1, 0},
    };
    for (const control_case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(stored(c.offset), c.before);
        record::clear();
        click_at(c.x, c.y);
        EXPECT_EQ(stored(c.offset), c.after);
        EXPECT_EQ(plays(1), 1);
        EXPECT_EQ(read_file(files::settings_path).size(), 37u);
    }
}

TEST_F(SettingsScreenTest, QualityRunsFromTwentyToAHundredAndTheArrowsStillClickAtTheEnds)
{
    // Steps are 10: five clicks take 70 to 20, and the two extra clicks find the lower end already
    // reached.
    for (int i = 0; i < 7; ++i) click_at(300, 620);
    EXPECT_EQ(files::jpg_quality, 20);
    EXPECT_EQ(stored(31), 20);
    // From 20, eight clicks reach 100; the last two are at the upper end.
    for (int i = 0; i < 10; ++i) click_at(420, 620);
    EXPECT_EQ(files::jpg_quality, 100);
    EXPECT_EQ(stored(31), 100);
    record::clear();
    // At the end the value stays, yet the click still plays sound 1 and the label still reads "100
    // %".
    click_at(420, 620);
    EXPECT_EQ(files::jpg_quality, 100);
    EXPECT_EQ(plays(1), 1);
    std::vector<std::string> shown = texts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "100 %"), shown.end());
}

TEST_F(SettingsScreenTest, TheBmpBoxBothWays)
{
    // Cancel leaves JPEG.
    click_at(520, 520);
    ASSERT_TRUE(message_box.active);
    EXPECT_EQ(message_box.kind, box_bmp_screenshots);
    EXPECT_EQ(plays(106), 1);
    record::clear();
    // Cancel is the right-hand button at x 1120; OK, used further down, is at x 800 on the same y
    // 585.
    click_at(1120, 585);
    EXPECT_FALSE(message_box.active);
    EXPECT_EQ(files::screenshot_bmp, 0);
    EXPECT_EQ(stored(36), 0);
    EXPECT_EQ(plays(1), 1);

    // A click on the box's text or on a button's edge does nothing.
    click_at(520, 520);
    // The box's text, a point left of OK's edge and a point above OK are all misses; the box must
    // stay open.
    click_at(960, 500);
    click_at(740, 585);
    click_at(800, 570);
    EXPECT_TRUE(message_box.active);
    // Esc closes without the action and without a sound.
    record::clear();
    sys::record_window::set_key(sys::vk_escape, true);
    frame();
    sys::record_window::set_key(sys::vk_escape, false);
    frame();
    EXPECT_FALSE(message_box.active);
    // The same Esc press must not also take the screen back to the main menu.
    EXPECT_EQ(shell::game_state, shell::state_settings) << "the Esc that closes the box stays in the screen";
    EXPECT_EQ(plays(1), 0);
    EXPECT_EQ(files::screenshot_bmp, 0);

    // OK switches to BMP and saves; the quality controls are gone.
    click_at(520, 520);
    click_at(800, 585);
    EXPECT_FALSE(message_box.active);
    EXPECT_EQ(stored(36), 1);
    record::clear();
    // With BMP chosen, a click where the quality arrow was changes nothing and plays no sound.
    click_at(300, 620);
    EXPECT_EQ(files::jpg_quality, 70);
    EXPECT_EQ(plays(1), 0);
    // Back to JPEG needs no box.
    click_at(330, 520);
    EXPECT_FALSE(message_box.active);
    EXPECT_EQ(stored(36), 0);
}

TEST_F(SettingsScreenTest, TheTimerBoxBothWaysAndTheWayBack)
{
    // The timer check box sits at x 127, y 1010, below skip intro at y 950.
    click_at(127, 1010);
    ASSERT_TRUE(message_box.active);
    EXPECT_EQ(message_box.kind, box_secondary_timer);
    click_at(1120, 585);  // Cancel
    EXPECT_EQ(shell::use_secondary_timer, 0);
    EXPECT_EQ(shell::hires_timer, 1);

    // A snapshot of the file from before OK, to show that accepting the box leaves the file
    // untouched.
    std::vector<uint8_t> before = test_support::read_file("data/opdata/setting.vkd");
    click_at(127, 1010);
    click_at(800, 585);  // OK
    EXPECT_FALSE(message_box.active);
    EXPECT_EQ(shell::use_secondary_timer, 1);
    EXPECT_EQ(shell::hires_timer, 0);
    EXPECT_EQ(test_support::read_file("data/opdata/setting.vkd"), before) << "the choice is not in the file";

    // Switched on, a click goes back to the precise timer at once.
    record::clear();
    click_at(127, 1010);
    EXPECT_FALSE(message_box.active);
    EXPECT_EQ(shell::use_secondary_timer, 0);
    EXPECT_EQ(shell::hires_timer, 1);
    EXPECT_EQ(plays(1), 1);

    // Where the secondary timer must stay, the information box says so.
    shell::init_precise_timer(0);
    shell::not_xp = 0;
    click_at(127, 1010);
    ASSERT_TRUE(message_box.active);
    EXPECT_EQ(message_box.kind, box_information);
    EXPECT_EQ(message_box.sub_kind, info_timer_kept);
    EXPECT_EQ(setup_message_buttons(box_information), 1);
    EXPECT_EQ(message_buttons[0].left, 900);
    EXPECT_EQ(message_buttons[0].right, 1020);
    // x 960 lies inside the single button's range from 900 to 1020.
    click_at(960, 585);
    EXPECT_FALSE(message_box.active);
    EXPECT_EQ(shell::use_secondary_timer, 1);
}

TEST_F(SettingsScreenTest, AModeChangeResetsTheDeviceOnceAndIsSaved)
{
    // Row 0 (800 x 600) is offered, row 1 (1024 x 768) is not, row 15 is the current one.
    move_mouse(900, row_y(1));
    frame();
    move_mouse(900, row_y(15));
    frame();
    EXPECT_EQ(plays(0), 0) << "neither the current row nor a missing one reacts";
    // No draw uses the rectangle one 40-unit step below the 0,0,325,40 one drawn for row 0 at the
    // end.
    EXPECT_EQ(draws_of("0,40,325,80"), 0);

    move_mouse(900, row_y(0));
    record::clear();
    frame();
    // The hover over an offered row plays sound 0 once and records the row.
    EXPECT_EQ(plays(0), 1);
    EXPECT_EQ(hovered_resolution_row, 0);
    // Held down for several frames, the mode changes once.
    press_left(true);
    frame();
    // Setting the flag directly keeps the button held across the next two frames without a fresh
    // press.
    shell::mouse_left_down = 1;
    frame();
    frame();
    press_left(false);
    frame();
    // refresh=0 because 800 x 600 is offered only at 75 Hz.
    EXPECT_EQ(record::count("gfx.device_reset width=800 height=600 refresh=0"), 1);
    EXPECT_EQ(shell::resolution_index, 0);
    EXPECT_EQ(shell::display_width, 800);
    // 800 x 600 holds a 16:9 picture 450 lines high, leaving 75 lines above it, which is 180 at
    // the 1920-wide scale.
    EXPECT_FLOAT_EQ(shell::letterbox_offset, 180.0f);
    EXPECT_EQ(stored(11), 0);
    // The new current row is drawn opaque.
    record::clear();
    frame();
    EXPECT_NE(draw_line_of("0,0,325,40").find("colour=FFFFFFFF"), std::string::npos);
}

TEST_F(SettingsScreenTest, ARefusedModeKeepsTheWorkingOneAndSaysSo)
{
    // Only the first reset fails; the reset back to 1920 x 1080 that follows succeeds.
    gfx::record_gfx::fail_device_resets(1);
    click_at(900, row_y(2));
    EXPECT_EQ(shell::resolution_index, 15);
    EXPECT_EQ(shell::display_width, 1920);
    EXPECT_EQ(stored(11), 15) << "the settings file keeps the working mode";
    EXPECT_EQ(record::count("gfx.device_reset width=1920 height=1080"), 1) << "the working mode is back";
    ASSERT_TRUE(message_box.active);
    EXPECT_EQ(message_box.sub_kind, info_mode_refused);
    record::clear();
    // The refused-mode text is looked for in the frame after the click, on a cleared record.
    frame();
    std::vector<std::string> shown = texts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "This display mode can not be set!"), shown.end());
    click_at(960, 585);
    EXPECT_FALSE(message_box.active);
}

TEST_F(SettingsScreenTest, ABoxSurvivesLeavingTheScreen)
{
    click_at(520, 520);
    ASSERT_TRUE(message_box.active);
    // The right button leaves for the main menu even while the BMP box is open, and the box stays
    // active.
    shell::mouse_right_down = 1;
    frame();
    shell::mouse_right_down = 0;
    EXPECT_EQ(shell::game_state, shell::state_main_menu);
    EXPECT_TRUE(message_box.active);
    shell::change_state(shell::state_settings);
    // The first frame after change_state runs the entry work; the box's question is looked for in
    // the record of both frames.
    frame();
    frame();
    std::vector<std::string> shown = texts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Do you really want set pictures type to BMP?"), shown.end());
}

TEST_F(SettingsScreenTest, TheDisplayTestButtonAndTheWayBack)
{
    // The display-test button at x 900, y 1020 switches state at once.
    click_at(900, 1020);
    EXPECT_EQ(shell::game_state, shell::state_display_test);
    shell::change_state(shell::state_settings);
    frame();
    // Back in settings, Esc with no box open goes on to the main menu.
    sys::record_window::set_key(sys::vk_escape, true);
    frame();
    sys::record_window::set_key(sys::vk_escape, false);
    EXPECT_EQ(shell::game_state, shell::state_main_menu);
}

TEST_F(SettingsScreenTest, TextsInBothLanguages)
{
    // Language 1 is set only for this frame and put back to 0 at the end; the quality label reads
    // "70 %" in both languages.
    files::language = 1;
    record::clear();
    frame();
    std::vector<std::string> shown = texts();
    for (const char* t : {"Nastaven\xC3\xAD rozli\xC5\xA1" "en\xC3\xAD", "<    PLN\xC3\x81    >", "Doporu\xC4\x8D" "en\xC3\xA9", "70 %"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), t), shown.end()) << t;
    files::language = 0;
}

}  // namespace
