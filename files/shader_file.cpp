/*
 * Reads and builds the pixel-shader file. After open_shader_file reads the u16 count, each
 * read_shader_record call consumes one u16 length and that many masked bytes, and returns them
 * unmasked as 32-bit tokens. position follows the file offset, so each read can check the bytes
 * left against size without seeking. make_shader_record and make_shader_file build the same layout
 * for the writer.
 */
#include "files/shader_file.h"

#include <cstring>

#include "files/key_stream.h"
#include "platform/system/system.h"

namespace files {

const char shader_file_path[] = "data\\opdata\\sdata.vkd";

bool open_shader_file(shader_file* file)
{
    *file = shader_file{};
    file->fd = sys::file_open(shader_file_path, sys::open_read);
    if (file->fd < 0) return false;
    // The size comes from seeking to the end, so the file has to be rewound before the count is
    // read.
    file->size = sys::file_seek(file->fd, 0, sys::seek_end);
    if (file->size < 2 || sys::file_seek(file->fd, 0, sys::seek_set) != 0 ||
        sys::file_read(file->fd, &file->count, sizeof file->count) != static_cast<int>(sizeof file->count)) {
        close_shader_file(file);
        return false;
    }
    file->position = 2;
    return true;
}

bool read_shader_record(shader_file* file, std::vector<uint32_t>* tokens)
{
    tokens->clear();
    uint16_t length = 0;
    if (file->fd < 0 || file->size - file->position < 2 ||
        sys::file_read(file->fd, &length, sizeof length) != static_cast<int>(sizeof length))
        return false;
    file->position += 2;
    // A 12-byte length gives 3 tokens. A length of 0, a length such as 10 that leaves a partial
    // token, or one longer than the bytes left is refused.
    if (length == 0 || length % 4 != 0 || file->size - file->position < length) return false;
    std::vector<uint8_t> bytes(length);
    if (sys::file_read(file->fd, bytes.data(), length) != length) return false;
    file->position += length;
    if (!unscramble_shader(bytes.data(), bytes.size())) return false;
    tokens->resize(length / 4);
    std::memcpy(tokens->data(), bytes.data(), length);
    return true;
}

void close_shader_file(shader_file* file)
{
    if (file->fd >= 0) sys::file_close(file->fd);
    *file = shader_file{};
}

std::vector<uint8_t> make_shader_record(const std::vector<uint32_t>& tokens, uint8_t start)
{
    size_t length = tokens.size() * sizeof(uint32_t);
    // Byte 0 of the first token must be 0 because the start position takes its place; 3 tokens
    // make a 14-byte record.
    if (tokens.empty() || length > UINT16_MAX || (tokens[0] & 0xFF) != 0) return {};
    std::vector<uint8_t> out(2 + length);
    uint16_t length16 = static_cast<uint16_t>(length);
    std::memcpy(out.data(), &length16, sizeof length16);
    std::memcpy(out.data() + 2, tokens.data(), length);
    scramble_shader(out.data() + 2, length, start);
    return out;
}

std::vector<uint8_t> make_shader_file(const std::vector<std::vector<uint8_t>>& records)
{
    std::vector<uint8_t> out(2);
    uint16_t count = static_cast<uint16_t>(records.size());
    std::memcpy(out.data(), &count, sizeof count);
    for (const std::vector<uint8_t>& r : records) out.insert(out.end(), r.begin(), r.end());
    return out;
}

}  // namespace files
