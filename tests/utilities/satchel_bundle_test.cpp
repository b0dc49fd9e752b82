// Satchel's bundle on game folders of their own: the header, the count of
// groups, every group turned back into its field with the game's codec, and
// the bounds that keep a damaged accounts file from misleading it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/codec.h"
#include "platform/system/system.h"
#include "satchel/user_file_bundle.h"
#include "tests/support/temp_folder.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer refuses allocations above this size instead of ending the
// program, which lets the test see a failed allocation.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1:max_allocation_size_mb=256"; }
#endif

namespace satchel {
// For the messages of failed checks.
void PrintTo(pack_result result, std::ostream* out) { *out << "pack_result " << static_cast<int>(result); }
}  // namespace satchel

namespace {

using test_support::read_file;
using test_support::write_file;

const char bundle_file[] = "data/opdata/data.vkp";

// A fresh field for ten payload bytes, as the game writes it.
std::string field_of(const std::string& payload)
{
    char text[33];
    files::encode_field(reinterpret_cast<const uint8_t*>(payload.data()), text);
    return std::string(text, 33);
}

std::string number_field(uint32_t n)
{
    uint8_t payload[10];
    files::number_to_payload(n, payload);
    return field_of(std::string(reinterpret_cast<char*>(payload), 10));
}

std::vector<uint8_t> bytes_of(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::string stats_file(int episode)
{
    char path[64];
    snprintf(path, sizeof path, "data/episodes/ep_%.4d/udata.vkd", episode);
    return path;
}

// The 33 characters a bundle group stands for, put together from the tables.
std::string field_from_group(const uint8_t* group)
{
    const char* table = files::codec_tables[group[0]];
    std::string text(table + 3 * group[1], 3);
    for (int k = 0; k < 10; k++) text.append(table + 3 * group[2 + k], 3);
    return text;
}

uint16_t u16_at(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

class SatchelBundleTest : public ::testing::Test {
protected:
    test_support::temp_folder folder;
    void SetUp() override { sys::crt_srand(11); }
};

TEST_F(SatchelBundleTest, TwoAccountsAndTwoEpisodesComeBackFieldByField)
{
    // Every field the bundle takes, in its order, as the files hold them.
    std::vector<std::string> fields;
    std::string version = number_field(7), accounts = number_field(4242);
    fields = {version, accounts};
    const char* names[2] = {"ALPHA1    ", "BRAVO22   "};
    for (const char* name : names) {
        std::string record = field_of(name) + number_field(3) + number_field(12);
        accounts += record;
        for (int f = 0; f < 3; f++) fields.push_back(record.substr(33 * f, 33));
    }
    write_file("data/opdata/version.vkd", bytes_of(version));
    write_file("data/opdata/udata.vkd", bytes_of(accounts));
    for (int e = 1; e <= 2; e++) {
        std::string stats;
        for (int f = 0; f < 2 * 120; f++) {
            std::string field = number_field(static_cast<uint32_t>(1000 * e + f));
            stats += field;
            fields.push_back(field);
        }
        write_file(stats_file(e), bytes_of(stats));
    }
    // Episode 3 is missing: episode 4 is not counted.
    write_file(stats_file(4), bytes_of(number_field(1)));

    ASSERT_EQ(satchel::pack_user_files(), satchel::pack_result::packed);
    std::vector<uint8_t> bundle = read_file(bundle_file);
    const size_t groups = 2 + 2 * (3 + 120 * 2);
    ASSERT_EQ(groups, fields.size());
    ASSERT_EQ(bundle.size(), 7 + 12 * groups);
    EXPECT_EQ(std::string(bundle.begin(), bundle.begin() + 3), "VKP");
    EXPECT_EQ(u16_at(bundle, 3), 2);
    EXPECT_EQ(u16_at(bundle, 5), 2);
    EXPECT_EQ(satchel::bundle_users, 2);
    EXPECT_EQ(satchel::bundle_episodes, 2);
    for (size_t g = 0; g < groups; g++) {
        const uint8_t* group = bundle.data() + 7 + 12 * g;
        ASSERT_LT(group[0], files::codec_table_count) << g;
        std::string text = field_from_group(group);
        ASSERT_EQ(text, fields[g]) << "group " << g;
        uint8_t want[10], got[10];
        files::decode_field(fields[g].data(), want);
        files::decode_field(text.data(), got);
        EXPECT_EQ(std::memcmp(want, got, 10), 0) << g;
    }
}

TEST_F(SatchelBundleTest, GroupsOutsideTheTablesAreMarked)
{
    // A field of table 3 keeps its table number.
    std::string field(files::codec_tables[3], 3);
    for (int k = 0; k < 10; k++) field.append(files::codec_tables[3] + 3 * (10 * k + 5), 3);
    satchel::bundle_group group;
    satchel::transcode_group(field.data(), &group);
    EXPECT_EQ(group.table, 3);
    EXPECT_EQ(group.start, 0);
    EXPECT_EQ(group.position[9], 95);

    // A carrying group that table 3 does not hold gives 232.
    std::memcpy(field.data() + 6, files::codec_tables[0], 3);
    satchel::transcode_group(field.data(), &group);
    EXPECT_EQ(group.table, 3);
    EXPECT_EQ(group.position[1], satchel::group_not_found);
    EXPECT_EQ(group.position[2], 25);

    // A start group in no table: no table, nothing found.
    std::string junk(33, '!');
    satchel::transcode_group(junk.data(), &group);
    EXPECT_EQ(group.table, satchel::no_table);
    EXPECT_EQ(group.start, satchel::group_not_found);
    EXPECT_EQ(group.position[0], satchel::group_not_found);
}

TEST_F(SatchelBundleTest, NoAccountsGiveTheHeaderAlone)
{
    std::filesystem::create_directories("data/opdata");
    write_file(stats_file(1), bytes_of(number_field(1)));
    const std::vector<uint8_t> header = {'V', 'K', 'P', 0, 0, 0, 0};
    // Missing, then shorter than one account.
    for (size_t size : {size_t(0), size_t(131)}) {
        if (size) write_file("data/opdata/udata.vkd", std::vector<uint8_t>(size, 'A'));
        ASSERT_EQ(satchel::pack_user_files(), satchel::pack_result::packed) << size;
        EXPECT_EQ(read_file(bundle_file), header) << size;
        EXPECT_EQ(satchel::bundle_episodes, 0);
    }
}

TEST_F(SatchelBundleTest, AccountsAreTakenByWholeRecordsAndShortReadsSkipped)
{
    // Two accounts and 50 bytes of a third: the bytes of the cut record are
    // not bundled, so episode 1's first field follows the second account.
    std::string accounts = number_field(1);
    for (int a = 0; a < 2; a++) accounts += field_of("CHARLIE1  ") + number_field(1) + number_field(1);
    accounts += field_of("DELTA1    ") + std::string(17, 'x');
    write_file("data/opdata/udata.vkd", bytes_of(accounts));
    // The version file is missing: it packs no groups.
    std::string first_stats = number_field(77);
    write_file(stats_file(1), bytes_of(first_stats + std::string(20, 'y')));

    ASSERT_EQ(satchel::pack_user_files(), satchel::pack_result::packed);
    std::vector<uint8_t> bundle = read_file(bundle_file);
    EXPECT_EQ(u16_at(bundle, 3), 2);
    ASSERT_EQ(bundle.size(), 7u + 12u * (2 + 2 * (3 + 120)));
    EXPECT_EQ(field_from_group(bundle.data() + 7), accounts.substr(0, 33));
    EXPECT_EQ(field_from_group(bundle.data() + 7 + 12 * 7), first_stats);
    // The 20-byte tail of the statistics file is skipped; the rest is zero.
    std::vector<uint8_t> rest(bundle.begin() + 7 + 12 * 8, bundle.end());
    EXPECT_EQ(rest, std::vector<uint8_t>(rest.size(), 0));
}

TEST_F(SatchelBundleTest, UserCountStopsAtWhatItsFieldHolds)
{
    // 70,000 accounts' worth of bytes: the header says 65,535, not 70,000
    // modulo 65,536, and the bundle has the groups of 65,535.
    write_file("data/opdata/udata.vkd", {});
    std::filesystem::resize_file("data/opdata/udata.vkd", 33 + 99 * 70000);
    ASSERT_EQ(satchel::pack_user_files(), satchel::pack_result::packed);
    std::vector<uint8_t> bundle = read_file(bundle_file);
    EXPECT_EQ(u16_at(bundle, 3), 65535);
    EXPECT_EQ(bundle.size(), 7u + 12u * (2 + 65535u * 3));
}

TEST_F(SatchelBundleTest, AnAllocationThatFailsLeavesNoBundle)
{
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "needs the sanitizer build's allocation limit to make the allocation fail";
#endif
    // 65,535 accounts and three episodes: some 285 MB of groups.
    write_file("data/opdata/udata.vkd", {});
    std::filesystem::resize_file("data/opdata/udata.vkd", 33 + 99 * 65535);
    for (int e = 1; e <= 3; e++) write_file(stats_file(e), {});
    // An older bundle must not be taken for this one.
    write_file(bundle_file, {'V', 'K', 'P', 1, 0, 0, 0});
    EXPECT_EQ(satchel::pack_user_files(), satchel::pack_result::not_written);
    EXPECT_FALSE(std::filesystem::exists(bundle_file));
}

TEST_F(SatchelBundleTest, AFailedPackingSaysWhetherAnOlderBundleStays)
{
    using satchel::pack_result;
    // No game folder: nothing is packed, nothing made.
    EXPECT_EQ(satchel::pack_user_files(), pack_result::no_user_files);
    EXPECT_FALSE(satchel::user_files_found());
    EXPECT_TRUE(std::filesystem::is_empty("."));

    // With an older bundle in place: a full disk lets it be removed, a
    // read-only folder does not, and the answer says so.
    struct row {
        sys::file_fault fault;
        pack_result result;
        bool old_stays;
    };
    for (const row& r : {row{sys::file_fault::disk_full, pack_result::not_written, false},
                         row{sys::file_fault::read_only, pack_result::old_bundle_left, true}}) {
        write_file(bundle_file, {'V', 'K', 'P', 1, 0, 0, 0});
        sys::set_file_fault(r.fault);
        pack_result result = satchel::pack_user_files();
        sys::set_file_fault(sys::file_fault::none);
        EXPECT_EQ(result, r.result) << static_cast<int>(r.fault);
        EXPECT_EQ(std::filesystem::exists(bundle_file), r.old_stays) << static_cast<int>(r.fault);
    }
}

TEST_F(SatchelBundleTest, BundleReplacesAnOlderOneWhole)
{
    write_file(bundle_file, std::vector<uint8_t>(5000, 9));
    ASSERT_EQ(satchel::pack_user_files(), satchel::pack_result::packed);
    EXPECT_EQ(read_file(bundle_file), (std::vector<uint8_t>{'V', 'K', 'P', 0, 0, 0, 0}));
    // No temporary file is left beside it.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator("data/opdata")) entries += e.is_regular_file();
    EXPECT_EQ(entries, 1);
}

}  // namespace
