/*
 * Tests the texture cache, which fills a texture_slot from the three opened packs, from an
 * episode's gdata2.vkd, from loose files or from memory, and which the recording graphics back end
 * makes visible as logged "gfx." lines. A slot that already holds the asked-for name is a cache
 * hit and makes no call. A different name releases the old texture before the new one is made.
 * Each pack miss adds one line to ERROR_LOG.dta before the loose-file fallback. The fixture builds
 * and opens the packs, then zeroes the error-log counter and the recording, so every test starts
 * with no lines.
 */
#include "files/texture_cache.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/error_log.h"
#include "files/background_images.h"
#include "files/key_stream.h"
#include "files/texture_packs.h"
#include "tests/support/game_fixture.h"
#include "tests/support/level_fixtures.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_folder.h"

namespace {

using files::pack_picture;
using files::texture_slot;
using test_support::write_file;

// The PNG is always 2 rows high, so the width alone sets the "size=Wx2" that the recorded creation
// lines expect, e.g. width 4 gives size=4x2.
std::vector<uint8_t> masked_png(int width, uint8_t start)
{
    std::vector<uint8_t> png = test_support::make_png(width, 2, 0xFF405060);
    files::scramble_png(png.data(), png.size(), start);
    return png;
}

// The BMP is 3 rows high, so masked_bmp(5, ...) appears as "size=5x3" once decoded.
std::vector<uint8_t> masked_bmp(int width, uint8_t start)
{
    std::vector<uint8_t> bmp = test_support::make_bmp(width, 3, 0xFF405060);
    files::scramble_bmp(bmp.data(), bmp.size(), start);
    return bmp;
}

// Log lines in ERROR_LOG.dta.
int log_lines()
{
    // Reads the file again on every call, so the count covers every line written since the test
    // began and grows from one check to the next.
    std::vector<uint8_t> log = test_support::read_file("ERROR_LOG.dta");
    int n = 0;
    for (uint8_t c : log) n += c == '\n';
    return n;
}

// "tex=N" of a texture as the recording back end logs it.
std::string tex(const gfx::texture* t) { return "tex=" + std::to_string(gfx::record_gfx::texture_id(t)); }

// Searches the whole log as one string, so the text may span any part of a line.
bool log_mentions(const char* text)
{
    std::vector<uint8_t> log = test_support::read_file("ERROR_LOG.dta");
    return std::string(log.begin(), log.end()).find(text) != std::string::npos;
}

// Each test gets its own temporary folder holding the three packs, opened before the body runs and
// closed after it.
class TextureCacheTest : public test_support::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // The key stream is loaded before any pack is built, because the pictures put into pack 1
        // and pack 3 are scrambled.
        test_support::write_key_file();
        ASSERT_TRUE(files::load_key_stream());
        // Each tuple gives name, image type (0 for the PNGs, 1 for the BMP), stamp, mask and data.
        // pack1 holds a.vkg, b.vkg and sky.vkg.
        write_file("data/graphic/pack1.vkd", files::make_texture_pack({{"a.vkg", 0, 0, 0x55, masked_png(4, 10)},
                                                                       {"b.vkg", 1, 0, 0x66, masked_bmp(5, 250)},
                                                                       {"sky.vkg", 0, 0, 0, masked_png(6, 1)}}));
        // pack2 is empty and pack3 holds only page1.vkg, the entry that the book test reaches with
        // which 0.
        write_file("data/graphic/pack2.vkd", files::make_texture_pack({}));
        write_file("data/graphic/pack3.vkd", files::make_texture_pack({{"page1.vkg", 0, 0, 0, masked_png(7, 99)}}));
        ASSERT_TRUE(files::open_texture_packs());
        // Opening the packs may already have logged or recorded something, so both are reset here
        // and the tests count only their own lines.
        shell::error_log_used = 0;
        record::clear();
    }
    void TearDown() override
    {
        // The packs are closed so that the next test's open_texture_packs starts from closed
        // packs.
        files::close_texture_packs();
        GameTest::TearDown();
    }
    test_support::temp_folder folder;
};

TEST_F(TextureCacheTest, Basename)
{
    // The basename is whatever follows the last backslash, so a path that ends in a backslash
    // gives the empty string, and a path with no backslash is returned whole.
    EXPECT_STREQ(files::get_file_basename("data\\graphic\\a.vkg"), "a.vkg");
    EXPECT_STREQ(files::get_file_basename("a.vkg"), "a.vkg");
    EXPECT_STREQ(files::get_file_basename("data\\graphic\\"), "");
}

