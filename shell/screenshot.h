#pragma once
// Screenshots on Ctrl+P: the back buffer at full or half size, saved as JPEG
// or BMP under numbered names in the folder "screenshots" (which must
// exist). Numbers run from 1 to 998 and then start again at 1.
#include <cstdint>

namespace shell {

constexpr int screenshot_level_count = 1000;
// The next number of a general screenshot: [0] JPEG, [1] BMP.
extern uint16_t screenshot_numbers[2];
// The next number per format and global level index (0 = level 1).
extern uint16_t level_screenshot_numbers[2][screenshot_level_count];
extern char screenshot_path[256];

// The first free numbers, probed from the files already there.
void init_screenshot_numbers();
// The next name for the extension ("jpg" or "bmp"; a first letter 'b'
// selects the BMP counters) and advances its counter. In play
// (game_state 1) the counter of the level being played.
const char* make_screenshot_name(const char* extension);
// Saves the back buffer. False when no file was saved (in either format).
bool take_screenshot();

}  // namespace shell
