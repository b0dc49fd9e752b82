#pragma once
// The slot files of saved positions, "data\episodes\ep_NNNN\saves\slotNNN.vks"
// (one per level, slot001 for level 0): records of 174,453 bytes back to
// back, one per user name and position 0..3, in the order they were first
// written. A record is the whole image of a level in play: the three
// characters, the level's globals and grids, the terrain, the objects and
// the weather.
//
// Only whole records count: a tail left by a write that broke off is never
// read, and the next new record is written over it. A record is checked
// field by field before anyone may use it, and a record of another
// installation is never used.
#include <cstddef>
#include <cstdint>

#include "core/level_panels.h"
#include "core/level_records.h"
#include "core/weather_state.h"

namespace files {

// The level's globals as stored in a record (little-endian; reserved bytes
// are written as zero and never read).
struct level_globals_block {
    uint32_t object_grid[level::grid_cells];
    uint32_t static_object_grid[level::grid_cells];
    uint8_t uncovered_cells[level::grid_cells];
    int32_t level_index;
    int32_t level_episode;
    uint8_t level_load_pending;
    uint8_t reserved_20745[7];
    int32_t level_phase;
    int32_t character_request;
    int32_t active_character;
    uint8_t reserved_20764[4];
    int32_t first_machine_object;
    int32_t first_static_object;
    int32_t first_decoration_object;
    int32_t object_count;
    int32_t switch_blink_value;
    int32_t switch_blink_count;
    uint8_t reserved_20792[12];
    uint8_t help_available;
    uint8_t help_open;
    uint8_t help_zoomed;
    uint8_t reserved_20807;
    int32_t help_alpha;
    int32_t help_fade_step;
    int32_t help_frames;
    int32_t help_autoclose;
    uint8_t menu_open;
    uint8_t reserved_20825[3];
    int32_t menu_alpha;
    uint8_t reserved_20832[8];
    int32_t menu_fade_step;
    uint8_t reserved_20844[4];
    frame::message_record level_message;
    int32_t scene_alpha;
    int32_t scene_fade_step;
    level::projectile projectiles[level::projectile_slots];
    level::crumble_entry crumble_list[level::crumble_entries];
    uint8_t crack_grid[level::crack_grid_size];
    int32_t reaction_sync_frame;
    uint8_t reaction_sync_taken;
    uint8_t first_frame_done;
    uint8_t reserved_25206[2];
    int32_t chars_present;
    int32_t chars_at_exit;
    uint8_t level_has_kind[level::has_kind_count];
    uint8_t level_dark;
    uint8_t reserved_25235;
    int32_t light_object;
    int32_t light_fade_step;
    int32_t collectibles_total;
    int32_t collectibles_taken;
    uint8_t all_collected;
    uint8_t reserved_25253[3];
    uint8_t save_slot_used[4];
    int32_t fkey_request;
    uint8_t level_alt_sound_set;
    uint8_t character_dead;
    uint8_t reserved_25266[2];
    int32_t frames_since_death;
    int32_t step_count;
    int32_t best_steps;
    uint32_t booked_steps;
    int32_t previous_best_steps;
    uint32_t time_ms;
    uint32_t best_time;
    uint32_t booked_time_ms;
    uint32_t previous_best_time;
    uint64_t level_clock_us;
    uint8_t show_steps;
    uint8_t show_best;
    uint8_t show_time;
    uint8_t reserved_25315[5];
    uint32_t install_stamp;
    float day_phase;
    float day_rate;
    uint8_t reserved_25332[52];
};
static_assert(sizeof(level_globals_block) == 25384);
static_assert(offsetof(level_globals_block, level_index) == 20736);
static_assert(offsetof(level_globals_block, level_phase) == 20752);
static_assert(offsetof(level_globals_block, first_machine_object) == 20768);
static_assert(offsetof(level_globals_block, help_available) == 20804);
static_assert(offsetof(level_globals_block, menu_open) == 20824);
static_assert(offsetof(level_globals_block, menu_fade_step) == 20840);
static_assert(offsetof(level_globals_block, level_message) == 20848);
static_assert(offsetof(level_globals_block, scene_alpha) == 20872);
static_assert(offsetof(level_globals_block, projectiles) == 20880);
static_assert(offsetof(level_globals_block, crumble_list) == 21280);
static_assert(offsetof(level_globals_block, crack_grid) == 21600);
static_assert(offsetof(level_globals_block, reaction_sync_frame) == 25200);
static_assert(offsetof(level_globals_block, chars_present) == 25208);
static_assert(offsetof(level_globals_block, level_has_kind) == 25216);
static_assert(offsetof(level_globals_block, level_dark) == 25234);
static_assert(offsetof(level_globals_block, light_object) == 25236);
static_assert(offsetof(level_globals_block, collectibles_total) == 25244);
static_assert(offsetof(level_globals_block, all_collected) == 25252);
static_assert(offsetof(level_globals_block, save_slot_used) == 25256);
static_assert(offsetof(level_globals_block, fkey_request) == 25260);
static_assert(offsetof(level_globals_block, level_alt_sound_set) == 25264);
static_assert(offsetof(level_globals_block, frames_since_death) == 25268);
static_assert(offsetof(level_globals_block, step_count) == 25272);
static_assert(offsetof(level_globals_block, time_ms) == 25288);
static_assert(offsetof(level_globals_block, level_clock_us) == 25304);
static_assert(offsetof(level_globals_block, show_steps) == 25312);
static_assert(offsetof(level_globals_block, install_stamp) == 25320);
static_assert(offsetof(level_globals_block, day_phase) == 25324);

// The five blocks of a record as the game holds them.
struct save_image {
    level::character characters[level::character_count];
    level_globals_block globals;
    uint8_t terrain[level::grid_cells];
    level::level_object objects[level::max_objects];
    frame::weather_state level_state;
};

constexpr int32_t save_positions_per_user = 4;

// Where each part lies in a record.
constexpr int64_t save_name_at = 0;
constexpr int64_t save_position_at = 33;
constexpr int64_t save_characters_at = 37;
constexpr int64_t save_globals_at = save_characters_at + sizeof(save_image::characters);
constexpr int64_t save_terrain_at = save_globals_at + sizeof(level_globals_block);
constexpr int64_t save_objects_at = save_terrain_at + sizeof(save_image::terrain);
constexpr int64_t save_weather_at = save_objects_at + sizeof(save_image::objects);
constexpr int64_t save_record_size = save_weather_at + sizeof(frame::weather_state);
constexpr int64_t save_stamp_at = save_globals_at + offsetof(level_globals_block, install_stamp);
static_assert(save_globals_at == 12085 && save_terrain_at == 37469 && save_objects_at == 39773 &&
              save_weather_at == 102237 && save_record_size == 174453 && save_stamp_at == 37405);

// The slot file of the level (0..9) of the episode, in a static buffer.
const char* save_slot_path(int32_t episode, int32_t level);

// The file offset of the record of the name (10 characters, space-padded)
// and position, the first one the file holds whole; -1 when there is none
// (or no file).
int64_t find_slot_record(int32_t episode, int32_t level, const char name[10], uint32_t position);

enum class slot_read {
    taken,    // the image holds a record fit for the level
    missing,  // the record could not be read whole
    foreign,  // written by another installation: nothing was read
    refused,  // a field out of range: logged
};
// The record at the offset into *image: its installation stamp first, then
// the five blocks, then the checks against the level (episode, level).
slot_read read_slot_record(int32_t episode, int32_t level, int64_t offset, uint32_t stamp, save_image* image);

// A record's bytes into the image (no checks); false unless the bytes are
// one whole record.
bool decode_save_record(const uint8_t* bytes, size_t size, save_image* image);
// Why the image cannot be loaded into the level (episode, level), or null.
const char* save_image_fault(const save_image& image, int32_t episode, int32_t level);

// Writes the record of the name and position: over its own record when the
// file holds one, else after the last whole record. The file is replaced as
// a whole (a new file beside it, then renamed), so a write that fails (a full
// disk, no permission) leaves it as it was. The saves folder is made when
// missing. False, logged, when nothing was saved.
bool write_slot_record(int32_t episode, int32_t level, const char name[10], uint32_t position,
                       const save_image& image);

}  // namespace files
