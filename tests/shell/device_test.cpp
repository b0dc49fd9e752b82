/*
 * Exercises the shell's Direct3D start-up and device handling against a recording graphics layer
 * and a fake adapter list. It covers the row that init_direct3d picks from the stored choice,
 * desktop size, aspect class and listed modes; the scale and letterbox of each row; and the
 * fallback to the desktop size and the error box when creation fails. It also covers the resets on
 * a lost device and on a mode change. The helpers build the expected record: every sprite and the
 * line object get on_lost, the device is reset, four render targets are made, then all get
 * on_reset. Stored choice 255 leads to an automatic pick and 254 to the desktop size, as the rows
 * show.
 */
#include "shell/device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <string>
#include <vector>

#include "core/drawing_objects.h"
#include "files/settings.h"
#include "shell/program.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::GameTest;

class DeviceTest : public GameTest {
protected:
    // A desktop and the adapter's list, as a start-up with this stored choice
    // would see them.
    void start(uint8_t stored, int screen_w, int screen_h, int aspect, std::vector<gfx::display_mode> modes)
    {
        shell::resolution_index = stored;
        shell::screen_width = screen_w;
        shell::screen_height = screen_h;
        shell::aspect_class = aspect;
        sys::record_window::set_screen_size(screen_w, screen_h);
        gfx::inject_adapter_modes(modes.data(), static_cast<int>(modes.size()));
    }
};

const std::vector<gfx::display_mode> small_list = {{800, 600, 60}, {1024, 768, 60}, {1280, 720, 60}, {1366, 768, 60}};
const std::vector<gfx::display_mode> small_list_without_1366 = {{800, 600, 60}, {1024, 768, 60}, {1280, 720, 60}};

TEST_F(DeviceTest, ModeChoice)
{
    struct row {
        const char* name;
        uint8_t stored;
        int screen_w, screen_h, aspect;
        std::vector<gfx::display_mode> modes;
        uint8_t chosen;
        int width, height;
    };
    // 1920 x 1200 is chosen even from a 1920 x 1080 desktop, and an aspect class with no listed
    // match falls back to the highest listed row (8, 1366 x 768).
    const row rows[] = {
        {"1920 x 1200 before 1920 x 1080", 255, 1920, 1080, 0, {{1920, 1080, 60}, {1920, 1200, 60}}, 16, 1920, 1200},
        {"1920 x 1080", 255, 2560, 1440, 0, {{1280, 720, 60}, {1920, 1080, 60}, {2560, 1440, 60}}, 15, 1920, 1080},
        {"1366 x 768 desktop", 255, 1366, 768, 0, small_list, 8, 1366, 768},
        {"1366 x 768 not listed", 255, 1366, 768, 0, small_list_without_1366, 2, 1280, 720},
        {"narrow desktop", 255, 1280, 1024, 2, small_list, 1, 1024, 768},
        {"no class matches: highest row", 255, 1440, 900, 1, small_list, 8, 1366, 768},
        {"nothing listed: the desktop", 255, 1600, 1024, 0, {{640, 480, 60}}, 254, 1600, 1024},
        {"stored row listed", 3, 1920, 1080, 0, {{1280, 800, 60}, {1920, 1080, 60}}, 3, 1280, 800},
        {"stored row not listed: class 0", 12, 1280, 1024, 0, small_list_without_1366, 2, 1280, 720},
        {"stored desktop becomes automatic", 254, 1680, 1050, 0, {{1680, 1050, 60}, {1920, 1080, 60}}, 15, 1920, 1080},
    };
    for (const row& r : rows) {
        record::clear();
        gfx::record_gfx::reset();
        start(r.stored, r.screen_w, r.screen_h, r.aspect, r.modes);
        ASSERT_EQ(shell::init_direct3d(), 0) << r.name;
        EXPECT_EQ(shell::resolution_index, r.chosen) << r.name;
        EXPECT_EQ(shell::display_width, r.width) << r.name;
        EXPECT_EQ(shell::display_height, r.height) << r.name;
        char line[80];
        snprintf(line, sizeof line, "gfx.device_create width=%d height=%d refresh=", r.width, r.height);
        // The record line only has to start with the width and height; its refresh rate is not
        // compared.
        EXPECT_EQ(record::find("gfx.device_create").rfind(line, 0), 0u) << r.name;
        // Every start hides the cursor exactly once.
        EXPECT_EQ(record::count("sys.show_cursor visible=0"), 1) << r.name;
    }
}

