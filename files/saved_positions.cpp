/*
 * Finds, reads, checks and writes saved-position records in a level's slot file. find_slot_record
 * scans record starts on disk and compares each decoded name field and position. read_slot_record
 * reads the installation stamp first, then the whole record, decodes it into a save_image and
 * passes it through save_image_fault, which checks the globals, characters, objects and weather in
 * that order. write_slot_record loads the whole records into memory, overwrites the matching one
 * or appends a new one, and replaces the file in one atomic write.
 */
#include "files/saved_positions.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/error_log.h"
#include "files/codec.h"
#include "files/level_files.h"
#include "files/level_state_file.h"
#include "platform/system/system.h"

namespace files {

namespace {

void log_line(const char* text) { shell::log_error(1, text); }

void log_record(const char* path, int64_t offset, const char* what)
{
    char text[240];
    snprintf(text, sizeof text, "Saved position \"%s\" at offset %lld not loaded: %s", path,
             static_cast<long long>(offset), what);
    log_line(text);
}

// Both must match: the decoded name's codec_payload_size bytes and the four position bytes, read
// through memcpy because they are unaligned in the record.
bool name_and_position_match(const char field[codec_field_size], const uint8_t position_bytes[4], const char name[10],
                             uint32_t position)
{
    uint8_t decoded[codec_payload_size];
    decode_field(field, decoded);
    uint32_t p;
    std::memcpy(&p, position_bytes, sizeof p);
    return std::memcmp(decoded, name, codec_payload_size) == 0 && p == position;
}

// The offset of the first whole record of the name and position in bytes
// that hold `size` of them, or -1.
int64_t find_in_bytes(const std::vector<uint8_t>& bytes, const char name[10], uint32_t position)
{
    // Steps a record at a time and compares only records that fit whole, so with 2.5 records of
    // bytes the starts 0 and 174,453 are tried.
    for (size_t at = 0; at + save_record_size <= bytes.size(); at += save_record_size) {
        const char* field = reinterpret_cast<const char*>(bytes.data() + at);
        if (name_and_position_match(field, bytes.data() + at + save_position_at, name, position))
            return static_cast<int64_t>(at);
    }
    return -1;
}

const char* character_fault(const level::character& c)
{
    // Both values must lie within their tables' sizes; the riding check accepts object 0.
    if (c.riding < 0 || c.riding >= level::max_objects) return "character riding an object out of range";
    if (c.track_index < 0 || c.track_index >= level::track_length) return "character track index out of range";
    // An absent character keeps the cells it had (or its start far off the
    // level); a present one stands in the level.
    if (c.present && !(level::cell_inside(c.cell_x, c.cell_y) && level::cell_inside(c.prev_x, c.prev_y) &&
                       level::cell_inside(c.hit_x, c.hit_y)))
        return "character cells off the grid";
    return nullptr;
}

const char* globals_fault(const level_globals_block& g, int32_t episode, int32_t level)
{
    // A record copied into another level's slot file fails here, since the path alone fixes
    // episode and level.
    if (g.level_episode != episode || g.level_index != level) return "a position of another level";
    if (g.level_load_pending != 0) return "a level load pending";
    if (g.active_character < 0 || g.active_character >= level::character_count) return "active character out of range";
    // The ranges must nest as 1 <= machine <= static <= decoration <= count <= max_objects, so
    // object 0 belongs to none. For example 1, 5, 5, 9, 9 passes with an empty static range.
    if (!(1 <= g.first_machine_object && g.first_machine_object <= g.first_static_object &&
          g.first_static_object <= g.first_decoration_object && g.first_decoration_object <= g.object_count &&
          g.object_count <= level::max_objects))
        return "object ranges out of order";
    if (g.light_object < 0 || g.light_object >= level::max_objects) return "light object out of range";
    // The grid entries are unsigned, so only the upper bound needs checking.
    for (int i = 0; i < level::grid_cells; ++i)
        if (g.object_grid[i] >= level::max_objects || g.static_object_grid[i] >= level::max_objects)
            return "object grid entry out of range";
    if (g.level_message.id < 0 || g.level_message.id > frame::last_message_id) return "message out of range";
    // Inactive slots are skipped and may hold any values.
    for (const level::projectile& p : g.projectiles) {
        if (!p.active) continue;
        // Pixel rows run from 0 to level_height * cell_px - 1.
        if (p.px_y < 0 || p.px_y >= level::level_height * level::cell_px) return "projectile row off the grid";
        if (p.dir != -1 && p.dir != 1) return "projectile direction out of range";
    }
    // Only entries with a running timer have their cell checked.
    for (const level::crumble_entry& e : g.crumble_list)
        if (e.timer > 0 && !level::cell_inside(e.x, e.y)) return "crumbling cell off the grid";
    return nullptr;
}

}  // namespace

const char* save_slot_path(int32_t episode, int32_t level)
{
    // Shared static buffer: each call overwrites the last path. Episode 12, level 0 gives
    // "data\episodes\ep_0012\saves\slot001.vks".
    static char path[64];
    snprintf(path, sizeof path, "data\\episodes\\ep_%.4d\\saves\\slot%.3d.vks", static_cast<int>(episode),
             static_cast<int>(level + 1));
    return path;
}

int64_t find_slot_record(int32_t episode, int32_t level, const char name[10], uint32_t position)
{
    const char* path = save_slot_path(episode, level);
    int fd = sys::file_open(path, sys::open_read);
    if (fd < 0) return -1;
    const int64_t size = sys::file_seek(fd, 0, sys::seek_end);
    int64_t found = -1;
    // Stops at the first match. A negative size from a failed seek skips the loop, and a failed
    // seek or read ends the scan with what was found so far.
    for (int64_t at = 0; found < 0 && at + save_record_size <= size; at += save_record_size) {
        char field[codec_field_size];
        uint8_t position_bytes[4];
        if (sys::file_seek(fd, at, sys::seek_set) != at ||
            sys::file_read(fd, field, sizeof field) != static_cast<int>(sizeof field) ||
            sys::file_read(fd, position_bytes, sizeof position_bytes) != static_cast<int>(sizeof position_bytes))
            break;
        if (name_and_position_match(field, position_bytes, name, position)) found = at;
    }
    sys::file_close(fd);
    return found;
}

bool decode_save_record(const uint8_t* bytes, size_t size, save_image* image)
{
    // Only an exact record length is accepted; the blocks are then copied at their fixed offsets
    // with no checks.
    if (size != static_cast<size_t>(save_record_size)) return false;
    std::memcpy(image->characters, bytes + save_characters_at, sizeof image->characters);
    std::memcpy(&image->globals, bytes + save_globals_at, sizeof image->globals);
    std::memcpy(image->terrain, bytes + save_terrain_at, sizeof image->terrain);
    std::memcpy(image->objects, bytes + save_objects_at, sizeof image->objects);
    std::memcpy(&image->level_state, bytes + save_weather_at, sizeof image->level_state);
    return true;
}

const char* save_image_fault(const save_image& image, int32_t episode, int32_t level)
{
    if (const char* fault = globals_fault(image.globals, episode, level)) return fault;
    for (const level::character& c : image.characters)
        if (const char* fault = character_fault(c)) return fault;
    // Object 0 is not checked, which matches the ranges above that start at 1.
    for (int i = 1; i < level::max_objects; ++i)
        if (const char* fault = object_fault_in_play(image.objects[i])) return fault;
    return weather_fault(image.level_state);
}

slot_read read_slot_record(int32_t episode, int32_t level, int64_t offset, uint32_t stamp, save_image* image)
{
    // Static to keep 174,453 bytes off the stack, which also makes the function non-reentrant.
    static uint8_t bytes[save_record_size];
    const char* path = save_slot_path(episode, level);
    int fd = sys::file_open(path, sys::open_read);
    if (fd < 0) return slot_read::missing;
    uint32_t written_by = 0;
    // The stamp is read before the rest, so a foreign record costs only four bytes.
    bool whole = sys::file_seek(fd, offset + save_stamp_at, sys::seek_set) == offset + save_stamp_at &&
                 sys::file_read(fd, &written_by, sizeof written_by) == static_cast<int>(sizeof written_by);
    // Another installation's record: nothing more of it is read.
    if (whole && written_by != stamp) {
        sys::file_close(fd);
        log_record(path, offset, "written by another installation");
        return slot_read::foreign;
    }
    whole = whole && sys::file_seek(fd, offset, sys::seek_set) == offset &&
            sys::file_read(fd, bytes, sizeof bytes) == static_cast<int>(sizeof bytes);
    sys::file_close(fd);
    if (!whole) {
        log_record(path, offset, "record cut short");
        return slot_read::missing;
    }
    // Its result is ignored because the buffer is always exactly one record long.
    decode_save_record(bytes, sizeof bytes, image);
    if (const char* fault = save_image_fault(*image, episode, level)) {
        log_record(path, offset, fault);
        return slot_read::refused;
    }
    return slot_read::taken;
}

bool write_slot_record(int32_t episode, int32_t level, const char name[10], uint32_t position,
                       const save_image& image)
{
    const char* path = save_slot_path(episode, level);
    char text[240];
    char folder[64];
    snprintf(folder, sizeof folder, "data\\episodes\\ep_%.4d\\saves", static_cast<int>(episode));
    if (!sys::directory_exists(folder)) sys::make_directory(folder);
    // The folder is checked again after the attempt, so a make that fails is caught whatever
    // make_directory returns.
    if (!sys::directory_exists(folder)) {
        snprintf(text, sizeof text, "Position not saved: the folder \"%s\" cannot be made", folder);
        log_line(text);
        return false;
    }

    // The records the file holds whole; a broken-off tail is left behind.
    std::vector<uint8_t> bytes;
    const int64_t size = sys::file_size(path);
    if (size > 0) {
        // Rounds down to whole records, dropping a broken tail; 400,000 bytes keep two records
        // (348,906 bytes), so an appended record lands over that tail.
        bytes.resize(static_cast<size_t>(size / save_record_size * save_record_size));
        int fd = sys::file_open(path, sys::open_read);
        // A file shorter than one record gives an empty buffer and no read, which still counts as
        // success.
        bool read = fd >= 0 && (bytes.empty() || sys::file_read(fd, bytes.data(), static_cast<uint32_t>(bytes.size())) ==
                                                     static_cast<int>(bytes.size()));
        if (fd >= 0) sys::file_close(fd);
        if (!read) {
            snprintf(text, sizeof text, "Position not saved: \"%s\" cannot be read", path);
            log_line(text);
            return false;
        }
    }

    int64_t at = find_in_bytes(bytes, name, position);
    // No match: the record is appended after the last whole record.
    if (at < 0) {
        at = static_cast<int64_t>(bytes.size());
        bytes.resize(bytes.size() + save_record_size);
    }
    uint8_t* record = bytes.data() + at;
    uint8_t payload[codec_payload_size];
    std::memcpy(payload, name, sizeof payload);
    encode_field(payload, reinterpret_cast<char*>(record + save_name_at));
    // The position follows the name field, stored raw as the machine holds it.
    std::memcpy(record + save_position_at, &position, sizeof position);
    // The blocks are laid down at the same offsets that decode_save_record reads them from.
    std::memcpy(record + save_characters_at, image.characters, sizeof image.characters);
    std::memcpy(record + save_globals_at, &image.globals, sizeof image.globals);
    std::memcpy(record + save_terrain_at, image.terrain, sizeof image.terrain);
    std::memcpy(record + save_objects_at, image.objects, sizeof image.objects);
    std::memcpy(record + save_weather_at, &image.level_state, sizeof image.level_state);

    // The whole buffer replaces the file at once, so other users' records are rewritten unchanged.
    if (!sys::write_file_atomic(path, bytes.data(), bytes.size())) {
        snprintf(text, sizeof text, "Position not saved: \"%s\" cannot be written", path);
        log_line(text);
        return false;
    }
    return true;
}

}  // namespace files
