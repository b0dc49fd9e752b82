// The level compiler: the sample episode compiles, its files load through
// the game's own loaders, and a level the game could not load is refused by
// its line. (The key scripts are played through the real level start by the
// frame tests.)
#include "tools/mkdata/level_compiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/current_level.h"
#include "core/episode_env.h"
#include "core/error_log.h"
#include "core/level_panels.h"
#include "files/help_text.h"
#include "files/key_stream.h"
#include "files/layer_pictures.h"
#include "files/level_files.h"
#include "files/settings.h"
#include "files/texture_cache.h"
#include "files/texture_packs.h"
#include "level/level_census.h"
#include "level/level_setup.h"
#include "platform/gfx/gfx.h"
#include "platform/system/system.h"
#include "tests/support/game_fixture.h"
#include "tests/support/level_fixtures.h"
#include "tests/support/temp_folder.h"
#include "tools/mkdata/decoration_looks.h"
#include "tools/mkdata/key_script.h"
#include "tools/mkdata/pictures.h"
#include "tools/mkdata/sample_key.h"

namespace {

using test_support::write_file;

// The sample episode, compiled once for the whole suite (it draws some sixty
// full-screen pictures).
struct compiled_episode {
    // Filled by compile_episode from the sample texts; it is kept so the suite can check what the
    // compiler parsed.
    mkdata::episode_source episode;
    // The compiled output as name and byte-vector pairs, read through structured bindings and
    // searched by file_of.
    mkdata::episode_files files;
    std::string error;
    // Holds compile_episode's result; SetUp and the episode tests assert it before they use any
    // other field.
    bool ok = false;
    // One parsed source per sample level file found, in level order, so the loaded tables can be
    // compared with what the text said.
    std::vector<mkdata::level_source> levels;
};

// Builds the compiled episode once per process through a function-local static, so every test that
// calls it shares one compile and one set of parsed levels.
const compiled_episode& sample()
{
    static const compiled_episode c = [] {
        compiled_episode e;
        // Compiles the folder "ep_0001" from the built-in sample texts; a failure leaves ok false
        // and its message in error.
        e.ok = mkdata::compile_episode(mkdata::episode_text_files(), "ep_0001", &e.episode, &e.files, &e.error);
        for (int l = 0; l < 10; l++) {
            char name[32];
            // The %02d gives two digits, so level 7 is looked up as "ep_0001/level_07.txt".
            std::snprintf(name, sizeof name, "ep_0001/level_%02d.txt", l);
            // The name must match exactly; a level with no file adds nothing, which the size check
            // in SetUp then reports as fewer than ten levels.
            for (const mkdata::source_file& f : mkdata::episode_text_files())
                if (f.name == name) {
                    e.levels.emplace_back();
                    // Parses into the element just added, so the vector index matches the level
                    // number for as long as every level is present.
                    mkdata::parse_level_text(f, &e.levels.back(), &e.error);
                }
        }
        return e;
    }();
    return c;
}

// Does a linear search of the shared compiled files. The pointer refers into the static episode
// and stays valid for the whole run; it is nullptr when no file has that name.
const std::vector<uint8_t>* file_of(const char* name)
{
    for (const auto& [n, bytes] : sample().files)
        if (n == name) return &bytes;
    return nullptr;
}

// Writes the compiled episode and a key file where the game's loaders look, so each check reads
// them back through the real loading code.
class SampleEpisode : public test_support::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // An ASSERT in SetUp stops the test before its body runs, so a failed compile shows its
        // message once and no loader is tried on missing files.
        ASSERT_TRUE(sample().ok) << sample().error;
        ASSERT_EQ(sample().levels.size(), 10u);
        // Every compiled file goes under the episode's data folder with its compiled name, for
        // example data/episodes/ep_0001/sdata.vkd.
        for (const auto& [name, bytes] : sample().files) write_file("data/episodes/ep_0001/" + name, bytes);
        // The key file as the generator writes it: the sample stream at its offsets.
        std::vector<uint8_t> key(files::key_file_min_size, 0);
        // The table and the per-level starts are copied at their fixed offsets; every other byte
        // of the minimum-size buffer stays zero.
        std::array<uint8_t, 1024> table = mkdata::sample_key_table();
        std::array<uint8_t, 100> starts = mkdata::sample_level_key_starts();
        std::memcpy(key.data() + files::key_file_table_offset, table.data(), table.size());
        std::memcpy(key.data() + files::key_file_starts_offset, starts.data(), starts.size());
        write_file("data/opdata/source.vkd", key);
        // The key stream is loaded from the file just written, so a wrong offset or size shows up
        // here instead of later in a level.
        ASSERT_TRUE(files::load_key_stream());
        files::layer_directory_episode = 0;
        // The error count is reset so the zero checks made later count only the errors raised by
        // this test.
        shell::error_log_used = 0;
    }
    // As a member it is constructed before SetUp runs and destroyed after TearDown, so it is in
    // place for all the writes above.
    test_support::temp_folder folder;
};

