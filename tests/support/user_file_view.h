#pragma once
// The user files as values, for tests that compare them across runs: the
// codec fields decoded (each write encodes them anew), records as the game
// lays them out. Files are read by their paths with slashes.
#include <cstdint>
#include <string>
#include <vector>

#include "files/codec.h"
#include "tests/support/temp_folder.h"

namespace test_support {

struct account_view {
    std::string name;
    uint32_t campaign_position;
    uint32_t account_progress;
    bool operator==(const account_view&) const = default;
};
using accounts_view = std::vector<account_view>;

inline std::string name_of_payload(const uint8_t (&payload)[files::codec_payload_size])
{
    std::string name(reinterpret_cast<const char*>(payload), files::codec_payload_size);
    return name.substr(0, name.find(' '));
}

// The payloads of the file's whole fields, from `from` on.
inline std::vector<std::vector<uint8_t>> read_fields(const std::string& path, size_t from = 0)
{
    const std::vector<uint8_t> bytes = read_file(path);
    std::vector<std::vector<uint8_t>> fields;
    for (size_t at = from; at + files::codec_field_size <= bytes.size(); at += files::codec_field_size) {
        std::vector<uint8_t> payload(files::codec_payload_size);
        files::decode_field(reinterpret_cast<const char*>(bytes.data() + at), payload.data());
        fields.push_back(payload);
    }
    return fields;
}

inline uint32_t number_of(const std::vector<uint8_t>& payload) { return files::payload_to_number(payload.data()); }

// The accounts after the header: every record held whole.
inline accounts_view read_accounts(const std::string& path)
{
    const std::vector<std::vector<uint8_t>> f = read_fields(path, files::codec_field_size);
    accounts_view out;
    for (size_t r = 0; r + 3 <= f.size(); r += 3) {
        uint8_t name[files::codec_payload_size];
        std::copy(f[r].begin(), f[r].end(), name);
        out.push_back({name_of_payload(name), number_of(f[r + 1]), number_of(f[r + 2])});
    }
    return out;
}

// Every whole field of a file of numbers (a statistics file), in order.
inline std::vector<uint32_t> read_number_fields(const std::string& path)
{
    std::vector<uint32_t> out;
    for (const auto& payload : read_fields(path)) out.push_back(number_of(payload));
    return out;
}

// The name in a one-field file (the default account); "" when it is not whole.
inline std::string read_name_field(const std::string& path)
{
    const std::vector<std::vector<uint8_t>> f = read_fields(path);
    if (f.empty()) return "";
    uint8_t name[files::codec_payload_size];
    std::copy(f[0].begin(), f[0].end(), name);
    return name_of_payload(name);
}

}  // namespace test_support
