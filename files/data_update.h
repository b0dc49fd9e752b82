#pragma once
// The data update at start: the update files found in "data\opdata\" are
// merged into gdata1.vkd of the episodes they concern and into the three
// texture packs, then deleted, and the program's data version is written
// into version.vkd. Each update is applied once.
//
// Both update files are checked whole before anything installed is touched;
// a damaged one is left in place for a later start with a line in the error
// log. Every rebuilt file is written under a temporary name, flushed and
// renamed over the old one: a start that stops at any moment leaves each
// file whole, old or new. The level update goes once its episodes are
// rebuilt and the levels' results and saved positions reset, before the
// packs are rebuilt; the pack update goes once the packs are in place. A
// start that stops, or a rebuild that fails, leaves what is not done for the
// next start, and no level is reset twice.
#include <cstdint>

namespace files {

// How the update shows its progress; either may be null.
struct update_display {
    void (*prepare)();  // before a rebuild draws: fonts and the cursor
    void (*draw_progress)(int32_t done, int32_t total);
};

// Runs once at start, after the device exists. `program_version` is the data
// version of the program.
void apply_data_update(uint32_t program_version, const update_display& display);

// The rebuilds, each with the rows and merged directories that
// apply_data_update has prepared. False when a file could not be read or
// written; the installed file is then as it was.
bool rebuild_episode_graphics(int32_t episode, int update_file, int32_t total_steps);
bool rebuild_texture_packs(int update_file, int32_t first_step, int32_t total_steps);

}  // namespace files