TEST_F(TextureCacheTest, SamePathTwiceIsACacheHit)
{
    texture_slot slot;
    ASSERT_EQ(files::load_texture(&slot, "data\\graphic\\a.vkg", -1), 0);
    // The first load decodes a.vkg from pack 1 and records one creation of 4x2. The slot keeps the
    // full path it was asked for, not the basename.
    EXPECT_EQ(record::find("gfx.texture_from_memory"), "gfx.texture_from_memory " + tex(slot.texture) + " size=4x2");
    EXPECT_STREQ(slot.name, "data\\graphic\\a.vkg");
    EXPECT_EQ(slot.loaded, 1);
    record::clear();
    // The same path a second time leaves the recording empty: the name match returns 0 before any
    // pack is read.
    ASSERT_EQ(files::load_texture(&slot, "data\\graphic\\a.vkg", -1), 0);
    EXPECT_TRUE(record::lines().empty());
    EXPECT_EQ(shell::error_log_used, 0);
}

TEST_F(TextureCacheTest, AnotherPathReleasesTheFirstTexture)
{
    texture_slot slot;
    ASSERT_EQ(files::load_texture(&slot, "data\\graphic\\a.vkg", -1), 0);
    std::string first = tex(slot.texture);
    record::clear();
    ASSERT_EQ(files::load_texture(&slot, "data\\graphic\\b.vkg", -1), 0);
    // Exactly two lines are recorded, the release of the old texture and then the creation, so the
    // old texture is freed before the new one is made.
    ASSERT_EQ(record::lines().size(), 2u);
    EXPECT_EQ(record::lines()[0], "gfx.texture_release " + first);
    EXPECT_EQ(record::lines()[1], "gfx.texture_from_memory " + tex(slot.texture) + " size=5x3");  // the masked BMP
}

TEST_F(TextureCacheTest, TwoFoldersOneBasenameFindOneEntry)
{
    texture_slot first, second;
    // Only the basename is looked up in the pack, so both folders find the same a.vkg entry. Each
    // slot still makes its own texture, which gives two creations and no logged miss.
    EXPECT_EQ(files::load_texture(&first, "data\\x\\a.vkg", -1), 0);
    EXPECT_EQ(files::load_texture(&second, "data\\y\\a.vkg", -1), 0);
    EXPECT_EQ(record::count("gfx.texture_from_memory tex="), 2);
    EXPECT_STREQ(second.name, "data\\y\\a.vkg");
    EXPECT_EQ(shell::error_log_used, 0);
}

TEST_F(TextureCacheTest, WhichSelectsTheBookPack)
{
    texture_slot slot;
    // With which 0 the lookup goes to the pack that holds page1.vkg.
    EXPECT_EQ(files::load_texture(&slot, "data\\book\\page1.vkg", 0), 0);
    EXPECT_EQ(record::count("gfx.texture_from_memory " + tex(slot.texture) + " size=7x2"), 1);

    // Asked for with which < 0, the book picture is not in pack 1: one log
    // line, then the loose file.
    texture_slot loose;
    // The miss is logged once, then the loose file is tried. It is absent, so the call returns 1
    // and the slot stays unloaded.
    EXPECT_EQ(files::load_texture(&loose, "data\\book\\page1.vkg", -1), 1);
    EXPECT_EQ(log_lines(), 1);
    EXPECT_TRUE(log_mentions("Textura \"data\\book\\page1.vkg\" nenalezena v pack/gdata souboru!"));
    EXPECT_EQ(record::count("gfx.texture_from_file failed path=data\\book\\page1.vkg"), 1);
    EXPECT_EQ(loose.loaded, 0);

    // Once the loose file exists the load succeeds from disk, but the pack miss is still logged
    // first, which gives the second log line.
    write_file("data/book/page1.vkg", test_support::make_png(3, 3, 0xFF000000));
    EXPECT_EQ(files::load_texture(&loose, "data\\book\\page1.vkg", -1), 0);
    EXPECT_EQ(loose.loaded, 1);
    EXPECT_EQ(log_lines(), 2);
}

TEST_F(TextureCacheTest, BrokenPackEntryIsALoggedMiss)
{
    files::close_texture_packs();
    std::vector<uint8_t> pack = files::make_texture_pack({{"bad.vkg", 0, 0, 0, masked_png(2, 0)}});
    uint32_t huge = 0xFFFFFFF0u;
    // Byte 12 + 32 is the size field of entry 0. With mask 0 it is stored as is, so the entry now
    // claims 0xFFFFFFF0 bytes.
    std::memcpy(pack.data() + 12 + 32, &huge, 4);
    write_file("data/graphic/pack1.vkd", pack);
    ASSERT_TRUE(files::open_texture_packs());
    texture_slot slot;
    // The broken entry counts as a miss: one log line, no texture made from memory, and 1 returned
    // because there is no loose file either.
    EXPECT_EQ(files::load_texture(&slot, "data\\graphic\\bad.vkg", -1), 1);
    EXPECT_EQ(log_lines(), 1);
    EXPECT_EQ(record::count("gfx.texture_from_memory"), 0);
}

