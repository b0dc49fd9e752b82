// The game started on the generated sample data, on the recording back ends:
// through both loading states into the main menu, a while in the menu, then the
// window closes. No box, nothing in the error log, exit code 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "files/key_stream.h"
#include "files/layer_pictures.h"
#include "files/texture_packs.h"
#include "files/update_files.h"
#include "files/version_file.h"
#include "platform/gfx/gfx_record.h"
#include "platform/gfx/picture_decode.h"
#include "screens/intro_video.h"
#include "shell/frame_dispatch.h"
#include "shell/program.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_folder.h"
#include "tools/mkdata/generate.h"

namespace {

int menu_clock_readings = 0;
void close_after_some_menu_clock_readings()
{
    test_support::creep_clock();
    if (shell::game_state == shell::state_main_menu && ++menu_clock_readings == 2000)
        sys::record_window::post_message(sys::msg_close);
}

std::string error_log()
{
    if (!std::filesystem::exists("ERROR_LOG.dta")) return "";
    std::vector<uint8_t> bytes = test_support::read_file("ERROR_LOG.dta");
    return std::string(bytes.begin(), bytes.end());
}

// Each test runs the game on its own copy of the generated data.
class SampleDataStart : public test_support::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        std::filesystem::copy(std::filesystem::path(MKDATA_GENERATED) / "data", "data",
                              std::filesystem::copy_options::recursive);
        menu_clock_readings = 0;
        files::layer_directory_episode = 0;  // what an earlier test read is not this copy's
    }
    void TearDown() override
    {
        sys::set_file_fault(sys::file_fault::none);
        GameTest::TearDown();
    }
    // The whole run, closed some time after the menu came: exit code 0, no
    // box, nothing logged.
    static void run_into_the_menu(void (*clock_hook)() = close_after_some_menu_clock_readings)
    {
        sys::set_fake_clock_hook(clock_hook);
        EXPECT_EQ(shell::game_main(), 0);
        sys::single_instance_release();
        EXPECT_EQ(record::find("sys.message_box"), "");
        EXPECT_GE(menu_clock_readings, 2000);
        EXPECT_EQ(error_log(), "");
    }
    test_support::temp_folder folder;
};

// The pixels of a picture stored masked in an update file.
std::vector<uint8_t> unmasked_pixels(std::vector<uint8_t> blob)
{
    gfx::picture pic;
    if (!files::unscramble_png(blob.data(), blob.size()) || !gfx::decode_picture(blob.data(), blob.size(), &pic))
        return {};
    return pic.bgra;
}

TEST_F(SampleDataStart, ReachesTheMainMenuWithNothingLogged)
{
    run_into_the_menu();
    // Every music file rests in its stored form after the run.
    for (const auto& entry : std::filesystem::directory_iterator("data/sounds"))
        EXPECT_NE(entry.path().extension(), ".ogg") << entry.path();
}

// The one level record of the generator's update_data1.vku, with its
// layers, as make_level_update takes it.
bool read_sample_level_update(files::level_update* out)
{
    const std::vector<uint8_t> file = test_support::read_file("data/opdata/update_data1.vku");
    files::level_update_file levels;
    const char* why = "";
    int fd = sys::file_open(files::level_update_path, sys::open_read);
    const bool read = fd >= 0 && files::read_level_update(fd, 1, &levels, &why) && levels.records.size() == 1;
    if (fd >= 0) sys::file_close(fd);
    if (!read) return false;
    const files::update_level_record& r = levels.records[0];
    *out = {r.level, r.reset_version, r.graphics_version, {}};
    size_t at = r.data_offset;
    for (int k = 0; k < files::layers_per_level; at += r.layer_size[k], ++k)
        out->layers[k].assign(file.begin() + static_cast<std::ptrdiff_t>(at),
                              file.begin() + static_cast<std::ptrdiff_t>(at + r.layer_size[k]));
    return true;
}

// The generator's update pair, found at start: the progress screen is shown,
// the new layer and pictures are installed and the game starts on them into
// the menu, with nothing logged.
TEST_F(SampleDataStart, AnUpdatePairIsAppliedBeforeTheLoadingStates)
{
    ASSERT_TRUE(mkdata::write_sample_update("."));
    files::level_update level;
    ASSERT_TRUE(read_sample_level_update(&level));
    const std::vector<uint8_t>& new_layer = level.layers[0];

    run_into_the_menu();
    EXPECT_NE(record::find("gfx.font_draw face=ZELFONT_01 height=50").find("Aktualizace grafick"), std::string::npos);

    EXPECT_FALSE(std::filesystem::exists("data/opdata/update_data1.vku"));
    EXPECT_FALSE(std::filesystem::exists("data/opdata/update_data2.vku"));
    EXPECT_EQ(files::read_data_version(), mkdata::sample_data_version);
    ASSERT_TRUE(files::load_key_stream());
    files::texture_slot slot;
    files::layer_directory_episode = 0;
    ASSERT_EQ(files::load_layer_picture(&slot, 1, 0, 1), 0);
    EXPECT_EQ(*gfx::record_gfx::texture_pixels(slot.texture), unmasked_pixels(new_layer));
    files::release_texture_slot(&slot);
    ASSERT_TRUE(files::open_texture_packs());
    int loading = files::find_pack_entry(1, "loading.vkg");
    ASSERT_GE(loading, 0);
    EXPECT_EQ(files::pack_entry(1, loading)->stamp, 2u);
    EXPECT_GE(files::find_pack_entry(1, "update.vkg"), 0);
    files::close_texture_packs();
}

