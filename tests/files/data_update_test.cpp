// The data update at start on a small installation of three episodes: the
// update applied and read back by the game's readers, damaged and
// wrong-version update files, a start that stops between two renames, and
// rebuilds that keep failing.
#include "files/data_update.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>

#include "files/key_stream.h"
#include "files/layer_pictures.h"
#include "files/settings.h"
#include "files/statistics.h"
#include "files/texture_packs.h"
#include "files/update_files.h"
#include "files/version_file.h"
#include "platform/gfx/gfx_record.h"
#include "platform/gfx/picture_decode.h"
#include "core/error_log.h"
#include "tests/files/user_files_fixture.h"
#include "tests/support/level_fixtures.h"
#include "tests/support/pictures.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t program_version = 6;
constexpr uint32_t installed_version = 5;

// Layer k of level l of an episode, in generation g (0 installed, 1 from the
// update): a colour that names all four.
uint32_t layer_colour(int episode, int level, int layer, int generation)
{
    return 0xFF000000u | static_cast<uint32_t>(generation) << 16 | static_cast<uint32_t>(episode * 10 + level) << 8 |
           static_cast<uint32_t>(layer);
}

std::vector<uint8_t> masked_png(uint32_t colour, uint8_t start)
{
    std::vector<uint8_t> png = test_support::make_png(2, 2, colour);
    files::scramble_png(png.data(), png.size(), start);
    return png;
}

std::vector<uint8_t> layer_blob(int episode, int level, int layer, int generation)
{
    return masked_png(layer_colour(episode, level, layer, generation), static_cast<uint8_t>(level * 7 + layer));
}

uint32_t argb_of(const uint8_t* bgra)
{
    return static_cast<uint32_t>(bgra[3]) << 24 | bgra[2] << 16 | bgra[1] << 8 | bgra[0];
}

// Through the game's reader of gdata1.vkd; 0 when it cannot be had.
uint32_t read_layer(int episode, int level, int layer)
{
    files::layer_directory_episode = 0;
    files::texture_slot slot;
    uint32_t colour = 0;
    if (files::load_layer_picture(&slot, episode, level, layer) == 0)
        colour = argb_of(gfx::record_gfx::texture_pixels(slot.texture)->data());
    files::release_texture_slot(&slot);
    return colour;
}

// Through the game's pack reader; 0 when the pack or the picture is not there.
uint32_t read_pack_picture(int pack, const char* name)
{
    uint32_t colour = 0;
    if (files::open_texture_packs()) {
        int i = files::find_pack_entry(pack, name);
        if (const files::texture_pack_entry* e = files::pack_entry(pack, i)) {
            std::vector<uint8_t> bytes(e->size);
            gfx::picture pic;
            if (files::read_pack_entry(pack, i, bytes.data()) && gfx::decode_picture(bytes.data(), bytes.size(), &pic))
                colour = argb_of(pic.bgra.data());
        }
    }
    files::close_texture_packs();
    return colour;
}

// Every file under data, whole (the level states make a few megabytes).
std::map<std::string, std::vector<uint8_t>> data_files()
{
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& e : fs::recursive_directory_iterator("data")) {
        if (!e.is_regular_file()) continue;
        std::vector<uint8_t>& bytes = files[e.path().string()];
        bytes.resize(e.file_size());
        std::ifstream(e.path(), std::ios::binary).read(reinterpret_cast<char*>(bytes.data()),
                                                       static_cast<std::streamsize>(bytes.size()));
    }
    return files;
}

std::vector<std::pair<int32_t, int32_t>> progress_frames;
int prepare_calls = 0;
void record_prepare() { ++prepare_calls; }
void record_progress(int32_t done, int32_t total) { progress_frames.push_back({done, total}); }
const files::update_display recording_display{record_prepare, record_progress};

const char* const level_update_file = "data/opdata/update_data1.vku";
const char* const pack_update_file = "data/opdata/update_data2.vku";

class DataUpdateTest : public test_support::UserFilesTest {
protected:
    void SetUp() override
    {
        UserFilesTest::SetUp();
        test_support::write_key_file();
        ASSERT_TRUE(files::load_key_stream());
        first_start(3);
        ASSERT_TRUE(create("PLAYER1"));
        for (int episode = 1; episode <= 3; ++episode) write_layers(episode);
        write_packs();
        write_results(3, 5);
        write_results(3, 6);
        test_support::write_file("data/episodes/ep_0003/saves/slot006.vks", std::vector<uint8_t>(100, 1));
        test_support::write_file("data/episodes/ep_0003/saves/slot007.vks", std::vector<uint8_t>(100, 2));
        files::cached_level_key = 24;
        files::save_settings();
        files::write_data_version(installed_version);
        shell::error_log_used = 0;
        progress_frames.clear();
        prepare_calls = 0;
    }
    void TearDown() override
    {
        sys::fail_file_replace(0);
        sys::set_file_fault(sys::file_fault::none);
        files::close_texture_packs();
        UserFilesTest::TearDown();
    }

