#pragma once
// The game's own files in the sample data, made through the game's writers
// (files/) so that the generator and the game read the same layouts.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/mkdata/pictures.h"

namespace mkdata {

// Where a game path ("data\\opdata\\sdata.vkd") lands under the output folder.
std::filesystem::path data_file(const std::string& out_dir, const char* game_path);

// The key file with the sample key stream. Also puts the stream into the
// game's key tables, which the masked files below are made with.
std::vector<uint8_t> key_file();

// The settings file: the defaults, full effect volume, and the intro skipped
// (so that every start of the tests and of ./run goes straight to the menu).
std::vector<uint8_t> settings_file();

// The shader file: the assembler's sample shaders, masked. Empty, with the
// reason in *error, when a shader does not assemble.
std::vector<uint8_t> shader_file(std::string* error);
constexpr int sample_shader_count = 3;
extern const char* const sample_shader_files[sample_shader_count];

// Every picture of a list as PNG file bytes, in the order of the list.
// False, with the reasons on stderr, when a picture does not match its row.
bool picture_pngs(const std::vector<picture_spec>& list, std::vector<std::vector<uint8_t>>* pngs);

// Texture pack 1, 2 or 3 as stored ("VK_IMG_PKG", masked PNG entries): pack
// 1 and pack 3 hold every picture of their lists; pack 2 is empty for now.
bool texture_pack_file(int pack, std::vector<uint8_t>* bytes);

// A book or scrolling text of text_files(), masked. (The episodes' help files come from
// the level compiler.)
std::vector<uint8_t> masked_text_file(size_t index);

}  // namespace mkdata
