// Satchel's save: the copy and what it keeps when anything fails, the name
// the Save dialog's answer becomes, where the dialog starts, and the steps
// of one Pack and Save.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "satchel/bundle_copy.h"
#include "satchel/documents_folder.h"
#include "satchel/pack_state.h"
#include "tests/support/temp_folder.h"

namespace {

using satchel::copy_result;
using test_support::read_file;
using test_support::write_file;

const char bundle_file[] = "data/opdata/data.vkp";

std::vector<uint8_t> pattern(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; i++) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return bytes;
}

class SatchelSaveTest : public ::testing::Test {
protected:
    test_support::temp_folder folder;
    std::string target(const char* name) const { return (folder.path() / name).string(); }
};

TEST_F(SatchelSaveTest, CopyIsTheBundleAndTheBundleGoes)
{
    // Around the 16,384-byte block: one short block, a full one followed by
    // an empty read, and several.
    for (size_t size : {size_t(7), size_t(16384), size_t(40000)}) {
        write_file(bundle_file, pattern(size));
        write_file("out.vkp", std::vector<uint8_t>(50000, 1));  // replaced, not patched
        EXPECT_EQ(satchel::copy_packed_file(target("out.vkp").c_str()), copy_result::done) << size;
        EXPECT_EQ(read_file("out.vkp"), pattern(size)) << size;
        EXPECT_FALSE(std::filesystem::exists(bundle_file)) << size;
    }
}

TEST_F(SatchelSaveTest, FailuresKeepTheBundle)
{
    // No bundle: nothing is made.
    EXPECT_EQ(satchel::copy_packed_file(target("out.vkp").c_str()), copy_result::no_source);
    EXPECT_FALSE(std::filesystem::exists("out.vkp"));

    write_file(bundle_file, pattern(3000));
    // A folder that is not there, and the bundle itself as the target.
    EXPECT_EQ(satchel::copy_packed_file(target("missing/out.vkp").c_str()), copy_result::no_target);
    EXPECT_EQ(satchel::copy_packed_file(target(bundle_file).c_str()), copy_result::no_target);
    EXPECT_EQ(read_file(bundle_file), pattern(3000));
}

TEST_F(SatchelSaveTest, AWriteThatFailsIsReportedAndKeepsTheBundle)
{
    // Files may grow to 20,000 bytes only: the copy of 40,000 fails halfway.
    write_file(bundle_file, pattern(40000));
    rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit limited = old;
    limited.rlim_cur = 20000;
    sighandler_t old_handler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    copy_result result = satchel::copy_packed_file(target("out.vkp").c_str());
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, old_handler);
    EXPECT_EQ(result, copy_result::write_failed);
    EXPECT_EQ(read_file(bundle_file), pattern(40000));
}

TEST_F(SatchelSaveTest, NameWithoutExtensionGetsVkp)
{
    struct row {
        const char* typed;
        const char* saved;
    };
    for (const row& r : {row{"/home/a/VK_userdata", "/home/a/VK_userdata.vkp"}, row{"/home/a/x.vkp", "/home/a/x.vkp"},
                         row{"/home/a/x.bak", "/home/a/x.bak"}, row{"/home/a.b/x", "/home/a.b/x.vkp"}})
        EXPECT_EQ(satchel::with_default_extension(r.typed), r.saved) << r.typed;
}

