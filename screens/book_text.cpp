/*
 * Holds the unmasked book text and reads it one line at a time from book_read_pos into book_line.
 * paginate_book walks the whole text once through read_book_line, so load_book_text must come
 * first. Each '#' chapter line, and every 40 other lines, opens a spread in spread_starts; each
 * chapter records where its body begins and which spread it opens.
 */
#include "screens/book_text.h"

#include <cstring>

#include "files/masked_text.h"

namespace screens {

const char book_path_english[] = "data\\opdata\\stdpqy.vkd";
const char book_path_czech[] = "data\\opdata\\stdpqx.vkd";

std::vector<uint8_t> book_text;
int32_t book_read_pos = 0;
char book_line[book_line_chars + 1] = {};
int32_t spread_starts[max_book_spreads] = {};
book_chapter book_chapters[max_book_chapters] = {};
int32_t book_chapter_count = 0;

namespace {

constexpr uint8_t cr = 13;

int32_t text_size() { return static_cast<int32_t>(book_text.size()); }

}  // namespace

int read_book_line()
{
    const int32_t size = text_size();
    int32_t pos = book_read_pos;
    // The end of the text ends the book as "##" does, so a file without its
    // terminator is never read past.
    if (pos < 0 || pos >= size || (pos + 1 < size && book_text[pos] == '#' && book_text[pos + 1] == '#')) {
        book_line[0] = '#';
        book_line[1] = 0;
        return 0;
    }
    int n = 0;
    while (n < book_line_chars && pos < size && book_text[pos] != cr) book_line[n++] = static_cast<char>(book_text[pos++]);
    book_line[n] = 0;
    // A CR as the last byte moves pos to size, so the next read returns 0.
    if (pos < size && book_text[pos] == cr) pos = pos + 2 <= size ? pos + 2 : size;  // CR and the LF after it
    book_read_pos = pos;
    return 1;
}

bool load_book_text(uint8_t language)
{
    return files::read_masked_text(language == 0 ? book_path_english : book_path_czech, '#', &book_text);
}

void free_book_text()
{
    book_text.clear();
    book_text.shrink_to_fit();
}

void paginate_book()
{
    std::memset(spread_starts, 0, sizeof spread_starts);
    book_chapter_count = 0;
    book_read_pos = 0;
    int32_t s = 0;
    int n = 0;
    while (s < max_book_spreads && read_book_line()) {
        if (book_line[0] == '#') {
            // Once the chapter table is full, pagination stops, so later chapters get no spreads.
            if (book_chapter_count == max_book_chapters) break;
            // book_read_pos is already past the chapter line, so reading from this offset starts
            // at the chapter's first body line.
            book_chapters[book_chapter_count++] = {book_read_pos, s};
            spread_starts[s++] = book_read_pos;
            n = 0;
        } else if (++n == book_spread_lines) {
            spread_starts[s++] = book_read_pos;
            n = 0;
        }
    }
}

int book_picture_line_number(const char* line)
{
    if (std::strncmp(line, "<I>", 3) != 0) return -1;
    int number = 0;
    // "<I>042" gives 42; a short line fails the digit test at its terminator and gives -1.
    for (int i = 3; i < 6; ++i) {
        if (line[i] < '0' || line[i] > '9') return -1;
        number = number * 10 + (line[i] - '0');
    }
    return number;
}

std::vector<uint8_t> make_book_file(const std::string& text, uint8_t key_start)
{
    return files::make_masked_text(text, key_start);
}

}  // namespace screens
