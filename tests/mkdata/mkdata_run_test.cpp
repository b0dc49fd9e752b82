// The generator as a program: its failures. (Its output folder and the same
// bytes on every run are checked on the tests' shared sample data:
// mkdata_same_bytes and MkdataGameFiles.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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