TEST_F(TextureCacheTest, EpisodePictures)
{
    // Episode 3's image file is made with one BMP (type 1) and one PNG (type 0).
    write_file("data/episodes/ep_0003/gdata2.vkd",
               files::make_episode_image_file({{"ovr.vkg", 1, 0, 0, masked_bmp(8, 77)},
                                               {"png.vkg", 0, 0, 0, masked_png(9, 200)}}));
    texture_slot slot;
    files::load_episode_texture(&slot, 3, "ovr.vkg");
    // The slot name is built from the episode number, zero-padded to four digits, and the picture
    // name.
    EXPECT_STREQ(slot.name, "data\\episodes\\ep_0003\\ovr.vkg");
    EXPECT_EQ(record::count("gfx.texture_from_memory " + tex(slot.texture) + " size=8x3"), 1);
    files::load_episode_texture(&slot, 3, "png.vkg");
    EXPECT_EQ(record::count("gfx.texture_from_memory " + tex(slot.texture) + " size=9x2"), 1);
    record::clear();
    files::load_episode_texture(&slot, 3, "png.vkg");
    // The third load of png.vkg finds the slot already holding that name.
    EXPECT_TRUE(record::lines().empty()) << "a cache hit opens nothing";
    EXPECT_EQ(shell::error_log_used, 0);

    // Not in gdata2.vkd but in pack 1: one line for the key.
    files::load_episode_texture(&slot, 3, "sky.vkg");
    // The fallback still names the slot after the episode path, so a later load of the same name
    // is a cache hit.
    EXPECT_EQ(log_lines(), 1);
    EXPECT_EQ(record::count("gfx.texture_from_memory " + tex(slot.texture) + " size=6x2"), 1);
    EXPECT_STREQ(slot.name, "data\\episodes\\ep_0003\\sky.vkg");

    // Nowhere: a line for gdata2.vkd, a second for pack 1, then the loose file.
    files::load_episode_texture(&slot, 3, "none.vkg");
    // Two new lines on top of the one before: the gdata2.vkd miss and the pack 1 miss. The absent
    // loose file adds none.
    EXPECT_EQ(log_lines(), 3);
    EXPECT_EQ(record::count("gfx.texture_from_file failed path=data\\episodes\\ep_0003\\none.vkg"), 1);

    // No gdata2.vkd at all: only pack 1's miss is logged.
    files::load_episode_texture(&slot, 4, "none.vkg");
    // Episode 4 has no gdata2.vkd, so there is no line for it, only the pack 1 miss.
    EXPECT_EQ(log_lines(), 4);
}

TEST_F(TextureCacheTest, BrokenEpisodeEntryIsOneMiss)
{
    std::vector<uint8_t> file = files::make_episode_image_file({{"sky.vkg", 0, 0, 0, masked_png(2, 5)},
                                                               {"tiny.vkg", 0, 0, 0, {1, 2}}});
    uint32_t past = 1u << 31;
    // Overwrites the four bytes at 11 + 20 of the episode file with 1 << 31, which breaks the
    // sky.vkg entry.
    std::memcpy(file.data() + 11 + 20, &past, 4);
    write_file("data/episodes/ep_0001/gdata2.vkd", file);
    texture_slot slot;
    files::load_episode_texture(&slot, 1, "sky.vkg");
    EXPECT_EQ(log_lines(), 1);
    // The broken episode entry costs one line, and the picture then comes from pack 1's sky.vkg,
    // 6x2.
    EXPECT_EQ(record::count("gfx.texture_from_memory " + tex(slot.texture) + " size=6x2"), 1) << "pack 1's sky.vkg";
    files::load_episode_texture(&slot, 1, "tiny.vkg");
    // tiny.vkg adds two lines, one for the episode file and one for the pack 1 miss, as it is not
    // in pack 1.
    EXPECT_EQ(log_lines(), 3);
}

