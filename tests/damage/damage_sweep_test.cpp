// Damaged files through the real start-up and a level start: the game, on
// the recording back ends, starts on a copy of the generated sample data in
// which one file is missing, empty, cut short, bit-flipped or all 0xFF. The
// default account logs in, Play starts its level through the book, the
// character walks a while, and Pause ends the run.
//
// Each case runs in a child process of its own, so a crash, a sanitizer
// report or a hang shows as that case's failure. Each must end in a box of
// the start-up, a refusal or a log line, or a working game; and a damaged
// data file changes no user file beyond what the same play changes.
//
// ctest runs a sample: every file once, the damages taken in turn. The full
// sweep, every file with every damage:
//   TESSMOR_SWEEP=full TESSMOR_SWEEP_JOBS=4 build/test/tests/damage/damage_sweep_tests
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/current_level.h"
#include "core/level_phase.h"
#include "core/program_state.h"
#include "files/accounts.h"
#include "files/codec.h"
#include "files/episode_scan.h"
#include "files/key_stream.h"
#include "files/settings.h"
#include "files/statistics.h"
#include "platform/gfx/gfx_record.h"
#include "platform/record/record_log.h"
#include "platform/sound/sound_record.h"
#include "platform/system/system.h"
#include "platform/system/system_record.h"
#include "screens/main_menu.h"
#include "shell/program.h"
#include "shell/startup_loading.h"
#include "tests/damage/game_child.h"
#include "tests/support/temp_folder.h"
#include "tests/support/user_file_view.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;

enum damage_kind { missing, empty, cut_to_one, cut_half, cut_last, bits_flipped, all_ff, damage_count };
const char* const damage_names[damage_count] = {"missing", "empty", "cut to 1 byte", "cut in half",
                                                "last byte cut", "8 bits flipped", "all 0xFF"};

struct swept_file {
    const char* path;
    bool user_file;
};

// Every file the start-up and the level start of episode 1, level 0 read.
const swept_file swept_files[] = {
    {"data/opdata/source.vkd", false},       {"data/opdata/setting.vkd", true},
    {"data/opdata/udata.vkd", true},         {"data/opdata/udef.vkd", true},
    {"data/opdata/sdata.vkd", false},        {"data/opdata/stdpqx.vkd", false},
    {"data/graphic/pack1.vkd", false},       {"data/graphic/pack2.vkd", false},
    {"data/graphic/pack3.vkd", false},       {"data/graphic/pack6.vkd", false},
    {"data/sounds/q00.vkm", false},          {"data/sounds/w001.wav", false},
    {"data/episodes/ep_0001/edata.vkd", false}, {"data/episodes/ep_0001/sdata.vkd", false},
    {"data/episodes/ep_0001/odata.vkd", false}, {"data/episodes/ep_0001/adata.vkd", false},
    {"data/episodes/ep_0001/gdata1.vkd", false}, {"data/episodes/ep_0001/gdata2.vkd", false},
    {"data/episodes/ep_0001/rect4.vkd", false}, {"data/episodes/ep_0001/hnc.vkd", false},
    {"data/episodes/ep_0001/udata.vkd", true},  {"data/episodes/ep_0001/wdata.vkd", true},
};

struct sweep_case {
    const swept_file* file;
    damage_kind damage;
};

// A case's data folder: the files the game writes (user files, the music
// whose marker it changes) copied, the rest linked to the base folder's.
void make_case_data(const fs::path& base, const fs::path& to)
{
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(base)) {
        const fs::path target = to / fs::relative(e.path(), base);
        if (e.is_directory()) {
            fs::create_directories(target);
            continue;
        }
        const std::string name = e.path().filename().string();
        const bool written = name == "setting.vkd" || name == "udata.vkd" || name == "udef.vkd" ||
                             name == "wdata.vkd" || name == "version.vkd" || e.path().extension() == ".vkm";
        std::error_code linked;
        if (!written) fs::create_hard_link(e.path(), target, linked);
        if (written || linked) fs::copy_file(e.path(), target);
    }
}

