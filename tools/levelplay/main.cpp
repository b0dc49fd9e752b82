// levelplay [--steps] EPISODE_FOLDER DATA_FOLDER LEVEL [KEY_SCRIPT_FILE]
//
// Checks a level before it goes into the sample data: compiles the episode's
// text form (EPISODE_FOLDER holds episode.txt and level_00.txt ..
// level_09.txt) into a copy of DATA_FOLDER (a data folder made by mkdata),
// plays level LEVEL (0..9) headless through the game's own frame dispatcher
// by its key script (the level's own keys line, or the script in
// KEY_SCRIPT_FILE), and prints one line: completed or not, each character
// alive, dead or absent, the steps and the frames. With --steps it first
// prints where each character stands after every move of the script. Exit
// code 0 only when the level was completed; 1 when it was not; 2 when it
// could not be played.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system/system.h"
#include "tools/levelplay/headless_game.h"
#include "tools/levelplay/level_run.h"
#include "tools/mkdata/key_script.h"
#include "tools/mkdata/level_compiler.h"

namespace fs = std::filesystem;

namespace {

bool read_text(const fs::path& path, std::string* text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *text = s.str();
    return true;
}

// The episode folder as it was given, which names its files in messages;
// a folder given as "." or ".." has no name of its own and is named whole.
std::string folder_name(const std::string& given)
{
    std::string folder = given;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::string last = fs::path(folder).filename().string();
    if (last == "." || last == "..") {
        folder = fs::absolute(folder).lexically_normal().string();
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    }
    return folder;
}

// The episode's files, named by FOLDER; a level it has no file of is taken
// from the folder its `levels` line names, beside it.
bool read_episode(const std::string& folder, std::vector<mkdata::source_file>* files, std::string* error)
{
    std::string head;
    const std::string head_name = folder + "/episode.txt";
    if (!read_text(head_name, &head)) {
        *error = head_name + ": cannot be read";
        return false;
    }
    files->push_back({head_name, head});
    mkdata::episode_source episode;
    if (!mkdata::parse_episode_text(files->back(), &episode, error)) return false;
    for (int l = 0; l < 10; ++l) {
        const std::string name = "/level_0" + std::to_string(l) + ".txt";
        std::string text;
        if (read_text(folder + name, &text)) {
            files->push_back({folder + name, text});
            continue;
        }
        const std::string shared = mkdata::level_folder_of(folder, episode) + name;
        if (episode.level_folder.empty() || !read_text(shared, &text)) {
            *error = folder + name + ": cannot be read";
            return false;
        }
        files->push_back({shared, text});
    }
    return true;
}

// The copy of the data folder with the compiled episode written over its own.
bool make_play_folder(const fs::path& data, const mkdata::episode_source& episode,
                      const mkdata::episode_files& compiled, const fs::path& play, std::string* error)
{
    std::error_code ec;
    fs::copy(data, play / "data", fs::copy_options::recursive, ec);
    if (ec) {
        *error = "cannot copy " + data.string() + ": " + ec.message();
        return false;
    }
    char name[16];
    std::snprintf(name, sizeof name, "ep_%.4d", episode.number);
    const fs::path dir = play / "data" / "episodes" / name;
    fs::create_directories(dir, ec);
    for (const auto& [file, bytes] : compiled) {
        std::ofstream out(dir / file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            *error = "cannot write " + (dir / file).string();
            return false;
        }
    }
    return true;
}

std::vector<std::string> script_tokens;

// After each step: its token and where the characters stand.
void report_step(int step)
{
    const std::string token = step < static_cast<int>(script_tokens.size()) ? script_tokens[step] : "?";
    std::printf("%3d %-8s%s\n", step + 1, token.c_str(), levelplay::characters_line().c_str());
}

// The script's tokens, one per step (TOKEN*N gives N steps).
std::vector<std::string> tokens_of(const std::string& script)
{
    std::vector<std::string> tokens;
    std::string word;
    std::istringstream in(script);
    while (in >> word) {
        for (size_t comma; (comma = word.find(',')) != std::string::npos;) word.erase(comma, 1);
        if (word.empty()) continue;
        const size_t star = word.find('*');
        const int times = star == std::string::npos ? 1 : std::atoi(word.c_str() + star + 1);
        for (int i = 0; i < times; ++i) tokens.push_back(word.substr(0, star));
    }
    return tokens;
}

int fail(const std::string& why)
{
    std::fprintf(stderr, "levelplay: %s\n", why.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool steps_wanted = argc > 1 && std::string(argv[1]) == "--steps";
    if (steps_wanted) {
        --argc;
        ++argv;
    }
    if (argc < 4 || argc > 5)
        return fail("usage: levelplay [--steps] EPISODE_FOLDER DATA_FOLDER LEVEL [KEY_SCRIPT_FILE]");
    const std::string episode_folder = folder_name(argv[1]);
    const fs::path data_folder = fs::absolute(argv[2]);
    char* end = nullptr;
    const long level = std::strtol(argv[3], &end, 10);
    if (*argv[3] == 0 || *end != 0 || level < 0 || level > 9) return fail("LEVEL is a number 0..9");
    if (!fs::is_directory(data_folder / "opdata")) return fail(data_folder.string() + " is not a data folder made by mkdata");

    std::vector<mkdata::source_file> sources;
    std::string error;
    if (!read_episode(episode_folder, &sources, &error)) return fail(error);
    mkdata::level_source level_text;
    if (!mkdata::parse_level_text(sources[static_cast<size_t>(level) + 1], &level_text, &error)) return fail(error);
    std::string script = level_text.keys;
    if (argc == 5 && !read_text(argv[4], &script)) return fail(std::string(argv[4]) + ": cannot be read");
    const std::vector<mkdata::key_step> steps = mkdata::parse_key_script(script, &error);
    const std::string script_file = argc == 5 ? argv[4] : sources[static_cast<size_t>(level) + 1].name;
    if (steps.empty()) return fail(script_file + ": " + (error.empty() ? std::string("key script: empty") : error));

    mkdata::episode_source episode;
    mkdata::episode_files compiled;
    if (!mkdata::compile_episode(sources, episode_folder, &episode, &compiled, &error)) return fail(error);

    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "levelplay.XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) return fail("cannot make a temporary folder");
    const fs::path play = pattern;
    const fs::path here = fs::current_path();
    int result = 2;
    if (!make_play_folder(data_folder, episode, compiled, play, &error)) {
        fail(error);
    } else {
        // The game reads and writes its data folder in the current directory.
        fs::current_path(play);
        sys::use_fake_clock(true);
        levelplay::start_headless_game("PLAYER1");
        script_tokens = tokens_of(script);
        const levelplay::level_outcome outcome = levelplay::play_level(episode.number, static_cast<int>(level), steps,
                                                                       steps_wanted ? report_step : nullptr);
        levelplay::stop_headless_game();
        std::printf("%s\n", levelplay::outcome_line(outcome).c_str());
        result = outcome.completed ? 0 : 1;
        fs::current_path(here);
    }
    fs::remove_all(play, ec);
    return result;
}
