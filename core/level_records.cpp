/*
 * Holds the level as fixed tables: objects, characters, and per-cell grids of terrain, object
 * indices, uncovered flags and cracks. The accessors check the cell first, so reads outside the
 * level return a fixed value and writes there are ignored. Object index 0 means no object: the
 * grids hold 0 for an empty cell, the counters start at 1, and object_ref rejects 0. The block
 * helpers put one object index into a 2 x 2 group of cells; clearing removes only the cells that
 * still hold that index.
 */
#include "core/level_records.h"

#include <cstring>

namespace level {

level_object level_objects[max_objects];
character characters[character_count];

uint8_t terrain[grid_cells];
uint32_t object_grid[grid_cells];
uint32_t static_object_grid[grid_cells];
uint8_t uncovered_cells[grid_cells];
uint8_t crack_grid[crack_grid_size];
projectile projectiles[projectile_slots];
crumble_entry crumble_list[crumble_entries];

// All start at 1 so that slot 0 is never handed out and stays the empty value.
int32_t first_machine_object = 1;
int32_t first_static_object = 1;
int32_t first_decoration_object = 1;
int32_t object_count = 1;

uint8_t level_has_kind[has_kind_count];
uint8_t level_has_help;
uint8_t has_logic_gates;
uint8_t has_sound_emitters;
uint8_t has_foreground_layer;
uint8_t buoyant_blocks_left;
uint8_t rotating_decorations;
uint8_t rotation_class_high;

int32_t light_object;
uint8_t level_dark;
int32_t collectibles_total;
int32_t collectibles_taken;
uint8_t all_collected;

int32_t active_character;
int32_t chars_present;
int32_t chars_at_exit;
uint8_t character_dead;

// Outside the level the terrain reads as empty.
uint8_t terrain_at(int x, int y) { return cell_inside(x, y) ? terrain[grid_index(x, y)] : terrain_empty; }

void set_terrain(int x, int y, uint8_t value)
{
    if (cell_inside(x, y)) terrain[grid_index(x, y)] = value;
}

bool terrain_is_solid(int x, int y)
{
    uint8_t t = terrain_at(x, y);
    // The two crumbling kinds count as solid here, as do both solid kinds.
    return t == terrain_solid || t == terrain_crumble_under || t == terrain_crumble_over || t == terrain_solid2;
}

uint32_t object_at_cell(int x, int y) { return cell_inside(x, y) ? object_grid[grid_index(x, y)] : 0; }

void set_object_at_cell(int x, int y, uint32_t index)
{
    if (cell_inside(x, y)) object_grid[grid_index(x, y)] = index;
}

uint32_t static_object_at_cell(int x, int y) { return cell_inside(x, y) ? static_object_grid[grid_index(x, y)] : 0; }

void set_static_object_at_cell(int x, int y, uint32_t index)
{
    if (cell_inside(x, y)) static_object_grid[grid_index(x, y)] = index;
}

// Outside the level a cell counts as uncovered, so checks on cells at the edge do not fail on a
// missing cell.
static uint8_t uncovered_at(int x, int y) { return cell_inside(x, y) ? uncovered_cells[grid_index(x, y)] : 1; }

// Both the cell and the one below must hold exactly 1; any other stored value fails the check.
bool cells_uncovered(int x, int y) { return uncovered_at(x, y) == 1 && uncovered_at(x, y + 1) == 1; }

void set_cell_uncovered(int x, int y, uint8_t value)
{
    if (cell_inside(x, y)) uncovered_cells[grid_index(x, y)] = value;
}

// Indexed by row times level_width, unlike the other grids, which go through grid_index.
uint8_t crack_at(int x, int y) { return cell_inside(x, y) ? crack_grid[y * level_width + x] : 0; }

void set_crack(int x, int y, uint8_t value)
{
    if (cell_inside(x, y)) crack_grid[y * level_width + x] = value;
}

// Marks the cell and its right, lower and lower-right neighbours; parts of the block outside the
// level are skipped.
void grid_set_block(int x, int y, uint32_t index)
{
    set_object_at_cell(x, y, index);
    set_object_at_cell(x + 1, y, index);
    set_object_at_cell(x, y + 1, index);
    set_object_at_cell(x + 1, y + 1, index);
}

void grid_clear_block(int x, int y, uint32_t index)
{
    const int cells[4][2] = {{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}};
    // A cell that another object has taken since is left alone, because only cells still holding
    // this index are cleared.
    for (const auto& c : cells)
        if (object_at_cell(c[0], c[1]) == index) set_object_at_cell(c[0], c[1], 0);
}

// Only the lower row of the 2 x 2 block is marked.
void grid_set_lower_pair(int x, int y, uint32_t index)
{
    set_object_at_cell(x, y + 1, index);
    set_object_at_cell(x + 1, y + 1, index);
}

level_object* object_ref(uint32_t index)
{
    // Returns null both for the empty index 0 and for any index past the table.
    if (index == 0 || index >= static_cast<uint32_t>(max_objects)) return nullptr;
    return &level_objects[index];
}

uint8_t get_object_target(int i, uint32_t object)
{
    // The unsigned cast makes a negative slot fail the same test as one of 20 or more; such reads
    // give 0.
    if (static_cast<unsigned>(i) >= 20 || object >= static_cast<uint32_t>(max_objects)) return 0;
    return level_objects[object].targets[i];
}

void set_object_target(int i, uint32_t object, uint8_t value)
{
    if (static_cast<unsigned>(i) >= 20 || object >= static_cast<uint32_t>(max_objects)) return;
    level_objects[object].targets[i] = value;
}

// Clears the fourth target, the first two params and the effect; an invalid index does nothing.
void clear_carry_state(uint32_t index)
{
    level_object* o = object_ref(index);
    if (!o) return;
    o->targets[3] = 0;
    o->params[0] = 0;
    o->params[1] = 0;
    o->effect = 0;
}

int32_t find_link_slot(uint32_t index, int32_t value)
{
    if (index >= static_cast<uint32_t>(max_objects)) return -1;
    // The Nim terminal keeps its five lever indices in the first, third,
    // fourth, sixth and seventh anim elements.
    static const int slots[5] = {0, 2, 3, 5, 6};
    // Returns the position within the five slots, 0 to 4, not the anim index: a value found in
    // anim element 5 gives 3; -1 when none matches.
    for (int i = 0; i < 5; ++i)
        if (level_objects[index].anim[slots[i]] == value) return i;
    return -1;
}

void set_rect(pixel_rect* rect, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    rect->left = left;
    rect->top = top;
    rect->right = right;
    rect->bottom = bottom;
}

}  // namespace level
