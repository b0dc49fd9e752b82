#pragma once
// The key stream of the tests in memory, for texts masked with it.
#include "files/key_stream.h"
#include "tests/support/temp_folder.h"

namespace test_support {

inline void use_test_key_stream()
{
    for (int k = 0; k < files::key_table_size; ++k) files::key_table[k] = test_key(k);
}

}  // namespace test_support