// A size listed only at 59 or 75 Hz is there, but its refresh rate is left to
// the adapter.
TEST_F(DeviceTest, SixtyHertzOnlyWhenListedAtExactlySixty)
{
    const std::vector<gfx::display_mode> modes = {
        {1280, 720, 59}, {1280, 720, 75}, {1024, 768, 60}, {1024, 768, 75}};
    struct row {
        uint8_t stored;
        int refresh;
    };
    // Row 2 (1280 x 720, listed only at 59 and 75) gets refresh 0; row 1 (1024 x 768, listed at
    // 60) gets 60.
    for (const row& r : {row{2, 0}, row{1, 60}}) {
        gfx::record_gfx::reset();
        start(r.stored, 1920, 1080, 0, modes);
        ASSERT_EQ(shell::init_direct3d(), 0);
        EXPECT_EQ(shell::resolution_index, r.stored);
        EXPECT_EQ(shell::present_params.refresh_rate, r.refresh);
    }
    EXPECT_EQ(shell::resolution_table[2].present, 1);
    EXPECT_EQ(shell::mode_has_60hz(2), 0);
    EXPECT_EQ(shell::mode_has_60hz(1), 1);
    // 21 is one past the last row and -1 before the first; both give 0 rather than a table read.
    EXPECT_EQ(shell::mode_has_60hz(21), 0);
    EXPECT_EQ(shell::mode_has_60hz(-1), 0);

    // A new enumeration forgets what the last one found.
    gfx::inject_adapter_modes(nullptr, 0);
    shell::enumerate_display_modes();
    EXPECT_EQ(shell::resolution_table[1].present, 0);
    EXPECT_EQ(shell::mode_has_60hz(1), 0);
}

TEST_F(DeviceTest, ScaleAndLetterboxOfEveryRow)
{
    // One entry per row. For row 5, 1280 x 1024, a 16:9 picture is 720 lines, (1024 - 720) / 2 =
    // 152, which is 228 at the 1920 scale; a negative entry, row 20 at -34, is a size flatter than
    // 16:9.
    const int offsets[shell::resolution_rows] = {180, 180, 0, 60, 180, 228, 2, 183, 0, 60, 100,
                                                 0,   180, 60, 146, 0, 60,  0, 60, 0, -34};
    for (int row = 0; row < shell::resolution_rows; row++) {
        shell::resolution_index = static_cast<uint8_t>(row);
        shell::compute_display_scale();
        const shell::resolution_row& r = shell::resolution_table[row];
        EXPECT_EQ(shell::display_width, static_cast<int32_t>(r.width)) << row;
        EXPECT_EQ(shell::display_height, static_cast<int32_t>(r.height)) << row;
        EXPECT_EQ(shell::letterbox_offset, static_cast<float>(offsets[row])) << r.width << " x " << r.height;
        EXPECT_EQ(shell::display_scale, static_cast<float>(r.width) / 1920.0f) << row;
        // Only 1920-wide rows are drawn unscaled.
        EXPECT_EQ(shell::display_scaled, r.width == 1920 ? 0 : 1) << row;
    }
    // The desktop size: a 1920-wide desktop gets 60 only at 1200 lines.
    shell::resolution_index = 254;
    struct desk {
        int w, h;
        float offset;
    };
    // 1920 x 1440 gets 0 despite its spare lines; 1280 x 1024 gets the same 228 as row 5.
    for (const desk& d : {desk{1920, 1440, 0}, desk{1920, 1200, 60}, desk{1280, 1024, 228}}) {
        shell::screen_width = d.w;
        shell::screen_height = d.h;
        shell::compute_display_scale();
        EXPECT_EQ(shell::display_width, d.w);
        EXPECT_EQ(shell::letterbox_offset, d.offset) << d.w << " x " << d.h;
    }
}

