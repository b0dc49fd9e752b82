#pragma once
// The scrolling text: a text file of lines and headings rising up the screen
// in a loop. The file, "data\opdata\stdqqy.vkd" (English) or "stdqqx.vkd"
// (Czech), is masked with the key stream; unmasked it is code page 1250 text
// with CR LF lines ended by '#'. A '^' anywhere in a line makes it a
// heading; the first byte becomes '^', so the first line always is one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace screens {

constexpr int max_scroll_lines = 4096;
constexpr int max_scroll_line_chars = 255;  // a '^' counts

struct scroll_line {
    std::string text;
    uint8_t heading;
};

// Built on entry, freed when the screen is left.
extern std::vector<scroll_line> scroll_lines;
// Design y of the first line: 1080 on entry and at every restart, minus 1 a frame.
extern int32_t scroll_top;

// The lines of an unmasked text, up to its first '#' or its end: at most
// max_scroll_lines lines of at most max_scroll_line_chars characters; what
// lies beyond is dropped. A last line without its CR LF still counts.
void read_scroll_text(const uint8_t* text, size_t size);
// The handler of the scrolling text state.
void text_scroll_screen();

}  // namespace screens
