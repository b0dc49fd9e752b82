// Saves interrupted or refused, through the real game (game_main on the
// recording back ends, in a child process).
//
// Killed: the game creates an account, finishes a level, or changes a
// setting, and is killed (SIGKILL) just before one of the changes it makes
// to its files. Every user file must then be a version the game wrote whole
// (never one half-way through a save), and the next start must find the
// account and its progress. The quick save joins these when saved positions
// exist.
//
// ctest kills each at a few points chosen at random (the seed is printed;
// TESSMOR_KILL_SEED repeats a run); every point:
//   TESSMOR_KILL=all build/test/tests/damage/damage_sweep_tests --gtest_filter='InterruptedSaves.*'
//
// Refused: with the data folder read-only the whole game runs and every save
// is refused with a line in the error log; nothing stored is lost.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/current_level.h"
#include "core/level_phase.h"
#include "files/accounts.h"
#include "files/episode_scan.h"
#include "files/saved_positions.h"
#include "files/settings.h"
#include "files/statistics.h"
#include "tests/damage/game_child.h"
#include "tests/support/headless_player.h"
#include "tests/support/startup_data.h"
#include "tests/support/user_file_view.h"

namespace {

namespace fs = std::filesystem;
using test_support::game_script;
using test_support::read_file;

// Every file the game keeps for its players, as paths below the game folder.
const char* const user_file_paths[] = {
    "data/opdata/setting.vkd",          "data/opdata/udata.vkd",           "data/opdata/udef.vkd",
    "data/episodes/ep_0001/udata.vkd", "data/episodes/ep_0001/wdata.vkd", "data/episodes/ep_0002/udata.vkd",
    "data/episodes/ep_0002/wdata.vkd",
};

// ---------------------------------------------------------------------------
// The game folder: the small start-up pictures, two episodes (level 1 of
// the first is one step from its exit) and one account, PLAYER1, the
// default, at level 2 with level 2 open.

void make_game_folder()
{
    test_support::level_plan away = test_support::flat_level();
    away.character(0, 5, 10);
    test_support::level_plan near_exit = test_support::flat_level();
    near_exit.character(0, 8, 10);
    near_exit.static_object(level::kind_exit, 9, 9);
    test_support::write_episode(1, {away, near_exit});
    test_support::write_episode(2, {away});
    test_support::write_startup_data();
    files::reset_settings();
    files::language = 0;
    files::skip_intro = 1;
    files::install_stamp = 4242;
    files::save_settings();
    files::write_accounts_header();
    files::start_accounts();
    std::memset(files::login_name, ' ', 10);
    std::memcpy(files::login_name, "PLAYER1", 7);
    files::create_user_files();
    files::save_account_number(files::campaign_position_field, 2);
    files::save_account_number(files::account_progress_field, 2);
    files::save_default_user(false);
    files::load_episode_stats(1);
    files::update_level_stats(1, 0, 10, 2000, true, true);
    files::log_out();
}

class GameFolder {
public:
    static const fs::path& path()
    {
        static GameFolder folder;
        return folder.path_;
    }

private:
    GameFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "tessmor-saves-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        const fs::path old = fs::current_path();
        fs::current_path(path_);
        make_game_folder();
        fs::current_path(old);
    }
    ~GameFolder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    fs::path path_;
};

fs::path fresh_copy(const fs::path& under, const std::string& name)
{
    const fs::path folder = under / name;
    fs::create_directories(folder);
    fs::copy(GameFolder::path() / "data", folder / "data", fs::copy_options::recursive);
    return folder;
}

// ---------------------------------------------------------------------------
// The scenarios: what the player does, on the game's clock. Each ends by
// closing the window.

game_script script;

void close_game() { sys::record_window::post_message(sys::msg_close); }

// The main menu, settled, then a press on an item; false until done.
bool pressed_in_menu(int item)
{
    if (shell::game_state != shell::state_main_menu) {
        script.step_start = script.readings;
        return false;
    }
    if (script.in_step() < 1000) return false;
    test_support::press_menu_item(item, files::language);
    return true;
}

void release_mouse() { test_support::post_mouse(sys::msg_lbuttonup, 0, 0); }

// Steps 0 and 1: a click on a main-menu item once the menu has settled;
// true from step 2 on.
bool clicked_menu_item(int item)
{
    if (script.step == 0) {
        if (pressed_in_menu(item)) script.next(1);
    } else if (script.step == 1 && script.in_step() > 100) {
        release_mouse();
        script.next(2);
    }
    return script.step >= 2;
}

