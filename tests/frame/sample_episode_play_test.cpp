// Every level of the sample episodes played by its own key script through the
// real level start, on a copy of the sample data mkdata generated from the
// same texts, so the compiled levels and the mechanics cannot drift apart:
// each level ends on its script's last move with every collectible taken and
// nobody dead. A level's wrong script (one push short of the solution, say)
// must not complete it. One test per episode, so the episodes play side by
// side and a failure names its episode.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/level_records.h"
#include "tests/support/game_fixture.h"
#include "tests/support/headless_player.h"
#include "tools/levelplay/level_run.h"
#include "tools/mkdata/key_script.h"
#include "tools/mkdata/level_compiler.h"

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

TEST(SampleEpisodes, ThereAreSeveral) { EXPECT_GE(episode_folders().size(), 3u); }

class SampleEpisodePlay : public test_support::GameTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        std::error_code failed;
        std::filesystem::copy(std::filesystem::path(MKDATA_GENERATED) / "data", "data",
                              std::filesystem::copy_options::recursive, failed);
        ASSERT_FALSE(failed) << "run through ctest, which generates " MKDATA_GENERATED ": " << failed.message();
    }
    test_support::headless_player player;
};

// One game for the episode's levels: the textures a level loads live as long
// as the game's device.
TEST_P(SampleEpisodePlay, EveryLevelIsSolvedByItsKeyScriptAndNotByItsWrongOne)
{
    const std::string folder_name = GetParam();
    mkdata::episode_source episode;
    std::vector<std::pair<std::string, mkdata::level_source>> levels;
    std::string error;
    for (const mkdata::source_file& f : mkdata::episode_text_files()) {
        if (f.name == folder_name + "/episode.txt") {
            ASSERT_TRUE(mkdata::parse_episode_text(f, &episode, &error)) << error;
        }
        if (f.name.rfind(folder_name + "/level_", 0) != 0) continue;
        levels.push_back({f.name, {}});
        ASSERT_TRUE(mkdata::parse_level_text(f, &levels.back().second, &error)) << error;
    }
    ASSERT_GT(episode.number, 0);

    player.start();
    int wrong_scripts = 0;
    for (const auto& [name, text] : levels) {
        SCOPED_TRACE(name);
        const int level_number = std::stoi(name.substr(folder_name.size() + 7, 2));
        const std::vector<mkdata::key_step> steps = mkdata::parse_key_script(text.keys, &error);
        ASSERT_FALSE(steps.empty()) << error;
        const levelplay::level_outcome solved = levelplay::play_level(episode.number, level_number, steps);
        EXPECT_TRUE(solved.completed) << levelplay::outcome_line(solved);
        // The level ends on the script's last move, not before it.
        EXPECT_TRUE(solved.completed_after_step < 0 || solved.completed_after_step == static_cast<int>(steps.size()) - 1)
            << "completed after step " << solved.completed_after_step + 1 << " of " << steps.size();
        EXPECT_EQ(level::collectibles_taken, level::collectibles_total);
        EXPECT_EQ(level::character_dead, 0);
        if (text.wrong_keys.empty()) continue;
        ++wrong_scripts;
        const levelplay::level_outcome wrong =
            levelplay::play_level(episode.number, level_number, mkdata::parse_key_script(text.wrong_keys));
        EXPECT_FALSE(wrong.completed) << levelplay::outcome_line(wrong);
    }
    // Every level of the block and machine episodes has a wrong script.
    if (episode.number == 2 || episode.number == 5) {
        EXPECT_EQ(wrong_scripts, 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Episodes, SampleEpisodePlay, ::testing::ValuesIn(episode_folders()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
