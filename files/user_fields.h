#pragma once
// Reading and writing codec fields at fixed offsets of the user files.
// A field that the file does not hold whole is never decoded, and records
// are only ever written at their own offsets.
#include <cstdint>

namespace files {

// False when the file ends before the field does.
bool read_field_at(int fd, int64_t offset, uint8_t payload[10]);
bool read_number_at(int fd, int64_t offset, uint32_t* value);

// Writes `count` fields back to back from `offset`, each a fresh encoding.
bool write_fields_at(int fd, int64_t offset, const uint8_t (*payloads)[10], int count);
bool write_number_at(int fd, int64_t offset, uint32_t value);
// Fields of the number 0 from field `first` up to, not including, `end`
// (field numbers count 33-byte steps from offset `base`).
bool write_zero_fields(int fd, int64_t base, int64_t first, int64_t end);

// The size of an open file, -1 when it cannot be told.
int64_t open_file_size(int fd);

// The error log's line for a save that could not be written (a full disk,
// a read-only folder): what the file held is kept.
void log_save_failure(const char* path);

// A name as its payload: the characters up to the first space or NUL (at
// most 10), padded with spaces.
void name_to_payload(const char* name, uint8_t out[10]);

}  // namespace files