    static void write_layers(int episode)
    {
        std::array<files::level_layer_blobs, 10> levels;
        for (int l = 0; l < 10; l++)
            for (int k = 0; k < 5; k++) levels[l][k] = layer_blob(episode, l, k + 1, 0);
        const uint8_t header[10] = {'G', 'D', 'A', 'T', 'A', '1', 0, 0, 0, static_cast<uint8_t>(episode)};
        test_support::write_file(fs::path("data/episodes") / ("ep_000" + std::to_string(episode)) / "gdata1.vkd",
                                 files::make_layer_file(header, static_cast<uint8_t>(40 * episode), levels));
    }

    static void write_packs()
    {
        test_support::write_file("data/graphic/pack1.vkd",
                                 files::make_texture_pack({{"a.vkg", 0, 3, 0x1111, masked_png(0xFFAA0000, 1)},
                                                           {"b.vkg", 0, 3, 0x2222, masked_png(0xFFBB0000, 2)},
                                                           {"c.vkg", 0, 1, 0x3333, masked_png(0xFFCC0000, 3)}}));
        test_support::write_file("data/graphic/pack2.vkd",
                                 files::make_texture_pack({{"animx_0000.vkg", 0, 2, 0x4444, masked_png(0xFF00DD00, 4)}}));
        test_support::write_file("data/graphic/pack3.vkd",
                                 files::make_texture_pack({{"book1.vkg", 0, 1, 0x5555, masked_png(0xFF0000EE, 5)}}));
    }

    // Results of the account in a level: a best, a first completion, totals.
    static void write_results(int episode, int level)
    {
        ASSERT_TRUE(files::load_episode_stats(episode));
        files::best_steps_per_level[level] = 11;
        files::best_time_per_level[level] = 12000;
        files::first_completion_steps[level] = 13;
        files::first_completion_time[level] = 14000;
        files::steps_to_first_completion[level] = 15;
        files::total_steps[level] = 40;
        files::launches[level] = 3;
        files::write_level_stats(episode, level, true);
    }

    // The sample update: level 3 gets new layers 2 and 4, level 15 five new
    // layers, level 25 loses its results but keeps its layers, level 27 is
    // rewritten with the layers it has. Pack 1 gets a newer a.vkg, keeps b.vkg
    // (same stamp) and gains new.vkg; pack 2's only entry has the same stamp.
    static std::vector<uint8_t> level_update(uint32_t version = program_version)
    {
        files::level_layer_blobs level3, level15;
        level3[1] = layer_blob(1, 3, 2, 1);
        level3[3] = layer_blob(1, 3, 4, 1);
        for (int k = 0; k < 5; k++) level15[k] = layer_blob(2, 5, k + 1, 1);
        return files::make_level_update(
            version, {{25, 6, 5, {}}, {3, 0, 6, level3}, {15, 6, 6, level15}, {27, 0, 6, {}}});
    }
    static std::vector<uint8_t> pack_update(uint32_t version = program_version)
    {
        std::vector<files::pack_picture> packs[3] = {
            {{"a.vkg", 0, 4, 0x6666, masked_png(0xFFAA0001, 6)},
             {"b.vkg", 0, 3, 0x7777, masked_png(0xFFBB0001, 7)},
             {"new.vkg", 0, 1, 0x8888, masked_png(0xFFEE0001, 8)}},
            {{"animx_0000.vkg", 0, 2, 0x9999, masked_png(0xFF00DD01, 9)}},
            {}};
        return files::make_pack_update(version, packs);
    }
    static void write_update(const std::vector<uint8_t>& levels, const std::vector<uint8_t>& packs)
    {
        if (!levels.empty()) test_support::write_file(level_update_file, levels);
        if (!packs.empty()) test_support::write_file(pack_update_file, packs);
    }

    static void apply() { files::apply_data_update(program_version, recording_display); }