// The stored mode fails: once more at the desktop size with the same refresh
// rate, and the choice becomes the desktop (254).
TEST_F(DeviceTest, DeviceFallsBackToTheDesktopSize)
{
    test_support::temp_folder folder;
    std::filesystem::create_directories("data/opdata");
    // The desktop 1680 x 1050 is listed at 60 Hz, the same rate as the stored row 3.
    start(3, 1680, 1050, 0, {{1280, 800, 60}, {1680, 1050, 60}});
    gfx::record_gfx::fail_device_creates(1);
    ASSERT_EQ(shell::init_direct3d(), 0);
    EXPECT_EQ(record::find("gfx.device_create"), "gfx.device_create failed width=1280 height=800 refresh=60");
    EXPECT_EQ(record::count("gfx.device_create width=1680 height=1050 refresh=60"), 1);
    EXPECT_EQ(shell::resolution_index, 254);
    // The mode actually used is saved at once: byte 11 of the settings file.
    std::vector<uint8_t> settings = test_support::read_file("data/opdata/setting.vkd");
    ASSERT_EQ(settings.size(), 37u);
    EXPECT_EQ(settings[11], 254);
    EXPECT_EQ(shell::display_width, 1680);
    // 1680 x 1050: 945 picture lines, 52.5 above, and 52.5 x 1920 / 1680 = 60.
    EXPECT_EQ(shell::letterbox_offset, 60.0f);

    // At the next start the automatic choice replaces the desktop.
    gfx::record_gfx::reset();
    gfx::inject_adapter_modes(std::vector<gfx::display_mode>{{1280, 800, 60}, {1680, 1050, 60}}.data(), 2);
    ASSERT_EQ(shell::init_direct3d(), 0);
    // The stored 254 is not kept: with the same adapter list the automatic choice picks row 13.
    EXPECT_EQ(shell::resolution_index, 13);

    // Failing twice ends the start-up.
    gfx::record_gfx::reset();
    gfx::record_gfx::fail_device_creates(2);
    // The first create fails at the stored size and the retry at the desktop size fails too.
    EXPECT_LT(shell::init_direct3d(), 0);
}

TEST_F(DeviceTest, EachCreationFailureEndsInItsBox)
{
    const char* codes[] = {"0xF0000000", "0xF0010000", "0xF0020000", "0xF0030000", "0xF0040000", "0xF0050000",
                           "0xF0060000", "0xF0070000", "0xF0080000", "0xF0090000", "0xF0100000", "0xF1000000"};
    test_support::temp_folder folder;
    test_support::write_key_file();
    files::language = 0;
    files::save_settings();  // the boxes come in the language of the settings file
    // Case 0 fails both device creates, cases 1 to 10 fail the i-th sprite creation, and case 11
    // fails the line object; each shows its own code in the box.
    for (int i = 0; i < 12; i++) {
        record::clear();
        sys::record_window::reset();
        gfx::record_gfx::reset();
        shell::resolution_index = 255;
        if (i == 0) gfx::record_gfx::fail_device_creates(2);
        if (i >= 1 && i <= 10) gfx::record_gfx::fail_sprite_create(i);
        if (i == 11) gfx::record_gfx::fail_line_create();
        EXPECT_EQ(shell::game_main(), 1) << codes[i];
        EXPECT_EQ(record::find("sys.message_box"),
                  std::string("sys.message_box caption=Error text=Direct3D9 initialization failed. Error code ") +
                      codes[i]);
        // No device release is recorded on any of these failures.
        EXPECT_EQ(record::count("gfx.device_release"), 0);
        sys::single_instance_release();
    }
}

std::vector<std::string> notify_lines(const char* what)
{
    std::vector<std::string> out;
    // Ten sprites in a fixed order, numbered by the recording layer, then the single line object;
    // the same order serves on_lost and on_reset.
    for (gfx::sprite* s : {shell::main_sprite, shell::rotor_sprite, shell::spare_sprite, shell::post_sprite,
                           shell::help_sprite, shell::card_sprite, shell::render_target_sprite, shell::menu_sprite,
                           shell::video_sprite, shell::progress_sprite})
        out.push_back(std::string("gfx.sprite_") + what + " sprite=" + std::to_string(gfx::record_gfx::sprite_id(s)));
    out.push_back(std::string("gfx.line_") + what);
    return out;
}

