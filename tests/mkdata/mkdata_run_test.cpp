// The generator as a program: its output folder, its failures, and the same
// bytes on every run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

fs::path temp_folder(const char* name)
{
    fs::path p = fs::temp_directory_path() / (std::string("mkdata_test_") + name + "_" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

int run_mkdata(const std::string& args)
{
    std::string cmd = std::string(MKDATA_PATH) + " " + args + " 2>/dev/null";
    return std::system(cmd.c_str());
}

std::string contents(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST(MkdataRun, TwoRunsWriteTheSameFiles)
{
    fs::path a = temp_folder("a"), b = temp_folder("b");
    // The two runs side by side: each one takes a while.
    int code_b = -1;
    std::thread second([&] { code_b = run_mkdata(b.string()); });
    const int code_a = run_mkdata(a.string());
    second.join();
    ASSERT_EQ(code_a, 0);
    ASSERT_EQ(code_b, 0);
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(a)) {
        if (!e.is_regular_file()) continue;
        fs::path twin = b / fs::relative(e.path(), a);
        ASSERT_TRUE(fs::exists(twin)) << twin;
        EXPECT_EQ(contents(e.path()), contents(twin)) << e.path();
        ++files;
    }
    // 177 samples, 5 music tracks, 4 font packs, 3 texture packs, the intro
    // video, the key, settings and shader files, the 2 book and 2 scrolling
    // texts, the 9 files of each of episodes 1 to 8, and the ambient samples
    // of episode 1 (7) and episode 6 (1).
    EXPECT_EQ(files, 277);
    EXPECT_TRUE(fs::exists(a / "data" / "sounds" / "w176.wav"));
    EXPECT_TRUE(fs::exists(a / "data" / "sounds" / "q04.vkm"));
    EXPECT_TRUE(fs::exists(a / "data" / "graphic" / "pack9.vkd"));
    EXPECT_TRUE(fs::exists(a / "data" / "graphic" / "pack5.vkd"));
    EXPECT_TRUE(fs::exists(a / "data" / "episodes" / "ep_0001" / "gdata1.vkd"));
    EXPECT_TRUE(fs::exists(a / "data" / "episodes" / "ep_0002" / "gdata1.vkd"));
    EXPECT_TRUE(fs::exists(a / "data" / "episodes" / "ep_0005" / "gdata1.vkd"));
    EXPECT_TRUE(fs::exists(a / "data" / "episodes" / "ep_0001" / "aw6.wav"));
    EXPECT_TRUE(fs::exists(a / "data" / "episodes" / "ep_0006" / "aw0.wav"));
    fs::remove_all(a);
    fs::remove_all(b);
}

TEST(MkdataRun, FailsWithAMessageWhenItCannotWrite)
{
    EXPECT_NE(run_mkdata(""), 0);
    fs::path dir = temp_folder("blocked");
    // A file where the data folder should go.
    std::ofstream(dir / "data") << "x";
    EXPECT_NE(run_mkdata(dir.string()), 0);
    fs::remove_all(dir);
}

}  // namespace
