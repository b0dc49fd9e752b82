// Every level of the sample episodes played by its own key script through the
// real level start, so the compiled levels and the mechanics cannot drift
// apart: each level ends on its script's last move with every collectible
// taken and nobody dead. A level's wrong script (one push short of the
// solution, say) must not complete it.
#if __has_include("tools/mkdata/level_compiler.h") && __has_include("tools/mkdata/key_script.h") && \
    __has_include("tools/mkdata/sample_key.h")
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/level_records.h"
#include "files/key_stream.h"
#include "tests/support/game_fixture.h"
#include "tests/support/headless_player.h"
#include "tests/support/temp_folder.h"
#include "tools/levelplay/level_run.h"
#include "tools/mkdata/key_script.h"
#include "tools/mkdata/level_compiler.h"
#include "tools/mkdata/sample_key.h"

namespace {

// The episodes' folders, from the names of their episode.txt files.
std::vector<std::string> episode_folders()
{
    std::vector<std::string> folders;
    for (const mkdata::source_file& f : mkdata::episode_text_files()) {
        const size_t slash = f.name.find('/');
        if (slash != std::string::npos && f.name.substr(slash + 1) == "episode.txt")
            folders.push_back(f.name.substr(0, slash));
    }
    return folders;
}

class SampleEpisodePlay : public test_support::GameTest {
protected:
    test_support::temp_folder folder;
    test_support::headless_player player;
};

// One game for all episodes: the textures an episode loads live as long as
// the game's device.
TEST_F(SampleEpisodePlay, EveryLevelIsSolvedByItsKeyScriptAndNotByItsWrongOne)
{
    const std::vector<mkdata::source_file>& sources = mkdata::episode_text_files();
    const std::vector<std::string> folders = episode_folders();
    ASSERT_GE(folders.size(), 3u);

    struct level_run {
        int episode;
        int level;
        std::string name;
        mkdata::level_source text;
    };
    std::vector<level_run> runs;
    for (const std::string& folder_name : folders) {
        mkdata::episode_source episode;
        mkdata::episode_files files;
        std::string error;
        ASSERT_TRUE(mkdata::compile_episode(sources, folder_name, &episode, &files, &error)) << error;
        for (const auto& [name, bytes] : files) test_support::write_file("data/episodes/" + folder_name + "/" + name, bytes);
        for (const mkdata::source_file& f : sources) {
            if (f.name.rfind(folder_name + "/level_", 0) != 0) continue;
            runs.push_back({episode.number, std::stoi(f.name.substr(folder_name.size() + 7, 2)), f.name, {}});
            ASSERT_TRUE(mkdata::parse_level_text(f, &runs.back().text, &error)) << error;
        }
    }

    // The levels' terrain is masked with the sample key stream.
    std::vector<uint8_t> key(files::key_file_min_size, 0);
    const std::array<uint8_t, 1024> table = mkdata::sample_key_table();
    const std::array<uint8_t, 100> starts = mkdata::sample_level_key_starts();
    std::memcpy(key.data() + files::key_file_table_offset, table.data(), table.size());
    std::memcpy(key.data() + files::key_file_starts_offset, starts.data(), starts.size());
    test_support::write_file("data/opdata/source.vkd", key);

    player.start();
    int wrong_scripts = 0;  // in the block and machine episodes
    for (const level_run& r : runs) {
        SCOPED_TRACE(r.name);
        std::string error;
        const std::vector<mkdata::key_step> steps = mkdata::parse_key_script(r.text.keys, &error);
        ASSERT_FALSE(steps.empty()) << error;
        const levelplay::level_outcome solved = levelplay::play_level(r.episode, r.level, steps);
        EXPECT_TRUE(solved.completed) << levelplay::outcome_line(solved);
        // The level ends on the script's last move, not before it.
        EXPECT_TRUE(solved.completed_after_step < 0 || solved.completed_after_step == static_cast<int>(steps.size()) - 1)
            << "completed after step " << solved.completed_after_step + 1 << " of " << steps.size();
        EXPECT_EQ(level::collectibles_taken, level::collectibles_total);
        EXPECT_EQ(level::character_dead, 0);
        if (r.text.wrong_keys.empty()) continue;
        if (r.episode == 2 || r.episode == 5) ++wrong_scripts;
        const levelplay::level_outcome wrong =
            levelplay::play_level(r.episode, r.level, mkdata::parse_key_script(r.text.wrong_keys));
        EXPECT_FALSE(wrong.completed) << levelplay::outcome_line(wrong);
    }
    // Every level of the block and machine episodes has a wrong script.
    EXPECT_EQ(wrong_scripts, 20);
}

}  // namespace
#endif
