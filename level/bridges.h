#pragma once
// Bridges: slabs that slide in and out of a wall one pixel a frame when a
// trigger reaches them. Solid and pushing bridges hold their body cells in
// object_grid (a pushing one shoves blocks out of its way); cover bridges
// hide the cells under them in uncovered_cells.
#include <cstdint>

namespace level {

// Bridge states.
constexpr int32_t bridge_retracted = 5;
constexpr int32_t bridge_extended = 6;
constexpr int32_t bridge_retracting = 7;
constexpr int32_t bridge_extending = 8;

// Bridge modes (kept in target_count).
constexpr int32_t bridge_solid = 0;
constexpr int32_t bridge_pushing = 1;
constexpr int32_t bridge_cover = 2;

// Level start: the running flags, the retracted window, the body's cells
// and rectangle, and the body into its grid.
void setup_bridge(uint32_t index);

// The per-frame pass over every bridge, with its sounds.
void update_bridges();

// The cells (x0..x1, y0..y1) ahead of the bridge let it take its next step;
// dy is -1 for a step up, +1 down, 0 sideways. A pushing bridge starts the
// pushes of the blocks in its way; a character in the way gets its
// crush_warning.
bool bridge_can_move(int x0, int y0, int x1, int y1, uint32_t bridge, int dy);
// Nothing rests on row y over columns x0..x1 (before a step downwards).
bool bridge_area_free(int x0, int y, int x1, uint32_t bridge);

// Exactly the cells of (x0..x1, y0..y1) that lie in the object's rectangle
// hold it afterwards (for a cover bridge: are covered).
void grid_place_object_area(uint32_t index, int x0, int y0, int x1, int y1);
// The object leaves every cell of its rectangle.
void grid_remove_object_area(uint32_t index);
// Fills the inclusive cell rectangle of object_grid with the index, or with
// cover set marks those cells covered. Cells outside the level are skipped.
void grid_fill_cells(uint32_t index, int x0, int y0, int x1, int y1, bool cover);

}  // namespace level
