#include "shell/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "audio/sound_bank.h"
#include "core/error_log.h"
#include "files/settings.h"
#include "files/user_fields.h"
#include "shell/device.h"
#include "shell/frame_dispatch.h"
#include "tests/support/game_fixture.h"
#include "tests/support/startup_data.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::GameTest;

// The game runs in a folder of its own with a key file and no settings.
class ProgramTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        test_support::write_key_file();
        std::filesystem::create_directories("data/opdata");
    }
    test_support::temp_folder folder;
};

// A settings file holding only the language byte.
void write_language(uint8_t language) { test_support::write_file("data/opdata/setting.vkd", {language}); }

TEST_F(ProgramTest, WindowProcMouseMapsThroughScaleAndLetterbox)
{
    shell::display_scale = 0.5f;
    shell::letterbox_offset = 60.0f;
    EXPECT_EQ(shell::window_proc(sys::msg_mousemove, 0, sys::make_mouse_lparam(960, 600)), 0);
    EXPECT_EQ(shell::cursor_x, 1920);
    EXPECT_EQ(shell::cursor_y, 1200);
    EXPECT_EQ(shell::mouse_x, 1920);
    EXPECT_EQ(shell::mouse_y, 1140);

    // A negative letterbox (modes wider than 16:9) moves the design space up.
    shell::display_scale = 1.0f;
    shell::letterbox_offset = -34.0f;
    shell::window_proc(sys::msg_mousemove, 0, sys::make_mouse_lparam(10, 0));
    EXPECT_EQ(shell::mouse_y, 34);
    shell::letterbox_offset = 60.0f;
}

TEST_F(ProgramTest, WindowProcMessageTable)
{
    struct row {
        uint32_t msg;
        uintptr_t wparam;
        intptr_t result;
        int quits;  // quit messages posted
        uint8_t left, right;
    };
    const row rows[] = {
        {sys::msg_lbuttondown, 0, 0, 0, 1, 0}, {sys::msg_rbuttondown, 0, 0, 0, 1, 1},
        {sys::msg_lbuttonup, 0, 0, 0, 0, 1},   {sys::msg_rbuttonup, 0, 0, 0, 0, 0},
        {sys::msg_close, 0, 0, 1, 0, 0},       {sys::msg_destroy, 0, 0, 1, 0, 0},
        {sys::msg_keydown, sys::vk_pause, 0, 1, 0, 0},
        {sys::msg_keydown, 'P', 0, 0, 0, 0},   {sys::msg_setcursor, 0, 1, 0, 0, 0},
    };
    for (const row& r : rows) {
        record::clear();
        EXPECT_EQ(shell::window_proc(r.msg, r.wparam, 0), r.result) << "message " << r.msg;
        EXPECT_EQ(record::count("sys.post_quit code=0"), r.quits) << "message " << r.msg;
        EXPECT_EQ(shell::mouse_left_down, r.left) << "message " << r.msg;
        EXPECT_EQ(shell::mouse_right_down, r.right) << "message " << r.msg;
    }
    record::clear();
    shell::window_proc(sys::msg_syskeydown, sys::vk_f1 + 3, 0);
    EXPECT_EQ(record::count("sys.default_window_proc msg=0x0104"), 1);
}

TEST_F(ProgramTest, ActivationKeepsWParamAndRestoresTheWindow)
{
    shell::window_proc(sys::msg_activate, 0, 0);
    EXPECT_EQ(shell::app_active, 0u);
    EXPECT_EQ(record::count("sys.restore_window"), 0);
    shell::window_proc(sys::msg_activateapp, 2, 0);
    EXPECT_EQ(shell::app_active, 2u);
    EXPECT_EQ(record::count("sys.restore_window"), 1);
}

TEST_F(ProgramTest, DeactivationPausesTheAudio)
{
    snd::record_sound::set_init_fails(true);
    audio::init_audio();
    shell::window_proc(sys::msg_activate, 0, 0);
    EXPECT_EQ(record::count("snd.pause"), 0);
    EXPECT_EQ(audio::audio_paused, 0);

    snd::record_sound::set_init_fails(false);
    audio::init_audio();
    shell::window_proc(sys::msg_activate, 0, 0);
    EXPECT_EQ(record::count("snd.pause"), 1);
    EXPECT_EQ(audio::audio_paused, 1);
    shell::window_proc(sys::msg_activate, 1, 0);
    EXPECT_EQ(audio::audio_paused, 1);  // the next frame resumes
    snd::record_sound::set_init_fails(true);
    audio::init_audio();
}