TEST_F(SatchelSaveTest, DocumentsFolderFromTheUserDirsFile)
{
    struct row {
        const char* text;
        const char* found;
    };
    const row rows[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n", "/h/Dokumenty"},
        {"XDG_DOCUMENTS_DIR=\"/srv/docs\"\n", "/srv/docs"},
        {"# XDG_DOCUMENTS_DIR=\"$HOME/Old\"\n", ""},
        {"XDG_DOCUMENTS_DIR=\"relative\"\n", ""},
        {"XDG_DOCUMENTS_DIR=$HOME/Unquoted\n", ""},
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK\"\n", ""},
        {"", ""},
    };
    for (const row& r : rows) EXPECT_EQ(satchel::documents_dir_in(r.text, "/h"), r.found) << r.text;

    // The folder is used only when it exists; else the home folder.
    const char* old_home = getenv("HOME");
    std::string saved_home = old_home ? old_home : "";
    const char* old_config = getenv("XDG_CONFIG_HOME");
    std::string saved_config = old_config ? old_config : "";
    setenv("HOME", folder.path().c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    std::filesystem::create_directories(".config");
    write_file(".config/user-dirs.dirs", {});
    EXPECT_EQ(satchel::documents_folder(), folder.path().string());
    const std::string line = "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n";
    write_file(".config/user-dirs.dirs", std::vector<uint8_t>(line.begin(), line.end()));
    EXPECT_EQ(satchel::documents_folder(), folder.path().string());
    std::filesystem::create_directory("Docs");
    EXPECT_EQ(satchel::documents_folder(), (folder.path() / "Docs").string());
    // XDG_CONFIG_HOME names where the file is.
    setenv("XDG_CONFIG_HOME", (folder.path() / "elsewhere").c_str(), 1);
    EXPECT_EQ(satchel::documents_folder(), folder.path().string());

    if (old_home) setenv("HOME", saved_home.c_str(), 1);
    if (old_config) setenv("XDG_CONFIG_HOME", saved_config.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

std::string steps_log;
// What the logged packing comes to.
satchel::pack_result packing = satchel::pack_result::packed;
const satchel::pack_steps logging_steps = {
    [] { steps_log += "redraw(" + std::string(satchel::pack_status_text(satchel::pack_state, packing)) + ") "; },
    [] {
        steps_log += "pack ";
        return packing == satchel::pack_result::packed;
    },
    [] { steps_log += "save "; },
    [] { steps_log += "refuse(" + std::string(satchel::pack_failure_text(packing)) + ") "; },
};

// Requests the command and runs the steps until none is due.
std::string run_command()
{
    steps_log.clear();
    satchel::request_pack_and_save();
    while (satchel::advance_pack_state(logging_steps)) {
    }
    return steps_log;
}

TEST(SatchelPackState, FirstCommandPacksLaterOnesOnlySave)
{
    satchel::pack_state = satchel::pack_idle;
    packing = satchel::pack_result::packed;
    EXPECT_EQ(run_command(), "redraw(Processing... Please wait.) pack redraw(Process done.) save ");
    EXPECT_EQ(satchel::pack_state, satchel::pack_done);
    EXPECT_EQ(run_command(), "redraw(Process done.) save ");
    EXPECT_EQ(run_command(), "redraw(Process done.) save ");

    // A second command while the packing is on its way does not skip it.
    satchel::pack_state = satchel::pack_idle;
    steps_log.clear();
    satchel::request_pack_and_save();
    EXPECT_TRUE(satchel::advance_pack_state(logging_steps));
    satchel::request_pack_and_save();
    EXPECT_FALSE(satchel::advance_pack_state(logging_steps));
    EXPECT_EQ(steps_log, "redraw(Processing... Please wait.) pack redraw(Process done.) save ");
    EXPECT_STREQ(satchel::pack_status_text(satchel::pack_idle), "");
}

TEST(SatchelPackState, AFailedPackingOffersNoSaveAndTheNextCommandPacksAgain)
{
    satchel::pack_state = satchel::pack_idle;
    packing = satchel::pack_result::old_bundle_left;
    const std::string why = "Can't write packed file. Can't remove the old one.";
    EXPECT_EQ(run_command(), "redraw(Processing... Please wait.) pack redraw(" + why + ") refuse(" + why + ") ");
    EXPECT_EQ(satchel::pack_state, satchel::pack_idle);
    packing = satchel::pack_result::packed;
    EXPECT_EQ(run_command(), "redraw(Processing... Please wait.) pack redraw(Process done.) save ");
}

TEST(SatchelSaveDialog, FileTypeReadsAsOneLabel)
{
    // FLTK's dialogs, GTK's and its own, label a "name\tpattern" type as
    // the name followed by the pattern in brackets.
    const std::string type = satchel::bundle_file_type;
    size_t tab = type.find('\t');
    ASSERT_NE(tab, std::string::npos);
    EXPECT_EQ(type.substr(0, tab) + "(" + type.substr(tab + 1) + ")", "Tessmor Lumarindale packed file (*.vkp)");
}

}  // namespace
