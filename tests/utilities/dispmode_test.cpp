// Dispmode's rules on game folders of their own: what it reads from byte 11
// of either game's settings file, and what it writes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dispmode/resolution_setting.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::read_file;
using test_support::write_file;

const char game_file[] = "data/opdata/setting.vkd";
const char sibling_file[] = "data/rooms/setting.rzd";

// A 37-byte settings file whose bytes are all different from byte 11's
// candidates, with `stored` at offset 11.
std::vector<uint8_t> settings_with(uint8_t stored)
{
    std::vector<uint8_t> bytes(37);
    for (size_t i = 0; i < bytes.size(); i++) bytes[i] = static_cast<uint8_t>(100 + i);
    bytes[11] = stored;
    return bytes;
}

class DispmodeTest : public ::testing::Test {
protected:
    test_support::temp_folder folder;

    // Starts as the dialog does.
    static int32_t start()
    {
        dispmode::resolution_entry_count = dispmode::read_resolution_setting();
        return dispmode::resolution_entry_count;
    }
    // Save & Exit with the list showing `row`.
    static void save(int row)
    {
        dispmode::selected_resolution = static_cast<uint8_t>(row);
        dispmode::write_resolution_setting();
    }
};

TEST_F(DispmodeTest, ListTextsAreTheGameRowsInOrder)
{
    const char* const expected[21] = {"800x600",   "1024x768",  "1280x720",  "1280x800",  "1280x960",  "1280x1024",
                                      "1360x768",  "1360x1024", "1366x768",  "1440x900",  "1440x960",  "1600x900",
                                      "1600x1200", "1680x1050", "1680x1200", "1920x1080", "1920x1200", "2560x1440",
                                      "2560x1600", "3840x2160", "4096x2160"};
    for (int row = 0; row < 21; row++) {
        char text[16];
        dispmode::resolution_text(row, text, sizeof text);
        EXPECT_STREQ(text, expected[row]) << row;
    }
    char text[16] = "x";
    dispmode::resolution_text(21, text, sizeof text);
    EXPECT_STREQ(text, "");
}

TEST_F(DispmodeTest, ReadsTheStoredRowOfEitherGame)
{
    struct row {
        const char* file;
        uint8_t stored;
        int32_t count;
        uint8_t shown;
        const char* game;
    };
    const row rows[] = {
        {game_file, 15, 21, 15, "Tessmor Lumarindale"},
        {game_file, 20, 21, 20, "Tessmor Lumarindale"},
        // Past the list, the desktop size and automatic all show the first row.
        {game_file, 21, 21, 0, "Tessmor Lumarindale"},
        {game_file, 254, 21, 0, "Tessmor Lumarindale"},
        {game_file, 255, 21, 0, "Tessmor Lumarindale"},
        {sibling_file, 18, 19, 18, "Tessmor X"},
        {sibling_file, 19, 19, 0, "Tessmor X"},
    };
    for (const row& r : rows) {
        std::filesystem::remove_all("data");
        write_file(r.file, settings_with(r.stored));
        EXPECT_EQ(start(), r.count) << r.file << " " << int(r.stored);
        EXPECT_EQ(dispmode::selected_resolution, r.shown) << r.file << " " << int(r.stored);
        EXPECT_STREQ(dispmode::game_name(r.count), r.game);
    }
}

TEST_F(DispmodeTest, ThisGameWinsWhenBothFilesExist)
{
    write_file(game_file, settings_with(3));
    write_file(sibling_file, settings_with(4));
    EXPECT_EQ(start(), 21);
    EXPECT_EQ(dispmode::selected_resolution, 3);
    dispmode::choose_resolution(17);
    save(17);
    EXPECT_EQ(read_file(game_file)[11], 17);
    EXPECT_EQ(read_file(sibling_file), settings_with(4));
}

TEST_F(DispmodeTest, ChosenRowWritesByteElevenAndNothingElse)
{
    write_file(game_file, settings_with(15));
    ASSERT_EQ(start(), 21);
    dispmode::choose_resolution(17);
    save(17);
    std::vector<uint8_t> expected = settings_with(17);
    EXPECT_EQ(read_file(game_file), expected);

    // A longer file keeps its tail; nothing is truncated.
    std::vector<uint8_t> longer = settings_with(2);
    longer.resize(60, 7);
    write_file(game_file, longer);
    ASSERT_EQ(start(), 21);
    dispmode::choose_resolution(9);
    save(9);
    longer[11] = 9;
    EXPECT_EQ(read_file(game_file), longer);
}

TEST_F(DispmodeTest, DesktopSizeAndAutomaticStayUnlessARowIsPicked)
{
    for (uint8_t stored : {254, 255}) {
        write_file(game_file, settings_with(stored));
        ASSERT_EQ(start(), 21);
        save(dispmode::selected_resolution);  // untouched: the first row shown
        EXPECT_EQ(read_file(game_file), settings_with(stored)) << int(stored);

        ASSERT_EQ(start(), 21);
        dispmode::choose_resolution(0);  // the player picks the row shown
        save(0);
        EXPECT_EQ(read_file(game_file), settings_with(0)) << int(stored);
    }
}

TEST_F(DispmodeTest, WritesNothingItShouldNot)
{
    // Neither file: count 0, and nothing is created.
    EXPECT_EQ(start(), 0);
    EXPECT_STREQ(dispmode::game_name(0), "");
    save(3);
    EXPECT_FALSE(std::filesystem::exists("data"));

    // The sibling's file at the start, this game's at the save: another game.
    write_file(sibling_file, settings_with(5));
    ASSERT_EQ(start(), 19);
    write_file(game_file, settings_with(6));
    dispmode::choose_resolution(7);
    save(7);
    EXPECT_EQ(read_file(game_file), settings_with(6));
    EXPECT_EQ(read_file(sibling_file), settings_with(5));

    // No selection (255) and a row past the sibling's list.
    std::filesystem::remove(game_file);
    ASSERT_EQ(start(), 19);
    dispmode::choose_resolution(-1);
    save(255);
    dispmode::choose_resolution(20);
    save(20);
    EXPECT_EQ(read_file(sibling_file), settings_with(5));

    // The file gone by the time of the save: not created again.
    std::filesystem::remove(sibling_file);
    dispmode::choose_resolution(2);
    save(2);
    EXPECT_FALSE(std::filesystem::exists(sibling_file));
}

}  // namespace
