/*
 * Keeps the unmasked directory of one episode's gdata1.vkd in memory and reloads it only when
 * another episode is asked for. It uses the directory to find, read and unmask one layer picture,
 * which it hands to the texture cache. make_layer_file writes the same layout and masks the
 * directory last.
 */
#include "files/layer_pictures.h"

#include <cstdio>
#include <cstring>

#include "core/error_log.h"
#include "files/episode_scan.h"
#include "files/key_stream.h"
#include "files/level_files.h"
#include "platform/system/system.h"

namespace files {

layer_directory_entry layer_directory[layer_levels];
int32_t layer_directory_episode = 0;

// Ten 24-byte entries are exactly the sixty 32-bit values that are unmasked and copied in.
static_assert(sizeof layer_directory == layer_directory_count * sizeof(uint32_t));

namespace {

void log_layer_refused(const char* path, int level, int layer, const char* why)
{
    char text[200];
    snprintf(text, sizeof text, "Layer file \"%s\", level %d layer %d refused: %s", path, level, layer, why);
    shell::log_error(1, text);
}

}  // namespace

bool load_layer_directory(int episode)
{
    if (layer_directory_episode == episode) return true;
    // The held episode is forgotten and the directory zeroed before reading, so a failed read
    // leaves none held.
    layer_directory_episode = 0;
    std::memset(layer_directory, 0, sizeof layer_directory);

    char path[80];
    episode_file_path(episode, "gdata1.vkd", path, sizeof path);
    // All 251 bytes before the pictures are read at once: header, key start and directory.
    uint8_t head[layer_data_offset];
    int fd = sys::file_open(path, sys::open_read);
    bool ok = fd >= 0 && sys::file_read(fd, head, sizeof head) == static_cast<int>(sizeof head);
    if (fd >= 0) sys::file_close(fd);
    if (!ok) {
        char text[160];
        snprintf(text, sizeof text, "Layer file \"%s\" is missing or has no directory", path);
        shell::log_error(1, text);
        return false;
    }
    uint32_t values[layer_directory_count];
    std::memcpy(values, head + layer_directory_offset, sizeof values);
    // The directory's start is byte 10 of the file itself, not an entry of level_key_starts.
    unmask_layer_directory(values, head[layer_key_start_offset]);
    std::memcpy(layer_directory, values, sizeof values);
    layer_directory_episode = episode;
    return true;
}

int load_layer_picture(texture_slot* slot, int episode, int level, int layer)
{
    char name[80];
    snprintf(name, sizeof name, "data\\episodes\\ep_%.4d\\levels\\%.2d_layer%d.png", episode, level, layer);
    // Asking again for the picture the slot already holds costs no read.
    if (slot->loaded && std::strcmp(slot->name, name) == 0) return 0;
    // The slot is released before the range checks, so any refusal below leaves it empty.
    release_texture_slot(slot);
    if (level < 0 || level >= layer_levels || layer < 1 || layer > layers_per_level) return 1;
    if (!load_layer_directory(episode)) return 1;

    const layer_directory_entry& entry = layer_directory[level];
    uint64_t start = entry.offset;
    // Layer 3 starts at the level's offset plus the sizes of layers 1 and 2; summing in 64 bits
    // keeps the 32-bit values from wrapping.
    for (int k = 1; k < layer; k++) start += entry.layer_size[k - 1];
    uint32_t size = entry.layer_size[layer - 1];

    char path[80];
    episode_file_path(episode, "gdata1.vkd", path, sizeof path);
    int fd = sys::file_open(path, sys::open_read);
    if (fd < 0) {
        log_layer_refused(path, level, layer, "file missing");
        return 1;
    }
    int64_t file_size = sys::file_seek(fd, 0, sys::seek_end);
    // The entry is checked against the file's real size before anything is read.
    if (file_size < 0 || start + size > static_cast<uint64_t>(file_size)) {
        sys::file_close(fd);
        log_layer_refused(path, level, layer, "directory points past the end of the file");
        return 1;
    }
    std::vector<uint8_t> blob(size);
    bool ok = sys::file_seek(fd, static_cast<int64_t>(start), sys::seek_set) == static_cast<int64_t>(start) &&
              sys::file_read(fd, blob.data(), size) == static_cast<int>(size);
    sys::file_close(fd);
    // unscramble_png refuses a blob under four bytes, so a zero-size layer counts as unreadable.
    if (!ok || !unscramble_png(blob.data(), blob.size())) {
        log_layer_refused(path, level, layer, "picture unreadable");
        return 1;
    }
    return load_texture_from_memory(slot, name, blob.data(), blob.size());
}

std::vector<uint8_t> make_layer_file(const uint8_t (&header)[layer_file_header_size], uint8_t start,
                                     const std::array<level_layer_blobs, layer_levels>& levels)
{
    std::vector<uint8_t> file(header, header + layer_file_header_size);
    file.push_back(start);
    // The directory area is zero-filled here and written once all offsets and sizes are known.
    file.resize(layer_data_offset);
    uint32_t values[layer_directory_count];
    for (int l = 0; l < layer_levels; l++) {
        // Offsets are stored in 32 bits, so a file that outgrows them yields an empty result.
        if (file.size() > UINT32_MAX) return {};
        // Value l * 6 holds the level's offset and l * 6 + 1 + k the size of layer k + 1, matching
        // the 24-byte entry.
        values[l * 6] = static_cast<uint32_t>(file.size());
        for (int k = 0; k < layers_per_level; k++) {
            const std::vector<uint8_t>& blob = levels[static_cast<size_t>(l)][static_cast<size_t>(k)];
            if (blob.size() > UINT32_MAX) return {};
            values[l * 6 + 1 + k] = static_cast<uint32_t>(blob.size());
            file.insert(file.end(), blob.begin(), blob.end());
        }
    }
    if (file.size() > UINT32_MAX) return {};
    mask_layer_directory(values, start);
    std::memcpy(file.data() + layer_directory_offset, values, sizeof values);
    return file;
}

}  // namespace files
