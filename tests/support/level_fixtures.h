#pragma once
// Byte-level helpers for the level file tests: little-endian values put into
// hand-made blocks, and what the error log holds.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace test_support {

inline void put_i32(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    for (int i = 0; i < 4; i++) bytes[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

inline void put_f32(std::vector<uint8_t>& bytes, size_t offset, float value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

inline std::string error_log_text()
{
    std::vector<uint8_t> log = read_file("ERROR_LOG.dta");
    return std::string(log.begin(), log.end());
}

inline int error_log_lines()
{
    int n = 0;
    for (char c : error_log_text()) n += c == '\n';
    return n;
}

}  // namespace test_support