// A key held for a few frames, then released for a few.
bool typed(int vk, long at)
{
    const long t = script.in_step() - at;
    sys::record_window::set_key(vk, t >= 0 && t < 100);
    return t >= 200;
}

void create_account()
{
    script.tick();
    static const int keys[] = {'N', 'E', 'W', 'B', 'I', 'E', '5', sys::vk_return, 'Y'};
    if (!clicked_menu_item(screens::item_login)) return;
    switch (script.step) {
    case 2:  // the login screen: the name, Enter, then Yes
        if (shell::game_state != shell::state_login) break;
        for (size_t k = 0; k < std::size(keys); ++k)
            if (!typed(keys[k], 300 + 300 * static_cast<long>(k))) return;
        script.next(3);
        break;
    case 3:  // the success message, then back in the menu; a refused
             // creation leaves the login screen as it was
        if ((shell::game_state == shell::state_main_menu && script.in_step() > 500) || script.in_step() > 5000) {
            close_game();
            script.next(9);
        }
        break;
    default: break;
    }
}

void finish_level()
{
    script.tick();
    if (!clicked_menu_item(screens::item_play)) return;
    switch (script.step) {
    case 2:  // the level, one step from its exit
        if (shell::game_state == shell::state_play && !level::level_load_pending && script.in_step() > 300) {
            sys::record_window::set_key(sys::vk_right, true);
            script.next(3);
        }
        break;
    case 3:
        if (frame::level_phase == frame::phase_completed) {
            sys::record_window::set_key(sys::vk_right, false);
            script.next(4);
        }
        break;
    case 4:  // the results
        if (shell::game_state == shell::state_level_results && script.in_step() > 300) {
            close_game();
            script.next(9);
        }
        break;
    default: break;
    }
}

void change_language()
{
    script.tick();
    if (!clicked_menu_item(screens::item_language)) return;
    switch (script.step) {
    case 2:
        if (script.in_step() > 500) {
            close_game();
            script.next(9);
        }
        break;
    default: break;
    }
}

// A start that only reaches the menu.
void start_only()
{
    script.tick();
    if (shell::game_state == shell::state_main_menu && script.step == 0 && script.in_step() > 300) {
        close_game();
        script.next(9);
    }
    if (shell::game_state != shell::state_main_menu && script.step == 0) script.step_start = script.readings;
}

struct scenario {
    const char* name;
    void (*drive)();
};
const scenario scenarios[] = {
    {"account creation", create_account},
    {"end of a level", finish_level},
    {"settings", change_language},
    // The quick save comes here with the saved positions.
};

// ---------------------------------------------------------------------------
// Changes counted in the child; the versions of the user files it passes
// through, and the kill.

long change_count = 0;
long kill_at = -1;
FILE* versions_out = nullptr;

// True when the process has the file open for writing.
bool open_for_writing(const fs::path& file)
{
    std::error_code e;
    const fs::path target = fs::weakly_canonical(file, e);
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return false;
    bool writing = false;
    while (dirent* d = readdir(dir)) {
        char link[300], path[4096];
        snprintf(link, sizeof link, "/proc/self/fd/%s", d->d_name);
        ssize_t n = readlink(link, path, sizeof path - 1);
        if (n <= 0) continue;
        path[n] = 0;
        if (target != path) continue;
        char info_path[300];
        snprintf(info_path, sizeof info_path, "/proc/self/fdinfo/%s", d->d_name);
        if (FILE* info = fopen(info_path, "r")) {
            char line[128];
            while (fgets(line, sizeof line, info))
                if (std::strncmp(line, "flags:", 6) == 0 && (strtol(line + 6, nullptr, 8) & O_ACCMODE) != O_RDONLY)
                    writing = true;
            fclose(info);
        }
    }
    closedir(dir);
    return writing;
}

std::string content_key(const std::string& path)
{
    if (!fs::exists(path)) return "missing";
    const std::vector<uint8_t> bytes = read_file(path);
    return std::to_string(bytes.size()) + ":" +
           std::to_string(std::hash<std::string>{}(std::string(bytes.begin(), bytes.end())));
}

// Before each change: every user file that is not half-way through a save
// is a version the game may be left with.
void note_versions()
{
    ++change_count;
    for (const char* path : user_file_paths)
        if (!open_for_writing(path)) fprintf(versions_out, "%s %s\n", path, content_key(path).c_str());
    fflush(versions_out);
    test_support::child_notes = std::to_string(change_count);
}

