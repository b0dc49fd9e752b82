#pragma once
// Loading the pixel shaders of the game from the shader file at start-up.
#include <cstdint>

#include "core/shader_table.h"

namespace shell {

// Creates every shader of the file. 0 when the file is missing, a record is
// bad or a shader cannot be created; the shaders made so far stay.
uint8_t load_pixel_shaders();

}  // namespace shell
