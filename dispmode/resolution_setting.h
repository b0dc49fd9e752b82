#pragma once
// What Dispmode reads and writes: the display mode stored at byte 11 of the
// settings file of this game, or of the sibling game Tessmor X, found
// relative to the current folder.
#include <cstddef>
#include <cstdint>

namespace dispmode {

extern const char sibling_settings_path[];

// List rows offered: all of them for this game, the first 19 for the sibling.
constexpr int32_t game_entry_count = 21;
constexpr int32_t sibling_entry_count = 19;

// The list position read from and written to byte 11; 255 none.
extern uint8_t selected_resolution;
// 21 when this game's file was found, 19 the sibling's, 0 neither.
extern int32_t resolution_entry_count;
// The byte as the file held it, and whether the player picked a row since:
// a stored desktop size or automatic choice is shown as the first row but
// only replaced when the player picks one.
extern uint8_t stored_resolution;
extern bool resolution_chosen;

// Finds the file and reads byte 11. Returns the entry count (0, 19 or 21);
// a stored value past the list becomes position 0.
int32_t read_resolution_setting();
// Writes selected_resolution into byte 11 of the same game's file, without
// creating or truncating it; no other byte changes. Nothing happens when
// nothing was found at the start, the file now belongs to the other game, or
// the position is past the list.
void write_resolution_setting();
// The player picked list row `position`.
void choose_resolution(int position);

// "800x600" and so on for list row `position`.
void resolution_text(int position, char* out, size_t size);
// The game whose file was found, by the entry count; empty for 0.
const char* game_name(int32_t entry_count);

}  // namespace dispmode
