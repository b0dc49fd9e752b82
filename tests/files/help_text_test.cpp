#include "files/help_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "files/settings.h"
#include "tests/support/game_fixture.h"
#include "tests/support/masked_files.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace files;

void read_help(const std::string& text, int episode, int level)
{
    read_level_help(reinterpret_cast<const uint8_t*>(text.data()), text.size(), episode, level);
}

void read_titles(const std::string& text, int slot)
{
    read_help_titles(reinterpret_cast<const uint8_t*>(text.data()), text.size(), slot);
}

TEST(HelpText, TheLevelsSectionFillsTheRowsAndItsTitleRow)
{
    std::memset(level_titles, 0, sizeof level_titles);
    std::string text = "/intro\r\n#00 Zero\r\nz1\r\n#01 One\r\nhint a\r\nhint b\r\n#02Two\r\n";
    read_help(text, 6, 1);
    ASSERT_EQ(help_line_count, 3);
    EXPECT_STREQ(help_lines[0], " One");  // the blank after the digits belongs to the title
    EXPECT_STREQ(help_lines[2], "hint b");
    EXPECT_STREQ(level_titles[2 * 10 + 1], " One");  // episode 6: slot 2

    // Cut: rows beyond 51 characters and sections beyond 11 rows; a '#'
    // in a hint ends the section there, dropping the partial row.
    std::string many = "#03T\r\n";
    for (int i = 1; i <= 12; ++i) many.append(60, static_cast<char>('a' + i)).append("\r\n");
    read_help(many, 1, 3);
    EXPECT_EQ(help_line_count, 11);
    EXPECT_EQ(std::strlen(help_lines[1]), 51u);
    read_help("#04T\r\nfirst\r\nsecond # not here\r\n", 1, 4);
    EXPECT_EQ(help_line_count, 2);

    // The file's end ends the section; a last line without CR LF counts.
    read_help("#05T\r\nonly", 1, 5);
    EXPECT_EQ(help_line_count, 2);
    EXPECT_STREQ(help_lines[1], "only");
    // A marker with nothing after its digits is no section.
    read_help("#06", 1, 6);
    EXPECT_EQ(help_line_count, 0);
    read_help(text, 1, 12);
    EXPECT_EQ(help_line_count, 0);
}

TEST(HelpText, TitlesAreSearchedForwardOnly)
{
    std::memset(level_titles, 0, sizeof level_titles);
    std::strcpy(level_titles[10 + 8], "kept");
    std::string text = "#00A\r\nh\r\n#01B\r\n#02C\r\n#03D\r\n#04E\r\n#07G\r\n#05F\r\n#06" + std::string(70, 'x');
    read_titles(text, 1);
    EXPECT_STREQ(level_titles[10 + 0], "A");
    EXPECT_STREQ(level_titles[10 + 4], "E");
    EXPECT_STREQ(level_titles[10 + 5], "F");
    EXPECT_EQ(std::strlen(level_titles[10 + 6]), 63u);  // cut, and read up to the file's end
    EXPECT_STREQ(level_titles[10 + 7], "");  // its marker lies behind
    EXPECT_STREQ(level_titles[10 + 8], "kept");

    // The level help still finds a section out of order.
    read_help(text, 1, 7);
    EXPECT_EQ(help_line_count, 1);
    EXPECT_STREQ(help_lines[0], "G");
}

class HelpFile : public test_support::GameTest {
protected:
    test_support::temp_folder folder;
};

TEST_F(HelpFile, TheWrittenFileReadsBackInEachLanguage)
{
    test_support::use_test_key_stream();
    std::vector<help_section> sections = {{0, "First", {"a", "b"}}, {1, "Second", {}}};
    test_support::write_file("data/episodes/ep_0002/hne.vkd", make_help_file(sections, 200));
    sections[0].title = "Prvni";
    test_support::write_file("data/episodes/ep_0002/hnc.vkd", make_help_file(sections, 3));
    std::vector<uint8_t> stored = test_support::read_file("data/episodes/ep_0002/hne.vkd");
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored[0], 200);

    files::language = 0;
    load_level_help(2, 0);
    EXPECT_EQ(help_line_count, 3);
    EXPECT_STREQ(help_lines[0], "First");
    EXPECT_STREQ(level_titles[2 * 10 + 0], "First");
    files::language = 1;
    load_help_titles(2, 3);
    EXPECT_STREQ(level_titles[3 * 10 + 0], "Prvni");
    EXPECT_STREQ(level_titles[3 * 10 + 1], "Second");

    // No file: no lines, titles untouched.
    load_level_help(5, 0);
    EXPECT_EQ(help_line_count, 0);
    EXPECT_STREQ(level_titles[2 * 10 + 0], "First");
    files::language = 0;
}

}  // namespace
