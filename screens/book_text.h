#pragma once
// The book's text: one masked file per language, chapters of lines laid out
// in spreads of two 20-line pages. Lines are read one at a time from
// book_read_pos; every read stays inside the loaded text.
#include <cstdint>
#include <string>
#include <vector>

namespace screens {

extern const char book_path_english[];  // "data\opdata\stdpqy.vkd"
extern const char book_path_czech[];    // "data\opdata\stdpqx.vkd"

constexpr int book_line_chars = 60;
constexpr int book_page_lines = 20;
constexpr int book_spread_lines = 2 * book_page_lines;
constexpr int max_book_spreads = 5000;
// One chapter per episode and some room beyond the episodes shipped.
constexpr int max_book_chapters = 128;

struct book_chapter {
    int32_t offset;        // just after the chapter line
    int32_t first_spread;
};

// The unmasked text (empty when the file is missing or unreadable).
extern std::vector<uint8_t> book_text;
extern int32_t book_read_pos;
extern char book_line[book_line_chars + 1];
// Offset of each spread's first line; 0 = no such spread.
extern int32_t spread_starts[max_book_spreads];
extern book_chapter book_chapters[max_book_chapters];
extern int32_t book_chapter_count;

// The line at book_read_pos into book_line, moving past it. 0 at "##" or at
// the end of the text (book_line "#", nothing moves), else 1. A line longer
// than 60 characters comes back in pieces of 60.
int read_book_line();

// Reads and unmasks the language's book; false (and an empty text) when the
// file cannot be read.
bool load_book_text(uint8_t language);
void free_book_text();
// Fills spread_starts and book_chapters from the text. Pagination stops at
// the end of the book, at the last spread that fits, or when the chapter
// table is full.
void paginate_book();

// The picture number of a "<I>ddd" line in book_line, or -1 when the line is
// no picture line (three decimal digits are needed).
int book_picture_line_number(const char* line);

// The stored file for a book text (CR LF lines, starting with a chapter
// line): its first byte replaced by the key start and the rest masked.
std::vector<uint8_t> make_book_file(const std::string& text, uint8_t key_start);

}  // namespace screens
