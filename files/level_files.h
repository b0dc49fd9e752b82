#pragma once
// The level files of an episode folder "data\episodes\ep_NNNN\": terrain
// (sdata.vkd), objects (odata.vkd), character starts (adata.vkd) and the
// episode record (edata.vkd). Each reader checks what it reads before it
// lands in the level tables: a file that is missing, short or out of range
// is refused with a line in the error log, and the tables keep what they
// held. Each writer makes the bytes its reader expects, for the sample-data
// generator.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/episode_env.h"
#include "core/level_records.h"

namespace files {

constexpr int levels_per_episode_file = 10;
constexpr int32_t terrain_block_size = level::grid_cells;                                       // 2,304
constexpr int32_t object_block_size = level::max_objects * sizeof(level::level_object);         // 62,464
constexpr int32_t character_start_block_size = level::character_count * 2 * sizeof(int32_t);  // 24
static_assert(object_block_size == 62464);


// The readers. True when the level's block was read and accepted.
bool load_level_terrain(int episode, int level);
// Refuses a block in which an object of the mechanics (blocks, machines,
// statics) has its cell off the grid, a conveyor runs past the right edge,
// or a lever, plate, logic gate or target has more targets than its list;
// and one in which any object's picture rectangles, picture position, size,
// animation values or position are beyond what the drawing can add up in
// 32 bits (picture values 0..16384, animation values within +-16384,
// positions within +-2^20).
bool load_level_objects(int episode, int level);
// Puts characters 0, 1 and 2 at their starts and makes the first present one
// active. When the block is refused, no character is present, so the level
// is not played.
bool load_character_starts(int episode, int level);
// The episode's record (an episode below 1 counts as 1), its values brought
// within the game's tables (shader indices below shader_count), then its
// dusk overlay. On failure the record in memory stays as it was.
bool load_episode_env(int episode, int shader_count);
// The episode's two names as its record holds them (Czech in code page 1250),
// each cut at episode_name_size characters and ended. A record that cannot
// be read gives empty names (logged), and false.
bool read_episode_names(int episode, char (&name_en)[level::episode_name_size + 1],
                        char (&name_cz)[level::episode_name_size + 1]);

// Why an object record of a level in play cannot be used, or null: what
// load_level_objects refuses, except that a block may have left the grid.
const char* object_fault_in_play(const level::level_object& o);

// The writers: one level's block of each file, as stored.
// Terrain cells (x * 36 + y), masked from level_key_starts[level].
std::vector<uint8_t> make_terrain_block(const uint8_t (&cells)[level::grid_cells], int level);
std::vector<uint8_t> make_object_block(const level::level_object (&objects)[level::max_objects]);
// Start pixels {x, y} of the three characters; an x of 10,000 or more marks
// the character absent.
std::vector<uint8_t> make_character_start_block(const int32_t (&starts)[level::character_count][2]);
std::vector<uint8_t> make_episode_file(const level::episode_record& record);

}  // namespace files