// Each per-level file is ten times its per-level size; sdata.vkd, for example, holds 10 × 2304 =
// 23040 bytes.
void files_at_their_sizes()
{
    const std::pair<const char*, size_t> sizes[] = {{"sdata.vkd", 10 * 2304}, {"odata.vkd", 10 * 62464}, {"adata.vkd", 240},
                                                   {"edata.vkd", 1644},      {"rect4.vkd", 10 * 1608}};
    // An ASSERT inside this void helper returns from the helper only, so a missing file stops the
    // size loop but not the test.
    for (auto [name, size] : sizes) {
        ASSERT_NE(file_of(name), nullptr) << name;
        EXPECT_EQ(file_of(name)->size(), size) << name;
    }
    // These files are only checked for presence; no size is fixed for them.
    for (const char* name : {"gdata1.vkd", "gdata2.vkd", "hne.vkd", "hnc.vkd"}) EXPECT_NE(file_of(name), nullptr) << name;
}

// For each level, the tables are cleared and refilled from the written files, then compared with
// the parsed source of that level.
void levels_load()
{
    for (int l = 0; l < 10; l++) {
        SCOPED_TRACE(l);
        const mkdata::level_source& src = sample().levels[static_cast<size_t>(l)];
        level::clear_level_tables();
        ASSERT_TRUE(files::load_level_terrain(1, l));
        // The terrain must match the source grid byte for byte.
        EXPECT_EQ(std::memcmp(level::terrain, src.terrain, sizeof src.terrain), 0);

        ASSERT_TRUE(files::load_level_objects(1, l));
        level::scan_level_objects();
        // The loaded object count is one more than the number of objects the source lists.
        EXPECT_EQ(level::object_count, src.object_count + 1);
        EXPECT_GE(level::collectibles_total, 1);
        EXPECT_EQ(level::first_decoration_object, level::object_count) << "every object of the samples is a static";

        ASSERT_TRUE(files::load_character_starts(1, l));
        int present = 0;
        for (int c = 0; c < 3; c++) {
            present += level::characters[c].present;
            // A start at or above absent_start marks a character the level does not place, so only
            // real starts have their pixel position compared.
            if (src.starts[c][0] < mkdata::absent_start) {
                EXPECT_EQ(level::characters[c].px_x, src.starts[c][0]);
                EXPECT_EQ(level::characters[c].px_y, src.starts[c][1]);
            }
        }
        // Levels 7 and 9 are the only ones that place two characters; every other level places
        // one.
        EXPECT_EQ(present, (l == 7 || l == 9) ? 2 : 1);
        // Character 0 must start active in every level.
        EXPECT_EQ(level::characters[0].active, 1);
    }
    // No loader reported an error across all ten levels.
    EXPECT_EQ(shell::error_log_used, 0);
}

// Checks that the environment loaded from the file equals the one the game builds itself for
// episode 1.
void environment_is_built_in()
{
    level::episode_record built;
    // Zeroing first means the struct's padding bytes are also zero in the copy, so the memcmp
    // below compares only the values.
    std::memset(&level::episode_env, 0, sizeof level::episode_env);
    level::set_episode(1);
    built = level::episode_env;
    // A filler pattern is written over the struct so that any byte the loader leaves untouched
    // will differ from the built copy.
    std::memset(&level::episode_env, 0xAB, sizeof level::episode_env);
    // Loads episode 1's environment by way of level 3; the result must be the same as the built
    // one.
    ASSERT_TRUE(files::load_episode_env(1, 3));
    EXPECT_EQ(std::memcmp(&level::episode_env, &built, sizeof built), 0);
    EXPECT_STREQ(level::episode_env.episode_name_en, "The new beginning");
    EXPECT_EQ(level::episode_env.day_night_on, 1);
}

// One slot is reused for every picture: 10 levels × 5 layers gives 50 full-screen pictures, and
// each must load with result 0 at 1920×1080.
void pictures_load()
{
    files::texture_slot slot{};
    for (int l = 0; l < 10; l++)
        for (int k = 1; k <= 5; k++) {
            ASSERT_EQ(files::load_layer_picture(&slot, 1, l, k), 0) << l << " " << k;
            gfx::texture_desc d = gfx::texture_level_desc(slot.texture);
            EXPECT_EQ(d.width, 1920);
            EXPECT_EQ(d.height, 1080);
        }
    for (const char* name : {"bkg.vkg", "sky.vkg", "skb.vkg", "skn.vkg", "bka.vkg", "ovr.vkg", "epp.vkg", "bks.vkg",
                             "bkb_en.vkg", "bkb_cz.vkg"}) {
        // Each episode-wide picture is checked only through the slot's loaded flag.
        files::load_episode_texture(&slot, 1, name);
        EXPECT_TRUE(slot.loaded) << name;
    }
    files::release_texture_slot(&slot);
    // A missing picture would have been logged, so a zero count also covers the loads that are
    // checked only by size.
    EXPECT_EQ(shell::error_log_used, 0) << "no picture was missing";
}

void help_texts_load()
{
    // Runs once for each language index of the source titles and hints, with files::language set
    // to match before anything is loaded.
    for (uint8_t lang : {0, 1}) {
        files::language = lang;
        files::load_help_titles(1, 0);
        for (int l = 0; l < 10; l++) {
            const mkdata::level_source& src = sample().levels[static_cast<size_t>(l)];
            std::string title;
            // The game stores titles in code page 1250, so the UTF-8 source title is converted
            // before the comparison.
            ASSERT_TRUE(mkdata::utf8_to_cp1250(src.title[lang], &title));
            EXPECT_EQ(std::string(files::level_titles[l]), title) << int(lang) << " " << l;
            files::load_level_help(1, l);
            // The help holds one line more than the level's hints in that language.
            EXPECT_EQ(files::help_line_count, 1 + static_cast<int>(src.hints[lang].size())) << int(lang) << " " << l;
        }
    }
    // The language is put back to 0 so code that runs after this helper sees the default.
    files::language = 0;
    // "První krůčky": í is 0xED, ů 0xF9 and č 0xE8 in code page 1250.
    std::string cz;
    ASSERT_TRUE(mkdata::utf8_to_cp1250("Prvn\u00ed kr\u016f\u010dky", &cz));
    EXPECT_EQ(cz, "Prvn\xED kr\xF9\xE8ky");
}

