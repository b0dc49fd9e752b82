#pragma once
// The key stream of the sample data: one fixed table and one fixed list of
// level starts, shared by the key file's writer and every writer that masks
// with the stream, so that the masked files and the key file agree.
#include <array>
#include <cstdint>

namespace mkdata {

// The 1,024 stream bytes stored at offset 4,800 of the key file.
std::array<uint8_t, 1024> sample_key_table();

// The 100 level starts stored after the table (entry i: where level i's
// terrain is masked in the stream).
std::array<uint8_t, 100> sample_level_key_starts();

}  // namespace mkdata
