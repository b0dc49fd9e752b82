#pragma once
// The pixel shaders of the game, made once at start-up from the shader file
// (shell/pixel_shaders.h) and kept for the run; the level's looks set them by
// index.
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

}  // namespace shell
