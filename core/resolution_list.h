#pragma once
// The display modes the game offers, in the order in which the settings
// file's resolution_index (byte 11) counts them. The display state keeps its state
// per row beside these sizes; Dispmode lists the same rows by name.
#include <cstdint>

namespace files {

struct display_mode_size {
    uint16_t width, height;
    uint8_t aspect_class;  // 0 wide, 1 16:10-ish, 2 narrow
};

inline constexpr int resolution_rows = 21;
inline constexpr display_mode_size resolution_sizes[resolution_rows] = {
    {800, 600, 2},   {1024, 768, 2},  {1280, 720, 0},  {1280, 800, 1},  {1280, 960, 2},  {1280, 1024, 2},
    {1360, 768, 0},  {1360, 1024, 2}, {1366, 768, 0},  {1440, 900, 1},  {1440, 960, 1},  {1600, 900, 0},
    {1600, 1200, 2}, {1680, 1050, 1}, {1680, 1200, 2}, {1920, 1080, 0}, {1920, 1200, 1}, {2560, 1440, 0},
    {2560, 1600, 1}, {3840, 2160, 0}, {4096, 2160, 0},
};

}  // namespace files
