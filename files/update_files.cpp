/*
 * Reads, checks and writes the two data update files. read_level_update and read_pack_update each
 * take an open fd, measure the file, and read the counts at offset 4 followed by the records or
 * entries. Each refuses the file with a reason at the first piece that does not fit inside it, and
 * the output is only meaningful when they return true. read_update_version opens the file itself
 * and reads just the leading u32. make_level_update and make_pack_update produce exactly the
 * layouts the readers accept, with the blobs placed right after the records or entries.
 */
#include "files/update_files.h"

#include <cstring>

#include "platform/system/system.h"

namespace files {

const char level_update_path[] = "data\\opdata\\update_data1.vku";
const char pack_update_path[] = "data\\opdata\\update_data2.vku";

namespace {

// The whole range [offset, offset + size) lies in [first, file_size).
bool inside(uint64_t offset, uint64_t size, uint64_t first, int64_t file_size)
{
    // offset <= file_size is tested first, so file_size - offset cannot wrap. Example: offset 100,
    // size 50, file 140 gives 50 > 40, so false.
    return offset >= first && offset <= static_cast<uint64_t>(file_size) &&
           size <= static_cast<uint64_t>(file_size) - offset;
}

bool read_at(int fd, int64_t offset, void* out, uint32_t size)
{
    return sys::file_seek(fd, offset, sys::seek_set) == offset &&
           sys::file_read(fd, out, size) == static_cast<int>(size);
}

}  // namespace

bool read_update_version(const char* path, uint32_t* version)
{
    int fd = sys::file_open(path, sys::open_read);
    if (fd < 0) return false;
    // Reads the first four bytes; the file is closed whether or not the read succeeded.
    bool ok = sys::file_read(fd, version, sizeof *version) == static_cast<int>(sizeof *version);
    sys::file_close(fd);
    return ok;
}

bool read_level_update(int fd, int32_t episodes, level_update_file* out, const char** why)
{
    // The output is cleared first, so a failed call leaves no records from an earlier one.
    out->records.clear();
    out->skipped = 0;
    out->size = sys::file_seek(fd, 0, sys::seek_end);
    int32_t count = 0;
    // The count follows the four-byte version.
    if (out->size < level_update_header_size || !read_at(fd, 4, &count, sizeof count)) {
        *why = "shorter than its header";
        return false;
    }
    // Computed in 64 bits. count < 0 is tested before the value is used, and with 3 records
    // records_end is 8 + 3 * 36 = 116.
    uint64_t records_end = level_update_header_size + static_cast<uint64_t>(count) * sizeof(update_level_record);
    if (count < 0 || records_end > UINT32_MAX ||
        !inside(level_update_header_size, records_end - level_update_header_size, 0, out->size)) {
        *why = "record count does not fit the file";
        return false;
    }
    out->records.resize(static_cast<size_t>(count));
    // This cannot overflow, because records_end was kept within UINT32_MAX.
    uint32_t bytes = static_cast<uint32_t>(count) * static_cast<uint32_t>(sizeof(update_level_record));
    if (count > 0 && !read_at(fd, level_update_header_size, out->records.data(), bytes)) {
        *why = "records unreadable";
        return false;
    }
    for (const update_level_record& r : out->records) {
        if (r.level < 0) {
            *why = "a record names a negative level";
            return false;
        }
        if (r.data_offset == 0) continue;  // no new layers: the sizes are not read
        uint64_t total = 0;
        // Summed in 64 bits, so the layer sizes cannot wrap before the range check.
        for (uint32_t size : r.layer_size) total += size;
        // The layers must start at or after records_end, so an offset pointing into the header or
        // the records is refused.
        if (!inside(r.data_offset, total, records_end, out->size)) {
            *why = "a record's layers lie outside the file";
            return false;
        }
    }
    // An update made for more episodes than are installed: the others' records stand.
    const size_t all = out->records.size();
    // level / 10 + 1 is the episode: level 37 belongs to episode 4 and is dropped when 3 are
    // installed. Every record was checked above, so a bad record of a missing episode still fails
    // the file.
    std::erase_if(out->records, [episodes](const update_level_record& r) { return r.level / 10 + 1 > episodes; });
    out->skipped = static_cast<int32_t>(all - out->records.size());
    return true;
}

bool read_pack_update(int fd, pack_update_file* out, const char** why)
{
    for (auto& entries : out->entries) entries.clear();
    out->size = sys::file_seek(fd, 0, sys::seek_end);
    // Three u16 counts fill bytes 4 to 9, which is the whole 10-byte header.
    uint16_t counts[pack_count];
    if (out->size < pack_update_header_size || !read_at(fd, 4, counts, sizeof counts)) {
        *why = "shorter than its header";
        return false;
    }
    // Example: counts 2, 0 and 1 give entries_end = 10 + 3 * 40 = 130.
    uint64_t total = static_cast<uint64_t>(counts[0]) + counts[1] + counts[2];
    uint64_t entries_end = pack_update_header_size + total * sizeof(texture_pack_entry);
    if (!inside(pack_update_header_size, entries_end - pack_update_header_size, 0, out->size)) {
        *why = "entry counts do not fit the file";
        return false;
    }
    // The entries of packs 1, 2 and 3 lie back to back, so `at` advances by each pack's byte
    // count.
    int64_t at = pack_update_header_size;
    for (int p = 0; p < pack_count; ++p) {
        std::vector<texture_pack_entry>& entries = out->entries[p];
        entries.resize(counts[p]);
        uint32_t bytes = counts[p] * static_cast<uint32_t>(sizeof(texture_pack_entry));
        if (counts[p] > 0 && !read_at(fd, at, entries.data(), bytes)) {
            *why = "entries unreadable";
            return false;
        }
        at += bytes;
        for (texture_pack_entry& e : entries) {
            // After unmasking, offsets are relative to this update file and must lie after all the
            // entries.
            toggle_entry_mask(&e);
            if (!inside(e.offset, e.size, entries_end, out->size)) {
                *why = "an entry's picture lies outside the file";
                return false;
            }
        }
    }
    return true;
}

// The writers size the file first and copy each piece to its place.
std::vector<uint8_t> make_level_update(uint32_t version, const std::vector<level_update>& levels)
{
    size_t size = level_update_header_size + levels.size() * sizeof(update_level_record);
    for (const level_update& l : levels)
        for (const std::vector<uint8_t>& blob : l.layers) size += blob.size();
    std::vector<uint8_t> out(size);
    int32_t count = static_cast<int32_t>(levels.size());
    std::memcpy(out.data(), &version, sizeof version);
    std::memcpy(out.data() + 4, &count, sizeof count);
    // Blobs start right after the last record and follow in level order, then layer order.
    size_t blob_at = level_update_header_size + levels.size() * sizeof(update_level_record);
    for (size_t i = 0; i < levels.size(); ++i) {
        const level_update& l = levels[i];
        // data_offset is never 0 here, even when every layer is empty; the reader then checks a
        // zero-length range, which passes.
        update_level_record r{l.level, l.reset_version, l.graphics_version, static_cast<uint32_t>(blob_at), {}};
        for (int k = 0; k < layers_per_level; ++k) {
            const std::vector<uint8_t>& blob = l.layers[static_cast<size_t>(k)];
            r.layer_size[k] = static_cast<uint32_t>(blob.size());
            // Empty blobs are skipped, so no copy is made from an empty vector.
            if (!blob.empty()) std::memcpy(out.data() + blob_at, blob.data(), blob.size());
            blob_at += blob.size();
        }
        // The record is written only after its layer sizes have been filled in.
        std::memcpy(out.data() + level_update_header_size + i * sizeof r, &r, sizeof r);
    }
    return out;
}

std::vector<uint8_t> make_pack_update(uint32_t version, const std::vector<pack_picture> (&packs)[pack_count])
{
    uint16_t counts[pack_count];
    size_t entries = 0, blobs = 0;
    for (int p = 0; p < pack_count; ++p) {
        counts[p] = static_cast<uint16_t>(packs[p].size());
        entries += packs[p].size();
        for (const pack_picture& pic : packs[p]) blobs += pic.blob.size();
    }
    std::vector<uint8_t> out(pack_update_header_size + entries * sizeof(texture_pack_entry) + blobs);
    std::memcpy(out.data(), &version, sizeof version);
    std::memcpy(out.data() + 4, counts, sizeof counts);
    // Blob offsets are absolute in this file, which is what read_pack_update checks against.
    size_t entry_at = pack_update_header_size, blob_at = entry_at + entries * sizeof(texture_pack_entry);
    for (const auto& pictures : packs)
        for (const pack_picture& pic : pictures) {
            texture_pack_entry e = make_pack_entry(pic, static_cast<uint32_t>(blob_at));
            std::memcpy(out.data() + entry_at, &e, sizeof e);
            entry_at += sizeof e;
            if (!pic.blob.empty()) std::memcpy(out.data() + blob_at, pic.blob.data(), pic.blob.size());
            blob_at += pic.blob.size();
        }
    return out;
}

}  // namespace files