    static bool results_reset(int episode, int level)
    {
        files::load_episode_stats(episode);
        return files::best_steps_per_level[level] == 0 && files::first_completion_steps[level] == 0 &&
               files::steps_to_first_completion[level] == 0 && files::total_steps[level] == 40 &&
               files::launches[level] == 3;
    }

    // Every picture of the installation, read through the game's readers.
    static void expect_loadable()
    {
        for (int e = 1; e <= 3; ++e)
            for (int l = 0; l < 10; ++l)
                for (int k = 1; k <= 5; ++k) EXPECT_NE(read_layer(e, l, k), 0u) << e << " " << l << " " << k;
        ASSERT_TRUE(files::open_texture_packs());
        for (int p = 1; p <= 3; ++p)
            for (int i = 0; i < files::texture_packs[p - 1].count; ++i) {
                const files::texture_pack_entry* e = files::pack_entry(p, i);
                std::vector<uint8_t> bytes(e->size);
                gfx::picture pic;
                EXPECT_TRUE(files::read_pack_entry(p, i, bytes.data()) &&
                            gfx::decode_picture(bytes.data(), bytes.size(), &pic))
                    << p << " " << i;
            }
        files::close_texture_packs();
    }

    static void expect_sample_update_applied()
    {
        for (int e = 1; e <= 3; ++e)
            for (int l = 0; l < 10; ++l)
                for (int k = 1; k <= 5; ++k) {
                    bool new_layer = (e == 1 && l == 3 && (k == 2 || k == 4)) || (e == 2 && l == 5);
                    EXPECT_EQ(read_layer(e, l, k), layer_colour(e, l, k, new_layer ? 1 : 0)) << e << " " << l << " " << k;
                }
        EXPECT_EQ(read_pack_picture(1, "a.vkg"), 0xFFAA0001u);
        EXPECT_EQ(read_pack_picture(1, "b.vkg"), 0xFFBB0000u);
        EXPECT_EQ(read_pack_picture(1, "c.vkg"), 0xFFCC0000u);
        EXPECT_EQ(read_pack_picture(1, "new.vkg"), 0xFFEE0001u);
        EXPECT_EQ(read_pack_picture(2, "animx_0000.vkg"), 0xFF00DD00u);
        EXPECT_EQ(read_pack_picture(3, "book1.vkg"), 0xFF0000EEu);
        EXPECT_TRUE(results_reset(3, 5));
        EXPECT_FALSE(results_reset(3, 6));
        EXPECT_EQ(fs::file_size("data/episodes/ep_0003/saves/slot006.vks"), 0u);
        EXPECT_EQ(fs::file_size("data/episodes/ep_0003/saves/slot007.vks"), 100u);
        EXPECT_FALSE(fs::exists(level_update_file));
        EXPECT_FALSE(fs::exists(pack_update_file));
        EXPECT_FALSE(fs::exists("data/graphic/pack.tmp"));
        for (const char* episode : {"ep_0001", "ep_0002", "ep_0003"})
            EXPECT_FALSE(fs::exists(fs::path("data/episodes") / episode / "gdata1.tmp"));
        EXPECT_EQ(files::read_data_version(), program_version);
        files::load_settings();
        EXPECT_EQ(files::cached_level_key, -1);
    }
};

TEST_F(DataUpdateTest, WithoutUpdateFilesOnlyAnOlderVersionIsRewritten)
{
    files::write_data_version(program_version);
    auto before = data_files();
    apply();
    EXPECT_EQ(data_files(), before);

    files::write_data_version(installed_version);
    before = data_files();
    apply();
    auto after = data_files();
    EXPECT_EQ(files::read_data_version(), program_version);
    after.erase("data/opdata/version.vkd");
    before.erase("data/opdata/version.vkd");
    EXPECT_EQ(after, before);
    EXPECT_TRUE(progress_frames.empty());
}

