/*
 * Tests how screenshots are named and saved. Naming depends on a scan of the screenshots folder by
 * init_screenshot_numbers, which sets one counter per format: index 0 for JPEG and index 1 for
 * BMP. make_screenshot_name then builds backslash-separated names, with plain scr_ names in menus
 * and separate level_NNN_ counters in the play state. take_screenshot copies the back buffer
 * filled by make_display and writes it as JPEG or BMP, at full or half size. The tests then decode
 * the saved file and check its colours.
 */
#include "shell/screenshot.h"

#include <gtest/gtest.h>

#include "audio/sound_bank.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "core/current_level.h"
#include "files/settings.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/picture_decode.h"
#include "shell/device.h"
#include "shell/frame_dispatch.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

// Creates a one-byte file; only its name matters to the counter scan.
void touch(const std::string& path) { std::ofstream(path).put('x'); }

class ScreenshotTest : public test_support::GameTest {
protected:
    // Frame dispatch is set up and the state is set to the main menu so names use the plain scr_
    // counters; TearDown sets the state back to loading.
    void SetUp() override
    {
        GameTest::SetUp();
        shell::init_frame_dispatch();
        shell::game_state = shell::state_main_menu;
        files::reset_settings();
    }
    void TearDown() override
    {
        shell::game_state = shell::state_loading;
        GameTest::TearDown();
    }
    test_support::temp_folder folder;
};

TEST_F(ScreenshotTest, NumbersContinueFromTheFilesThere)
{
    std::filesystem::create_directory("screenshots");
    for (int n = 1; n <= 5; n++) touch("screenshots/scr_00" + std::to_string(n) + ".jpg");
    touch("screenshots/level_014_scr_001.bmp");
    // The scan finds scr_001 to scr_005.jpg, so the JPEG counter resumes at 6. The level-named BMP
    // does not feed the plain BMP counter, which starts at 1.
    shell::init_screenshot_numbers();
    EXPECT_STREQ(shell::make_screenshot_name("jpg"), "screenshots\\scr_006.jpg");
    EXPECT_STREQ(shell::make_screenshot_name("jpg"), "screenshots\\scr_007.jpg");
    EXPECT_STREQ(shell::make_screenshot_name("bmp"), "screenshots\\scr_001.bmp");

    // In play, the level's counters: episode 2, level index 3 is level 14.
    shell::game_state = shell::state_play;
    level::selected_episode = 2;
    level::level_index = 3;
    // The existing level_014_scr_001.bmp makes this level's BMP counter start at 2. The level's
    // JPEG counter is kept apart and starts at 1.
    EXPECT_STREQ(shell::make_screenshot_name("bmp"), "screenshots\\level_014_scr_002.bmp");
    EXPECT_STREQ(shell::make_screenshot_name("jpg"), "screenshots\\level_014_scr_001.jpg");
    level::selected_episode = 101;
    level::level_index = 5;
    // The expected name is level_1000, so the three-digit width is a minimum and four digits are
    // written in full.
    EXPECT_STREQ(shell::make_screenshot_name("jpg"), "screenshots\\level_1000_scr_001.jpg");
}

TEST_F(ScreenshotTest, NumbersWrapAfter998)
{
    shell::init_screenshot_numbers();
    // Index 0 is the JPEG counter. At 998 it hands out that number once and then wraps back to 1.
    shell::screenshot_numbers[0] = 998;
    EXPECT_STREQ(shell::make_screenshot_name("jpg"), "screenshots\\scr_998.jpg");
    EXPECT_STREQ(shell::make_screenshot_name("jpg"), "screenshots\\scr_001.jpg");

    std::filesystem::create_directory("screenshots");
    char name[64];
    for (int n = 1; n <= 998; n++) {
        snprintf(name, sizeof name, "screenshots/scr_%.3d.bmp", n);
        touch(name);
    }
    // Every number from 1 to 998 is already taken by a BMP, so the scan leaves the BMP counter
    // (index 1) at 1.
    shell::init_screenshot_numbers();
    EXPECT_EQ(shell::screenshot_numbers[1], 1);
}

