/*
 * Settings live in a fixed 37-byte little-endian file whose fields load into globals in files and
 * into shell::resolution_index. These tests write the file by hand, call load_settings and check
 * each global, then call save_settings and compare the bytes written. A missing or short file
 * leaves the missing fields at their defaults. A longer file keeps its extra bytes when saved.
 * Values out of range are clamped in memory only.
 */
#include "files/settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/device.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::read_file;
using test_support::write_file;

const char* const path = "data/opdata/setting.vkd";

// A file with every field set apart from its default, laid out by hand.
const std::vector<uint8_t> sample = {
    0,                       // language
    1,                       // push_needs_ctrl
    7,                       // stored_byte_2
    200, 0, 0, 0,            // sound_volume
    0x10, 0x01, 0, 0,        // music_fade_ceiling 272
    5,                       // resolution_index
    9,                       // stored_byte_12
    0x78, 0x56, 0x34, 0x12,  // install_stamp
    1, 1, 0,                 // show steps, best, time
    90, 0, 0, 0,             // music_slider
    180, 0, 0, 0,            // sound_slider
    1,                       // skip_intro
    0,                       // stored_byte_29
    1,                       // screenshot_half
    100,                     // jpg_quality
    0xFF, 0xFF, 0xFF, 0xFF,  // cached_level_key -1
    1,                       // screenshot_bmp
};

class SettingsTest : public ::testing::Test {
protected:
    // Creates the folder before each test, because save_settings is expected to succeed, and
    // loading alone creates nothing.
    void SetUp() override { std::filesystem::create_directories("data/opdata"); }
    test_support::temp_folder folder;
};

TEST_F(SettingsTest, ReadsEveryFieldAtItsOffset)
{
    // Guards the hand layout: offsets in the other tests assume exactly 37 bytes.
    ASSERT_EQ(sample.size(), 37u);
    write_file(path, sample);
    files::load_settings();
    EXPECT_EQ(files::language, 0);
    EXPECT_EQ(files::push_needs_ctrl, 1);
    EXPECT_EQ(files::stored_byte_2, 7);
    EXPECT_EQ(files::sound_volume, 200);
    // 0x10, 0x01 read low byte first give 0x0110 = 272.
    EXPECT_EQ(files::music_fade_ceiling, 272);
    EXPECT_EQ(shell::resolution_index, 5);
    EXPECT_EQ(files::stored_byte_12, 9);
    EXPECT_EQ(files::install_stamp, 0x12345678u);
    EXPECT_EQ(files::setting_show_steps, 1);
    EXPECT_EQ(files::setting_show_best, 1);
    EXPECT_EQ(files::setting_show_time, 0);
    EXPECT_EQ(files::music_slider, 90);
    EXPECT_EQ(files::sound_slider, 180);
    EXPECT_EQ(files::skip_intro, 1);
    EXPECT_EQ(files::stored_byte_29, 0);
    EXPECT_EQ(files::screenshot_half, 1);
    EXPECT_EQ(files::jpg_quality, 100);
    // Four 0xFF bytes read as a signed int32 give -1.
    EXPECT_EQ(files::cached_level_key, -1);
    EXPECT_EQ(files::screenshot_bmp, 1);
}

TEST_F(SettingsTest, SaveWritesTheSame37Bytes)
{
    write_file(path, sample);
    files::load_settings();
    // Removing the file makes the save write all 37 bytes from memory, with nothing patched in
    // place.
    std::filesystem::remove(path);
    ASSERT_TRUE(files::save_settings());
    EXPECT_EQ(read_file(path), sample);
}

TEST_F(SettingsTest, LongerFileKeepsItsTail)
{
    std::vector<uint8_t> longer(37, 0);
    longer.insert(longer.end(), {0xAA, 0xBB, 0xCC});
    write_file(path, longer);
    files::load_settings();
    files::cached_level_key = 12;
    ASSERT_TRUE(files::save_settings());
    std::vector<uint8_t> now = read_file(path);
    ASSERT_EQ(now.size(), 40u);
    // cached_level_key is the int32 at bytes 32 to 35; bytes 37 to 39 lie past every field and are
    // written back unchanged.
    EXPECT_EQ(now[32], 12);
    EXPECT_EQ(now[37], 0xAA);
    EXPECT_EQ(now[39], 0xCC);
}

TEST_F(SettingsTest, MissingFileGivesDefaultsAndAudibleSound)
{
    // Non-default values are set first, so the checks show that loading a missing file resets
    // them.
    files::language = 0;
    files::cached_level_key = 3;
    files::load_settings();
    EXPECT_EQ(files::language, 1);
    EXPECT_EQ(files::cached_level_key, -1);
    // The defaults are 252 for the fade ceiling, 255 for the resolution index and 70 for JPEG
    // quality.
    EXPECT_EQ(files::music_fade_ceiling, 252);
    EXPECT_EQ(shell::resolution_index, 255);
    EXPECT_EQ(files::jpg_quality, 70);
    EXPECT_GT(files::sound_volume, 0);
    EXPECT_FALSE(std::filesystem::exists(path)) << "reading creates nothing";
    ASSERT_TRUE(files::save_settings());
    EXPECT_EQ(read_file(path).size(), 37u);
}

TEST_F(SettingsTest, ShortFileLeavesTheRestAtDefaults)
{
    // Five bytes cover three single-byte fields and half of sound_volume, so only its low 16 bits
    // are checked.
    write_file(path, {0, 1, 2, 100, 0});  // sound_volume cut after two bytes
    files::load_settings();
    EXPECT_EQ(files::language, 0);
    EXPECT_EQ(files::push_needs_ctrl, 1);
    EXPECT_EQ(files::sound_volume & 0xFFFF, 100);
    EXPECT_EQ(files::music_fade_ceiling, 252);
    // The default for stored_byte_29 is 1, not the 0 of the sample file.
    EXPECT_EQ(files::stored_byte_29, 1);
}

TEST_F(SettingsTest, OutOfRangeValuesAreKeptInRangeInMemoryOnly)
{
    std::vector<uint8_t> odd = sample;
    odd[0] = 7;                                                     // language
    odd[3] = 0x00, odd[4] = 0x10, odd[5] = 0, odd[6] = 0;           // sound_volume 4096
    odd[20] = 0xFB, odd[21] = 0xFF, odd[22] = 0xFF, odd[23] = 0xFF;  // music_slider -5
    odd[24] = 0xF4, odd[25] = 0x01;                                 // sound_slider 500
    // 0x85 read as a signed byte is -123.
    odd[31] = 0x85;                                                 // jpg_quality -123
    write_file(path, odd);
    files::load_settings();
    // Clamping gives language 7 → 1, volume 4096 → 255, music slider -5 → 0, sound slider 500 →
    // 180 and JPEG quality -123 → 20.
    EXPECT_EQ(files::language, 1);
    EXPECT_EQ(files::sound_volume, 255);
    EXPECT_EQ(files::music_slider, 0);
    EXPECT_EQ(files::sound_slider, 180);
    EXPECT_EQ(files::jpg_quality, 20);
    // The file keeps the raw values; clamping happens only in memory.
    EXPECT_EQ(read_file(path), odd);

    // Quality 5 is also below the lowest allowed value and is raised to 20.
    odd[31] = 5;
    write_file(path, odd);
    files::load_settings();
    EXPECT_EQ(files::jpg_quality, 20);
}

}  // namespace
