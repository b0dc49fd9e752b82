#pragma once
// The best results: the active account's best result of every level, ten
// episodes (100 levels) to a page, the game's totals and the distance
// walked, and the detailed statistics of the level or episode under the
// mouse. Without an active account, only a notice.
#include <cstdint>

#include "core/texture_slot.h"

namespace screens {

constexpr int results_page_levels = 100;

// The page's levels, entry j = level j mod 10 of episode results_page_first + j / 10.
struct results_page {
    uint32_t best_steps[results_page_levels];
    uint32_t best_time[results_page_levels];  // ms
    uint32_t steps_to_first_completion[results_page_levels];
    uint64_t time_to_first_completion[results_page_levels];
    uint32_t launches_to_first_completion[results_page_levels];
    uint32_t first_completion_steps[results_page_levels];
    uint32_t first_completion_time[results_page_levels];
    uint32_t total_steps[results_page_levels];
    uint64_t total_time[results_page_levels];
    uint32_t launches[results_page_levels];
    uint32_t deaths[results_page_levels];
};

// Sums over every level of every episode; 32-bit sums wrap.
struct results_totals {
    uint32_t best_steps;
    uint64_t best_time;
    uint32_t first_completion_steps;
    uint64_t first_completion_time;
    uint32_t steps_to_first_completion;
    uint64_t time_to_first_completion;
    uint32_t total_steps;
    uint64_t total_time;
    uint32_t deaths;
};

// The episode of the page's first row: 1, 11, 21, ... up to 1,000,001.
extern int32_t results_page_first;
extern results_page page_stats;
extern results_totals game_totals;
// dframe.vkg, the frame behind a pop-up; the main menu releases it.
extern files::texture_slot detail_frame_picture;

// Recomputes game_totals and fills page_stats for the page of episode `first`.
void load_results_page(int32_t first);
// Metres walked in `steps` steps at 1.1 m a step, rounded as the game always has.
uint64_t distance_in_metres(uint32_t steps);
// The handler of the best results state.
void best_results_screen();

}  // namespace screens
