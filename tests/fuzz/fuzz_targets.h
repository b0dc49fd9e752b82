#pragma once
// The fuzz targets of reader_fuzz. Each takes one input as the content of
// one stored file (or one block of it), lets the game read it as it does,
// and checks what the reader promises. Each target has its seeds: inputs
// made from the generated sample data or by the game's own writers.
//
// A new reader gets a target by one function here and one line in the table
// of fuzz_main.cpp.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz {

using bytes = std::vector<uint8_t>;
using seed_list = std::vector<bytes>;

// The run works in a temporary folder of its own that holds the data
// folder's subfolders; the key stream is the sample data's.
void put_file(const char* path, const uint8_t* data, size_t size);
void put_file(const char* path, const bytes& data);
bytes get_file(const char* path);

// A promise of a reader was broken: the input is reported as a finding.
[[noreturn]] void fail(const char* what);
inline void check(bool ok, const char* what)
{
    if (!ok) fail(what);
}

// A file of the generated sample data (a path below its top folder), empty
// when it is missing; and the same cut into blocks of `block` bytes.
bytes sample_file(const char* path);
seed_list sample_blocks(const char* path, size_t block = 0);
// The stored (masked) blob of a picture in the sample's first pack; and a
// small picture made here, masked from `start` as the packs store it.
bytes sample_pack_blob(const char* name);
bytes masked_png(uint8_t start);

// Two accounts, FIRST1 and SECOND2, made by the game's writers; the first
// logged in. No episode gets records.
void log_in_first_account();

// Targets: files/ and the texts and marker files.
void key_file(const uint8_t* data, size_t size);
void settings(const uint8_t* data, size_t size);
void accounts(const uint8_t* data, size_t size);
void default_user(const uint8_t* data, size_t size);
void statistics(const uint8_t* data, size_t size);
void version_file(const uint8_t* data, size_t size);
void help_text(const uint8_t* data, size_t size);
void book_text(const uint8_t* data, size_t size);
void music_marker(const uint8_t* data, size_t size);
void shader_file(const uint8_t* data, size_t size);
void shader_bytecode(const uint8_t* data, size_t size);
seed_list accounts_seeds();
seed_list default_user_seeds();
seed_list statistics_seeds();
seed_list version_seeds();
seed_list shader_bytecode_seeds();

// Targets: the level files of an episode.
void terrain(const uint8_t* data, size_t size);
void level_objects(const uint8_t* data, size_t size);
void character_starts(const uint8_t* data, size_t size);
void episode_record(const uint8_t* data, size_t size);
void foreground_rects(const uint8_t* data, size_t size);
void layer_directory(const uint8_t* data, size_t size);
void level_state(const uint8_t* data, size_t size);
void saved_positions(const uint8_t* data, size_t size);
seed_list layer_directory_seeds();
seed_list level_state_seeds();
seed_list saved_positions_seeds();

// Targets: pictures in the packs and in an episode's picture file.
void texture_pack(const uint8_t* data, size_t size);
void pack_picture(const uint8_t* data, size_t size);
void episode_pictures(const uint8_t* data, size_t size);
seed_list texture_pack_seeds();
seed_list pack_picture_seeds();
seed_list episode_pictures_seeds();

// Targets: the data update's files and the intro video's frame table.
void level_update(const uint8_t* data, size_t size);
void pack_update(const uint8_t* data, size_t size);
void intro_video(const uint8_t* data, size_t size);
seed_list level_update_seeds();
seed_list pack_update_seeds();
seed_list intro_video_seeds();

}  // namespace fuzz