TEST_F(DataUpdateTest, SampleUpdateIsMergedAndReadBackByTheGame)
{
    write_update(level_update(), pack_update());
    auto pack2 = test_support::read_file("data/graphic/pack2.vkd");
    auto pack3 = test_support::read_file("data/graphic/pack3.vkd");
    apply();
    expect_sample_update_applied();
    EXPECT_EQ(test_support::error_log_text(), "");
    // Packs without a newer stamp or a new name are not rewritten.
    EXPECT_EQ(test_support::read_file("data/graphic/pack2.vkd"), pack2);
    EXPECT_EQ(test_support::read_file("data/graphic/pack3.vkd"), pack3);
    // After a rebuild the levels lie back to back from offset 251.
    ASSERT_TRUE(files::load_layer_directory(3));
    EXPECT_EQ(files::layer_directory[0].offset, 251u);
    for (int l = 1; l < 10; ++l) {
        uint32_t previous = files::layer_directory[l - 1].offset;
        for (uint32_t size : files::layer_directory[l - 1].layer_size) previous += size;
        EXPECT_EQ(files::layer_directory[l].offset, previous) << l;
    }
    // Episodes 1 to 3 ten steps each, then pack 1's four entries: one frame
    // per step from 0 to 34, each episode and the packs preparing the screen.
    ASSERT_EQ(progress_frames.size(), 35u);
    for (size_t i = 0; i < progress_frames.size(); ++i)
        EXPECT_EQ(progress_frames[i], std::make_pair(static_cast<int32_t>(i), 34)) << i;
    EXPECT_EQ(prepare_calls, 4);
}

TEST_F(DataUpdateTest, OneFileAloneIsAppliedAndDeleted)
{
    write_update({}, pack_update());
    apply();
    EXPECT_EQ(read_pack_picture(1, "new.vkg"), 0xFFEE0001u);
    EXPECT_FALSE(fs::exists(pack_update_file));
    EXPECT_EQ(files::read_data_version(), program_version);
    EXPECT_EQ(progress_frames.front(), std::make_pair(0, 4));
    EXPECT_EQ(progress_frames.back(), std::make_pair(4, 4));

    write_update(level_update(), {});
    files::write_data_version(installed_version);
    apply();
    EXPECT_EQ(read_layer(2, 5, 1), layer_colour(2, 5, 1, 1));
    EXPECT_TRUE(results_reset(3, 5));
    EXPECT_FALSE(fs::exists(level_update_file));
    EXPECT_EQ(files::read_data_version(), program_version);
}

TEST_F(DataUpdateTest, AnInstallationAlreadyAtTheMarkedVersionsKeepsItsLayersAndResults)
{
    files::write_data_version(program_version);
    write_update(level_update(), {});
    apply();
    EXPECT_EQ(read_layer(2, 5, 1), layer_colour(2, 5, 1, 0));
    EXPECT_FALSE(results_reset(3, 5));
    EXPECT_FALSE(fs::exists(level_update_file));
    EXPECT_EQ(fs::file_size("data/episodes/ep_0003/saves/slot006.vks"), 100u);
}

TEST_F(DataUpdateTest, WrongVersionFilesAreDeletedUnreadAndEndTheUpdate)
{
    // A pack update of another version goes, and the level update stays
    // for a later start.
    write_update(level_update(), pack_update(5));
    auto before = data_files();
    apply();
    EXPECT_FALSE(fs::exists(pack_update_file));
    auto after = data_files();
    before.erase("data/opdata/update_data2.vku");
    EXPECT_EQ(after, before);

    // A level update of another version goes; the pack update stays.
    fs::remove(level_update_file);
    write_update(level_update(7), pack_update());
    before = data_files();
    apply();
    EXPECT_FALSE(fs::exists(level_update_file));
    after = data_files();
    before.erase("data/opdata/update_data1.vku");
    EXPECT_EQ(after, before);
    EXPECT_EQ(files::read_data_version(), installed_version);
    EXPECT_EQ(test_support::error_log_lines(), 2);
}

