#pragma once
// The help texts of an episode's ten levels, one masked file per language
// in the episode's folder: a section per level ("#NN" and the title on one
// line, then up to ten hint lines, CR LF). The level's section is read for
// the help panel, and the titles into the table the screens show. Every
// scan stays inside the file's length.
#include <cstdint>
#include <string>
#include <vector>

namespace files {

constexpr int help_rows = 11;        // title and ten hints
constexpr int help_row_chars = 51;   // characters kept per row
constexpr int title_chars = 63;      // characters kept per title by the title reader
constexpr int title_slots = 4;
constexpr int levels_per_slot = 10;

// The loaded level's section: row 0 the title, rows 1.. the hints.
extern char help_lines[help_rows][help_row_chars + 1];
extern int32_t help_line_count;
// Row slot * 10 + level.
extern char level_titles[title_slots * levels_per_slot][title_chars + 1];

// "data\episodes\ep_NNNN\hne.vkd" (English) or "hnc.vkd" (Czech).
void help_file_path(int32_t episode, uint8_t language, char* out, size_t size);

// The level's section of an unmasked help text into help_lines; its title
// also into level_titles row (episode mod 4) * 10 + level.
void read_level_help(const uint8_t* text, size_t size, int32_t episode, int32_t level);
// Titles of levels 0..9 into rows slot * 10 + 0..9; the search only goes
// forward, so it stops at the first level whose marker is missing.
void read_help_titles(const uint8_t* text, size_t size, int32_t slot);

// The same from the episode's file in the current language. A file that
// cannot be read leaves no help lines and the titles as they were.
void load_level_help(int32_t episode, int32_t level);
void load_help_titles(int32_t episode, int32_t slot);

// The writer's side of the format.
struct help_section {
    int32_t level;  // 0..9
    std::string title;
    std::vector<std::string> hints;
};
// The plain text (sections in the order given), and its stored, masked form.
std::string help_text_of(const std::vector<help_section>& sections);
std::vector<uint8_t> make_help_file(const std::vector<help_section>& sections, uint8_t key_start);

}  // namespace files