TEST(AspectClass, FromDesktopSize)
{
    EXPECT_EQ(shell::aspect_class_of(1280, 1024), 2);
    EXPECT_EQ(shell::aspect_class_of(1440, 900), 1);
    EXPECT_EQ(shell::aspect_class_of(1920, 1080), 0);
    EXPECT_EQ(shell::aspect_class_of(1024, 768), 2);
    EXPECT_EQ(shell::aspect_class_of(1920, 1200), 1);
}

TEST_F(ProgramTest, D3DFailureBoxInBothLanguages)
{
    files::language = 0;
    shell::report_d3d_init_failure("0xF0010000");
    EXPECT_EQ(record::find("sys.message_box"),
              "sys.message_box caption=Error text=Direct3D9 initialization failed. Error code 0xF0010000");
    files::language = 1;
    record::clear();
    shell::report_d3d_init_failure("0xF1000000");
    EXPECT_EQ(record::find("sys.message_box"),
              "sys.message_box caption=Chyba text=Selhala inicializace Direct3D9. Kod chyby 0xF1000000");
    // The window goes before the box.
    ASSERT_EQ(record::lines().size(), 2u);
    EXPECT_EQ(record::lines()[0], "sys.destroy_window");
}

// A quit code set while the loop runs ends the run at the next idle turn with
// the code's box, exit code 1, and none of the shutdown steps.
uint32_t code_to_set = 0;
int readings = 0;
void set_quit_code_after_a_frame()
{
    test_support::creep_clock();
    if (++readings == 50) shell::quit_code = code_to_set;
}

TEST_F(ProgramTest, QuitCodeBoxesEndTheRunWithoutShutdown)
{
    struct row {
        uint32_t code;
        const char* english;
        const char* czech;
    };
    const row rows[] = {
        {1, "Primary game textures loading failed.", "Nepodarilo se nacteni primarnich textur hry."},
        {2, "Pixel shader 2.0 initialization failed.", "Nepodarilo se inicializovat pixel shader 2.0."},
        {3, "Secondary game textures initialization failed.", "Nepodarilo se inicializovat sekundarni textury hry."},
        {4, "Dynamic shadows function initialization failed.", "Nepodarilo se inicializovat funkci dynamickych stinu."},
        {5, "Offscreen surface initialization failed.", "Nepodarilo se inicializovat offscreen surface."},
        {6, "Offscreen backbuffer initialization failed.", "Nepodarilo se inicializovat offscreen backbuffer."},
        {7, "Loading of packed textures files failed.", "Nepodarilo se otevrit pack soubory textur."},
        {8, "Shader sampler surface initialization failed.", "Nepodarilo se inicializovat surface pro sampler shaderu."},
    };
    for (const row& r : rows) {
        for (uint8_t lang = 0; lang < 2; lang++) {
            record::clear();
            sys::record_window::reset();
            write_language(lang);
            code_to_set = r.code;
            readings = 0;
            sys::set_fake_clock_hook(set_quit_code_after_a_frame);
            EXPECT_EQ(shell::game_main(), 1);
            std::string expected = std::string("sys.message_box caption=") + (lang ? "Chyba" : "Error") +
                                   " text=" + (lang ? r.czech : r.english);
            EXPECT_EQ(record::find("sys.message_box"), expected);
            EXPECT_EQ(record::count("gfx.device_release"), 0) << "no shutdown step may run";
            sys::single_instance_release();
        }
    }
}

TEST_F(ProgramTest, QuitCodeAboveEightEndsWithoutBox)
{
    code_to_set = 9;
    readings = 0;
    sys::set_fake_clock_hook(set_quit_code_after_a_frame);
    EXPECT_EQ(shell::game_main(), 1);
    EXPECT_EQ(record::count("sys.message_box"), 0);
    sys::single_instance_release();
}

