/*
 * Builds the resolution table at start from files::resolution_sizes, copying each width, height
 * and aspect class with the adapter flags left at 0 for the device to fill. It also holds the
 * display globals, which start at automatic mode, design size and scale 1.
 */
#include "core/display.h"

#include <cstddef>

namespace shell {

namespace {

constexpr std::array<resolution_row, resolution_rows> table_of_sizes()
{
    std::array<resolution_row, resolution_rows> rows{};
    for (int i = 0; i < resolution_rows; i++) {
        const files::display_mode_size& m = files::resolution_sizes[i];
        rows[static_cast<size_t>(i)] = resolution_row{m.width, m.height, 0, m.aspect_class, 0, 0};
    }
    return rows;
}

}  // namespace

std::array<resolution_row, resolution_rows> resolution_table = table_of_sizes();

uint8_t resolution_index = 255;
int32_t display_width = 1920, display_height = 1080;
uint8_t display_scaled = 0;
float display_scale = 1.0f;
float letterbox_offset = 60.0f;

}  // namespace shell
