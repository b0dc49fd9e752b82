/*
 * Tests the platform file layer inside a fresh temporary folder for each test. Paths written with
 * backslashes, as the game writes them, must reach the real POSIX file system. Reads stop short at
 * the end of a file, renames refuse an existing target, and atomic writes replace a whole file and
 * clear temporaries that earlier writes left behind. replace_file can be made to fail on one
 * chosen call, and injected disk-full and read-only faults act only on paths under a given prefix.
 * The fault setting is shared state in sys, so the test that sets it clears it back to none before
 * it ends.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "platform/system/system.h"

namespace {

class FilesTest : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        // mkdtemp replaces the six Xs in place with a unique suffix, so templ holds the created
        // folder's path afterwards.
        char templ[] = "/tmp/tessmor-files-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        dir = templ;
    }
    void TearDown() override { std::system(("rm -rf " + dir).c_str()); }
    // A game-style path below the test folder, with backslashes.
    std::string game_path(const std::string& rel) { return dir + "\\" + rel; }
};

TEST_F(FilesTest, BackslashPathsReachTheFileSystem)
{
    ASSERT_TRUE(sys::make_directory(game_path("data").c_str()));
    ASSERT_TRUE(sys::make_directory(game_path("data\\opdata").c_str()));
    // A backslash path is opened here, while the stat below uses forward slashes; the test passes
    // only if the separators were translated.
    int fd = sys::file_open(game_path("data\\opdata\\a.vkd").c_str(), sys::open_write | sys::open_create);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(sys::file_write(fd, "hello", 5), 5);
    sys::file_close(fd);
    struct stat st;
    // The system's own stat proves the five bytes landed at the translated path, not in a file
    // whose name contains backslashes.
    ASSERT_EQ(stat((dir + "/data/opdata/a.vkd").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 5);
    EXPECT_EQ(sys::file_size(game_path("data\\opdata\\a.vkd").c_str()), 5);
    EXPECT_TRUE(sys::directory_exists(game_path("data\\opdata").c_str()));
    // A folder is not a file: file_exists is false here, and only directory_exists sees it.
    EXPECT_FALSE(sys::file_exists(game_path("data\\opdata").c_str()));
}

TEST_F(FilesTest, ReadsShortAtTheEndAndSeeks)
{
    std::string p = game_path("f.bin");
    ASSERT_TRUE(sys::write_file_atomic(p.c_str(), "0123456789", 10));
    int fd = sys::file_open(p.c_str(), sys::open_read);
    ASSERT_GE(fd, 0);
    char buf[16] = {};
    // Seeking to 7 in a 10-byte file leaves 3 bytes, so a read asking for 16 gets 3 ("789"), and
    // the next read gets 0 at the end.
    EXPECT_EQ(sys::file_seek(fd, 7, sys::seek_set), 7);
    EXPECT_EQ(sys::file_read(fd, buf, 16), 3);
    EXPECT_EQ(std::string(buf, 3), "789");
    EXPECT_EQ(sys::file_read(fd, buf, 16), 0);
    sys::file_close(fd);
    EXPECT_EQ(sys::file_open(game_path("missing").c_str(), sys::open_read), -1);
}

TEST_F(FilesTest, RenameRefusesAnExistingTarget)
{
    std::string a = game_path("a"), b = game_path("b");
    ASSERT_TRUE(sys::write_file_atomic(a.c_str(), "A", 1));
    ASSERT_TRUE(sys::write_file_atomic(b.c_str(), "BB", 2));
    // The refused rename leaves both files as they were: b keeps its 2 bytes and a still exists.
    EXPECT_FALSE(sys::rename_file(a.c_str(), b.c_str()));
    EXPECT_EQ(sys::file_size(b.c_str()), 2);
    EXPECT_TRUE(sys::file_exists(a.c_str()));
    std::string c = game_path("c");
    EXPECT_TRUE(sys::rename_file(a.c_str(), c.c_str()));
    EXPECT_FALSE(sys::file_exists(a.c_str()));
    EXPECT_EQ(sys::file_size(c.c_str()), 1);
}

TEST_F(FilesTest, AtomicWriteReplacesWholeAndLeavesNoTemporary)
{
    std::string p = game_path("s.vkd");
    ASSERT_TRUE(sys::write_file_atomic(p.c_str(), "old content", 11));
    ASSERT_TRUE(sys::write_file_atomic(p.c_str(), "new", 3));
    EXPECT_EQ(sys::file_size(p.c_str()), 3);
    // A folder that does not exist: refused, nothing created.
    EXPECT_FALSE(sys::write_file_atomic(game_path("nope\\x").c_str(), "x", 1));
    std::string listing = dir + "/listing";
    std::system(("ls -A " + dir + " > " + listing).c_str());
    // ls -A lists the listing file itself, so the exact expected text is "listing\ns.vkd\n", 8 + 6
    // = 14 bytes; any leftover temporary or a created nope folder would change the size.
    EXPECT_EQ(sys::file_size(listing.c_str()), static_cast<int64_t>(std::string("listing\ns.vkd\n").size()));
}

// A write killed between making its temporary file and the rename leaves
// the temporary; the next write of the same file takes it away, and only
// what that write could have left.
TEST_F(FilesTest, AnAtomicWriteRemovesTheTemporariesEarlierWritesLeft)
{
    // Only names made of s.vkd.tmp and then six letters or digits are removed by the next write of
    // s.vkd; a five-character suffix, an underscore, another file's temporary or a longer prefix
    // stays, as the expected set shows.
    const char* const names[] = {"s.vkd.tmpAb3XyZ", "s.vkd.tmp000000", "s.vkd.tmpAb3Xy", "s.vkd.tmpAb3Xy_",
                                 "t.vkd.tmpAb3XyZ", "xs.vkd.tmpAb3XyZ", "s.vkd"};
    for (const char* name : names) ASSERT_TRUE(sys::write_file_atomic(game_path(name).c_str(), "left", 4));
    ASSERT_TRUE(sys::write_file_atomic(game_path("s.vkd").c_str(), "new", 3));
    std::set<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir)) left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"s.vkd", "s.vkd.tmpAb3Xy", "s.vkd.tmpAb3Xy_", "t.vkd.tmpAb3XyZ",
                                           "xs.vkd.tmpAb3XyZ"}));
    EXPECT_EQ(sys::file_size(game_path("s.vkd").c_str()), 3);
}

TEST_F(FilesTest, ReplaceRenamesOverTheTargetAndAnInjectedFailureChangesNothing)
{
    std::string tmp = game_path("pack.tmp"), target = game_path("pack1.vkd");
    ASSERT_TRUE(sys::write_file_atomic(target.c_str(), "old", 3));
    ASSERT_TRUE(sys::write_file_atomic(tmp.c_str(), "newer", 5));
    // With 2, the second replace_file call from here fails, and only that one, as the three calls
    // below show.
    sys::fail_file_replace(2);
    EXPECT_TRUE(sys::replace_file(tmp.c_str(), target.c_str()));
    EXPECT_EQ(sys::file_size(target.c_str()), 5);
    EXPECT_FALSE(sys::file_exists(tmp.c_str()));

    ASSERT_TRUE(sys::write_file_atomic(tmp.c_str(), "x", 1));
    EXPECT_FALSE(sys::replace_file(tmp.c_str(), target.c_str()));  // the second one fails
    EXPECT_EQ(sys::file_size(target.c_str()), 5);
    EXPECT_EQ(sys::file_size(tmp.c_str()), 1);
    EXPECT_TRUE(sys::replace_file(tmp.c_str(), target.c_str()));  // and only that one
    EXPECT_EQ(sys::file_size(target.c_str()), 1);
    // A missing source fails the replace and leaves the target's 1 byte untouched.
    EXPECT_FALSE(sys::replace_file(game_path("missing").c_str(), target.c_str()));
    EXPECT_EQ(sys::file_size(target.c_str()), 1);
}

TEST_F(FilesTest, FileTimes)
{
    std::string p = game_path("t");
    ASSERT_TRUE(sys::write_file_atomic(p.c_str(), "t", 1));
    // The time is in seconds since the epoch, and stat must read it back exactly.
    ASSERT_TRUE(sys::set_file_time(p.c_str(), 1000000000));
    struct stat st;
    ASSERT_EQ(stat((dir + "/t").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1000000000);
}

// The faults tests inject: a full disk takes only what overwrites bytes a
// file has; a read-only folder takes nothing; paths outside the scope are
// not touched by either.
TEST_F(FilesTest, InjectedFullDiskAndReadOnlyFolder)
{
    ASSERT_TRUE(sys::make_directory(game_path("data").c_str()));
    const std::string file = game_path("data\\a.vkd");
    int fd = sys::file_open(file.c_str(), sys::open_write | sys::open_create);
    ASSERT_EQ(sys::file_write(fd, "abcdef", 6), 6);
    sys::file_close(fd);
    // The trailing backslash limits the fault to paths inside the data folder; log.txt, directly
    // in the test folder, stays outside it.
    const std::string scope = game_path("data") + "\\";

    sys::set_file_fault(sys::file_fault::disk_full, scope.c_str());
    fd = sys::file_open(file.c_str(), sys::open_read_write);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(sys::file_seek(fd, 2, sys::seek_set), 2);
    EXPECT_EQ(sys::file_write(fd, "XY", 2), 2);
    // At offset 4 two bytes of the file remain; the four that would grow it are refused, so the
    // call returns -1, yet the final read shows "12" landed and the size stays 6.
    EXPECT_EQ(sys::file_write(fd, "123456", 6), -1) << "two bytes fit, four do not";
    sys::file_close(fd);
    EXPECT_EQ(sys::file_size(file.c_str()), 6);
    EXPECT_LT(sys::file_open(game_path("data\\new.vkd").c_str(), sys::open_write | sys::open_create), 0);
    // An atomic write must create a new temporary, so a full disk refuses it even though the
    // target exists.
    EXPECT_FALSE(sys::write_file_atomic(file.c_str(), "z", 1));
    int outside = sys::file_open(game_path("log.txt").c_str(), sys::open_write | sys::open_create);
    EXPECT_EQ(sys::file_write(outside, "free", 4), 4);
    sys::file_close(outside);

    sys::set_file_fault(sys::file_fault::read_only, scope.c_str());
    // Read-only refuses opening for writing, removing and renaming, but still allows opening for
    // reading.
    EXPECT_LT(sys::file_open(file.c_str(), sys::open_read_write), 0);
    EXPECT_GE(fd = sys::file_open(file.c_str(), sys::open_read), 0);
    sys::file_close(fd);
    EXPECT_FALSE(sys::remove_file(file.c_str()));
    EXPECT_FALSE(sys::rename_file(file.c_str(), game_path("data\\b.vkd").c_str()));

    sys::set_file_fault(sys::file_fault::none, "");
    // Seven zeroed bytes leave a terminator after the six read, so EXPECT_STREQ can compare the
    // buffer.
    char buffer[7] = {};
    fd = sys::file_open(file.c_str(), sys::open_read);
    EXPECT_EQ(sys::file_read(fd, buffer, 6), 6);
    sys::file_close(fd);
    EXPECT_STREQ(buffer, "abXY12");
}

}  // namespace
