/*
 * These tests cover shell::load_pixel_shaders reading data/opdata/sdata.vkd. Each record is built
 * by files::make_shader_record from psasm-assembled tokens, masked from a given start position in
 * the key stream, and make_shader_file packs the records behind a count. The loader fills
 * shader_table and creates each shader through gfx, which the log records. On a bad file it
 * returns 0 and keeps the shaders it created before the fault.
 */
#include "shell/pixel_shaders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/key_stream.h"
#include "files/shader_file.h"
#include "platform/record/record_log.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_folder.h"
#include "tools/psasm/psasm.h"

namespace {

// A psasm error fails the current test with the assembler's message, and the tokens are returned
// anyway.
std::vector<uint32_t> assemble(const std::string& text)
{
    const psasm::assembly a = psasm::assemble(text);
    EXPECT_TRUE(a.ok) << a.error;
    return a.tokens;
}

// The second shader declares the named constant light_intensity at c1. It is used to check that
// the constant table survives masking.
const char* const shader_texts[] = {
    "ps_2_0\ndcl t0.xy\ndcl_2d s0\ntexld r0, t0, s0\nmov oC0, r0\n",
    "ps_2_0\nconst light_intensity c1\ndcl v0\nmul r0, v0, c1.x\nmov oC0, r0\n",
    "ps_2_0\ndcl v0\nmov oC0, v0\n",
};

// Starts near the end of the stream, so masks wrap.
const uint8_t starts[] = {0, 250, 255};

// The key file is written and loaded before any record is made, because records are masked from
// positions in that stream.
class PixelShadersTest : public test_support::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        test_support::write_key_file();
        ASSERT_TRUE(files::load_key_stream());
        for (int i = 0; i < 3; i++) records.push_back(files::make_shader_record(assemble(shader_texts[i]), starts[i]));
    }
    void write(const std::vector<uint8_t>& bytes) { test_support::write_file("data/opdata/sdata.vkd", bytes); }

    test_support::temp_folder folder;
    std::vector<std::vector<uint8_t>> records;
};

TEST_F(PixelShadersTest, LoadsEveryShaderWithItsConstants)
{
    // All three shaders load: the call returns 1, the table holds 3 non-null shaders, and there
    // are 3 create lines.
    write(files::make_shader_file(records));
    ASSERT_EQ(shell::load_pixel_shaders(), 1);
    ASSERT_EQ(shell::shader_count, 3);
    ASSERT_EQ(shell::shader_table.size(), 3u);
    for (const shell::shader_entry& e : shell::shader_table) EXPECT_NE(e.shader, nullptr);
    EXPECT_EQ(record::count("gfx.pixel_shader_create shader="), 3);
    // The constant table came through the mask intact.
    gfx::pixel_shader_set_float(shell::shader_table[1].shader, "light_intensity", 0.5f);
    EXPECT_NE(record::find("gfx.shader_float").find("light_intensity=0.5 c1"), std::string::npos);
}

TEST_F(PixelShadersTest, MaskedRecordHidesTheBytecode)
{
    std::vector<uint32_t> tokens = assemble(shader_texts[0]);
    std::vector<uint8_t> record = files::make_shader_record(tokens, 7);
    // Layout of a record for n tokens: a 2-byte little-endian length of 4n, then the start byte
    // standing in place of the shader's first byte, then the other 4n-1 bytes masked, 2+4n bytes
    // in all. The memcmp shows that the masked bytes differ from the plain ones.
    ASSERT_EQ(record.size(), 2 + tokens.size() * 4);
    EXPECT_EQ(record[0] | record[1] << 8, static_cast<int>(tokens.size() * 4));
    EXPECT_EQ(record[2], 7);
    EXPECT_NE(std::memcmp(record.data() + 3, reinterpret_cast<uint8_t*>(tokens.data()) + 1, tokens.size() * 4 - 1), 0);
    EXPECT_TRUE(files::make_shader_record({}, 0).empty());
    EXPECT_TRUE(files::make_shader_record({0xFFFF0201}, 0).empty()) << "byte 0 would be lost";
}

TEST_F(PixelShadersTest, BadFilesGiveZero)
{
    // Overwrites the 2-byte length of record r with the host-order bytes of length, then packs the
    // file.
    auto with_length = [&](size_t r, uint16_t length) {
        std::vector<std::vector<uint8_t>> rs = records;
        std::memcpy(rs[r].data(), &length, 2);
        return files::make_shader_file(rs);
    };
    std::vector<uint8_t> whole = files::make_shader_file(records);
    // Dropping the last byte cuts off the end of the third record, so only two shaders are made.
    std::vector<uint8_t> truncated(whole.begin(), whole.end() - 1);
    std::vector<uint8_t> extra_count = whole;
    // Sets the low byte of the count to 4 while only three records follow.
    extra_count[0] = 4;
    // A record padded to whole tokens, but with a shader part of 4n + 2 bytes.
    std::vector<std::vector<uint8_t>> odd = records;
    // A record of 2+4n bytes shrinks to 4n, and its length is written as 4n-2.
    odd[2].resize(odd[2].size() - 2);
    const uint16_t odd_length = static_cast<uint16_t>(odd[2].size() - 2);
    std::memcpy(odd[2].data(), &odd_length, 2);
    // Whole tokens, masked properly, that are not a shader.
    std::vector<std::vector<uint8_t>> junk = records;
    junk[1] = files::make_shader_record({0xFFFF0200, 0x12345678, 0x0000FFFF}, 3);
    // Right bytes, wrong stream position.
    std::vector<std::vector<uint8_t>> wrong_start = records;
    // Flipping the start byte's low bit leaves the bytes as they are but unmasks them from another
    // stream position.
    wrong_start[2][2] ^= 1;

    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int made;  // shaders created before the failure
    } cases[] = {
        {"empty file", {}, 0},
        {"count only half there", {3}, 0},
        {"record runs past the end", truncated, 2},
        {"more records counted than present", extra_count, 3},
        {"zero length", with_length(1, 0), 1},
        {"length not whole tokens", files::make_shader_file(odd), 2},
        {"length past the end", with_length(2, 0xFFFC), 2},
        {"not a shader", files::make_shader_file(junk), 1},
        {"unmasked from the wrong position", files::make_shader_file(wrong_start), 2},
    };
    // Each case is traced by name, and the log is cleared so that create lines are counted per
    // case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record::clear();
        write(c.bytes);
        EXPECT_EQ(shell::load_pixel_shaders(), 0);
        EXPECT_EQ(record::count("gfx.pixel_shader_create shader="), c.made);
        // The shaders created before the bad record stay in the table and are not null.
        for (int i = 0; i < c.made; i++) EXPECT_NE(shell::shader_table[static_cast<size_t>(i)].shader, nullptr);
    }
}

TEST_F(PixelShadersTest, MissingFileGivesZero)
{
    // No file is written in the temporary folder, so the loader returns 0 and leaves the count at
    // 0 and the table empty.
    EXPECT_EQ(shell::load_pixel_shaders(), 0);
    EXPECT_EQ(shell::shader_count, 0);
    EXPECT_TRUE(shell::shader_table.empty());
}

}  // namespace
