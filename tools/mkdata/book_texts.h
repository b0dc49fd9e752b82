#pragma once
// The book's text, the scrolling text and episode 1's help texts, as plain text in code page
// 1250 with CR LF lines. They are stored masked with the key stream:
// screens::make_book_file and files::make_help_file (or
// files::make_masked_text) make the stored files from these.
#include <string>
#include <vector>

namespace mkdata {

struct text_file {
    const char* path;  // game path of the stored file
    int language;      // 0 English, 1 Czech
    std::string (*make)(int language);
};

// One chapter for episode 1 with the illustration "<I>001", then "##".
std::string book_text(int language);
// The scrolling text: a story with headings, ended by '#'.
std::string scroll_text(int language);
// Sections #00..#09 with the level titles and a few hints.
std::string help_text(int language);

const std::vector<text_file>& text_files();

}  // namespace mkdata