class TakeScreenshotTest : public ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        shell::init_screenshot_numbers();
    }
    // A display whose left half has one colour and right half another.
    static void make_display(int width, int height)
    {
        shell::display_width = width;
        shell::display_height = height;
        gfx::device_create(nullptr, {width, height, 0});
        gfx::locked_rect back;
        ASSERT_TRUE(gfx::surface_lock(gfx::back_buffer_surface(), &back));
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++) {
                // Each pixel takes 4 bytes in blue, green, red, alpha order, and rows are found
                // through the surface pitch. The left half is (200,100,50) and the right half is
                // (10,20,240).
                uint8_t* p = back.bits + y * back.pitch + x * 4;
                bool left = x < width / 2;
                p[0] = left ? 200 : 10;
                p[1] = left ? 100 : 20;
                p[2] = left ? 50 : 240;
                p[3] = 255;
            }
        gfx::surface_unlock(gfx::back_buffer_surface());
    }
    void TearDown() override
    {
        gfx::device_release();
        ScreenshotTest::TearDown();
    }

    static gfx::picture decode(const std::string& path)
    {
        std::vector<uint8_t> bytes = test_support::read_file(path);
        gfx::picture pic;
        EXPECT_TRUE(gfx::decode_picture(bytes.data(), bytes.size(), &pic)) << path;
        return pic;
    }
    static void expect_near(const gfx::picture& pic, int x, int y, int b, int g, int r)
    {
        // Reads the decoded picture in the same B, G, R order; the tolerance of 4 absorbs the loss
        // from JPEG compression.
        const uint8_t* p = pic.bgra.data() + (static_cast<size_t>(y) * pic.width + x) * 4;
        EXPECT_NEAR(p[0], b, 4) << x << "," << y;
        EXPECT_NEAR(p[1], g, 4) << x << "," << y;
        EXPECT_NEAR(p[2], r, 4) << x << "," << y;
    }
};

TEST_F(TakeScreenshotTest, JpegAtFullAndHalfSize)
{
    make_display(1366, 768);
    std::filesystem::create_directory("screenshots");
    files::jpg_quality = 100;
    ASSERT_TRUE(shell::take_screenshot());
    gfx::picture full = decode("screenshots/scr_001.jpg");
    EXPECT_EQ(full.width, 1366);
    EXPECT_EQ(full.height, 768);
    expect_near(full, 10, 10, 200, 100, 50);
    expect_near(full, 1300, 700, 10, 20, 240);

    files::screenshot_half = 1;
    ASSERT_TRUE(shell::take_screenshot());
    // Two copies out of surface 0 are recorded, one per screenshot, and the one found carries the
    // full 1366x768 display size.
    EXPECT_EQ(record::count("gfx.surface_copy from=0"), 2);
    EXPECT_EQ(record::find("gfx.surface_copy from=0").find("size=1366x768") != std::string::npos, true);
    gfx::picture half = decode("screenshots/scr_002.jpg");
    // Halving divides each side by two, so 1366x768 becomes 683x384, and the sample points are
    // scaled to match.
    EXPECT_EQ(half.width, 683);
    EXPECT_EQ(half.height, 384);
    expect_near(half, 5, 5, 200, 100, 50);
    expect_near(half, 680, 380, 10, 20, 240);
}

TEST_F(TakeScreenshotTest, BmpInPlayUsesTheLevelCounter)
{
    make_display(160, 90);
    std::filesystem::create_directory("screenshots");
    files::screenshot_bmp = 1;
    shell::game_state = shell::state_play;
    level::selected_episode = 3;
    level::level_index = 9;
    ASSERT_TRUE(shell::take_screenshot());
    // Episode 3 with index 9 names level 30, and that level's BMP counter starts at 1 in the empty
    // folder.
    gfx::picture pic = decode("screenshots/level_030_scr_001.bmp");
    EXPECT_EQ(pic.width, 160);
    expect_near(pic, 0, 0, 200, 100, 50);
}

TEST_F(TakeScreenshotTest, MissingFolderFailsAndIsNotCreated)
{
    make_display(160, 90);
    // Full volume and a file named w028.wav let the failure sample load and play, so each play is
    // recorded.
    files::sound_volume = 255;
    std::filesystem::create_directories("data/sounds");
    { std::ofstream("data/sounds/w028.wav") << "RIFF"; }
    audio::init_audio();
    // Drops the records made during set-up so only the two screenshot attempts are counted.
    record::clear();
    EXPECT_FALSE(shell::take_screenshot());
    files::screenshot_bmp = 1;
    EXPECT_FALSE(shell::take_screenshot());
    EXPECT_FALSE(std::filesystem::exists("screenshots"));
    // Each failure is told by sample 28.
    int failure_sounds = 0;
    for (const std::string& line : record::lines())
        if (line.rfind("snd.play ", 0) == 0 && line.find("w028.wav") != std::string::npos) failure_sounds++;
    EXPECT_EQ(failure_sounds, 2);
    // Both numbers were used up: the JPEG once compressed, the BMP at once.
    EXPECT_EQ(shell::screenshot_numbers[0], 2);
    EXPECT_EQ(shell::screenshot_numbers[1], 2);
}

}  // namespace
