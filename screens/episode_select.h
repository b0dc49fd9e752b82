#pragma once
// The episode selection: four episodes to a page, each a banner with its ten
// level buttons; locked levels show a lock, the mouse over a level shows its
// number and title, a click starts it (through the book's intro page for an
// episode's first level). Left and Right page by four episodes.
#include <cstdint>

#include "core/texture_slot.h"
#include "platform/gfx/gfx.h"

namespace screens {

constexpr int episode_page_rows = 4;
constexpr int row_levels = 10;
constexpr int episode_caption_size = 96;  // "Epizoda NNNNNNNNNN - " and a 64-character name

// One row of the page.
struct episode_row {
    gfx::rect button[row_levels];  // design units, laid out at start-up
    int32_t level_number[row_levels];  // 0-based global number
    uint8_t unlocked[row_levels];
    int32_t glow[row_levels];  // 0..255
    uint8_t hot[row_levels];      // hovered and unlocked, this frame
    uint8_t hovered[row_levels];  // this frame
    int32_t row_alpha;            // 64..255
    int32_t row_countdown;        // frames before an unhovered row dims
    int32_t pulse[row_levels];    // 0..250, the glow frame's alpha
    int32_t pulse_step[row_levels];
    uint8_t hover_sounded[row_levels];
};

// Episode number of the page's first row, 1 + 4k.
extern int32_t episode_page_first;
// Brightness of the screen: 255 live, 250 down to 0 after a level was chosen.
extern int32_t episode_fade;
extern int32_t chosen_row, chosen_level;
// epp.vkg of each row's episode.
extern files::texture_slot episode_pictures[episode_page_rows];
extern char episode_captions[episode_page_rows][episode_caption_size];
extern episode_row episode_rows[episode_page_rows];

// Start-up, after the episode scan: lays out the level buttons; the first
// visit of the run then opens the page of the account's current episode.
void init_episode_select();
// Prepares the page whose first episode is `first`.
void load_episode_page(int32_t first);
// Releases the loaded episode pictures.
void free_episode_pictures();
// The handler of the episode selection state.
void episode_select_screen();

}  // namespace screens
