/*
 * Builds layer files with the same helpers whose output the game's reader has to undo, then checks
 * how files::load_layer_picture finds one level's layer through the masked directory. A layer file
 * holds a 10-byte header and the stream position to start from. Then come sixty 32-bit directory
 * values, an offset and five layer sizes for each of ten levels. The scrambled pictures follow
 * back to back from byte 251. The directory is held in globals for one episode at a time. Loading
 * the same layer again is served from the slot, with no file read.
 */
#include "files/layer_pictures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/error_log.h"
#include "files/key_stream.h"
#include "files/texture_cache.h"
#include "platform/record/record_log.h"
#include "tests/support/game_fixture.h"
#include "tests/support/level_fixtures.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::error_log_text;
using test_support::test_key;
using test_support::write_file;

// The ten bytes each generated file starts with; the directory test compares them back byte for
// byte.
const uint8_t header[10] = {'L', 'A', 'Y', 'E', 'R', 'S', 0, 1, 2, 3};

// Level l, layer k: a picture of (l + k + 1) x (l + 1) pixels.
std::vector<uint8_t> layer_png(int l, int k)
{
    // An opaque colour whose low bits are l * 16 + k, so each picture in the file differs from the
    // others.
    uint32_t colour = 0xFF000000u | static_cast<uint32_t>(l * 16 + k);
    std::vector<uint8_t> png = test_support::make_png(l + k + 1, l + 1, colour);
    // Scrambled with a byte that differs per layer, l * 20 + k, e.g. 62 for level 3 layer 2.
    files::scramble_png(png.data(), png.size(), static_cast<uint8_t>(l * 20 + k));
    return png;
}

std::vector<uint8_t> layer_file()
{
    std::array<files::level_layer_blobs, 10> levels;
    // Layer numbers run 1 to 5 while the array index runs 0 to 4, so array slot k holds layer k +
    // 1.
    for (int l = 0; l < 10; l++)
        for (int k = 0; k < 5; k++) levels[l][k] = layer_png(l, k + 1);
    return files::make_layer_file(header, 250, levels);
}

// The record log's line for a texture made from memory; it carries the decoded picture's size,
// which the tests search for.
std::string texture_line() { return record::find("gfx.texture_from_memory"); }

class LayerPicturesTest : public test_support::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        test_support::write_key_file();
        ASSERT_TRUE(files::load_key_stream());
        // The held directory is a global; clearing its episode keeps one test from reusing the
        // directory another test loaded.
        files::layer_directory_episode = 0;
        shell::error_log_used = 0;
    }
    void TearDown() override
    {
        files::release_texture_slot(&slot);
        GameTest::TearDown();
    }
    test_support::temp_folder folder;
    files::texture_slot slot;
};

TEST_F(LayerPicturesTest, DirectoryIsOffsetByTheProductOfThreeStreamBytes)
{
    std::array<files::level_layer_blobs, 10> levels;
    uint32_t plain[60];
    // The first layer starts at 251: 10 header bytes, the start position byte and 60 four-byte
    // values.
    uint32_t at = 251;
    for (int l = 0; l < 10; l++) {
        plain[l * 6] = at;
        for (int k = 0; k < 5; k++) {
            // Level l's layer k gets l * 3 + k bytes of value l, so sizes run from 0 to 31 and
            // level 0's first layer is empty.
            levels[l][k].assign(static_cast<size_t>(l * 3 + k), static_cast<uint8_t>(l));
            plain[l * 6 + 1 + k] = static_cast<uint32_t>(l * 3 + k);
            at += plain[l * 6 + 1 + k];
        }
    }
    std::vector<uint8_t> file = files::make_layer_file(header, 250, levels);
    ASSERT_EQ(file.size(), at);
    EXPECT_EQ(std::memcmp(file.data(), header, 10), 0);
    EXPECT_EQ(file[10], 250);
    for (int i = 0; i < 60; i++) {
        uint32_t product = 1;
        // Each stored value is the plain one plus the product of three stream bytes from position
        // 250 + 3i. Value 0 uses positions 250 to 252, and value 59 uses 427 to 429. The sum and
        // the product wrap modulo 2^32 as uint32_t arithmetic.
        for (int j = 0; j < 3; j++) product *= test_key(250 + 3 * i + j);
        uint32_t stored;
        std::memcpy(&stored, file.data() + 11 + 4 * i, 4);
        ASSERT_EQ(stored, plain[i] + product) << "value " << i;
    }

    write_file("data/episodes/ep_0001/gdata1.vkd", file);
    ASSERT_TRUE(files::load_layer_directory(1));
    EXPECT_EQ(files::layer_directory_episode, 1);
    EXPECT_EQ(files::layer_directory[0].offset, 251u);
    // plain[54] is level 9's offset, and its layer 5 is 9 * 3 + 4 = 31 bytes.
    EXPECT_EQ(files::layer_directory[9].offset, plain[54]);
    EXPECT_EQ(files::layer_directory[9].layer_size[4], 31u);
}