void kill_at_change()
{
    if (++change_count == kill_at) raise(SIGKILL);
}

// The same moment for every run: the random numbers the game draws (the
// codec's, the weather's) repeat, and so do the files it writes.
void pin_the_time()
{
    static const sys::local_time_fields moment{2026, 12, 16, 12, 0, 0};
    sys::set_fake_local_time(&moment);
}

void watch_changes()
{
    pin_the_time();
    change_count = 0;
    versions_out = fopen("../versions.txt", "w");
    sys::set_file_change_hook(note_versions);
}

void kill_on_change()
{
    pin_the_time();
    change_count = 0;
    sys::set_file_change_hook(kill_at_change);
}

using version_table = std::map<std::string, std::set<std::string>>;

version_table read_versions(const fs::path& file)
{
    version_table table;
    FILE* in = fopen(file.c_str(), "r");
    if (!in) return table;
    char path[256], key[128];
    while (fscanf(in, "%255s %127s", path, key) == 2) table[path].insert(key);
    fclose(in);
    return table;
}

void add_versions_of(const fs::path& folder, version_table* table)
{
    for (const char* path : user_file_paths) (*table)[path].insert(content_key((folder / path).string()));
}

struct account_state {
    test_support::accounts_view accounts;
    std::string default_name;
};

account_state accounts_of(const fs::path& folder)
{
    return {test_support::read_accounts((folder / "data/opdata/udata.vkd").string()),
            test_support::read_name_field((folder / "data/opdata/udef.vkd").string())};
}

int run(const fs::path& folder, void (*drive)(), void (*before)(), int* status)
{
    script = game_script{};
    const pid_t pid = test_support::start_game_child(folder, drive, before);
    int r = test_support::wait_game_child(pid, 300, status) ? 1 : 0;
    return r;
}

std::vector<long> kill_points(long changes, const char* scenario_name)
{
    std::vector<long> all;
    for (long k = 1; k <= changes; ++k) all.push_back(k);
    const char* mode = getenv("TESSMOR_KILL");
    if (mode && std::strcmp(mode, "all") == 0) return all;
    const char* seed_text = getenv("TESSMOR_KILL_SEED");
    static const unsigned seed = seed_text ? static_cast<unsigned>(strtoul(seed_text, nullptr, 10))
                                           : static_cast<unsigned>(time(nullptr));
    printf("%s: kill points drawn with TESSMOR_KILL_SEED=%u\n", scenario_name, seed);
    std::mt19937 pick(seed + static_cast<unsigned>(std::strlen(scenario_name)));
    std::shuffle(all.begin(), all.end(), pick);
    all.resize(std::min<size_t>(all.size(), 3));
    return all;
}

