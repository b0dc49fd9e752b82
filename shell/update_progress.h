#pragma once
// The screen the data update at start shows while it rewrites files: a line
// of text, the percentage and a growing bar.
#include <cstdint>

#include "files/data_update.h"

namespace shell {

// The percentage of done steps, truncated.
int32_t update_percent(int32_t done, int32_t total);
// Registers the fonts (once per run), hides the cursor and makes the main
// font at height 50.
void prepare_update_progress();
// One whole frame of the progress screen; nothing when total is 0.
void draw_update_progress(int32_t done, int32_t total);
// The two above, for the update.
files::update_display update_progress_display();

}  // namespace shell
