/*
 * Encodes ten bytes as a chain of three-character groups from one randomly chosen table. The first
 * group is a random start, and each later group lies the payload byte's number of steps after the
 * one before it, modulo 256. Decoding finds the table from the start group, then reads each byte
 * back as the forward distance between neighbouring groups. Numbers travel as ten ASCII digits.
 */
#include "files/codec.h"

#include <cstring>

#include "platform/system/system.h"

namespace files {

int find_triple(const char* table, const char* text, int offset)
{
    const char* want = text + offset;
    for (int i = 0; i < codec_groups; i++)
        if (std::memcmp(table + 3 * i, want, 3) == 0) return i;
    return codec_no_group;
}

void encode_field(const uint8_t in[codec_payload_size], char out[codec_field_size])
{
    // The generator's draws are 0..32767; unsigned arithmetic says so.
    const char* table = codec_tables[static_cast<unsigned>(sys::crt_rand()) % codec_table_count];
    int p = static_cast<int>(static_cast<unsigned>(sys::crt_rand()) % codec_groups);
    std::memcpy(out, table + 3 * p, 3);
    for (int k = 0; k < codec_payload_size; k++) {
        // For example, with start p = 250 and byte 10 the next group is (250 + 10) % 256 = 4, and
        // decoding gives 4 - 250 + 256 = 10.
        p = (p + in[k]) % codec_groups;
        std::memcpy(out + 3 + 3 * k, table + 3 * p, 3);
    }
}

void decode_field(const char in[codec_field_size], uint8_t out[codec_payload_size])
{
    const char* table = nullptr;
    int prev = codec_no_group;
    for (int t = 0; t < codec_table_count && !table; t++) {
        prev = find_triple(codec_tables[t], in, 0);
        if (prev != codec_no_group) table = codec_tables[t];
    }
    if (!table) {
        // Not a field we wrote: ten bytes of 255, as a repeated group would give.
        std::memset(out, 255, codec_payload_size);
        return;
    }
    for (int k = 0; k < codec_payload_size; k++) {
        int cur = find_triple(table, in, 3 + 3 * k);
        int d = cur - prev;
        if (cur < prev) d += codec_groups;
        // Equal neighbouring groups decode as 255, and a payload byte of 0 would encode to such a
        // pair.
        if (d == 0) d = 255;
        out[k] = static_cast<uint8_t>(d);
        prev = cur;
    }
}

void number_to_payload(uint32_t value, uint8_t out[codec_payload_size])
{
    // Digits fill from the end, so 42 becomes 0000000042.
    for (int k = codec_payload_size - 1; k >= 0; k--) {
        out[k] = static_cast<uint8_t>('0' + value % 10);
        value /= 10;
    }
}

uint32_t payload_to_number(const uint8_t in[codec_payload_size])
{
    uint32_t value = 0;
    for (int k = 0; k < codec_payload_size; k++) value = value * 10u + static_cast<uint32_t>(in[k] - '0');
    return value;
}

}  // namespace files
