#pragma once
// The pixel-shader file "data\opdata\sdata.vkd": u16 count, then count
// records of u16 length and length bytes. A record is the shader's bytecode
// masked with the key stream; its byte 0 (always 0 in ps_2_0 bytecode) holds
// the start position instead.
#include <cstdint>
#include <vector>

namespace files {

extern const char shader_file_path[];

// The open file while its records are read in turn.
struct shader_file {
    int fd = -1;
    int64_t size = 0;
    int64_t position = 0;
    uint16_t count = 0;
};

// Opens the file and reads the count. False when the file is missing or too
// short for the count.
bool open_shader_file(shader_file* file);
// The next record's bytecode, unmasked, as tokens. False when the record
// runs past the end of the file, is empty, or is not whole 4-byte tokens.
bool read_shader_record(shader_file* file, std::vector<uint32_t>* tokens);
void close_shader_file(shader_file* file);

// A record for the writer: the bytecode masked from `start`. Empty when the
// bytecode is empty, too long for a record or its byte 0 is not 0 (it would
// be lost under the start position).
std::vector<uint8_t> make_shader_record(const std::vector<uint32_t>& tokens, uint8_t start);
// The whole file for the records (as made by make_shader_record), in order.
std::vector<uint8_t> make_shader_file(const std::vector<std::vector<uint8_t>>& records);

}  // namespace files