TEST_F(ProgramTest, CloseEndsTheRunThroughShutdownWithCodeZero)
{
    sys::record_window::post_message(sys::msg_close);
    audio::init_audio();
    EXPECT_EQ(shell::game_main(), 0);
    EXPECT_EQ(record::count("gfx.device_release"), 1);
    // Audio is released before the device.
    const auto& lines = record::lines();
    EXPECT_LT(std::find(lines.begin(), lines.end(), "snd.shutdown"),
              std::find(lines.begin(), lines.end(), "gfx.device_release"));
    snd::record_sound::set_init_fails(true);
    audio::init_audio();
    EXPECT_EQ(shell::data_version, 6u);
    EXPECT_EQ(record::count("sys.create_window title=Tessmor Lumarindale"), 1);
    // The window gets its icon, a picture with something in it.
    const auto icon = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.rfind("sys.set_window_icon ", 0) == 0; });
    ASSERT_NE(icon, lines.end());
    int opaque = 0;
    ASSERT_EQ(std::sscanf(icon->c_str(), "sys.set_window_icon 32x32 opaque=%d", &opaque), 1) << *icon;
    EXPECT_GT(opaque, 900);
    EXPECT_LT(std::find(lines.begin(), lines.end(), "sys.create_window title=Tessmor Lumarindale"), icon);
}

// What one frame of the message loop sees: the messages waiting are handed
// to the window procedure until none may be taken, then the frame reads the
// buttons and the keys.
struct frame_input {
    bool left, right, space, digit;
};
frame_input next_frame()
{
    sys::message m;
    while (sys::peek_message(&m)) sys::dispatch_message(m);
    return {shell::mouse_left_down != 0, shell::mouse_right_down != 0, sys::key_down(sys::vk_space),
            sys::key_down('2')};
}

// A touchpad tap, a fast typist, xdotool's click: the press and its release
// reach the window between two frames. The next frame sees them down, the
// one after sees them up; a press that frames saw is released at once.
TEST_F(ProgramTest, PressAndReleaseInsideOneFrameAreSeenByTheNextFrame)
{
    ASSERT_TRUE(sys::create_window(shell::window_title, shell::window_proc));
    next_frame();
    struct button {
        uint32_t down, up;
        bool frame_input::*held;
    };
    for (button b : {button{sys::msg_lbuttondown, sys::msg_lbuttonup, &frame_input::left},
                     button{sys::msg_rbuttondown, sys::msg_rbuttonup, &frame_input::right}}) {
        sys::record_window::post_message(b.down);
        sys::record_window::post_message(b.up);
        sys::record_window::post_key(sys::vk_space, true);
        sys::record_window::post_key(sys::vk_space, false);
        frame_input f = next_frame();
        EXPECT_TRUE(f.*b.held);
        EXPECT_TRUE(f.space);
        f = next_frame();
        EXPECT_FALSE(f.*b.held);
        EXPECT_FALSE(f.space);
    }

    // Held across frames: the release applies with the first frame after it.
    sys::record_window::post_message(sys::msg_lbuttondown);
    sys::record_window::post_key('2', true);
    frame_input f = next_frame();
    EXPECT_TRUE(f.left);
    EXPECT_TRUE(f.digit);
    EXPECT_TRUE(next_frame().digit);
    sys::record_window::post_message(sys::msg_lbuttonup);
    sys::record_window::post_key('2', false);
    f = next_frame();
    EXPECT_FALSE(f.left);
    EXPECT_FALSE(f.digit);

    // Two clicks between frames: each is seen, one frame apart.
    for (int i = 0; i < 2; ++i) {
        sys::record_window::post_message(sys::msg_lbuttondown);
        sys::record_window::post_message(sys::msg_lbuttonup);
    }
    std::string seen;
    for (int i = 0; i < 5; ++i) seen += next_frame().left ? 'D' : '.';
    EXPECT_EQ(seen, "D.D..");
    sys::destroy_window();
}

// Deactivated after a few frames, the loop only sleeps 100 ms per idle turn
// and draws nothing; the test closes the window after three such sleeps.
int hook_calls = 0;
bool deactivated = false;
int idle_sleeps = 0;
void deactivate_then_close()
{
    test_support::creep_clock();
    if (!deactivated && ++hook_calls == 200) {
        sys::record_window::post_message(sys::msg_activate, 0);
        deactivated = true;
    }
    if (deactivated && !record::lines().empty() && record::lines().back() == "sys.sleep ms=100" && ++idle_sleeps == 3)
        sys::record_window::post_message(sys::msg_close);
}

