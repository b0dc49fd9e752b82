#pragma once
// The results screen after a completed level: the completion, the record,
// the level's statistics for the account, then the next level of the
// campaign or the main menu.
#include <cstdint>

namespace screens {

extern int32_t results_alpha;
// The screen (results or book) is still fading in.
extern uint8_t screen_fading_in;
extern uint8_t results_to_menu;

// The handler of the results state, once a frame.
void level_results_screen();

// What the record line says about the completion just made.
enum class record_kind { first_completion, new_best_steps, new_best_time, not_improved };
record_kind completion_record(uint32_t best_steps, uint32_t best_time, int32_t previous_steps, uint32_t previous_time);

}  // namespace screens
