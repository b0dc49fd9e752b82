/*
 * Reads and writes fixed-size codec fields at given offsets of an open file, using the codec's
 * field encoding and number conversion. A read seeks, reads exactly one field and decodes it into
 * a payload. A write encodes up to 120 payloads into one stack buffer and sends them in a single
 * write. The remaining helpers zero a range of fields in chunks, report an open file's size, log a
 * failed save and turn a name into a payload.
 */
#include "files/user_fields.h"

#include <cstdio>
#include <cstring>

#include "core/error_log.h"
#include "files/codec.h"
#include "platform/system/system.h"

namespace files {

bool read_field_at(int fd, int64_t offset, uint8_t payload[10])
{
    char text[codec_field_size];
    // A negative fd or offset is refused before any seek, and the seek must land exactly on the
    // offset.
    if (fd < 0 || offset < 0 || sys::file_seek(fd, offset, sys::seek_set) != offset) return false;
    // On a short read the payload is left untouched.
    if (sys::file_read(fd, text, codec_field_size) != codec_field_size) return false;
    decode_field(text, payload);
    return true;
}

bool read_number_at(int fd, int64_t offset, uint32_t* value)
{
    uint8_t payload[codec_payload_size];
    if (!read_field_at(fd, offset, payload)) return false;
    *value = payload_to_number(payload);
    return true;
}

bool write_fields_at(int fd, int64_t offset, const uint8_t (*payloads)[10], int count)
{
    // One write per call, so a record goes out whole or fails whole as far
    // as the system allows.
    constexpr int max_fields = 120;
    // Limiting count to 1 to 120 keeps the encoded fields within the text buffer.
    if (fd < 0 || offset < 0 || count < 1 || count > max_fields) return false;
    char text[max_fields * codec_field_size];
    for (int i = 0; i < count; i++) encode_field(payloads[i], text + i * codec_field_size);
    if (sys::file_seek(fd, offset, sys::seek_set) != offset) return false;
    uint32_t size = static_cast<uint32_t>(count * codec_field_size);
    return sys::file_write(fd, text, size) == static_cast<int>(size);
}

bool write_number_at(int fd, int64_t offset, uint32_t value)
{
    uint8_t payload[1][codec_payload_size];
    // The single payload is wrapped in a one-row array to match write_fields_at's pointer-to-array
    // parameter.
    number_to_payload(value, payload[0]);
    return write_fields_at(fd, offset, payload, 1);
}

bool write_zero_fields(int fd, int64_t base, int64_t first, int64_t end)
{
    constexpr int chunk = 120;
    uint8_t zeros[chunk][codec_payload_size];
    for (auto& z : zeros) number_to_payload(0, z);
    // Example: first 0 and end 250 write chunks of 120, 120 and 10 fields. It stops at the first
    // failed chunk, and earlier chunks stay written. When first >= end nothing is written and the
    // result is true.
    for (int64_t f = first; f < end; f += chunk) {
        int n = static_cast<int>(end - f < chunk ? end - f : chunk);
        if (!write_fields_at(fd, base + f * codec_field_size, zeros, n)) return false;
    }
    return true;
}

int64_t open_file_size(int fd)
{
    if (fd < 0) return -1;
    // Leaves the file position at the end.
    return sys::file_seek(fd, 0, sys::seek_end);
}

void log_save_failure(const char* path)
{
    char text[200];
    snprintf(text, sizeof text, "Saving \"%s\" failed: the file keeps what it held", path);
    shell::log_error(1, text);
}

void name_to_payload(const char* name, uint8_t out[10])
{
    int k = 0;
    // "AB CD" becomes "AB" followed by eight spaces, and an empty name becomes ten spaces.
    for (; k < codec_payload_size && name[k] != 0 && name[k] != ' '; k++) out[k] = static_cast<uint8_t>(name[k]);
    for (; k < codec_payload_size; k++) out[k] = ' ';
}

}  // namespace files
