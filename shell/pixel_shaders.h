#pragma once
// The pixel shaders of the game, made once at start-up from the shader file
// and kept for the run; scenes set them by index.
#include <cstdint>
#include <vector>

#include "platform/gfx/gfx.h"

namespace shell {

// The constant table belongs to the shader object itself.
struct shader_entry {
    gfx::pixel_shader* shader = nullptr;
};

extern uint16_t shader_count;
// shader_count entries; those after a failed record stay empty.
extern std::vector<shader_entry> shader_table;

// Creates every shader of the file. 0 when the file is missing, a record is
// bad or a shader cannot be created; the shaders made so far stay.
uint8_t load_pixel_shaders();

}  // namespace shell
