/*
 * Reads one level's terrain, objects and character starts, and an episode's environment and names,
 * from fixed-size blocks of the episode's files. Each block is read into a local buffer first.
 * Objects and character starts are checked there before they replace the live state. The
 * environment is corrected after it is copied in. The make_ functions write each block's stored
 * form, which the loaders read back.
 */
#include "files/level_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/character_start.h"
#include "core/environment.h"
#include "core/error_log.h"
#include "files/episode_scan.h"
#include "files/key_stream.h"
#include "files/texture_cache.h"
#include "platform/system/system.h"

namespace files {

namespace {

bool level_in_file(int level) { return level >= 0 && level < levels_per_episode_file; }

void log_line(const char* text) { shell::log_error(1, text); }

// Reads exactly `size` bytes at `offset` of the episode file; logs and
// answers false when the file is missing or ends before.
bool read_episode_block(int episode, const char* name, int64_t offset, void* buffer, uint32_t size)
{
    char path[80];
    episode_file_path(episode, name, path, sizeof path);
    int fd = sys::file_open(path, sys::open_read);
    bool ok = fd >= 0 && sys::file_seek(fd, offset, sys::seek_set) == offset &&
              sys::file_read(fd, buffer, size) == static_cast<int>(size);
    if (fd >= 0) sys::file_close(fd);
    if (!ok) {
        char text[160];
        snprintf(text, sizeof text, "Level file \"%s\" is missing or ends before offset %lld + %u", path,
                 static_cast<long long>(offset), size);
        log_line(text);
    }
    return ok;
}

void log_refused(int episode, const char* name, int level, const char* why)
{
    char path[80];
    episode_file_path(episode, name, path, sizeof path);
    char text[240];
    snprintf(text, sizeof text, "Level file \"%s\", level %d refused: %s", path, level, why);
    log_line(text);
}

bool fires_targets(int32_t kind)
{
    // Only objects of these kinds have their target_count checked in object_fault.
    return kind == level::kind_lever || kind == level::kind_plate || kind == level::kind_logic_gate ||
           kind == level::kind_target;
}

// The drawing adds and multiplies an object's picture values in 32 bits:
// picture coordinates and sizes stay within the largest picture the game
// can hold, animation values as small, positions within a wide margin
// around the level. Then no sum or product of two of them can overflow.
constexpr int32_t max_picture_value = 16384;
constexpr int32_t max_anim_value = 16384;
constexpr int32_t max_position = 1 << 20;

bool within(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

// All four edges must lie in 0..16384; negative values are refused as well.
bool picture_rect_fits(const level::pixel_rect& r)
{
    for (int32_t v : {r.left, r.top, r.right, r.bottom})
        if (!within(v, 0, max_picture_value)) return false;
    return true;
}

// Why the picture values of an object cannot be used, or null.
const char* picture_fault(const level::level_object& o)
{
    if (!picture_rect_fits(o.sprite_rect)) return "sprite_rect out of range";
    if (!picture_rect_fits(o.part_rect)) return "part_rect out of range";
    if (!within(o.sprite_x, 0, max_picture_value) || !within(o.sprite_y, 0, max_picture_value))
        return "sprite_x or sprite_y out of range";
    if (!within(o.width, 0, max_picture_value) || !within(o.height, 0, max_picture_value))
        return "width or height out of range";
    for (int32_t v : o.anim)
        if (!within(v, -max_anim_value, max_anim_value)) return "anim value out of range";
    if (!within(o.px_x, -max_position, max_position) || !within(o.px_y, -max_position, max_position))
        return "px_x or px_y out of range";
    return nullptr;
}

// Why an object record cannot be used, or null. Decorations are only drawn,
// so only the mechanics are held to the grid.
const char* object_fault(const level::level_object& o)
{
    // Kind 0 is an empty record and passes unchecked, whatever its other bytes hold.
    if (o.kind == 0) return nullptr;
    // Interactive objects and every kind below kind_first_decoration must sit on the grid; a
    // decoration that is not interactive may lie anywhere.
    if ((o.interactive || o.kind < level::kind_first_decoration) && !level::cell_inside(o.cell_x, o.cell_y))
        return "cell off the grid";
    if (const char* fault = picture_fault(o)) return fault;
    // The conveyor covers width / cell_px cells from cell_x, and in 64 bits the sum cannot
    // overflow. A conveyor three cells wide at cell 62 ends at 64 and is refused, since the
    // columns are 0..63.
    int64_t conveyor_end = static_cast<int64_t>(o.cell_x) + o.width / level::cell_px - 1;
    if (o.kind == level::kind_conveyor && conveyor_end >= level::level_width) return "conveyor past the right edge";
    // target_count may not exceed the size in bytes of the targets field.
    if (fires_targets(o.kind) && (o.target_count < 0 || o.target_count > static_cast<int32_t>(sizeof o.targets)))
        return "target count too large";
    return nullptr;
}

// Stored starts are squares of pixel positions, so 400 gives 20.
int32_t start_pixel(int32_t squared) { return static_cast<int32_t>(std::sqrt(static_cast<float>(squared))); }

}  // namespace

const char* object_fault_in_play(const level::level_object& o)
{
    // A block may be on its way out of the level; the rest of it is held to
    // what a stored level may hold.
    if (o.kind == level::kind_block && !level::cell_inside(o.cell_x, o.cell_y)) {
        level::level_object inside = o;
        // With its cell cleared, only the block's other values decide.
        inside.cell_x = inside.cell_y = 0;
        return object_fault(inside);
    }
    return object_fault(o);
}

bool load_level_terrain(int episode, int level)
{
    if (!level_in_file(level)) return false;
    uint8_t cells[terrain_block_size];
    int64_t offset = static_cast<int64_t>(level) * terrain_block_size;
    // Level L's block starts at L * terrain_block_size; reading into a local buffer leaves the
    // live terrain untouched on failure.
    if (!read_episode_block(episode, "sdata.vkd", offset, cells, sizeof cells)) return false;
    std::memcpy(level::terrain, cells, sizeof cells);
    // Level L's terrain is unmasked from level_key_starts[L], whatever the episode.
    unscramble_terrain(level);
    return true;
}

bool load_level_objects(int episode, int level)
{
    if (!level_in_file(level)) return false;
    // Static, so one buffer serves every call and is overwritten by each read.
    static level::level_object block[level::max_objects];
    int64_t offset = static_cast<int64_t>(level) * object_block_size;
    if (!read_episode_block(episode, "odata.vkd", offset, block, sizeof block)) return false;
    // Record 0 is not checked, because its fields are overwritten after the copy.
    for (int i = 1; i < level::max_objects; i++) {
        if (const char* fault = object_fault(block[i])) {
            char why[80];
            snprintf(why, sizeof why, "object %d: %s", i, fault);
            log_refused(episode, "odata.vkd", level, why);
            return false;
        }
    }
    // The live objects change only once every record has passed.
    std::memcpy(level::level_objects, block, sizeof block);
    // Record 0 holds no object; its animation block times the HUD's
    // character indicator: tick, ticks per frame, frame and frame limit.
    level::level_object& empty = level::level_objects[0];
    empty.kind = 0;
    empty.anim[0] = 0;
    empty.anim[2] = 60;
    empty.anim[3] = 0;
    empty.anim[5] = 8;
    return true;
}

bool load_character_starts(int episode, int level)
{
    int32_t squares[level::character_count * 2];
    bool ok = level_in_file(level) && read_episode_block(episode, "adata.vkd",
                                                         static_cast<int64_t>(level) * character_start_block_size,
                                                         squares, sizeof squares);
    int32_t px[level::character_count][2] = {};
    // ok ends the loop once the read or a check has failed.
    for (int c = 0; ok && c < level::character_count; c++) {
        if (squares[2 * c] < 0 || squares[2 * c + 1] < 0) {
            log_refused(episode, "adata.vkd", level, "negative start value");
            ok = false;
            break;
        }
        // The square root undoes make_character_start_block's squaring: a stored 62,500 gives 250.
        px[c][0] = start_pixel(squares[2 * c]);
        // An x at or beyond absent_start_x marks an absent character, and its start is not checked
        // against the grid.
        px[c][1] = start_pixel(squares[2 * c + 1]);
        // A present character is two cells tall; both must be in the level.
        if (px[c][0] < level::absent_start_x &&
            !(level::cell_inside(px[c][0] / level::cell_px, px[c][1] / level::cell_px) &&
              level::cell_inside(px[c][0] / level::cell_px, px[c][1] / level::cell_px + 1))) {
            log_refused(episode, "adata.vkd", level, "character start off the grid");
            ok = false;
        }
    }
    if (!ok) {
        // On any failure no character is left present or active.
        for (level::character& ch : level::characters) ch.present = ch.active = 0;
        return false;
    }
    for (int c = 0; c < level::character_count; c++) level::init_character_start(c, px[c][0], px[c][1]);
    // The first present character in the table becomes the active one; when none is present, none
    // is active.
    for (level::character& ch : level::characters)
        if (ch.present) {
            ch.active = 1;
            break;
        }
    return true;
}

bool load_episode_env(int episode, int shader_count)
{
    // Episode numbers below 1 fall back to episode 1.
    if (episode < 1) episode = 1;
    level::episode_record record;
    if (!read_episode_block(episode, "edata.vkd", 0, &record, sizeof record)) return false;
    // The record is copied in before sanitising, so corrected values replace the stored ones in
    // level::episode_env; the log reports only how many were corrected.
    level::episode_env = record;
    if (int changed = level::sanitise_episode_env(shader_count)) {
        char path[80];
        episode_file_path(episode, "edata.vkd", path, sizeof path);
        char text[160];
        snprintf(text, sizeof text, "Episode file \"%s\": %d values out of range were corrected", path, changed);
        log_line(text);
    }
    // The episode's dusk overlay is loaded once its record is in place.
    load_episode_texture(&frame::dusk_overlay, episode, "ovr.vkg");
    return true;
}

bool read_episode_names(int episode, char (&name_en)[level::episode_name_size + 1],
                        char (&name_cz)[level::episode_name_size + 1])
{
    // Cleared first, so a failed read returns empty names.
    name_en[0] = name_cz[0] = 0;
    level::episode_record record;
    if (!read_episode_block(episode, "edata.vkd", 0, &record, sizeof record)) return false;
    // The stored names need not end inside their 64 bytes.
    std::memcpy(name_en, record.episode_name_en, level::episode_name_size);
    std::memcpy(name_cz, record.episode_name_cz, level::episode_name_size);
    // Each name is terminated in the last byte of its buffer, after the 64 copied bytes.
    name_en[level::episode_name_size] = name_cz[level::episode_name_size] = 0;
    return true;
}

std::vector<uint8_t> make_terrain_block(const uint8_t (&cells)[level::grid_cells], int level)
{
    // Only levels 0..99 have a start position; any other level gets an empty block.
    if (level < 0 || level >= level_key_start_count) return {};
    std::vector<uint8_t> block(cells, cells + level::grid_cells);
    // The same XOR both masks and unmasks, so load_level_terrain reverses this exactly.
    mask_terrain(block.data(), level_key_starts[level]);
    return block;
}

std::vector<uint8_t> make_object_block(const level::level_object (&objects)[level::max_objects])
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(objects);
    // The object table is copied byte for byte, record 0 included.
    return std::vector<uint8_t>(bytes, bytes + object_block_size);
}

std::vector<uint8_t> make_character_start_block(const int32_t (&starts)[level::character_count][2])
{
    std::vector<uint8_t> block(character_start_block_size);
    for (int c = 0; c < level::character_count; c++)
        for (int k = 0; k < 2; k++) {
            // Beyond 10,000 only absence counts, and the square must fit.
            int32_t v = std::clamp(starts[c][k], 0, level::absent_start_x);
            int32_t square = v * v;
            std::memcpy(block.data() + (2 * c + k) * sizeof(int32_t), &square, sizeof square);
        }
    return block;
}

std::vector<uint8_t> make_episode_file(const level::episode_record& record)
{
    // The record's bytes are written as they lie in memory, and these are the bytes
    // load_episode_env reads back.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(bytes, bytes + sizeof record);
}

}  // namespace files