// A damaged update changes no installed byte: not the pictures, not the
// results, not the settings, not the version. The update files stay for a
// later start and one line goes to the error log.
TEST_F(DataUpdateTest, DamagedUpdatesLeaveEveryInstalledByteAsItWas)
{
    using bytes = std::vector<uint8_t>;
    const bytes levels = level_update(), packs = pack_update();
    auto flip = [](bytes b, size_t offset, int bit) {
        b[offset] ^= static_cast<uint8_t>(1 << bit);
        return b;
    };
    auto cut = [](bytes b, size_t size) {
        b.resize(size);
        return b;
    };
    auto set_i32 = [](bytes b, size_t offset, int32_t value) {
        test_support::put_i32(b, offset, value);
        return b;
    };
    const size_t record = files::level_update_header_size;  // first record (level 25)
    const size_t second = record + 36;                       // level 3, with two layers
    const size_t entry = files::pack_update_header_size;     // pack 1's first entry
    struct damage {
        const char* what;
        bytes levels, packs;
    };
    const damage cases[] = {
        {"level update shorter than its header", cut(levels, 6), packs},
        {"level update cut in its records", cut(levels, record + 4 * 36 - 1), packs},
        {"level update cut in its last layer", cut(levels, levels.size() - 1), packs},
        {"negative record count", flip(levels, 7, 7), packs},
        {"record count beyond the file", flip(levels, 6, 0), packs},
        {"record count one too many", set_i32(levels, 4, 5), packs},
        {"negative level", flip(levels, record + 3, 7), packs},
        {"layer offset past the end", flip(levels, second + 15, 6), packs},
        {"layer offset inside the records", set_i32(levels, second + 12, 12), packs},
        {"layer size past the end", flip(levels, second + 16 + 4 + 2, 3), packs},
        {"pack update shorter than its header", levels, cut(packs, 9)},
        {"pack update cut in its entries", levels, cut(packs, entry + 3 * 40)},
        {"pack update cut in its last picture", levels, cut(packs, packs.size() - 1)},
        {"entry count beyond the file", levels, flip(packs, 5, 7)},
        {"entry size past the end", levels, flip(packs, entry + 32 + 2, 4)},
        {"entry offset past the end", levels, flip(packs, entry + 28 + 3, 0)},
        {"entry offset inside the entries", levels, set_i32(packs, entry + 28, 10 ^ 0x6666)},
    };
    for (const damage& c : cases) {
        SCOPED_TRACE(c.what);
        write_update(c.levels, c.packs);
        fs::remove("ERROR_LOG.dta");
        progress_frames.clear();
        auto before = data_files();
        apply();
        EXPECT_EQ(data_files(), before);
        EXPECT_EQ(test_support::error_log_lines(), 1) << test_support::error_log_text();
        EXPECT_TRUE(progress_frames.empty());
    }

    // An installed episode file whose directory points past its end cannot
    // be rebuilt: the update is refused before the results are touched.
    write_update(levels, packs);
    fs::resize_file("data/episodes/ep_0002/gdata1.vkd", 400);
    fs::remove("ERROR_LOG.dta");
    auto before = data_files();
    apply();
    EXPECT_EQ(data_files(), before);
    EXPECT_FALSE(results_reset(3, 5));
}

// A start that stops between two renames leaves every file whole: each
// episode file and pack is the old one or the new one, the version is kept,
// and the next start completes the update. The level update goes (its
// results reset) only once its episodes are in place.
TEST_F(DataUpdateTest, AStopBetweenRenamesLeavesALoadableSetAndTheNextStartCompletes)
{
    // Episodes 1, 2 and 3, the level update moved aside and pack 1: five
    // renames.
    for (int nth = 1; nth <= 5; ++nth) {
        SCOPED_TRACE(nth);
        for (int episode = 1; episode <= 3; ++episode) write_layers(episode);
        write_packs();
        write_results(3, 5);
        files::write_data_version(installed_version);
        write_update(level_update(), pack_update());
        sys::fail_file_replace(nth);
        apply();
        sys::fail_file_replace(0);
        expect_loadable();
        EXPECT_EQ(fs::exists(level_update_file), nth <= 4);
        EXPECT_EQ(results_reset(3, 5), nth == 5);
        EXPECT_TRUE(fs::exists(pack_update_file));
        EXPECT_FALSE(fs::exists("data/graphic/pack.tmp"));
        EXPECT_EQ(files::read_data_version(), installed_version);
        // The episodes before the failed rename are new, the rest old.
        EXPECT_EQ(read_layer(1, 3, 2), layer_colour(1, 3, 2, nth > 1 ? 1 : 0));
        EXPECT_EQ(read_layer(2, 5, 1), layer_colour(2, 5, 1, nth > 2 ? 1 : 0));
        EXPECT_EQ(read_pack_picture(1, "a.vkg"), 0xFFAA0000u);

        apply();
        expect_sample_update_applied();
    }
}