TEST(InterruptedSaves, KilledWhileSavingLeavesWholeVersionsAndTheAccount)
{
    test_support::temp_folder work;
    const account_state old_accounts = accounts_of(GameFolder::path());
    ASSERT_EQ(old_accounts.accounts.size(), 1u);
    for (const scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        // The whole run, watched: the versions each file passes through.
        const fs::path dry = fresh_copy(work.path(), std::string("dry-") + s.name);
        version_table versions;
        add_versions_of(dry, &versions);
        int status = 0;
        ASSERT_TRUE(run(dry, s.drive, watch_changes, &status));
        const test_support::child_report dry_report = test_support::read_child_report(dry);
        ASSERT_TRUE(dry_report.present && dry_report.exit_code == 0 && dry_report.box.empty());
        for (const auto& [path, keys] : read_versions(work.path() / "versions.txt")) versions[path].insert(keys.begin(), keys.end());
        add_versions_of(dry, &versions);
        const account_state new_accounts = accounts_of(dry);
        const long changes = atol(dry_report.notes.c_str());
        ASSERT_GT(changes, 0);

        for (long k : kill_points(changes, s.name)) {
            SCOPED_TRACE("killed before change " + std::to_string(k) + " of " + std::to_string(changes));
            const fs::path folder = fresh_copy(work.path(), std::string("kill-") + std::to_string(k));
            kill_at = k;
            ASSERT_TRUE(run(folder, s.drive, kill_on_change, &status));
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            for (const char* path : user_file_paths)
                EXPECT_EQ(versions[path].count(content_key((folder / path).string())), 1u)
                    << path << " is no version the game wrote whole";

            // The next start: the account and its progress as before the
            // run or as after it; a new account whole or not there.
            ASSERT_TRUE(run(folder, start_only, nullptr, &status));
            const test_support::child_report next = test_support::read_child_report(folder);
            EXPECT_TRUE(next.present && next.exit_code == 0 && next.box.empty()) << next.box;
            const account_state now = accounts_of(folder);
            EXPECT_TRUE(now.accounts == old_accounts.accounts || now.accounts == new_accounts.accounts);
            EXPECT_EQ(now.default_name, "PLAYER1");
            const size_t fields = now.accounts.size() * files::stats_fields_per_account;
            for (int e = 1; e <= 2; ++e) {
                char stats[64];
                snprintf(stats, sizeof stats, "data/episodes/ep_%.4d/udata.vkd", e);
                EXPECT_GE(test_support::read_number_fields((folder / stats).string()).size(), fields)
                    << "every account has its statistics after the start";
            }
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    }
}

// ---------------------------------------------------------------------------
// A quick save killed after its temporary file was written whole and before
// the rename: the next save of the same slot takes the leftover away.

void quick_save()
{
    script.tick();
    if (!clicked_menu_item(screens::item_play)) return;
    switch (script.step) {
    case 2:  // in the level, F5: slot 1
        if (shell::game_state == shell::state_play && !level::level_load_pending && script.in_step() > 300) {
            sys::record_window::set_key(sys::vk_f1 + 4, true);
            script.next(3);
        }
        break;
    case 3:
        if (script.in_step() > 100) {
            sys::record_window::set_key(sys::vk_f1 + 4, false);
            script.next(4);
        }
        break;
    case 4:
        if (script.in_step() > 500) {
            close_game();
            script.next(9);
        }
        break;
    default: break;
    }
}

const char* const quick_save_folder = "data/episodes/ep_0001/saves";

// The slot files' temporary files in the saves folder and their sizes.
std::map<std::string, uintmax_t> slot_temporaries(const fs::path& saves)
{
    std::map<std::string, uintmax_t> found;
    std::error_code e;
    for (const auto& entry : fs::directory_iterator(saves, e))
        if (entry.path().filename().string().find(".vks.tmp") != std::string::npos)
            found[entry.path().filename().string()] = entry.file_size();
    return found;
}

void kill_once_a_slot_temporary_is_written()
{
    for (const auto& [name, size] : slot_temporaries(quick_save_folder))
        if (size > 0) raise(SIGKILL);
}

void kill_when_the_slot_temporary_is_whole() { sys::set_file_change_hook(kill_once_a_slot_temporary_is_written); }

TEST(InterruptedSaves, AQuickSaveKilledBeforeItsRenameLeavesNoTemporaryForGood)
{
    test_support::temp_folder work;
    const fs::path folder = fresh_copy(work.path(), "quick-save");
    const fs::path saves = folder / quick_save_folder;
    int status = 0;
    ASSERT_TRUE(run(folder, quick_save, kill_when_the_slot_temporary_is_whole, &status));
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_EQ(slot_temporaries(saves).size(), 1u) << "the kill left the save's temporary file";

    // The next start saves into the same slot: one whole record, nothing else.
    ASSERT_TRUE(run(folder, quick_save, nullptr, &status));
    const test_support::child_report report = test_support::read_child_report(folder);
    EXPECT_TRUE(report.present && report.exit_code == 0 && report.box.empty()) << report.box;
    EXPECT_TRUE(slot_temporaries(saves).empty());
    EXPECT_EQ(fs::file_size(saves / "slot002.vks"), static_cast<uintmax_t>(files::save_record_size));
}

// ---------------------------------------------------------------------------

void read_only_data() { sys::set_file_fault(sys::file_fault::read_only); }

TEST(InterruptedSaves, ReadOnlyDataFolderRefusesEverySaveAndLosesNothing)
{
    test_support::temp_folder work;
    for (const scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        const fs::path folder = fresh_copy(work.path(), s.name);
        std::map<std::string, std::vector<uint8_t>> before;
        for (const char* path : user_file_paths) before[path] = read_file((folder / path).string());
        int status = 0;
        ASSERT_TRUE(run(folder, s.drive, read_only_data, &status));
        const test_support::child_report report = test_support::read_child_report(folder);
        EXPECT_TRUE(report.present && report.exit_code == 0 && report.box.empty()) << report.box;
        for (const char* path : user_file_paths) EXPECT_EQ(read_file((folder / path).string()), before[path]) << path;
        const std::vector<uint8_t> log = read_file((folder / "ERROR_LOG.dta").string());
        EXPECT_NE(std::string(log.begin(), log.end()).find("failed: the file keeps what it held"), std::string::npos);
    }
}

}  // namespace
