#pragma once
// The census of the level's objects after they are read, and the feature
// flags that gate the updaters.
namespace level {

void scan_level_objects();
void scan_level_features();
void recount_blocks();

// Empties every table: no objects, no characters, empty terrain, all cells
// uncovered; then the census of the empty level.
void clear_level_tables();

}  // namespace level