// While a pack or an episode cannot be rewritten the update is tried again at
// every start, but a level's results and saved positions are reset once:
// what the player saves and completes in between stays.
TEST_F(DataUpdateTest, ResetsHappenOnceWhileARebuildKeepsFailing)
{
    const std::vector<uint8_t> player_save(100, 9);
    auto play_on = [&] {
        write_results(3, 5);
        test_support::write_file("data/episodes/ep_0003/saves/slot006.vks", player_save);
    };

    // An episode file that cannot be rewritten: nothing is reset yet.
    write_update(level_update(), pack_update());
    sys::set_file_fault(sys::file_fault::read_only, "data\\episodes\\ep_0002\\gdata1");
    apply();
    EXPECT_FALSE(results_reset(3, 5));
    EXPECT_EQ(test_support::read_file("data/episodes/ep_0003/saves/slot006.vks"), std::vector<uint8_t>(100, 1));
    EXPECT_TRUE(fs::exists(level_update_file));

    // The pack folder refuses changes: the levels are done, once.
    sys::set_file_fault(sys::file_fault::read_only, "data\\graphic\\");
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        apply();
        EXPECT_FALSE(fs::exists(level_update_file));
        EXPECT_TRUE(fs::exists(pack_update_file));
        EXPECT_EQ(files::read_data_version(), installed_version);
        EXPECT_EQ(read_layer(2, 5, 1), layer_colour(2, 5, 1, 1));
        if (start == 0) {
            EXPECT_TRUE(results_reset(3, 5));
            EXPECT_EQ(fs::file_size("data/episodes/ep_0003/saves/slot006.vks"), 0u);
            play_on();
        }
        EXPECT_FALSE(results_reset(3, 5));
        EXPECT_EQ(test_support::read_file("data/episodes/ep_0003/saves/slot006.vks"), player_save);
    }

    sys::set_file_fault(sys::file_fault::none);
    apply();
    EXPECT_EQ(read_pack_picture(1, "a.vkg"), 0xFFAA0001u);
    EXPECT_FALSE(fs::exists(pack_update_file));
    EXPECT_EQ(files::read_data_version(), program_version);
    EXPECT_FALSE(results_reset(3, 5));
    EXPECT_EQ(test_support::read_file("data/episodes/ep_0003/saves/slot006.vks"), player_save);
}

// A start that stopped while the level update lay aside (its episodes done,
// its resets under way) applies it again whole; one that a newer update
// came over is dropped.
TEST_F(DataUpdateTest, ALevelUpdateLeftAsideByAStoppedStartIsAppliedAgain)
{
    const char* const aside = "data/opdata/update_data1.run";
    test_support::write_file(aside, level_update());
    write_update({}, pack_update());
    apply();
    expect_sample_update_applied();
    EXPECT_FALSE(fs::exists(aside));

    test_support::write_file(aside, std::vector<uint8_t>(20, 0));
    write_update(level_update(), {});
    files::write_data_version(installed_version);
    apply();
    EXPECT_FALSE(fs::exists(aside));
    EXPECT_FALSE(fs::exists(level_update_file));
    EXPECT_EQ(files::read_data_version(), program_version);
    EXPECT_EQ(test_support::error_log_text(), "");
}

// What a rebuild stopped on its way left under a temporary name goes at the
// next start, update or not.
TEST_F(DataUpdateTest, TemporariesOfAStoppedRebuildAreRemovedAtStart)
{
    test_support::write_file("data/graphic/pack.tmp", std::vector<uint8_t>(50, 1));
    test_support::write_file("data/episodes/ep_0002/gdata1.tmp", std::vector<uint8_t>(50, 2));
    apply();
    EXPECT_FALSE(fs::exists("data/graphic/pack.tmp"));
    EXPECT_FALSE(fs::exists("data/episodes/ep_0002/gdata1.tmp"));
    EXPECT_TRUE(fs::exists("data/graphic/pack1.vkd"));
    EXPECT_TRUE(fs::exists("data/episodes/ep_0002/gdata1.vkd"));
}

// A record for a level of an episode that is not installed is passed over
// with one line in the log; the rest of the update is applied.
TEST_F(DataUpdateTest, ARecordOfAnEpisodeNotInstalledIsSkipped)
{
    files::level_layer_blobs level3, level15, level35;
    level3[1] = layer_blob(1, 3, 2, 1);
    level3[3] = layer_blob(1, 3, 4, 1);
    for (int k = 0; k < 5; k++) level15[k] = layer_blob(2, 5, k + 1, 1);
    level35[0] = layer_blob(4, 5, 1, 1);
    write_update(files::make_level_update(program_version, {{25, 6, 5, {}},
                                                            {35, 6, 6, level35},
                                                            {3, 0, 6, level3},
                                                            {15, 6, 6, level15},
                                                            {27, 0, 6, {}},
                                                            {120, 6, 6, {}}}),
                 pack_update());
    apply();
    expect_sample_update_applied();
    EXPECT_FALSE(fs::exists("data/episodes/ep_0004"));
    EXPECT_EQ(test_support::error_log_lines(), 1) << test_support::error_log_text();
    EXPECT_NE(test_support::error_log_text().find("not installed: 2"), std::string::npos) << test_support::error_log_text();
}

}  // namespace