// The start-up up to the data update and the shutdown after it: the window
// is closed before the first frame.
void start_and_close()
{
    sys::record_window::post_message(sys::msg_close);
    EXPECT_EQ(shell::game_main(), 0);
    sys::single_instance_release();
    EXPECT_EQ(record::find("sys.message_box"), "");
}

// While the pack folder refuses changes, every start tries the pack update
// again, but the first level's reset comes once: a position the player saves
// after it stays.
TEST_F(SampleDataStart, AnUpdateWhosePacksCannotBeWrittenResetsTheLevelOnce)
{
    ASSERT_TRUE(mkdata::write_sample_update("."));
    const char* slot = "data/episodes/ep_0001/saves/slot001.vks";
    test_support::write_file(slot, std::vector<uint8_t>(300, 1));
    const std::vector<uint8_t> saved_later(200, 2);

    sys::set_file_fault(sys::file_fault::read_only, "data\\graphic\\");
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        start_and_close();
        EXPECT_NE(error_log().find("texture pack could not be rewritten"), std::string::npos) << error_log();
        EXPECT_FALSE(std::filesystem::exists("data/opdata/update_data1.vku"));
        EXPECT_TRUE(std::filesystem::exists("data/opdata/update_data2.vku"));
        if (start == 0) {
            EXPECT_EQ(std::filesystem::file_size(slot), 0u);
            test_support::write_file(slot, saved_later);
        }
        EXPECT_EQ(test_support::read_file(slot), saved_later);
    }

    sys::set_file_fault(sys::file_fault::none);
    std::filesystem::remove("ERROR_LOG.dta");
    start_and_close();
    EXPECT_EQ(error_log().find("Data update"), std::string::npos) << error_log();
    EXPECT_FALSE(std::filesystem::exists("data/opdata/update_data2.vku"));
    EXPECT_EQ(files::read_data_version(), mkdata::sample_data_version);
    EXPECT_EQ(test_support::read_file(slot), saved_later);
    ASSERT_TRUE(files::open_texture_packs());
    EXPECT_GE(files::find_pack_entry(1, "update.vkg"), 0);
    files::close_texture_packs();
}

// An update that also names a level of an episode this installation does
// not have: that record is passed over with one log line, the rest applied.
TEST_F(SampleDataStart, AnUpdateRecordForAMissingEpisodeIsSkipped)
{
    ASSERT_TRUE(mkdata::write_sample_update("."));
    files::level_update first;
    ASSERT_TRUE(read_sample_level_update(&first));
    files::level_update elsewhere = first;
    elsewhere.level = 99980;  // episode 9999
    test_support::write_file("data/opdata/update_data1.vku",
                             files::make_level_update(mkdata::sample_data_version, {elsewhere, first}));

    start_and_close();
    EXPECT_FALSE(std::filesystem::exists("data/opdata/update_data1.vku"));
    EXPECT_FALSE(std::filesystem::exists("data/opdata/update_data2.vku"));
    EXPECT_EQ(files::read_data_version(), mkdata::sample_data_version);
    // One line, and the separator the shutdown adds after it.
    const std::string log = error_log();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    EXPECT_NE(log.find("episodes that are not installed: 1"), std::string::npos) << log;
    ASSERT_TRUE(files::load_key_stream());
    files::texture_slot picture;
    files::layer_directory_episode = 0;
    ASSERT_EQ(files::load_layer_picture(&picture, 1, 0, 1), 0);
    EXPECT_EQ(*gfx::record_gfx::texture_pixels(picture.texture), unmasked_pixels(first.layers[0]));
    files::release_texture_slot(&picture);
}

int video_texture_id = 0;
void note_video_texture_and_close_in_menu()
{
    if (shell::game_state == shell::state_intro_frames)
        video_texture_id = gfx::record_gfx::texture_id(screens::video_texture.texture);
    close_after_some_menu_clock_readings();
}

// A fresh installation without a settings file plays the whole intro with
// its music, and the menu follows.
TEST_F(SampleDataStart, WithoutASettingsFileTheIntroPlaysIntoTheMenu)
{
    std::filesystem::remove("data/opdata/setting.vkd");
    video_texture_id = 0;
    run_into_the_menu(note_video_texture_and_close_in_menu);
    EXPECT_NE(record::find("snd.stream_create path=data\\sounds\\q04.ogg loop=0"), "");
    ASSERT_NE(video_texture_id, 0);
    std::string texture = " tex=" + std::to_string(video_texture_id) + " ";
    int frames = 0;
    for (const std::string& l : record::lines())
        if (l.rfind("gfx.draw ", 0) == 0 && l.find(texture) != std::string::npos) ++frames;
    EXPECT_EQ(frames, mkdata::intro_frame_count);
    EXPECT_TRUE(std::filesystem::exists("data/opdata/setting.vkd"));
}

}  // namespace