// The damaged file is written anew, never through a link to the base.
void apply_damage(const std::string& path, damage_kind d, uint32_t seed)
{
    std::vector<uint8_t> bytes = read_file(path);
    fs::remove(path);
    switch (d) {
    case missing: return;
    case empty: bytes.clear(); break;
    case cut_to_one: bytes.resize(std::min<size_t>(bytes.size(), 1)); break;
    case cut_half: bytes.resize(bytes.size() / 2); break;
    case cut_last: bytes.resize(bytes.empty() ? 0 : bytes.size() - 1); break;
    case bits_flipped:
        for (int i = 0; i < 8 && !bytes.empty(); ++i) {
            seed = seed * 1103515245u + 12345u;
            bytes[(seed >> 8) % bytes.size()] ^= static_cast<uint8_t>(1u << ((seed >> 4) & 7));
        }
        break;
    case all_ff: std::fill(bytes.begin(), bytes.end(), 0xFF); break;
    default: break;
    }
    write_file(path, bytes);
}

// ---------------------------------------------------------------------------
// The child: the game with a script on its clock.

test_support::game_script script;

void note(const char* what)
{
    test_support::child_notes = what;
}

// The default account is logged in: Play, the book's episode page left with
// Enter, a while walking left (away from the exit), then Pause.
void drive()
{
    script.tick();
    const uint8_t state = shell::game_state;
    switch (script.step) {
    case 0:  // the menu, settled
        if (state != shell::state_main_menu)
            script.step_start = script.readings;
        else if (script.in_step() > 1500) {
            test_support::press_menu_item(screens::item_play, files::language);
            script.next(1);
        }
        break;
    case 1:
        if (script.in_step() > 200) {
            test_support::post_mouse(sys::msg_lbuttonup, 0, 0);
            script.next(2);
        }
        break;
    case 2:
        if (state == shell::state_book && script.in_step() > 1000) {
            sys::record_window::set_key(sys::vk_return, true);
            script.next(3);
        } else if (state == shell::state_play) {
            script.next(4);
        } else if (state == shell::state_main_menu && script.in_step() > 6000) {
            note("refused");  // Play did nothing: no account, or no level
            script.next(7);
        }
        break;
    case 3:
        if (script.in_step() > 300) {
            sys::record_window::set_key(sys::vk_return, false);
            script.next(2);
        }
        break;
    case 4:
        if (state != shell::state_play) {
            note("refused");
            script.next(7);
        } else if (!level::level_load_pending && frame::level_phase == frame::phase_playing && script.in_step() > 500) {
            sys::record_window::set_key(sys::vk_left, true);
            script.next(5);
        }
        break;
    case 5:
        if (script.in_step() > 1500) {
            sys::record_window::set_key(sys::vk_left, false);
            if (state == shell::state_play) note("played");
            sys::record_window::post_message(sys::msg_keydown, static_cast<uintptr_t>(sys::vk_pause));
            script.next(6);
        }
        break;
    case 7:  // a refusal: a while in the menu, then close
        if (script.in_step() > 1000) {
            sys::record_window::post_message(sys::msg_close);
            script.next(6);
        }
        break;
    default: break;
    }
    // The intro (a settings file without skip_intro) is left with Escape.
    const bool intro = state == shell::state_intro_start || state == shell::state_intro_frames;
    sys::record_window::set_key(sys::vk_escape, intro && script.readings % 400 < 100);
    // A run that gets nowhere is closed; one that does not even close is a
    // hang, which the parent's timer catches.
    if (script.readings == 1500000) {
        note("stuck");
        sys::record_window::post_message(sys::msg_close);
    }
}

// ---------------------------------------------------------------------------
// The parent.

struct outcome {
    std::string how;       // box, played, refused, ...
    std::string problems;  // empty when the case holds
};

std::string error_log_of(const fs::path& folder)
{
    std::vector<uint8_t> bytes = read_file((folder / "ERROR_LOG.dta").string());
    return std::string(bytes.begin(), bytes.end());
}

int log_lines(const std::string& log)
{
    int n = 0;
    for (char c : log) n += c == '\n';
    return n;
}

// The user files' content in a form two runs can be compared in: codec
// fields decoded, binary files as bytes.
struct user_files {
    test_support::accounts_view accounts;
    std::vector<uint32_t> stats;  // every whole field of episode 1's statistics
    std::vector<uint8_t> states;  // episode 1's level states
    std::vector<uint8_t> settings;
    std::string default_name;
};

