/*
 * Loads a 1024-byte key table and 100 per-level start positions, then XORs or offsets data with
 * them. Picture, text and shader blobs keep their start in byte 0 and get their known head bytes
 * back when unmasked. Terrain grids use the level's own start, and the layer directory adds or
 * subtracts products of stream bytes. While the table is zero, XOR and the products change
 * nothing.
 */
#include "files/key_stream.h"

#include <cstring>

#include "core/level_records.h"
#include "platform/system/system.h"

namespace files {

const char key_file_path[] = "data\\opdata\\source.vkd";
uint8_t key_table[key_table_size];
uint8_t level_key_starts[level_key_start_count];

namespace {

// Wraps 1023 back to 0.
int next_key(int k) { return (k + 1) % key_table_size; }

// Writes the head and XORs the rest; byte 0 holds the start position when
// the blob comes in.
bool unmask_blob(uint8_t* blob, size_t length, const uint8_t* head, size_t head_length)
{
    if (length < head_length || length == 0) return false;
    // Byte 0 is read before the head overwrites it; in the other order the start position would be
    // lost.
    int start = blob[0];
    std::memcpy(blob, head, head_length);
    xor_key_stream(blob + head_length, length - head_length, start);
    return true;
}

bool mask_blob(uint8_t* blob, size_t length, size_t head_length, uint8_t start)
{
    if (length < head_length || length == 0) return false;
    xor_key_stream(blob + head_length, length - head_length, start);
    // Byte 0 is set after the XOR, which never touches the head, so any other head bytes stay
    // plain.
    blob[0] = start;
    return true;
}

// The product of the three stream bytes from k on; k moves past them.
uint32_t key_product(int* k)
{
    uint32_t product = 1;
    for (int i = 0; i < 3; i++) {
        // From k = 1022 the bytes at 1022, 1023 and 0 are multiplied and k ends at 1; at most 255
        // cubed, 16,581,375, which fits in 32 bits.
        product *= key_table[*k];
        *k = next_key(*k);
    }
    return product;
}

const uint8_t png_head[4] = {0x89, 0x50, 0x4E, 0x47};
const uint8_t bmp_head[2] = {0x42, 0x4D};
const uint8_t shader_head[1] = {0};

}  // namespace

bool load_key_stream()
{
    // Cleared first, so every failure below leaves both tables zero.
    std::memset(key_table, 0, sizeof key_table);
    std::memset(level_key_starts, 0, sizeof level_key_starts);
    int fd = sys::file_open(key_file_path, sys::open_read);
    if (fd < 0) return false;
    uint8_t table[key_table_size];
    uint8_t starts[level_key_start_count];
    // The table at 4800 runs to 5824, where the starts follow, so the two reads need no second
    // seek.
    bool ok = sys::file_seek(fd, key_file_table_offset, sys::seek_set) == key_file_table_offset &&
              sys::file_read(fd, table, sizeof table) == static_cast<int>(sizeof table) &&
              sys::file_read(fd, starts, sizeof starts) == static_cast<int>(sizeof starts);
    sys::file_close(fd);
    if (!ok) return false;
    // The locals are copied in only after all reads succeed, so a short file changes nothing
    // beyond the clearing.
    std::memcpy(key_table, table, sizeof table);
    std::memcpy(level_key_starts, starts, sizeof starts);
    return true;
}

void xor_key_stream(uint8_t* data, size_t length, int start)
{
    int k = start % key_table_size;
    for (size_t i = 0; i < length; i++) {
        data[i] ^= key_table[k];
        k = next_key(k);
    }
}

bool unscramble_png(uint8_t* blob, size_t length) { return unmask_blob(blob, length, png_head, sizeof png_head); }
bool unscramble_bmp(uint8_t* blob, size_t length) { return unmask_blob(blob, length, bmp_head, sizeof bmp_head); }
bool unscramble_shader(uint8_t* blob, size_t length)
{
    return unmask_blob(blob, length, shader_head, sizeof shader_head);
}
bool unscramble_buffer(uint8_t* blob, size_t length, char first_char)
{
    const uint8_t head[1] = {static_cast<uint8_t>(first_char)};
    return unmask_blob(blob, length, head, sizeof head);
}

bool scramble_png(uint8_t* blob, size_t length, uint8_t start) { return mask_blob(blob, length, 4, start); }
bool scramble_bmp(uint8_t* blob, size_t length, uint8_t start) { return mask_blob(blob, length, 2, start); }
bool scramble_buffer(uint8_t* blob, size_t length, uint8_t start) { return mask_blob(blob, length, 1, start); }
bool scramble_shader(uint8_t* blob, size_t length, uint8_t start) { return mask_blob(blob, length, 1, start); }

void mask_terrain(uint8_t* cells, uint8_t start)
{
    int k = start;
    for (int y = 0; y < terrain_height; y++)
        for (int x = 0; x < terrain_width; x++) {
            // Cell (0,0) takes stream byte start, and cell (1,0), at index 36, takes start + 1.
            cells[x * terrain_height + y] ^= key_table[k];
            k = next_key(k);
        }
}

static_assert(level::level_width == terrain_width && level::level_height == terrain_height);

void unscramble_terrain(int32_t level_index)
{
    // An index outside 0..99 leaves the terrain as read, still masked.
    if (level_index < 0 || level_index >= level_key_start_count) return;
    mask_terrain(level::terrain, level_key_starts[level_index]);
}

void mask_layer_directory(uint32_t* values, uint8_t start)
{
    int k = start;
    // Unsigned addition wraps modulo 2^32, so subtracting the same products from the same start
    // restores each value exactly.
    for (int i = 0; i < layer_directory_count; i++) values[i] += key_product(&k);
}

void unmask_layer_directory(uint32_t* values, uint8_t start)
{
    int k = start;
    for (int i = 0; i < layer_directory_count; i++) values[i] -= key_product(&k);
}

}  // namespace files
