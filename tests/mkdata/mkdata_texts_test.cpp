// The book, scrolling and help texts fit the game's readers: the book starts
// with a chapter line, shows the pack-3 illustration and ends with "##"; the
// scrolling text has its headings and its end mark; the help texts carry the
// ten sections in order; no line is cut by the readers.
#include <gtest/gtest.h>

#include <sstream>

#include "tools/mkdata/book_texts.h"

namespace {

std::vector<std::string> crlf_lines(const std::string& text)
{
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t cr; (cr = text.find("\r\n", at)) != std::string::npos; at = cr + 2) out.push_back(text.substr(at, cr - at));
    EXPECT_EQ(at, text.size()) << "every line ends with CR LF";
    return out;
}

TEST(MkdataTexts, BookAndHelpTextsFitTheirReaders)
{
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        std::vector<std::string> book = crlf_lines(mkdata::book_text(language));
        ASSERT_GE(book.size(), 3u);
        EXPECT_EQ(book.front()[0], '#');
        EXPECT_EQ(book.back(), "##");
        int pictures = 0;
        for (const std::string& l : book) {
            EXPECT_LE(l.size(), 60u) << l;
            pictures += l == "<I>001";
        }
        EXPECT_EQ(pictures, 1);

        std::string help = mkdata::help_text(language);
        size_t from = 0;
        for (int level = 0; level < 10; ++level) {
            size_t at = help.find("#0" + std::to_string(level), from);
            ASSERT_NE(at, std::string::npos) << level;
            from = at + 3;
        }
        for (const std::string& l : crlf_lines(help.substr(1))) EXPECT_LE(l.size(), 51u) << l;
    }
    EXPECT_EQ(mkdata::text_files().size(), 6u);
}

TEST(MkdataTexts, TheScrollingTextFitsItsReader)
{
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        std::string text = mkdata::scroll_text(language);
        ASSERT_EQ(text.back(), '#');
        std::vector<std::string> lines = crlf_lines(text.substr(0, text.size() - 1));
        EXPECT_GE(lines.size(), 20u);
        EXPECT_EQ(lines.front()[0], '^');
        int headings = 0;
        for (const std::string& l : lines) {
            EXPECT_LE(l.size(), 80u) << l;  // a line fits the screen
            EXPECT_EQ(l.find('#'), std::string::npos) << l;
            headings += l.find('^') != std::string::npos;
        }
        EXPECT_GE(headings, 3);
    }
}

}  // namespace
