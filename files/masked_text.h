#pragma once
// Whole text files stored masked with the key stream (byte 0 the stream's
// start): read into memory and unmasked there, and the writer's side.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace files {

// Texts larger than this are refused: every offset into them is an i32.
constexpr int64_t max_masked_text_size = 16 * 1024 * 1024;

// The unmasked text of the file at path, byte 0 replaced by first_char.
// False, with *out empty, when the file is missing, empty, too large or
// cannot be read whole.
bool read_masked_text(const char* path, char first_char, std::vector<uint8_t>* out);

// The stored form of a plain text: byte 0 becomes the start and the rest is
// masked from it. (The reader puts its own first character back in byte 0.)
std::vector<uint8_t> make_masked_text(const std::string& text, uint8_t key_start);

}  // namespace files