TEST_F(LayerPicturesTest, LayerIsFoundBehindTheLevelsEarlierLayers)
{
    write_file("data/episodes/ep_0001/gdata1.vkd", layer_file());
    EXPECT_EQ(files::load_layer_picture(&slot, 1, 3, 2), 0);
    // Level 3 layer 2 came from layer_png(3, 2): (3 + 2 + 1) x (3 + 1) = 6 x 4, read after level
    // 3's layer 1 bytes.
    EXPECT_NE(texture_line().find("size=6x4"), std::string::npos) << texture_line();
    EXPECT_STREQ(slot.name, "data\\episodes\\ep_0001\\levels\\03_layer2.png");

    // The same layer again is the cached texture, the file is not read.
    std::remove("data/episodes/ep_0001/gdata1.vkd");
    // Cleared so the count below sees only the second load.
    record::clear();
    EXPECT_EQ(files::load_layer_picture(&slot, 1, 3, 2), 0);
    EXPECT_EQ(record::count("gfx.texture_from_memory"), 0);
}

TEST_F(LayerPicturesTest, DirectoryIsReadOncePerEpisode)
{
    write_file("data/episodes/ep_0001/gdata1.vkd", layer_file());
    write_file("data/episodes/ep_0002/gdata1.vkd", layer_file());
    ASSERT_EQ(files::load_layer_picture(&slot, 1, 0, 1), 0);

    // A damaged directory on disk does not matter while episode 1's is held.
    std::vector<uint8_t> damaged = layer_file();
    // Bytes 11 to 250 are the whole masked directory.
    std::fill(damaged.begin() + 11, damaged.begin() + 251, 0xFF);
    write_file("data/episodes/ep_0001/gdata1.vkd", damaged);
    record::clear();
    EXPECT_EQ(files::load_layer_picture(&slot, 1, 9, 5), 0);
    // Level 9 layer 5 is (9 + 5 + 1) x (9 + 1) = 15 x 10, read through the directory still held
    // from the first load.
    EXPECT_NE(texture_line().find("size=15x10"), std::string::npos) << texture_line();

    EXPECT_EQ(files::load_layer_picture(&slot, 2, 1, 1), 0);
    EXPECT_EQ(files::layer_directory_episode, 2);
    // Back to episode 1: its directory is read again, now the damaged one.
    EXPECT_EQ(files::load_layer_picture(&slot, 1, 9, 5), 1);
    EXPECT_FALSE(slot.loaded);
}

TEST_F(LayerPicturesTest, DirectoryPointingPastTheFileIsRefused)
{
    std::vector<uint8_t> file = layer_file();
    file.resize(file.size() - 1);  // level 9's layer 5 now ends past the file
    write_file("data/episodes/ep_0001/gdata1.vkd", file);
    ASSERT_EQ(files::load_layer_picture(&slot, 1, 9, 4), 0);
    EXPECT_EQ(files::load_layer_picture(&slot, 1, 9, 5), 1);
    EXPECT_FALSE(slot.loaded) << "a refused layer leaves the slot empty";
    EXPECT_NE(error_log_text().find("Layer file \"data\\episodes\\ep_0001\\gdata1.vkd\", level 9 layer 5 refused: "
                                    "directory points past the end of the file"),
              std::string::npos);

    // An offset near 4 GB does not wrap around to the start of the file.
    uint32_t values[60];
    std::memcpy(values, file.data() + 11, sizeof values);
    // Unmasking, editing one plain value and masking again keeps the other 59 values valid.
    files::unmask_layer_directory(values, file[10]);
    // Level 2's offset, 16 below 2^32. With layer 3's position added, the end passes 2^32, and the
    // load is expected to fail rather than read at a wrapped position.
    values[2 * 6] = 0xFFFFFFF0u;
    files::mask_layer_directory(values, file[10]);
    std::memcpy(file.data() + 11, values, sizeof values);
    write_file("data/episodes/ep_0002/gdata1.vkd", file);
    EXPECT_EQ(files::load_layer_picture(&slot, 2, 2, 3), 1);

    EXPECT_EQ(files::load_layer_picture(&slot, 3, 0, 1), 1) << "no file";
    // A failed directory load leaves no episode's directory held.
    EXPECT_EQ(files::layer_directory_episode, 0);
    // 250 bytes end before the directory, which needs bytes up to 251.
    write_file("data/episodes/ep_0003/gdata1.vkd", std::vector<uint8_t>(250, 0));
    EXPECT_FALSE(files::load_layer_directory(3)) << "no room for the directory";
    EXPECT_EQ(test_support::error_log_lines(), 4);
}

}  // namespace
