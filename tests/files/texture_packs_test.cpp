/*
 * Tests the texture pack writer and reader. make_texture_pack writes a 10-byte magic, a 2-byte
 * little-endian count, one 40-byte directory entry per picture, and then the data.
 * open_texture_packs needs all three pack files, and the lookups take a 1-based pack number.
 * Reading unmasks type 0 pictures and returns other types as stored. Entries whose offset or size
 * points past the file are cut to size 0 when the packs are opened.
 */
#include "files/texture_packs.h"

#include <gtest/gtest.h>

#include <cstring>

#include "files/key_stream.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_folder.h"

namespace {

using files::pack_picture;
using test_support::write_file;

TEST(TexturePackWriter, DirectoryEntryBytes)
{
    std::vector<uint8_t> pack =
        files::make_texture_pack({pack_picture{"a.vkg", 1, 7, 0x11223344, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}});
    // 12 header bytes, one 40-byte entry and 10 data bytes.
    ASSERT_EQ(pack.size(), 12u + 40u + 10u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(pack.data()), 10), "VK_IMG_PKG");
    EXPECT_EQ(pack[10], 1);
    // The count of 1 is stored as two little-endian bytes, 1 then 0.
    EXPECT_EQ(pack[11], 0);
    const uint8_t* e = pack.data() + 12;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e)), "a.vkg");
    // The name is zero-padded to fill its 20 bytes.
    for (int i = 5; i < 20; i++) EXPECT_EQ(e[i], 0) << i;
    EXPECT_EQ(e[20], 1);  // image type
    EXPECT_EQ(e[21], 0);  // source flag
    // Data starts right after the directory, at 12 + 40 = 52. Offset and size are each stored XOR
    // the mask, and the mask itself follows them unmasked.
    EXPECT_EQ(std::vector<uint8_t>(e + 24, e + 40),
              (std::vector<uint8_t>{7, 0, 0, 0,                    // stamp
                                    52 ^ 0x44, 0x33, 0x22, 0x11,  // offset 52 ^ mask
                                    10 ^ 0x44, 0x33, 0x22, 0x11,  // size 10 ^ mask
                                    0x44, 0x33, 0x22, 0x11}));
    // The writer copies the given bytes to the data area unchanged.
    EXPECT_EQ(pack[52], 1);
}

class TexturePacksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_support::write_key_file();
        ASSERT_TRUE(files::load_key_stream());
    }
    void TearDown() override { files::close_texture_packs(); }

    // Scrambled with the given start value; reading entry 0 must give back the plain 2x2 PNG.
    static std::vector<uint8_t> masked_png(uint8_t start)
    {
        std::vector<uint8_t> png = test_support::make_png(2, 2, 0xFF102030);
        files::scramble_png(png.data(), png.size(), start);
        return png;
    }
    // pack2 and pack3 are written empty, because opening fails when any of the three files is
    // missing.
    static void write_packs(const std::vector<uint8_t>& pack1)
    {
        write_file("data/graphic/pack1.vkd", pack1);
        write_file("data/graphic/pack2.vkd", files::make_texture_pack({}));
        write_file("data/graphic/pack3.vkd", files::make_texture_pack({}));
    }
    test_support::temp_folder folder;
};

TEST_F(TexturePacksTest, OpensFindsAndUnmasks)
{
    std::vector<uint8_t> plain = test_support::make_png(2, 2, 0xFF102030);
    write_packs(files::make_texture_pack({{"one.vkg", 0, 1, 0xDEADBEEF, masked_png(17)},
                                          {"two.vkg", 2, 1, 0x01020304, {9, 9, 9}},
                                          {"one.vkg", 0, 1, 0, {1, 2, 3, 4}}}));
    ASSERT_TRUE(files::open_texture_packs());
    // The duplicate name still counts as an entry of its own.
    EXPECT_EQ(files::texture_packs[0].count, 3);
    // With a repeated name, the first matching entry is found.
    EXPECT_EQ(files::find_pack_entry(1, "one.vkg"), 0);
    EXPECT_EQ(files::find_pack_entry(1, "two.vkg"), 1);
    // Names must match exactly and are case-sensitive. Pack 2 is empty, and pack 4 is out of
    // range, so both give -1.
    EXPECT_EQ(files::find_pack_entry(1, "One.vkg"), -1);
    EXPECT_EQ(files::find_pack_entry(1, "one.vk"), -1);
    EXPECT_EQ(files::find_pack_entry(2, "one.vkg"), -1);
    EXPECT_EQ(files::find_pack_entry(4, "one.vkg"), -1);

    // The size read back from the directory is the unmasked size.
    std::vector<uint8_t> blob(files::pack_entry(1, 0)->size);
    ASSERT_TRUE(files::read_pack_entry(1, 0, blob.data()));
    EXPECT_EQ(blob, plain);
    std::vector<uint8_t> raw(3);
    ASSERT_TRUE(files::read_pack_entry(1, 1, raw.data()));
    EXPECT_EQ(raw, (std::vector<uint8_t>{9, 9, 9})) << "other types are stored plain";
}