// The render targets made again after a reset, at a width.
std::vector<std::string> target_lines(int width)
{
    // The two wide targets are width by width x 9 / 16 with integer division: 1366 gives 1366 x
    // 768, 1280 gives 1280 x 720.
    return {"gfx.texture_create size=46x60 target=1", "gfx.texture_create size=30x30 target=1",
            "gfx.texture_create size=" + std::to_string(width) + "x" + std::to_string(width * 9 / 16) + " target=1",
            "gfx.texture_create size=" + std::to_string(width) + "x" + std::to_string(width * 9 / 16) + " target=1"};
}

// Lines with the prefix, texture numbers left out.
std::vector<std::string> lines_from(const char* prefix)
{
    std::vector<std::string> out;
    for (std::string l : record::lines()) {
        size_t at = l.find(" tex=");
        // Cuts " tex=N" up to the next space; with no space after it, everything from " tex=" to
        // the end is cut.
        if (at != std::string::npos) l.erase(at, l.find_first_of(' ', at + 1) - at);
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    }
    return out;
}

TEST_F(DeviceTest, LostDeviceIsResetOnActivationOnlyWhenItCanBe)
{
    start(255, 1920, 1080, 0, {{1366, 768, 60}});
    ASSERT_EQ(shell::init_direct3d(), 0);
    ASSERT_EQ(shell::create_drawing_objects(), nullptr);

    // Neither an ok level nor a plain lost one causes a reset; only the not-reset level does.
    for (int code : {gfx::ok, gfx::err_device_lost}) {
        record::clear();
        gfx::force_cooperative_level(code);
        shell::window_proc(sys::msg_activate, 1, 0);
        EXPECT_EQ(record::count("gfx.device_reset"), 0);
        EXPECT_EQ(record::count("gfx.sprite_on_lost"), 0);
    }

    record::clear();
    gfx::force_cooperative_level(gfx::err_device_not_reset);
    shell::window_proc(sys::msg_activate, 1, 0);
    std::vector<std::string> expected = notify_lines("on_lost");
    expected.push_back("gfx.device_reset width=1366 height=768 refresh=60");
    for (const std::string& l : target_lines(1366)) expected.push_back(l);
    for (const std::string& l : notify_lines("on_reset")) expected.push_back(l);
    std::vector<std::string> got = lines_from("gfx.");
    // The whole "gfx." record must match in order: on_lost for all, the reset at the created 1366
    // x 768 and 60 Hz, four targets, then on_reset for all.
    EXPECT_EQ(got, expected);

    // The next reset releases the four targets first and makes them again.
    record::clear();
    gfx::force_cooperative_level(gfx::err_device_not_reset);
    shell::handle_device_lost();
    EXPECT_EQ(record::count("gfx.texture_release"), 4);
    EXPECT_EQ(record::count("gfx.texture_create"), 4);

    // A failed reset is not reported; the next activation tries again.
    record::clear();
    gfx::force_cooperative_level(gfx::err_device_not_reset);
    gfx::record_gfx::fail_device_resets(1);
    shell::handle_device_lost();
    EXPECT_EQ(record::count("gfx.device_reset failed"), 1);
    // After a failed reset the level still reads not-reset, so the next call tries again and
    // succeeds.
    EXPECT_EQ(gfx::test_cooperative_level(), gfx::err_device_not_reset);
    shell::handle_device_lost();
    EXPECT_EQ(record::count("gfx.device_reset width=1366"), 1);
}