TEST_F(TextureCacheTest, SlotsAndRawTextures)
{
    std::vector<uint8_t> bmp = test_support::make_bmp(2, 2, 0xFF112233);
    texture_slot slot;
    EXPECT_EQ(files::load_texture_from_memory(&slot, "mem", bmp.data(), bmp.size()), 0);
    // The slot already holds "mem", so the null, zero-length data is never looked at.
    EXPECT_EQ(files::load_texture_from_memory(&slot, "mem", nullptr, 0), 0) << "cache hit";
    // A new name with only 3 bytes cannot be decoded. The old texture is given up, and the slot is
    // left unloaded.
    EXPECT_EQ(files::load_texture_from_memory(&slot, "other", bmp.data(), 3), 1);
    EXPECT_EQ(slot.loaded, 0);
    // A picture that cannot be decoded is named in the log; a loose file
    // that is not there is not (its absence from the pack was logged).
    EXPECT_EQ(test_support::error_log_lines(), 1);
    EXPECT_NE(test_support::error_log_text().find("Picture \"other\" cannot be decoded"), std::string::npos);
    write_file("data/damaged.vkg", std::vector<uint8_t>(bmp.begin(), bmp.begin() + 20));
    // The first 20 bytes of a valid BMP are a file that exists but cannot be decoded, which is
    // logged by path.
    EXPECT_EQ(files::load_texture_file(&slot, "data\\damaged.vkg"), 1);
    EXPECT_EQ(files::load_texture_file(&slot, "data\\absent.vkg"), 1);
    EXPECT_EQ(test_support::error_log_lines(), 2);
    EXPECT_NE(test_support::error_log_text().find("Picture \"data\\damaged.vkg\" cannot be decoded"), std::string::npos);

    write_file("data/loose.vkg", bmp);
    EXPECT_EQ(files::load_texture_file(&slot, "data\\loose.vkg"), 0);
    record::clear();
    EXPECT_EQ(files::load_texture_file(&slot, "data\\loose.vkg"), 0);
    EXPECT_TRUE(record::lines().empty());
    // Release records one texture release and clears the name, the loaded flag and the pointer.
    files::release_texture_slot(&slot);
    EXPECT_EQ(record::count("gfx.texture_release"), 1);
    EXPECT_EQ(slot.loaded, 0);
    EXPECT_EQ(slot.name[0], 0);
    EXPECT_EQ(slot.texture, nullptr);

    gfx::texture* t = nullptr;
    // Returns false on success and true on failure.
    EXPECT_FALSE(files::create_texture_from_memory(&t, "raw", bmp.data(), bmp.size()));
    std::string first = tex(t);
    // On failure the texture already held in t is released and t is set to null.
    EXPECT_TRUE(files::create_texture_from_memory(&t, "raw", bmp.data(), 10));
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(record::count("gfx.texture_release " + first), 1);
}

TEST_F(TextureCacheTest, AnimationTexturesFromLooseFiles)
{
    // Three slots, so index 3 and index -1 are out of range and the calls make nothing.
    files::animx_slots.assign(3, files::anim_slot{});
    write_file("data/graphic/animx/animx_0001.vkg", test_support::make_png(5, 5, 0xFFFFFFFF));
    // Slot 1 is loaded from the loose file whose name carries the index as four digits.
    files::load_anim_texture(1);
    EXPECT_EQ(files::animx_slots[1].loaded, 1);
    EXPECT_NE(files::animx_slots[1].texture, nullptr);
    record::clear();
    files::load_anim_texture(1);
    files::load_anim_texture(3);
    files::load_anim_texture(-1);
    EXPECT_TRUE(record::lines().empty());
    // No file exists for index 2, so the slot stays unloaded and no texture is made.
    files::load_anim_texture(2);
    EXPECT_EQ(files::animx_slots[2].loaded, 0);
    files::animx_slots.clear();
}

TEST_F(TextureCacheTest, BackgroundTexturesFromTheBuffers)
{
    files::create_background_buffers();
    // The buffers are reserved to at least background_image_capacity before any picture is copied
    // in.
    EXPECT_GE(files::background_images[0].capacity(), files::background_image_capacity);
    files::background_images[0] = test_support::make_bmp(16, 9, 0xFF010203);
    files::background_images[1] = test_support::make_bmp(16, 9, 0x80010203);
    texture_slot background, wall;
    files::load_background_textures(&background, &wall, false, 2, 3);
    // The background's slot name is made from the episode and level numbers, so the same pair is a
    // cache hit next time.
    EXPECT_STREQ(background.name, "background_texture_ep2_lvl_3");
    ASSERT_NE(wall.texture, nullptr);
    std::string old_wall = tex(wall.texture);
    record::clear();
    files::load_background_textures(&background, &wall, false, 2, 3);
    // The background is a cache hit; the wall layer is made anew.
    ASSERT_EQ(record::lines().size(), 2u);
    EXPECT_EQ(record::lines()[0], "gfx.texture_release " + old_wall);
    EXPECT_EQ(record::lines()[1], "gfx.texture_from_memory " + tex(wall.texture) + " size=16x9");
    record::clear();
    // With the flag set and a new level, the background slot keeps its earlier name and only the
    // wall's release and creation are recorded.
    files::load_background_textures(&background, &wall, true, 2, 4);
    EXPECT_STREQ(background.name, "background_texture_ep2_lvl_3") << "skipped";
    EXPECT_EQ(record::lines().size(), 2u);
    files::release_background_buffers();
    // Releasing the buffers frees their storage, not just their contents.
    EXPECT_EQ(files::background_images[0].capacity(), 0u);
}

}  // namespace
