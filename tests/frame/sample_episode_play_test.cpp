// Every level of the sample episodes played by its own key script through the
// real level start, so the compiled levels and the mechanics cannot drift
// apart: each level ends on its script's last move with every collectible
// taken and nobody dead.
#if __has_include("tools/mkdata/level_compiler.h") && __has_include("tools/mkdata/key_script.h") && \
    __has_include("tools/mkdata/sample_key.h")
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "files/key_stream.h"

#include "core/level_phase.h"
#include "core/level_records.h"
#include "tests/support/game_fixture.h"
#include "tests/support/headless_player.h"
#include "tests/support/temp_folder.h"
#include "tools/mkdata/key_script.h"
#include "tools/mkdata/level_compiler.h"
#include "tools/mkdata/sample_key.h"

namespace {

class SampleEpisodePlay : public test_support::GameTest {
protected:
    test_support::temp_folder folder;
    test_support::headless_player player;
};

TEST_F(SampleEpisodePlay, EveryLevelIsSolvedByItsKeyScript)
{
    const std::vector<mkdata::source_file>& sources = mkdata::episode_text_files();
    // The episodes' folders, from the names of their episode.txt files.
    std::vector<std::string> folders;
    for (const mkdata::source_file& f : sources) {
        const size_t slash = f.name.find('/');
        if (slash != std::string::npos && f.name.substr(slash + 1) == "episode.txt")
            folders.push_back(f.name.substr(0, slash));
    }
    ASSERT_FALSE(folders.empty());

    struct level_run {
        int episode;
        int level;
        std::string name;
        std::string keys;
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
            mkdata::level_source level;
            ASSERT_TRUE(mkdata::parse_level_text(f, &level, &error)) << error;
            const int index = std::stoi(f.name.substr(folder_name.size() + 7, 2));
            runs.push_back({episode.number, index, f.name, level.keys});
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
    for (const level_run& r : runs) {
        SCOPED_TRACE(r.name);
        std::string error;
        const std::vector<mkdata::key_step> steps = mkdata::parse_key_script(r.keys, &error);
        ASSERT_FALSE(steps.empty()) << error;
        player.enter_level(r.episode, r.level);
        // The level ends on the script's last move, not before it.
        for (size_t i = 0; i < steps.size(); i++) {
            if (i > 0) {
                ASSERT_NE(frame::level_phase, frame::phase_completed) << "completed before step " << i;
            }
            player.play({{steps[i].keys, steps[i].frames}});
        }
        player.release_keys();
        EXPECT_TRUE(player.idle_until_phase(frame::phase_completed, 300));
        EXPECT_EQ(level::collectibles_taken, level::collectibles_total);
        EXPECT_EQ(level::character_dead, 0);
    }
}

}  // namespace
#endif