TEST_F(ProgramTest, InactiveWindowSleepsAndDrawsNothing)
{
    ASSERT_TRUE(files::load_key_stream());
    test_support::write_startup_data();  // the frames run past the start-up
    sys::set_fake_clock_hook(deactivate_then_close);
    EXPECT_EQ(shell::game_main(), 0);
    int presents = record::count("gfx.present");
    EXPECT_GT(presents, 0);
    EXPECT_EQ(record::count("sys.sleep ms=100"), 3);
    // Nothing was presented after the first idle sleep.
    const auto& lines = record::lines();
    size_t first_idle = 0;
    while (first_idle < lines.size() && lines[first_idle] != "sys.sleep ms=100") first_idle++;
    for (size_t i = first_idle; i < lines.size(); i++) EXPECT_NE(lines[i], "gfx.present");
}

}  // namespace

namespace {

TEST_F(ProgramTest, MissingKeyFileEndsTheStartWithItsOwnBox)
{
    for (uint8_t lang = 0; lang < 2; lang++) {
        std::filesystem::remove("data/opdata/source.vkd");
        if (lang == 1) test_support::write_key_file(5000);  // too short
        record::clear();
        files::language = lang;
        EXPECT_EQ(shell::game_main(), 1);
        EXPECT_EQ(record::find("sys.message_box"),
                  lang ? "sys.message_box caption=Chyba text=Nepodarilo se nacist soubor klicu."
                       : "sys.message_box caption=Error text=Loading of the key file failed.");
        EXPECT_EQ(record::count("sys.create_window"), 0);
        EXPECT_FALSE(std::filesystem::exists("data/opdata/setting.vkd")) << "nothing is written";
        sys::single_instance_release();
    }
}

TEST_F(ProgramTest, FirstRunMakesTheInstallStampAndSavesTheSettings)
{
    sys::record_window::post_message(sys::msg_close);
    EXPECT_EQ(shell::game_main(), 0);
    std::vector<uint8_t> saved = test_support::read_file("data/opdata/setting.vkd");
    ASSERT_EQ(saved.size(), 37u);
    uint32_t stamp;
    std::memcpy(&stamp, saved.data() + 13, 4);
    EXPECT_NE(stamp, 0u);
    EXPECT_EQ(stamp, files::install_stamp);
    // The accounts file was started with the stamp as its header.
    int fd = sys::file_open("data\\opdata\\udata.vkd", sys::open_read);
    ASSERT_GE(fd, 0);
    uint32_t header = 0;
    EXPECT_TRUE(files::read_number_at(fd, 0, &header));
    sys::file_close(fd);
    EXPECT_EQ(header, stamp);
}

TEST_F(ProgramTest, ShutdownSavesTheSettingsAndClosesTheLog)
{
    std::vector<uint8_t> settings(37, 0);
    settings[0] = 1;
    settings[13] = 42;  // install stamp: not a first run
    test_support::write_file("data/opdata/setting.vkd", settings);

    // A window procedure that changes a setting and logs a line while the
    // loop runs, then closes the window.
    sys::set_fake_clock_hook([] {
        test_support::creep_clock();
        if (files::screenshot_bmp == 0 && shell::app_active) {
            files::screenshot_bmp = 1;
            shell::log_error(0, "a line");
            sys::record_window::post_message(sys::msg_close);
        }
    });
    EXPECT_EQ(shell::game_main(), 0);
    EXPECT_EQ(test_support::read_file("data/opdata/setting.vkd")[36], 1);
    std::vector<uint8_t> log = test_support::read_file("ERROR_LOG.dta");
    EXPECT_EQ(std::string(log.begin(), log.end()), std::string("a line\r\n").append(95, '-').append("\r\n"));
}

TEST_F(ProgramTest, NoLogLineNoSeparator)
{
    sys::record_window::post_message(sys::msg_close);
    shell::error_log_used = 0;
    EXPECT_EQ(shell::game_main(), 0);
    EXPECT_FALSE(std::filesystem::exists("ERROR_LOG.dta"));
}

}  // namespace
