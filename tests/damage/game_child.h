#pragma once
// The real game (game_main on the recording back ends) in a child process of
// its own, driven by a script on its fake clock: a crash, a sanitizer report,
// a hang or a kill ends the child, never the test.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "core/program_state.h"
#include "platform/gfx/gfx_record.h"
#include "platform/record/record_log.h"
#include "platform/sound/sound_record.h"
#include "platform/system/system.h"
#include "platform/system/system_record.h"
#include "screens/main_menu.h"
#include "shell/program.h"
#include "shell/startup_loading.h"

namespace test_support {

// What the child leaves in its folder when the game returned.
struct child_report {
    bool present = false;  // no report: the child did not get that far
    int exit_code = 0;
    int final_state = 0;
    std::string box;    // the message box's log line, "" for none
    std::string notes;  // what the script noted (child_notes)
};

// Words the script leaves for the parent, written with the report.
inline std::string child_notes;

constexpr const char* child_report_file = "child_report.txt";

// A script's place: its step, the clock readings so far (the fake clock
// moves a millisecond each, about seventeen to a frame) and those since the
// step began.
struct game_script {
    int step = 0;
    long readings = 0;
    long step_start = 0;
    void next(int s)
    {
        step = s;
        step_start = readings;
    }
    long in_step() const { return readings - step_start; }
    // One reading: moves the clock, keeps the call log small.
    void tick()
    {
        sys::advance_fake_clock_ns(1000000);
        ++readings;
        if (record::lines().size() > 50000) record::clear();
    }
};

inline void post_mouse(uint32_t id, int x, int y)
{
    sys::record_window::post_message(id, 0, static_cast<intptr_t>((y << 16) | x));
}

// Moves the mouse onto a main-menu item and presses the button; the release
// is the caller's next step.
inline void press_menu_item(int item, uint8_t language)
{
    const screens::menu_rect& r = screens::main_menu_items[language ? 1 : 0][item];
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    post_mouse(sys::msg_mousemove, x, y);
    post_mouse(sys::msg_lbuttondown, x, y);
}

// Starts the game in `folder` in a child process: the recording back ends
// fresh, `drive` on every reading of the fake clock, `before` (if any) run
// first. The child writes its report and ends with _exit(0).
inline pid_t start_game_child(const std::filesystem::path& folder, void (*drive)(), void (*before)() = nullptr)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    std::filesystem::current_path(folder);
    record::clear();
    sys::record_window::reset();
    gfx::record_gfx::reset();
    snd::record_sound::reset();
    shell::init_startup_loading();
    sys::use_fake_clock(true);
    sys::set_fake_clock_hook(drive);
    const std::string scope = "child-" + std::to_string(getpid());
    sys::set_single_instance_scope(scope.c_str());
    if (before) before();
    const int code = shell::game_main();
    sys::single_instance_release();
    const std::string box = record::find("sys.message_box");
    if (FILE* out = fopen(child_report_file, "w")) {
        fprintf(out, "%d\n%d\n%s\n%s\n", code, static_cast<int>(shell::game_state), child_notes.c_str(), box.c_str());
        fclose(out);
    }
    _exit(0);
}

// Waits for the child; true when it ended within the time (its wait status
// in *status), false when it was killed for taking longer.
inline bool wait_game_child(pid_t pid, int seconds, int* status)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, status, 0);
    return false;
}

inline child_report read_child_report(const std::filesystem::path& folder)
{
    child_report r;
    FILE* in = fopen((folder / child_report_file).c_str(), "r");
    if (!in) return r;
    std::string lines[4];
    char line[512];
    int n = 0;
    while (n < 4 && fgets(line, sizeof line, in)) lines[n++] = std::string(line, strcspn(line, "\n"));
    fclose(in);
    if (n < 2) return r;
    r.present = true;
    r.exit_code = atoi(lines[0].c_str());
    r.final_state = atoi(lines[1].c_str());
    r.notes = lines[2];
    r.box = lines[3];
    return r;
}

}  // namespace test_support