TEST_F(TexturePacksTest, NamesAreComparedWithinTheirTwentyBytes)
{
    // A 20-character name fills the whole field with no terminator. Matching stops at 20 bytes,
    // and a 21st character in the query makes it fail.
    std::vector<uint8_t> pack = files::make_texture_pack({{"abcdefghijklmnopqrst", 2, 0, 0, {1}}});
    write_packs(pack);
    ASSERT_TRUE(files::open_texture_packs());
    EXPECT_EQ(files::find_pack_entry(1, "abcdefghijklmnopqrst"), 0);
    EXPECT_EQ(files::find_pack_entry(1, "abcdefghijklmnopqrstu"), -1);
}

TEST_F(TexturePacksTest, EntriesPastTheFileMissWithoutReading)
{
    std::vector<uint8_t> pack = files::make_texture_pack(
        {{"past.vkg", 0, 0, 0, masked_png(3)}, {"huge.vkg", 0, 0, 0, masked_png(3)}, {"short.vkg", 0, 0, 0, {5, 1, 2}}});
    // Entry 0 starts past the end; entry 1 claims 4 GB.
    uint32_t past = 1u << 30, huge = 0xFFFFFFF0u;
    // Byte 12 + 28 is entry 0's offset and 12 + 40 + 32 is entry 1's size. With mask 0 the values
    // are written as they are.
    std::memcpy(pack.data() + 12 + 28, &past, 4);
    std::memcpy(pack.data() + 12 + 40 + 32, &huge, 4);
    write_packs(pack);
    ASSERT_TRUE(files::open_texture_packs());
    for (int i = 0; i < 2; i++) {
        ASSERT_NE(files::pack_entry(1, i), nullptr);
        // Opening has cut both entries to size 0, so a one-byte buffer cannot be overrun.
        EXPECT_EQ(files::pack_entry(1, i)->size, 0u) << i;
        uint8_t none[1];
        EXPECT_FALSE(files::read_pack_entry(1, i, none)) << i;
    }
    // A masked picture shorter than its head.
    std::vector<uint8_t> three(3);
    // Type 0 data of 3 bytes is too short to unmask, so the read fails.
    EXPECT_FALSE(files::read_pack_entry(1, 2, three.data()));
}

TEST_F(TexturePacksTest, CountLargerThanTheFileIsCut)
{
    std::vector<uint8_t> pack = files::make_texture_pack({{"a.vkg", 2, 0, 0, {}}});
    // The count is set to 0xFFFF, more entries than the file holds. Opening cuts it to the one
    // entry that fits.
    pack[10] = 0xFF;
    pack[11] = 0xFF;
    write_packs(pack);
    ASSERT_TRUE(files::open_texture_packs());
    EXPECT_EQ(files::texture_packs[0].count, 1);
}

TEST_F(TexturePacksTest, MissingPackClosesTheOthers)
{
    // pack3 is never written, so the open fails and all three packs are left closed and empty.
    write_file("data/graphic/pack1.vkd", files::make_texture_pack({}));
    write_file("data/graphic/pack2.vkd", files::make_texture_pack({}));
    EXPECT_FALSE(files::open_texture_packs());
    for (const files::texture_pack& p : files::texture_packs) {
        EXPECT_EQ(p.fd, -1);
        EXPECT_EQ(p.count, 0);
    }
}

}  // namespace