user_files read_user_files(const fs::path& folder)
{
    user_files u;
    const fs::path d = folder / "data";
    u.accounts = test_support::read_accounts((d / "opdata/udata.vkd").string());
    u.stats = test_support::read_number_fields((d / "episodes/ep_0001/udata.vkd").string());
    u.states = read_file((d / "episodes/ep_0001/wdata.vkd").string());
    u.settings = read_file((d / "opdata/setting.vkd").string());
    u.default_name = test_support::read_name_field((d / "opdata/udef.vkd").string());
    return u;
}

// What a damaged data file may not do to the user files: everything but
// the played level's record is as before; there, the best and the first
// completion are as before and the counts did not go down; the settings
// differ at most in the cached level key.
std::string compare_user_files(const user_files& before, const user_files& after, const char* damaged)
{
    auto damaged_is = [&](const char* path) { return std::strstr(damaged, path) != nullptr; };
    std::string problems;
    if (!damaged_is("opdata/udata.vkd") && !(after.accounts == before.accounts)) problems += " accounts changed;";
    if (!damaged_is("udef.vkd") && after.default_name != before.default_name) problems += " default account changed;";
    if (!damaged_is("ep_0001/udata.vkd")) {
        if (after.stats.size() != before.stats.size()) {
            problems += " statistics file size changed;";
        } else {
            for (size_t f = 0; f < before.stats.size(); ++f) {
                const bool played_record = f < 12;  // account 0, level 0
                const size_t field = f % 12;
                const bool may_grow = played_record && field >= 6;
                if (may_grow ? after.stats[f] < before.stats[f] : after.stats[f] != before.stats[f]) {
                    problems += " statistics field " + std::to_string(f) + " changed;";
                    break;
                }
            }
        }
    }
    if (!damaged_is("wdata.vkd")) {
        const size_t record = 72224;
        if (after.states.size() != before.states.size() ||
            !std::equal(before.states.begin() + std::min(record, before.states.size()), before.states.end(),
                        after.states.begin() + std::min(record, after.states.size())))
            problems += " a level state other than the played one changed;";
    }
    if (!damaged_is("setting.vkd")) {
        // Every start saves the display mode it chose (byte 11), and a level
        // start the level whose picture it built (bytes 32..35).
        std::vector<uint8_t> a = before.settings, b = after.settings;
        for (auto* s : {&a, &b})
            if (s->size() >= 36) {
                (*s)[11] = 0;
                std::fill(s->begin() + 32, s->begin() + 36, 0);
            }
        if (a != b) {
            problems += " settings changed at bytes";
            for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
                if (i >= a.size() || i >= b.size() || a[i] != b[i]) problems += " " + std::to_string(i);
            problems += ";";
        }
    }
    return problems;
}

class SweepBase {
public:
    // The generated data with one account, SWEEPER1, the default, its
    // progress at level 3 and a best result in level 0.
    static const fs::path& folder()
    {
        static SweepBase base;
        return base.folder_;
    }

private:
    SweepBase()
    {
        std::string pattern = (fs::temp_directory_path() / "tessmor-sweep-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        fs::copy(fs::path(MKDATA_GENERATED) / "data", folder_ / "data", fs::copy_options::recursive);
        const fs::path old = fs::current_path();
        fs::current_path(folder_);
        files::load_key_stream();
        files::load_settings();
        files::install_stamp = 4242;
        files::save_settings();
        files::write_accounts_header();
        files::start_accounts();
        std::memset(files::login_name, ' ', 10);
        std::memcpy(files::login_name, "SWEEPER1", 8);
        files::create_user_files();
        files::save_account_number(files::account_progress_field, 3);
        files::save_default_user(false);
        files::load_episode_stats(1);
        files::update_level_stats(1, 0, 40, 12000, true, true);
        files::log_out();
        fs::current_path(old);
    }
    ~SweepBase()
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    fs::path folder_;
};

struct running_case {
    size_t index;
    sweep_case c;
    pid_t pid;
    fs::path folder;
    std::chrono::steady_clock::time_point started;
};

outcome judge(const running_case& r, bool ended, int status, const user_files& before)
{
    outcome o;
    if (!ended) {
        o.how = "HANG";
        o.problems = "no end within the time limit";
        return o;
    }
    const test_support::child_report report = test_support::read_child_report(r.folder);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !report.present) {
        o.how = "CRASH";
        o.problems = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                         : "exit " + std::to_string(WEXITSTATUS(status)) + " (a sanitizer report?)";
        return o;
    }
    const bool played = report.notes == "played", stuck = report.notes == "stuck";
    const std::string log = error_log_of(r.folder);
    const int lines = log_lines(log);
    const bool box = !report.box.empty();
    if (box) {
        const size_t text = report.box.find("text=");
        o.how = "box \"" + (text == std::string::npos ? report.box : report.box.substr(text + 5)) + "\"";
        if (report.exit_code != 1) o.problems += " a box but exit code " + std::to_string(report.exit_code) + ";";
    } else {
        o.how = played ? "played" : report.notes == "refused" ? "refused" : "not played";
        if (report.exit_code != 0) o.problems += " exit code " + std::to_string(report.exit_code) + ";";
    }
    if (lines > 0) o.how += ", " + std::to_string(lines) + " log lines";
    // A settings file without skip_intro starts the intro, which is left
    // with Escape; where the intro is not built the run ends there.
    const bool in_intro =
        report.final_state == shell::state_intro_start || report.final_state == shell::state_intro_frames;
    if (stuck && in_intro) o.how += " (in the intro)";
    if (stuck && !in_intro)
        o.problems += " stuck (closed by the script in state " + std::to_string(report.final_state) + ");";
    // Refusing without a word is not enough when the file is the game's data.
    if (!played && !box && lines == 0 && !r.c.file->user_file) o.problems += " nothing played and nothing said;";
    if (!r.c.file->user_file || !box) o.problems += compare_user_files(before, read_user_files(r.folder), r.c.file->path);
    return o;
}