// The episode is compiled once per test process: one test for its files.
TEST_F(SampleEpisode, FilesLoadThroughTheGameLoaders)
{
    // The five helpers run in order on one compiled episode. A failed ASSERT ends only the helper
    // it is in, so the checks in the other helpers still run.
    files_at_their_sizes();
    levels_load();
    environment_is_built_in();
    pictures_load();
    help_texts_load();
}

// ---------------------------------------------------------------------------
// Refusals

std::string map_rows(const char* floor_row = nullptr)
{
    // Returns 36 rows of 64 characters. Row 30 is a full floor of '#' when no argument is given;
    // every other row is open.
    std::string rows;
    for (int y = 0; y < 36; y++) rows += std::string(64, y == 30 && !floor_row ? '#' : '.') + "\n";
    return rows;
}

std::string level_text(const std::string& objects, bool with_character = true)
{
    return "title en T\ntitle cz T\nkeys R\nmap\n" + map_rows() + (with_character ? "character 1 4 28\n" : "") + objects;
}

// Parses under a fixed name and expects failure, so the returned message starts with
// "ep_0009/level_04.txt:" followed by the failing line.
std::string refusal(const std::string& text)
{
    mkdata::level_source level;
    std::string error;
    EXPECT_FALSE(mkdata::parse_level_text({"ep_0009/level_04.txt", text}, &level, &error));
    return error;
}

TEST(EpisodeText, AnEpisodeMayCompileAnotherEpisodesLevels)
{
    ASSERT_TRUE(sample().ok) << sample().error;
    std::vector<mkdata::source_file> sources = mkdata::episode_text_files();
    // Episode 17 has no level files of its own; its "levels ep_0001" line makes the compiler use
    // episode 1's levels.
    sources.push_back({"ep_0017/episode.txt", "; shares the levels\nepisode 17\nenvironment 3\nlevels ep_0001\n"});
    mkdata::episode_source episode;
    mkdata::episode_files files;
    std::string error;
    ASSERT_TRUE(mkdata::compile_episode(sources, "ep_0017", &episode, &files, &error)) << error;
    EXPECT_EQ(episode.number, 17);
    // Every file episode 17 produces must also exist for episode 1, and its bytes must be equal
    // exactly when the file is one of the shared ones.
    for (const auto& [name, bytes] : files) {
        const std::vector<uint8_t>* own = file_of(name.c_str());
        ASSERT_NE(own, nullptr) << name;
        // The levels, their layers and help are episode 1's; the record and
        // the episode's pictures are its own.
        bool shared = name != "edata.vkd" && name != "gdata2.vkd";
        EXPECT_EQ(*own == bytes, shared) << name;
    }

    // A folder name, not a path; a folder without levels is named.
    for (const char* line : {"levels ../ep_0001", "levels ep_0001/x"}) {
        EXPECT_FALSE(mkdata::parse_episode_text({"ep_0018/episode.txt", std::string("episode 18\n") + line + "\n"}, &episode, &error))
            << line;
        EXPECT_NE(error.find(":2:"), std::string::npos) << error;
    }
    sources.push_back({"ep_0018/episode.txt", "episode 18\nenvironment 1\nlevels ep_0099\n"});
    EXPECT_FALSE(mkdata::compile_episode(sources, "ep_0018", &episode, &files, &error));
    // The first level of the named folder is the one reported missing.
    EXPECT_EQ(error, "ep_0099/level_00.txt: missing");
    // The folder it names lies beside the episode's own.
    sources.push_back({"texts/ep_0019/episode.txt", "episode 19\nenvironment 1\nlevels ep_0099\n"});
    EXPECT_FALSE(mkdata::compile_episode(sources, "texts/ep_0019", &episode, &files, &error));
    // The borrowed folder is resolved beside the episode's own, so texts/ep_0019 borrowing ep_0099
    // looks in texts/ep_0099.
    EXPECT_EQ(error, "texts/ep_0099/level_00.txt: missing");

    // A level file of its own takes the shared level's place; the others stay
    // episode 1's.
    sources.push_back({"ep_0017/level_03.txt", level_text("exit 10 27\n")});
    ASSERT_TRUE(mkdata::compile_episode(sources, "ep_0017", &episode, &files, &error)) << error;
    const std::vector<uint8_t>* objects = nullptr;
    for (const auto& [name, bytes] : files)
        if (name == "odata.vkd") objects = &bytes;
    ASSERT_NE(objects, nullptr);
    // odata.vkd holds ten equal per-level blocks, so a tenth of episode 1's file is one level's
    // block.
    const size_t block = file_of("odata.vkd")->size() / 10;
    // Only block 3, the level the episode supplies itself, may differ from episode 1's.
    for (size_t l = 0; l < 10; l++)
        EXPECT_EQ(std::equal(objects->begin() + block * l, objects->begin() + block * (l + 1), file_of("odata.vkd")->begin() + block * l),
                  l != 3)
            << l;
}

