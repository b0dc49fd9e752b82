/*
 * Tests the field codec in files/codec.h. The tables are checked as strings of 256 three-character
 * groups, and find_triple is checked as a lookup of one group. encode_field and decode_field are
 * checked on 10-byte payloads and 33-character fields of eleven groups, and the number payload
 * helpers on their edge values. field_of builds fields by hand from group indices and decoded
 * reads them back. encode_field draws on the runtime random generator, so its tests seed it with
 * sys::crt_srand before encoding.
 */
#include "files/codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/system/system.h"

namespace {

using files::codec_tables;

// A field made by hand from group indices of one table.
std::string field_of(int table, const std::vector<int>& groups)
{
    std::string out;
    // Group g sits at offset 3 * g of its table, so eleven indices give a full 33-character field.
    for (int g : groups) out.append(codec_tables[table] + 3 * g, 3);
    return out;
}

std::string decoded(const std::string& field)
{
    // decode_field always fills ten bytes, so the string keeps any 0xFF or zero bytes as they are.
    uint8_t out[10];
    files::decode_field(field.data(), out);
    return std::string(reinterpret_cast<char*>(out), 10);
}

TEST(CodecTables, GroupsAreDistinctAndInOneTableOnly)
{
    // Every group character must be a digit or an ASCII letter.
    const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::set<std::string> all;
    for (int t = 0; t < files::codec_table_count; t++) {
        // 768 characters is 256 groups of three.
        ASSERT_EQ(std::strlen(codec_tables[t]), 768u);
        std::set<std::string> mine;
        for (int g = 0; g < 256; g++) {
            std::string group(codec_tables[t] + 3 * g, 3);
            for (char c : group) EXPECT_NE(alphabet.find(c), std::string::npos) << group;
            mine.insert(group);
            all.insert(group);
        }
        EXPECT_EQ(mine.size(), 256u) << "table " << t;
    }
    // With 1,280 distinct groups no group appears twice in any table or across tables, so one
    // group alone tells which table a field uses.
    EXPECT_EQ(all.size(), 5u * 256u);
}

TEST(Codec, FindTripleGivesFirstIndexOr1000)
{
    // The "xx" prefix makes the lookup start at offset 2, where table 3's group 200 lies.
    std::string text = "xx" + std::string(codec_tables[3] + 3 * 200, 3);
    EXPECT_EQ(files::find_triple(codec_tables[3], text.c_str(), 2), 200);
    EXPECT_EQ(files::find_triple(codec_tables[0], text.c_str(), 2), 1000);
    // "!!!" is outside the alphabet, so it is in no table.
    EXPECT_EQ(files::find_triple(codec_tables[3], "!!!", 0), 1000);
}

TEST(Codec, EncodeFollowsTheRandomTableAndStart)
{
    // The runtime generator seeded with 1 gives 41, then 18467: table
    // 41 % 5 = 1, start 18467 % 256 = 35; then each digit '0' (48) moves the
    // group on by 48 and the final '6' by 54.
    sys::crt_srand(1);
    char out[33];
    files::encode_field(reinterpret_cast<const uint8_t*>("0000000006"), out);
    // The start group is 35, then each step adds the payload byte modulo 256: 35 + 48 = 83, and so
    // on up to 227 + 48 = 275 - 256 = 19. The last step is 211 + 54 = 265 - 256 = 9.
    EXPECT_EQ(std::string(out, 33), field_of(1, {35, 83, 131, 179, 227, 19, 67, 115, 163, 211, 9}));
}

TEST(Codec, DecodeHandMadeField)
{
    // The same steps as above with a start of 250 in table 2: 250 + 48 = 298 - 256 = 42, and so on
    // to 170 + 54 = 224.
    EXPECT_EQ(decoded(field_of(2, {250, 42, 90, 138, 186, 234, 26, 74, 122, 170, 224})), "0000000006");
}

TEST(Codec, SameBytesEncodeDifferentlyAndDecodeTheSame)
{
    sys::crt_srand(12345);
    const uint8_t name[10] = {'A', 'B', 'C', 'D', 'E', ' ', ' ', ' ', ' ', ' '};
    char a[33], b[33];
    files::encode_field(name, a);
    files::encode_field(name, b);
    // The generator moves on between the two calls, so the fields differ even though both decode
    // to the same bytes.
    EXPECT_NE(std::string(a, 33), std::string(b, 33));
    EXPECT_EQ(decoded(std::string(a, 33)), "ABCDE     ");
    EXPECT_EQ(decoded(std::string(b, 33)), "ABCDE     ");
}

TEST(Codec, RepeatedAndUnknownGroups)
{
    // A carrying group equal to the one before decodes as 255.
    std::string repeated = decoded(field_of(4, {5, 5, 6, 6, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(static_cast<uint8_t>(repeated[0]), 255);
    // After the repeated 5, the step from 5 to 6 decodes as 1, and the next repeated 6 gives 255
    // again.
    EXPECT_EQ(repeated[1], 1);
    EXPECT_EQ(static_cast<uint8_t>(repeated[2]), 255);

    // A carrying group in no table counts as 1000: 1000 - 5 = 995 -> 227, then
    // 7 - 1000 + 256 = -737 -> 31.
    std::string field = field_of(4, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    // Characters 3 to 5 are group 1, the first carrying group after the start group.
    field.replace(3, 3, "!!!");
    std::string odd = decoded(field);
    EXPECT_EQ(static_cast<uint8_t>(odd[0]), 227);
    EXPECT_EQ(static_cast<uint8_t>(odd[1]), 31);

    // A start group in no table: ten bytes of 255.
    field.replace(0, 3, "!!!");
    // The unknown start group makes every byte 255, whatever the other groups hold.
    EXPECT_EQ(decoded(field), std::string(10, '\xFF'));
}

TEST(Codec, NumberPayloads)
{
    uint8_t payload[10];
    files::number_to_payload(6, payload);
    // Ten decimal digits with leading zeros.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(payload), 10), "0000000006");
    EXPECT_EQ(files::payload_to_number(payload), 6u);

    struct row {
        const char* text;
        uint32_t value;
    };
    // Each character counts as (c - 48) times its place value, summed modulo 2^32. For example,
    // 9,999,999,999 - 2 x 4,294,967,296 = 1,410,065,407.
    const row rows[] = {
        {"00000000A6", 17 * 10 + 6},             // a letter still counts: ('A' - 48) x 10
        {"9999999999", 1410065407u},             // wraps in 32 bits
        {"00000000 6", static_cast<uint32_t>(-160 + 6)},  // (space - 48) x 10 = -160
        {"4294967295", 4294967295u},
    };
    for (const row& r : rows)
        EXPECT_EQ(files::payload_to_number(reinterpret_cast<const uint8_t*>(r.text)), r.value) << r.text;
}

}  // namespace
