#pragma once
// The text codec: ten bytes as 33 printable characters (11 groups of three
// from one of five scramble tables), randomised on every write. Every name
// and number in the user files is one such field.
#include <cstdint>

namespace files {

constexpr int codec_table_count = 5;
constexpr int codec_groups = 256;
constexpr int codec_table_size = codec_groups * 3 + 1;  // 768 characters and a NUL
constexpr int codec_field_size = 33;
constexpr int codec_payload_size = 10;
// What find_triple answers when no group matches.
constexpr int codec_no_group = 1000;

// Group i of table t is codec_tables[t][3i .. 3i+2].
extern const char codec_tables[codec_table_count][codec_table_size];

// Index of the first group of the table equal to text[offset..offset+2], or
// codec_no_group.
int find_triple(const char* table, const char* text, int offset);

// A fresh field for the ten bytes (payload bytes are 1..127).
void encode_field(const uint8_t in[codec_payload_size], char out[codec_field_size]);
// The ten bytes a field carries. Never fails: a field whose start group is in
// no table gives ten bytes of 255.
void decode_field(const char in[codec_field_size], uint8_t out[codec_payload_size]);

// Payload conventions. A number is ten decimal digits with leading zeros; the
// reader does not check that they are digits.
void number_to_payload(uint32_t value, uint8_t out[codec_payload_size]);
uint32_t payload_to_number(const uint8_t in[codec_payload_size]);

}  // namespace files
