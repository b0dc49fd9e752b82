#pragma once
// The key stream and the masks made with it. Pictures, terrain, texts, pixel
// shaders and the layer directory are stored XORed (or offset) with the
// stream and unmasked in memory right after they are read. A masked blob
// keeps its start position in byte 0.
#include <cstddef>
#include <cstdint>

namespace files {

constexpr int key_table_size = 1024;
constexpr int level_key_start_count = 100;
constexpr int key_file_table_offset = 4800;
constexpr int key_file_starts_offset = 5824;
constexpr int key_file_min_size = key_file_starts_offset + level_key_start_count;  // 5,924
extern const char key_file_path[];

extern uint8_t key_table[key_table_size];
// Entry i: where level i's terrain is masked in the stream.
extern uint8_t level_key_starts[level_key_start_count];

// Reads both tables from the key file. False, and the tables cleared, when
// the file is missing or too short.
bool load_key_stream();

// XORs data with the stream from position `start` on, wrapping after 1023.
void xor_key_stream(uint8_t* data, size_t length, int start);

// Unmasking in place. Each answers false, touching nothing, when the blob is
// shorter than its head: the caller treats it as a missing picture or text.
bool unscramble_png(uint8_t* blob, size_t length);
bool unscramble_bmp(uint8_t* blob, size_t length);
bool unscramble_buffer(uint8_t* blob, size_t length, char first_char);
bool unscramble_shader(uint8_t* blob, size_t length);

// Masking, for the writers: the plain blob in, its masked form out, with the
// start position in byte 0 (the other head bytes are left as they were).
bool scramble_png(uint8_t* blob, size_t length, uint8_t start);
bool scramble_bmp(uint8_t* blob, size_t length, uint8_t start);
bool scramble_buffer(uint8_t* blob, size_t length, uint8_t start);
bool scramble_shader(uint8_t* blob, size_t length, uint8_t start);

// The terrain grid: 64 x 36 cells, cell (x, y) at x * 36 + y, masked in the
// order y outer, x inner. The same call masks and unmasks.
constexpr int terrain_width = 64;
constexpr int terrain_height = 36;
constexpr int terrain_cells = terrain_width * terrain_height;
void mask_terrain(uint8_t* cells, uint8_t start);
// The loaded level's terrain, from its entry of level_key_starts.
void unscramble_terrain(int32_t level_index);

// The layer directory: 60 values, each offset by the product of three stream
// bytes (each position wrapping on its own). The writer adds, the reader
// subtracts.
constexpr int layer_directory_count = 60;
void mask_layer_directory(uint32_t* values, uint8_t start);
void unmask_layer_directory(uint32_t* values, uint8_t start);

}  // namespace files