// mkdata --loose draws the layers of an episode that borrows its levels from
// the folder its `levels` line names, as the compiler takes them; a level
// that is nowhere is named on stderr.
TEST(EpisodeText, LooseLayersTakeTheLevelsAnEpisodeBorrows)
{
    test_support::temp_folder folder;
    std::vector<mkdata::source_file> sources;
    // Only episode 1's level files are given, not its episode.txt, so the layers can come only
    // from the borrowing.
    for (const mkdata::source_file& f : mkdata::episode_text_files())
        if (f.name.rfind("ep_0001/level_", 0) == 0) sources.push_back(f);
    sources.push_back({"ep_0017/episode.txt", "episode 17\nenvironment 3\nlevels ep_0001\n"});
    sources.push_back({"ep_0017/level_03.txt", level_text("exit 10 27\n")});
    ASSERT_TRUE(mkdata::write_loose_level_layers(sources, "out"));
    int layers = 0;
    for (const auto& e : std::filesystem::directory_iterator("out/pictures")) layers += e.path().extension() == ".png";
    // Ten levels with five layers each give 50 PNG files.
    EXPECT_EQ(layers, 50);
    for (int l = 0; l < 10; l++)
        EXPECT_TRUE(std::filesystem::exists("out/pictures/ep_0017_level_0" + std::to_string(l) + "_layer5.png")) << l;

    // Stderr is captured so the exact message printed for the lost level can be compared.
    testing::internal::CaptureStderr();
    const mkdata::source_file lost{"ep_0018/episode.txt", "episode 18\nenvironment 1\nlevels ep_0099\n"};
    // Given only the episode that borrows a missing folder, the call fails.
    EXPECT_FALSE(mkdata::write_loose_level_layers({lost}, "out"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "mkdata: ep_0099/level_00.txt: missing\n");
}

TEST(LevelText, RefusesWhatTheGameCouldNotLoadNamingTheLine)
{
    // Lines 1-3 the header, 4 "map", 5-40 the rows, 41 the character.
    std::string many;
    for (int i = 0; i < 256; i++) many += "collectible 5 29\n";
    const struct {
        const char* what;
        std::string text;
        // The ":N:" part that must follow the file name at the very start of the message.
        std::string line;
        // A part of the reason that must appear somewhere in the message.
        const char* says;
    } cases[] = {
        {"no character", level_text("exit 10 27\n", false), ":41:", "no character"},
        {"a block after a static", level_text("exit 10 27\nblock 20 28\n"), ":43:", "a block after a static object"},
        {"off the grid", level_text("collectible 2 29\nexit 63 20\n"), ":43:", "off the grid"},
        {"off the grid, negative", level_text("collectible -1 29\n"), ":42:", "off the grid"},
        {"character off the grid", "title en T\ntitle cz T\nkeys R\nmap\n" + map_rows() + "character 1 4 35\n", ":41:",
         "off the grid"},
        {"more than 255 objects", level_text(many), ":297:", "more than 255 objects"},
        {"a short map row", "title en T\nmap\n" + map_rows().replace(65, 1, ""), ":4:", "63 characters"},
        {"an unknown kind", level_text("dragon 3 3\n"), ":42:", "unknown word"},
        {"a bad partner", level_text("teleport_a 3 27 partner=1\nexit 10 27\nteleport_a 20 27 partner=2\n"), ":44:",
         "names no object"},
        {"a catcher whose machine is a block", level_text("block 20 27\nu_catcher 3 27 machine=1\n"), ":43:",
         "names no object"},
        {"a generator option past the table", level_text("generator 3 3 option=10\n"), ":42:", "out of range"},
        {"a hint with '#'", "title en T\nhint en press #1\n", ":2:", "'#'"},
        {"a decoration without its kind", level_text("decoration 3 3 picture=drip\n"), ":42:", "needs its kind"},
        {"a decoration kind below 0xc8", level_text("decoration 0xc7 3 3 picture=drip\n"), ":42:", "needs its kind"},
        {"the Nim terminal as a decoration", level_text("decoration 0x130 3 3 picture=drip\n"), ":42:", "needs its kind"},
        {"a decoration without a picture", level_text("decoration 0xc8 3 3\n"), ":42:", "picture=NAME"},
        {"an unknown picture", level_text("decoration 0xc8 3 3 picture=dragon\n"), ":42:", "\"dragon\""},
        {"an unknown way to turn", level_text("decoration 0x150 3 3 picture=wheel turn=wobble\n"), ":42:", "spin"},
        {"a turning speed of 0", level_text("decoration 0x150 3 3 picture=wheel turn=spin speed=0\n"), ":42:",
         "not a field of a decoration"},
        {"a picture reaching off the grid", level_text("decoration 0x150 61 3 picture=wheel\n"), ":42:", "off the grid"},
        {"a decoration before a static", level_text("decoration 0xc8 3 3 picture=drip\nexit 10 27\n"), ":43:",
         "a static object after a decoration"},
        {"a light that is neither on nor off", level_text("light 2 2 on=2\n"), ":42:", "out of range"},
    };
    for (const auto& c : cases) {
        std::string error = refusal(c.text);
        // rfind with position 0 only looks for a match at the start, so this checks that the
        // message begins with the file name and line.
        EXPECT_EQ(error.rfind("ep_0009/level_04.txt" + c.line, 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
}

// What the manual says the compiler refuses, it refuses, in so many words:
// a value out of range, a field given twice, a link no rule acts on (a
// target no firing changes, a gate's source that fires nothing, a logic gate
// of types 3 to 5 fed by what is not its a or b, as a terminal's prize), a
// laser reaching off the grid. Lists (target, offer) take many values, and
// what a rule acts on is taken.
TEST(LevelText, RefusesWhatTheManualRefusesSayingWhy)
{
    // Objects 1-10: an emitter, an OR gate fed by the levers 3 and 4, and a
    // terminal whose five buttons are the levers 5 to 9.
    const auto with_gate = [](const char* gate, const char* terminal_targets, const char* lever_4 = "target=2") {
        return level_text(std::string("emitter 1 1 sample=3\n") + gate + " target=1\nlever 5 29 target=2\nlever 7 29 " +
                          lever_4 + "\nlever 9 29 target=10\nlever 11 29 target=10\nlever 13 29 target=10\n"
                          "lever 15 29 target=10\nlever 17 29 target=10\n"
                          "nim 30 20 new=5 heap1=6 heap2=7 heap3=8 done=9 " +
                          terminal_targets + "\n");
    };
    // Here the whole message must match, text and line included.
    const struct {
        const char* what;
        std::string text;
        const char* error;
    } cases[] = {
        {"a terminal's prize at an AND gate it does not feed", with_gate("logic_gate 2 2 type=3 a=3 b=4", "target=2"),
         "ep_0009/level_04.txt:51: target=2 names the logic_gate at 2 2, which reacts only to its sources a and b"},
        {"a lever at an inhibit gate it does not feed",
         with_gate("logic_gate 2 2 type=5 a=3 b=10", "target=2", "target=1 target=2"),
         "ep_0009/level_04.txt:45: target=2 names the logic_gate at 2 2, which reacts only to its sources a and b"},
        {"a belt on 2", level_text("conveyor 10 31 on=2\n"),
         "ep_0009/level_04.txt:42: \"on=2\" is out of range: on takes 0 to 1"},
        {"a plate pressed from nowhere", level_text("plate 5 29 side=7\n"),
         "ep_0009/level_04.txt:42: \"side=7\" is out of range: side takes 3 to 6"},
        {"a belt switched twice", level_text("conveyor 10 31 on=1 on=0\n"),
         "ep_0009/level_04.txt:42: \"on=0\" gives on a second time: conveyor takes one on"},
        {"a laser turned twice", level_text("laser 10 28 left=1 left=0\n"),
         "ep_0009/level_04.txt:42: \"left=0\" gives left a second time: laser takes one left"},
        {"a gate with two sources a", level_text("logic_gate 2 2 type=4 a=2 a=2\nlever 5 29 target=1\n"),
         "ep_0009/level_04.txt:42: \"a=2\" gives a a second time: logic_gate takes one a"},
        {"a decoration turning two ways", level_text("decoration 0x150 3 3 picture=wheel turn=spin turn=hour\n"),
         "ep_0009/level_04.txt:42: \"turn=hour\" gives turn a second time: decoration takes one turn"},
        {"a lever at a block", level_text("block 20 28\nlever 5 29 target=1\n"),
         "ep_0009/level_04.txt:43: target=1 names the block at 20 28, which no firing acts on"},
        {"a plate at the exit", level_text("exit 10 27\nplate 5 29 target=1\n"),
         "ep_0009/level_04.txt:43: target=1 names the exit at 10 27, which no firing acts on"},
        {"a lever at a plate", level_text("lever 5 29 target=2\nplate 7 29\n"),
         "ep_0009/level_04.txt:42: target=2 names the plate at 7 29, which only a plate's firing acts on"},
        {"a lever at a decoration that stands", level_text("lever 5 29 target=2\ndecoration 0x153 20 27 picture=vase\n"),
         "ep_0009/level_04.txt:42: target=2 names the decoration at 20 27, which no firing acts on"},
        {"a terminal pressed by a lever not its own", with_gate("logic_gate 2 2 type=4 a=3 b=4", "", "target=10"),
         "ep_0009/level_04.txt:45: target=10 names the nim at 30 20, which only its own levers (new, heap1 .. heap3, "
         "done) press"},
        {"a gate fed by a block", level_text("block 20 28\nlogic_gate 2 2 type=4 a=1 b=3\nlever 5 29 target=2\n"),
         "ep_0009/level_04.txt:43: a=1 names the block at 20 28, which fires nothing"},
        {"a belt reaching off the grid", level_text("conveyor 60 31 width=5\n"),
         "ep_0009/level_04.txt:42: \"width=5\" is refused: it reaches off the grid"},
        {"a laser at the right edge", level_text("laser 63 10\n"), "ep_0009/level_04.txt:42: laser at 63 10 is off the grid"},
        {"a laser on the last row", level_text("laser 10 35\n"), "ep_0009/level_04.txt:42: laser at 10 35 is off the grid"},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.text), c.error) << c.what;

    // The same kinds of links, given where a rule acts on them, must parse without an error.
    const struct {
        const char* what;
        std::string text;
    } taken[] = {
        {"the terminal named as the gate's b", with_gate("logic_gate 2 2 type=3 a=3 b=10", "target=2", "target=1")},
        {"any source at a sequence gate", with_gate("logic_gate 2 2 type=1 a=3 b=4", "target=2")},
        {"a list given field by field",
         level_text("emitter 1 1 sample=3\nbridge 3 3 w=2 h=1\ngenerator 20 3 option=1 offer=2 offer=3\n"
                    "lever 5 29 target=1 target=2 target=3 target=7\nplate 7 29 target=6\nplate 9 29 target=2\n"
                    "decoration 0x153 20 27 picture=vase topple=1\n")},
        {"a laser in the corner", level_text("laser 62 34\n")},
    };
    for (const auto& t : taken) {
        mkdata::level_source level;
        std::string error;
        EXPECT_TRUE(mkdata::parse_level_text({"l.txt", t.text}, &level, &error)) << t.what << ": " << error;
    }
}

// The comment at the top of episode 1's text is the text form's manual: every
// word the compiler takes is there, a line's first word as the first word of
// a comment line, a field as NAME=.
TEST(LevelText, TheManualNamesEveryWordTheCompilerTakes)
{
    // Only the leading ';' block of episode 1's text counts as the manual; the loop stops at the
    // first line that does not start with ';'.
    std::string manual;
    std::set<std::string> first_words;
    for (const mkdata::source_file& f : mkdata::episode_text_files()) {
        if (f.name != "ep_0001/episode.txt") continue;
        std::istringstream in(f.text);
        std::string line, word;
        while (std::getline(in, line) && line.rfind(';', 0) == 0) {
            manual += line.substr(1) + "\n";
            // The first word of each manual line is what a keyword for a kind of line is checked
            // against.
            if (std::istringstream(line.substr(1)) >> word) first_words.insert(word);
        }
    }
    const mkdata::text_form_words words = mkdata::text_form_keywords();
    // Minimum sizes keep an empty keyword list from passing every check below without testing
    // anything.
    ASSERT_GE(words.lines.size(), 35u);
    ASSERT_GE(words.fields.size(), 50u);
    for (const std::string& w : words.lines) EXPECT_EQ(first_words.count(w), 1u) << "line " << w;
    for (const std::string& f : words.fields) {
        bool named = false;
        // Each match of "NAME=" must have a character before it that is neither alphanumeric nor
        // '_'; field "a", for example, does not count as named by the "a=" at the end of "area=".
        for (size_t at = manual.find(f + "="); at != std::string::npos && !named; at = manual.find(f + "=", at + 1))
            named = !std::isalnum(static_cast<unsigned char>(manual[at - 1])) && manual[at - 1] != '_';
        EXPECT_TRUE(named) << "field " << f << "=";
    }
}

// Whether the picture shows anything inside the rectangle.
bool shows_something(const mkdata::canvas& c, const level::pixel_rect& r)
{
    // Clamps the rectangle to the canvas and reports whether any pixel in it has alpha above zero.
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, c.height); y++)
        for (int x = std::max(r.left, 0); x < std::min(r.right, c.width); x++)
            if (mkdata::get_pixel(c, x, y).a != 0) return true;
    return false;
}

// Every decoration of the sample levels names a picture of pack 2, and every
// picture of its strip lies inside that picture's texture, also after the
// level start has set the values it gives some kinds (the bulb starts on
// picture 18 at x 1080): that picture lies on the strip and shows.
TEST(LevelText, SampleDecorationsDrawFromTheirPictures)
{
    int decorations = 0;
    for (const mkdata::source_file& f : mkdata::episode_text_files()) {
        // Every level file of every sample episode is checked, not only episode 1's.
        if (f.name.find("/level_") == std::string::npos) continue;
        mkdata::level_source level;
        std::string error;
        ASSERT_TRUE(mkdata::parse_level_text(f, &level, &error)) << error;
        level::clear_level_tables();
        // The parsed objects are copied into the game's tables, then scanned and registered the
        // way a level start does, so started holds the values the game sets.
        std::copy(std::begin(level.objects), std::end(level.objects), level::level_objects);
        level::scan_level_objects();
        level::register_level_objects();
        for (int i = 1; i <= level.object_count; i++) {
            const level::level_object& o = level.objects[i];
            const level::level_object& started = level::level_objects[i];
            if (o.kind < level::kind_first_decoration) continue;
            SCOPED_TRACE(f.name + " object " + std::to_string(i));
            ++decorations;
            // deco_params[3] selects the pack 2 picture, so it must be a valid index into that
            // list.
            ASSERT_GE(o.deco_params[3], 0);
            ASSERT_LT(o.deco_params[3], static_cast<int>(mkdata::pack2_pictures().size()));
            const mkdata::picture_spec& p = mkdata::pack2_pictures()[static_cast<size_t>(o.deco_params[3])];
            if (o.kind == level::kind_nim_terminal) {
                // The terminal draws fixed pieces of its picture, the last
                // ones reaching (324, 300); its anim holds its levers.
                EXPECT_GE(p.width, 324);
                EXPECT_GE(p.height, 300);
                continue;
            }
            // A decoration with no frame count draws one frame.
            const int frames = std::max(1, o.anim[level::anim_frame_count]);
            // The right edge of the last frame. With sprite_x 0, width 40, gap 2 and 3 frames it
            // is 0 + 42 × 2 + 40 = 124, which must fit in the picture's width.
            const int last = o.sprite_x + (o.width + o.anim[level::anim_gap]) * (frames - 1) + o.width;
            EXPECT_LE(last, p.width);
            EXPECT_LE(o.sprite_y + o.height, p.height);
            // The strip is checked further only when the level start has changed the frame or the
            // rectangle's horizontal edges.
            const bool moved = started.anim[level::anim_frame] != o.anim[level::anim_frame] ||
                               started.sprite_rect.left != o.sprite_rect.left ||
                               started.sprite_rect.right != o.sprite_rect.right;
            if (moved) {
                const int frame = started.anim[level::anim_frame];
                EXPECT_LT(frame, frames);
                const level::pixel_rect& r = started.sprite_rect;
                // Frame f starts f steps of width plus gap to the right of sprite_x.
                EXPECT_EQ(r.left, started.sprite_x + (o.width + o.anim[level::anim_gap]) * frame);
                EXPECT_EQ(r.right, r.left + o.width);
                // The picture is drawn to confirm that the chosen frame is not blank.
                mkdata::canvas picture = p.make(0);
                EXPECT_TRUE(shows_something(picture, r)) << "picture " << frame;
            }
            // When deco_params[2] is non-zero, motion_a must lie within 0 and the picture's width
            // and motion_b at most its height.
            if (o.deco_params[2] != 0) {
                EXPECT_GE(o.motion_a, 0);
                EXPECT_LE(o.motion_a, p.width);
                EXPECT_LE(o.motion_b, p.height);
            }
        }
    }
    EXPECT_GE(decorations, 20);
}

// The deadly object of the sample levels reads as a hazard at a glance: it
// fills a good part of its cell, in warning colours (red to yellow, with
// dark for contrast), and carries no pale marks such as a written label.
TEST(LevelText, TheDeadlyObjectLooksLikeAHazard)
{
    // The deadly objects draw from anim.vkg, so its canvas is made once and every sample level's
    // deadly objects are sampled from it.
    const mkdata::picture_spec* atlas = mkdata::find_picture("anim.vkg");
    ASSERT_NE(atlas, nullptr);
    const mkdata::canvas picture = atlas->make(0);
    int deadly = 0;
    for (const mkdata::source_file& f : mkdata::episode_text_files()) {
        if (f.name.find("/level_") == std::string::npos) continue;
        mkdata::level_source level;
        std::string error;
        ASSERT_TRUE(mkdata::parse_level_text(f, &level, &error)) << error;
        for (int i = 1; i <= level.object_count; i++) {
            const level::level_object& o = level.objects[i];
            if (o.kind != level::kind_deadly) continue;
            SCOPED_TRACE(f.name + " object " + std::to_string(i));
            ++deadly;
            int shown = 0, warning = 0, dark = 0, pale = 0;
            for (int y = o.sprite_rect.top; y < o.sprite_rect.bottom; y++)
                for (int x = o.sprite_rect.left; x < o.sprite_rect.right; x++) {
                    const mkdata::colour c = mkdata::get_pixel(picture, x, y);
                    // Pixels with alpha below 128 count as not shown and are left out of every
                    // share below.
                    if (c.a < 128) continue;
                    ++shown;
                    const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
                    // Red, orange or yellow: red leads, blue is far below it.
                    if (c.r == hi && c.r >= 100 && (c.r - c.b) * 10 >= c.r * 6) ++warning;
                    else if (hi < 90) ++dark;
                    else if (lo >= 170 && hi - lo < 60) ++pale;
                }
            // The area of the sprite rectangle, against which the number of shown pixels is
            // compared.
            const int cell = (o.sprite_rect.right - o.sprite_rect.left) * (o.sprite_rect.bottom - o.sprite_rect.top);
            // Integer forms of the shares: at least 40% of the cell is shown.
            EXPECT_GE(shown * 10, cell * 4) << "it fills " << shown << " of " << cell << " pixels";
            // At least 60% of the shown pixels are warning colours, and at least 90% are warning
            // colours or dark.
            EXPECT_GE(warning * 10, shown * 6) << warning << " of its " << shown << " pixels are red to yellow";
            EXPECT_GE((warning + dark) * 10, shown * 9) << dark << " more are dark";
            // At most 1 in 50 of the shown pixels may be pale.
            EXPECT_LE(pale * 50, shown) << pale << " of its pixels are pale";
        }
    }
    EXPECT_GE(deadly, 1);
}

// A belt that starts running moves (and shows it) against its direction; a
// laser's and a gate's pictures run the way they point. The fields may come
// in either order.
TEST(LevelText, BeltsLasersAndGatesStartWithTheirRunningElement)
{
    const struct {
        const char* line;
        int32_t subtype, effect, run;
    } cases[] = {
        {"conveyor 10 31 width=4", 1, 0, 0},
        {"conveyor 10 31 width=4 on=1", 1, 1, -1},
        {"conveyor 10 31 on=1 left=1", -1, 1, 1},
        {"conveyor 10 31 left=1 on=1", -1, 1, 1},
        {"conveyor 10 31 left=1", -1, 0, 0},
        {"laser 10 28", 1, 0, 1},
        {"laser 10 28 left=1 on=1", -1, 0, -1},
        {"one_way_gate 10 28 on=1 left=1", -1, 0, -1},
    };
    // Each case's line is the only object, so it is objects[1].
    for (const auto& c : cases) {
        mkdata::level_source level;
        std::string error;
        const std::string text = level_text(std::string(c.line) + "\n");
        ASSERT_TRUE(mkdata::parse_level_text({"l.txt", text}, &level, &error)) << error;
        const level::level_object& o = level.objects[1];
        EXPECT_EQ(o.subtype, c.subtype) << c.line;
        EXPECT_EQ(o.effect, c.effect) << c.line;
        EXPECT_EQ(o.anim[level::anim_run], c.run) << c.line;
    }
}

TEST(LevelText, ObjectsTakeTheirIndicesInOrder)
{
    mkdata::level_source level;
    std::string error;
    ASSERT_TRUE(mkdata::parse_level_text(
        {"l.txt", level_text("block 20 27 material=3\ncollectible 5 29\nteleport_a 8 27 partner=4\nteleport_a 30 27 partner=3\n"
                             "exit 40 27\n")},
        &level, &error))
        << error;
    ASSERT_EQ(level.object_count, 5);
    EXPECT_EQ(level.objects[1].kind, level::kind_block);
    EXPECT_EQ(level.objects[1].subtype, 3);
    EXPECT_EQ(level.objects[1].is_static, 0);
    EXPECT_EQ(level.objects[2].kind, level::kind_collectible);
    EXPECT_EQ(level.objects[2].is_static, 1);
    EXPECT_EQ(level.objects[3].targets[0], 4);
    EXPECT_EQ(level.objects[4].targets[0], 3);
    EXPECT_EQ(level.objects[5].kind, level::kind_exit);
    // Column 40 at 30 pixels per cell gives px_x 1200.
    EXPECT_EQ(level.objects[5].px_x, 1200);
    // The character line "character 1 4 28" puts character 0's start at column 4, which is 120
    // pixels.
    EXPECT_EQ(level.starts[0][0], 120);
    EXPECT_EQ(level.starts[1][0], mkdata::absent_start);
    // Terrain is stored column-major with 36 rows, so column 10, row 30 of the floor row is at
    // index 10 × 36 + 30.
    EXPECT_EQ(level.terrain[10 * 36 + 30], level::terrain_solid);
}

// Every kind of line the text form has is used by some sample episode, so
// each kind of object is played in CI by its level's keys and wrong script.
TEST(LevelText, TheSampleEpisodesUseEveryLineOfTheTextForm)
{
    // Collects the first word of every non-comment line in all sample files, across all episodes.
    std::set<std::string> used;
    for (const mkdata::source_file& f : mkdata::episode_text_files()) {
        std::istringstream in(f.text);
        std::string line, word;
        while (std::getline(in, line))
            if (line.rfind(';', 0) != 0 && std::istringstream(line) >> word) used.insert(word);
    }
    for (const std::string& w : mkdata::text_form_keywords().lines) EXPECT_EQ(used.count(w), 1u) << w;
}

TEST(KeyScript, MovesBecomeKeysHeldForTheirFrames)
{
    std::string error;
    // Commas separate steps as spaces do, and "R*2" gives two steps of 30 frames, which is why
    // there are ten steps and s[2] is "R^^".
    std::vector<mkdata::key_step> s = mkdata::parse_key_script("R*2, R^^ Lvvv TA fall3 U> TAB R+U:7 -:5", &error);
    ASSERT_EQ(s.size(), 10u) << error;
    EXPECT_EQ(s[0].keys, std::vector<int>{sys::vk_right});
    EXPECT_EQ(s[0].frames, 30);
    EXPECT_EQ(s[2].keys, (std::vector<int>{sys::vk_right, sys::vk_up}));
    EXPECT_EQ(s[2].frames, 100);
    EXPECT_EQ(s[3].keys, std::vector<int>{sys::vk_left});
    EXPECT_EQ(s[3].frames, 90);
    EXPECT_EQ(s[4].keys, std::vector<int>{sys::vk_return});
    EXPECT_EQ(s[4].frames, 140);
    EXPECT_TRUE(s[5].keys.empty());
    // "fall3" holds no key for 6 × 3 + 47 = 65 frames.
    EXPECT_EQ(s[5].frames, 6 * 3 + 47);
    EXPECT_EQ(s[6].frames, 100);
    EXPECT_EQ(s[7].keys, std::vector<int>{sys::vk_tab});
    EXPECT_EQ(s[7].frames, 1);
    EXPECT_EQ(s[8].keys, (std::vector<int>{sys::vk_right, sys::vk_up}));
    EXPECT_EQ(s[8].frames, 7);
    EXPECT_TRUE(s[9].keys.empty());
    // The total adds each step's frames: the two 30-frame "R" steps give the 60.
    EXPECT_EQ(mkdata::key_script_frames(s), 60 + 100 + 90 + 140 + 65 + 100 + 1 + 7 + 5);

    // Each malformed script returns no steps and an error saying "not a move".
    for (const char* bad : {"R*0", "Q", "R+X:3", "R:", "fall", "R**2"}) {
        EXPECT_TRUE(mkdata::parse_key_script(bad, &error).empty()) << bad;
        EXPECT_NE(error.find("not a move"), std::string::npos) << bad;
    }
}

}  // namespace