TEST_F(DeviceTest, ResetForANewMode)
{
    EXPECT_EQ(shell::reset_device(1280), 0);  // no device

    start(255, 1920, 1080, 0, {{1920, 1080, 60}, {1280, 720, 60}});
    ASSERT_EQ(shell::init_direct3d(), 0);
    ASSERT_EQ(shell::create_drawing_objects(), nullptr);
    // present_params carries the size the next reset will use.
    shell::present_params = {1280, 720, 60};

    // Lost: nothing now, the new size waits for the next activation.
    record::clear();
    gfx::force_cooperative_level(gfx::err_device_lost);
    // A lost device returns 1 and records nothing; the reset waits until the device can be reset.
    EXPECT_EQ(shell::reset_device(1280), 1);
    EXPECT_TRUE(lines_from("gfx.").empty());

    gfx::force_cooperative_level(gfx::ok);
    gfx::record_gfx::fail_device_resets(1);
    EXPECT_EQ(shell::reset_device(1280), 0);
    // A failed reset has already sent on_lost to all ten sprites, but no targets are made and no
    // on_reset is sent.
    EXPECT_EQ(record::count("gfx.sprite_on_lost"), 10);
    EXPECT_EQ(record::count("gfx.sprite_on_reset"), 0);
    EXPECT_EQ(record::count("gfx.texture_create"), 0);

    record::clear();
    EXPECT_EQ(shell::reset_device(1280), 1);
    std::vector<std::string> expected = notify_lines("on_lost");
    expected.push_back("gfx.device_reset width=1280 height=720 refresh=60");
    for (const std::string& l : target_lines(1280)) expected.push_back(l);
    for (const std::string& l : notify_lines("on_reset")) expected.push_back(l);
    EXPECT_EQ(lines_from("gfx."), expected);
}


// The settings' mode change: the device, the scale and letterbox follow and
// the choice is saved; a size the device refuses leaves the working mode
// with its back buffer and targets, and the settings file as it was.
TEST_F(DeviceTest, ChangeOfDisplayModeAndItsRefusal)
{
    test_support::temp_folder folder;
    sys::make_directory("data");
    sys::make_directory("data\\opdata");
    start(15, 1920, 1080, 0, {{1920, 1080, 60}, {1280, 1024, 75}, {800, 600, 60}});
    ASSERT_EQ(shell::init_direct3d(), 0);
    ASSERT_EQ(shell::create_drawing_objects(), nullptr);

    record::clear();
    // Row 5 is listed only at 75 Hz, so the reset asks for refresh 0.
    EXPECT_EQ(shell::change_display_mode(5), 1);  // 1280 x 1024, not at 60 Hz
    EXPECT_EQ(record::count("gfx.device_reset width=1280 height=1024 refresh=0"), 1);
    EXPECT_EQ(shell::resolution_index, 5);
    EXPECT_EQ(shell::display_width, 1280);
    EXPECT_FLOAT_EQ(shell::display_scale, 1280.0f / 1920.0f);
    EXPECT_FLOAT_EQ(shell::letterbox_offset, 228.0f);
    const std::string wide_target = target_lines(1280)[2];
    auto wide_targets = [&] {
        std::vector<std::string> made = lines_from("gfx.texture_create");
        return std::count(made.begin(), made.end(), wide_target);
    };
    // The sampler and scene targets are made again at the new width, 1280 x 720.
    EXPECT_EQ(wide_targets(), 2) << "the scene and sampler targets at the new width";
    std::vector<uint8_t> saved = test_support::read_file("data/opdata/setting.vkd");
    ASSERT_EQ(saved.size(), 37u);
    EXPECT_EQ(static_cast<uint8_t>(saved[11]), 5);

    record::clear();
    gfx::record_gfx::fail_device_resets(1);
    // The failed reset returns 0 and is followed by a reset back to row 5's size; the record's
    // first "width=" reset line is that successful one.
    EXPECT_EQ(shell::change_display_mode(0), 0);
    EXPECT_EQ(record::count("gfx.device_reset failed width=800 height=600 refresh=60"), 1);
    // Back in the working mode, with its targets made again.
    EXPECT_EQ(record::find("gfx.device_reset width="), "gfx.device_reset width=1280 height=1024 refresh=0");
    EXPECT_EQ(wide_targets(), 2);
    EXPECT_EQ(shell::resolution_index, 5);
    EXPECT_EQ(shell::display_width, 1280);
    EXPECT_EQ(shell::present_params.width, 1280);
    // The file keeps byte 11 at 5 from the successful change.
    EXPECT_EQ(test_support::read_file("data/opdata/setting.vkd"), saved);
    // 21 is past the last row and is refused with 0.
    EXPECT_EQ(shell::change_display_mode(21), 0);
}

}  // namespace
