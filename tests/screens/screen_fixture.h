/*
 * ScreenTest builds on UserFilesTest with a 1920x1080 device, drawing objects, fonts, per-slot
 * sound files and audio. It also gives screen tests helpers to set the shell's mouse and to read
 * back the recording log. A test drives a screen by writing input state, calling its per-frame
 * function, and then counting log lines by prefix. Every helper scans only the lines recorded
 * since the last record::clear.
 */
#pragma once
// A game folder with accounts and episodes, a device with its sprites and
// fonts, the sound bank on the recording back end, and the mouse at rest.
#include <string>

#include "audio/music.h"
#include "audio/sound_bank.h"
#include "core/drawing_objects.h"
#include "core/fonts.h"
#include "core/screen_state.h"
#include "shell/device.h"
#include "shell/frame_dispatch.h"
#include "shell/program.h"
#include "tests/files/user_files_fixture.h"

namespace test_support {

class ScreenTest : public UserFilesTest {
protected:
    void SetUp() override
    {
        UserFilesTest::SetUp();
        gfx::device_create(nullptr, {1920, 1080, 0});
        shell::create_drawing_objects();
        shell::create_fonts();
        shell::display_scale = 1.0f;
        shell::letterbox_offset = 0;
        files::sound_volume = 200;
        files::language = 0;
        sys::make_directory("data\\sounds");
        for (int i = 0; i < audio::bank_loaded; i++) {
            // One stub file containing only "RIFF" is written per bank slot, named w000.wav upward
            // by three-digit index.
            char name[64];
            snprintf(name, sizeof name, "data\\sounds\\w%03d.wav", i);
            write_file(name, "RIFF");
        }
        audio::init_audio();
        shell::init_frame_dispatch();
        // Latches and buttons are cleared and the mouse is parked at 5,5, above every menu row, so
        // no input carries over from earlier code.
        screens::mouse_latch = 0;
        screens::key_latch = 0;
        move_mouse(5, 5);
        press_left(false);
        shell::mouse_right_down = 0;
        // Cleared last, so setup's own draws and plays are not counted.
        record::clear();
    }
    void TearDown() override
    {
        // init_audio runs once more with init set to fail before the sound back end is reset.
        snd::record_sound::set_init_fails(true);
        audio::init_audio();
        snd::record_sound::reset();
        gfx::device_release();
        // Puts back 60, which SetUp replaced with 0.
        shell::letterbox_offset = 60.0f;
        UserFilesTest::TearDown();
    }

    static void move_mouse(int x, int y)
    {
        shell::mouse_x = shell::cursor_x = x;
        shell::mouse_y = shell::cursor_y = y;
    }
    static void press_left(bool down) { shell::mouse_left_down = down ? 1 : 0; }

    // Plays of a bank slot since the log was cleared (slot s is sample s + 1).
    static int plays(int slot)
    {
        char prefix[64];
        snprintf(prefix, sizeof prefix, "snd.play sample=%d ", slot + 1);
        return record::count(prefix);
    }
    static double last_volume(int slot)
    {
        char prefix[64];
        snprintf(prefix, sizeof prefix, "snd.play sample=%d ", slot + 1);
        std::string line;
        for (const std::string& l : record::lines())
            if (l.rfind(prefix, 0) == 0) line = l;
        size_t p = line.find("volume=");
        return p == std::string::npos ? -1 : std::stod(line.substr(p + 7));
    }
    // Draws whose source rectangle is the one given.
    static int draws_of(const char* source)
    {
        int n = 0;
        // The spaces around the source stop "0,75,800,150" from matching a longer source that
        // begins with it.
        std::string needle = std::string(" src=") + source + " ";
        for (const std::string& l : record::lines())
            if (l.rfind("gfx.draw ", 0) == 0 && l.find(needle) != std::string::npos) n++;
        return n;
    }
    static std::string draw_line_of(const char* source)
    {
        std::string needle = std::string(" src=") + source + " ";
        for (const std::string& l : record::lines())
            if (l.rfind("gfx.draw ", 0) == 0 && l.find(needle) != std::string::npos) return l;
        return "";
    }
    // The texts drawn (not their shadows), in order.
    static std::vector<std::string> texts()
    {
        std::vector<std::string> out;
        for (const std::string& l : record::lines()) {
            // Lines in colour FF000000 are the shadows and are skipped. The text is everything
            // after " text=" to the end of the line.
            if (l.rfind("gfx.font_draw", 0) != 0 || l.find("colour=FF000000") != std::string::npos) continue;
            out.push_back(l.substr(l.find(" text=") + 6));
        }
        return out;
    }
};

}  // namespace test_support
