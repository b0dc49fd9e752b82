// libFuzzer target for the pixel-shader reader and translator. Build with
// clang (the target exists only then) and run, e.g.:
//   build/fuzz/tests/platform/shader_fuzz -max_len=4096 corpus/
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gfx/shader_translate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Start from the version token so most inputs get past the first check.
    std::vector<uint32_t> tokens(1 + size / 4);
    tokens[0] = 0xFFFF0200;
    if (size >= 4) std::memcpy(tokens.data() + 1, data, size / 4 * 4);
    const gfx::shader_translation t = gfx::translate_pixel_shader(tokens.data(), tokens.size());
    if (t.ok == t.error.empty()) return 0;
    __builtin_trap();  // a refusal without a reason, or a reason with success
}
