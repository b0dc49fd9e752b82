/*
 * Rebuilds the shader table from the shader file. Shaders left from an earlier load are released
 * and the table is emptied first. Each record read then becomes one pixel shader, and the first
 * failure closes the file and returns 0.
 */
#include "shell/pixel_shaders.h"

#include "files/shader_file.h"

namespace shell {

uint8_t load_pixel_shaders()
{
    for (shader_entry& e : shader_table) gfx::pixel_shader_release(e.shader);
    shader_table.clear();
    shader_count = 0;

    files::shader_file file;
    if (!files::open_shader_file(&file)) return 0;
    shader_count = file.count;
    shader_table.assign(shader_count, shader_entry{});
    std::vector<uint32_t> tokens;
    for (shader_entry& e : shader_table) {
        if (!files::read_shader_record(&file, &tokens) ||
            !(e.shader = gfx::pixel_shader_create(tokens.data(), tokens.size()))) {
            files::close_shader_file(&file);
            return 0;
        }
    }
    files::close_shader_file(&file);
    return 1;
}

}  // namespace shell
