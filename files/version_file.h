#pragma once
// The data version of the installation, one number field.
#include <cstdint>

namespace files {

extern const char version_path[];

// 0 when the file is missing or short.
uint32_t read_data_version();
void write_data_version(uint32_t version);

}  // namespace files
