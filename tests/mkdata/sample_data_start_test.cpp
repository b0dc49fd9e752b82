// The game started on the generated sample data, on the recording back ends:
// through both loading states into the main menu, a while in the menu, then the
// window closes. No box, nothing in the error log, exit code 0.
#include <gtest/gtest.h>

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

// The generator's update pair, found at start: the progress screen is shown,
// the new layer and pictures are installed and the game starts on them into
// the menu, with nothing logged.
TEST_F(SampleDataStart, AnUpdatePairIsAppliedBeforeTheLoadingStates)
{
    ASSERT_TRUE(mkdata::write_sample_update("."));
    std::vector<uint8_t> update1 = test_support::read_file("data/opdata/update_data1.vku");
    files::level_update_file levels;
    int fd = sys::file_open(files::level_update_path, sys::open_read);
    const char* why = "";
    ASSERT_TRUE(files::read_level_update(fd, 1, &levels, &why)) << why;
    sys::file_close(fd);
    const files::update_level_record& r = levels.records.at(0);
    std::vector<uint8_t> new_layer(update1.begin() + r.data_offset, update1.begin() + r.data_offset + r.layer_size[0]);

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