std::vector<sweep_case> sweep_cases(bool full)
{
    std::vector<sweep_case> cases;
    int i = 0;
    for (const swept_file& f : swept_files) {
        if (full) {
            for (int d = 0; d < damage_count; ++d) cases.push_back({&f, static_cast<damage_kind>(d)});
        } else {
            cases.push_back({&f, static_cast<damage_kind>(i % damage_count)});
        }
        ++i;
    }
    return cases;
}

TEST(DamagedFiles, StartUpAndLevelStartEndInABoxARefusalOrAWorkingGame)
{
    const char* mode = getenv("TESSMOR_SWEEP");
    const bool full = mode && std::strcmp(mode, "full") == 0;
    const char* jobs_text = getenv("TESSMOR_SWEEP_JOBS");
    const int jobs = jobs_text ? std::max(1, atoi(jobs_text)) : 1;
    const fs::path& base = SweepBase::folder();
    const user_files before = read_user_files(base);
    ASSERT_EQ(before.accounts.size(), 1u);
    ASSERT_EQ(before.default_name, "SWEEPER1");

    std::vector<sweep_case> cases = sweep_cases(full);
    std::vector<running_case> running;
    std::map<size_t, std::pair<sweep_case, outcome>> results;
    size_t next = 0, done = 0;
    test_support::temp_folder work;  // every case's folder is made below it
    while (done < cases.size()) {
        while (running.size() < static_cast<size_t>(jobs) && next < cases.size()) {
            const sweep_case& c = cases[next];
            const fs::path folder = work.path() / ("case-" + std::to_string(next));
            make_case_data(base / "data", folder / "data");
            apply_damage((folder / c.file->path).string(), c.damage, static_cast<uint32_t>(next * 7919 + 17));
            const pid_t pid = test_support::start_game_child(folder, drive);
            running.push_back({next, c, pid, folder, std::chrono::steady_clock::now()});
            ++next;
        }
        for (size_t k = 0; k < running.size();) {
            running_case& r = running[k];
            int status = 0;
            const bool timed_out = std::chrono::steady_clock::now() - r.started > std::chrono::seconds(600);
            if (timed_out) kill(r.pid, SIGKILL);
            if (waitpid(r.pid, &status, timed_out ? 0 : WNOHANG) == 0) {
                ++k;
                continue;
            }
            results[r.index] = {r.c, judge(r, !timed_out, status, before)};
            std::error_code ignored;
            fs::remove_all(r.folder, ignored);
            running.erase(running.begin() + static_cast<long>(k));
            ++done;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    printf("%-34s %-15s %s\n", "file", "damage", "outcome");
    for (const auto& [i, r] : results) {
        printf("%-34s %-15s %s%s%s\n", r.first.file->path, damage_names[r.first.damage], r.second.how.c_str(),
               r.second.problems.empty() ? "" : "  FAULT:", r.second.problems.c_str());
        EXPECT_EQ(r.second.problems, "") << r.first.file->path << ", " << damage_names[r.first.damage];
    }
}

}  // namespace
