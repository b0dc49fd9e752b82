/*
 * Finds a level's "#NN" section in an unmasked help text and copies its rows into the fixed
 * help_lines table and its title into level_titles, or copies just the titles of all ten levels.
 * The load functions first fetch and unmask the episode's file in the current language.
 * help_text_of and make_help_file go the other way, from sections to the stored bytes.
 */
#include "files/help_text.h"

#include <cstdio>
#include <cstring>

#include "files/masked_text.h"
#include "files/settings.h"

namespace files {

char help_lines[help_rows][help_row_chars + 1] = {};
int32_t help_line_count = 0;
char level_titles[title_slots * levels_per_slot][title_chars + 1] = {};

namespace {

constexpr uint8_t cr = 13;

// Offset of the first "#d1d2" at or after from that has at least min_after
// bytes after the digits, or -1.
int64_t find_marker(const uint8_t* text, size_t size, size_t from, char d1, char d2, size_t min_after)
{
    // The bound "i + 3 + min_after <= size" keeps the marker's three bytes, and the bytes required
    // after it, inside the text; when size is below 3 + min_after the loop never runs.
    for (size_t i = from; i + 3 + min_after <= size; ++i)
        if (text[i] == '#' && text[i + 1] == d1 && text[i + 2] == d2) return static_cast<int64_t>(i);
    return -1;
}

}  // namespace

void help_file_path(int32_t episode, uint8_t language, char* out, size_t size)
{
    snprintf(out, size, "data\\episodes\\ep_%.4d\\%s", episode, language == 0 ? "hne.vkd" : "hnc.vkd");
}

void read_level_help(const uint8_t* text, size_t size, int32_t episode, int32_t level)
{
    help_line_count = 0;
    if (level < 0 || level >= levels_per_slot || episode < 0) return;
    // Level 7 searches for "#07"; min_after 1 requires at least one byte after the digits.
    int64_t marker = find_marker(text, size, 0, static_cast<char>('0' + level / 10), static_cast<char>('0' + level % 10), 1);
    if (marker < 0) return;
    int rows = 0;
    int n = 0;
    bool section_open = true;
    size_t i = static_cast<size_t>(marker) + 3;
    // At most eleven rows are kept, and any '#' ends the section.
    while (rows < help_rows && i < size) {
        uint8_t c = text[i];
        if (c == '#') {
            section_open = false;  // the partial row is dropped
            break;
        }
        if (c == cr) {
            help_lines[rows][n] = 0;
            ++rows;
            n = 0;
            i += 2;  // the LF after it is skipped unseen
            continue;
        }
        // Characters past the 51st of a row are read but dropped, so each row stays NUL-terminated
        // within its 52 bytes.
        if (n < help_row_chars) help_lines[rows][n++] = static_cast<char>(c);
        ++i;
    }
    // A last line that the file ends without CR LF still counts.
    if (section_open && rows < help_rows && i >= size && n > 0) {
        help_lines[rows][n] = 0;
        ++rows;
    }
    help_line_count = rows;
    if (rows > 0) {
        // Episode 6, level 3 writes row (6 mod 4) * 10 + 3 = 23; only the 51 characters a help row
        // holds reach the title.
        char* title = level_titles[(episode % title_slots) * levels_per_slot + level];
        std::memcpy(title, help_lines[0], help_row_chars + 1);
    }
}

void read_help_titles(const uint8_t* text, size_t size, int32_t slot)
{
    if (slot < 0 || slot >= title_slots) return;
    size_t from = 0;
    for (int level = 0; level < levels_per_slot; ++level) {
        // The search resumes where the previous title ended, so the titles must appear in level
        // order, "#00" to "#09".
        int64_t marker = find_marker(text, size, from, '0', static_cast<char>('0' + level), 0);
        if (marker < 0) return;
        size_t i = static_cast<size_t>(marker) + 3;
        char* title = level_titles[slot * levels_per_slot + level];
        int n = 0;
        while (n < title_chars && i < size && text[i] != cr) title[n++] = static_cast<char>(text[i++]);
        title[n] = 0;
        from = i;
    }
}

void load_level_help(int32_t episode, int32_t level)
{
    char path[64];
    help_file_path(episode, files::language, path, sizeof path);
    std::vector<uint8_t> text;
    // Cleared before the read so that a failed read leaves no help lines.
    help_line_count = 0;
    if (!files::read_masked_text(path, '/', &text)) return;
    read_level_help(text.data(), text.size(), episode, level);
}

void load_help_titles(int32_t episode, int32_t slot)
{
    char path[64];
    help_file_path(episode, files::language, path, sizeof path);
    std::vector<uint8_t> text;
    if (!files::read_masked_text(path, '/', &text)) return;
    read_help_titles(text.data(), text.size(), slot);
}

std::string help_text_of(const std::vector<help_section>& sections)
{
    std::string text = "/";  // becomes the key start; the reader puts '/' back
    for (const help_section& s : sections) {
        char marker[8];
        // "%02d" writes level 3 as "#03", the form that find_marker looks for.
        snprintf(marker, sizeof marker, "#%02d", s.level);
        text += marker;
        text += s.title;
        text += "\r\n";
        for (const std::string& hint : s.hints) text += hint + "\r\n";
    }
    return text;
}

std::vector<uint8_t> make_help_file(const std::vector<help_section>& sections, uint8_t key_start)
{
    return files::make_masked_text(help_text_of(sections), key_start);
}

}  // namespace files
