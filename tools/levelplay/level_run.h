#pragma once
// One level played by a key script on the headless game.
#include <cstdint>
#include <string>
#include <vector>

#include "core/level_records.h"
#include "tools/mkdata/key_script.h"

namespace levelplay {

struct level_outcome {
    bool completed = false;
    bool present[level::character_count] = {};
    bool dead[level::character_count] = {};
    int32_t steps = 0;
    int frames = 0;  // the script's, and the idle frames after it
    int completed_after_step = -1;  // the script's step that completed the level, -1 none
};

// Frames without keys after the script for the characters to reach the
// exit and the level to complete.
constexpr int settle_frames = 300;

// Enters the level, plays the steps, then waits up to settle_frames for the
// level to complete. The headless game must be started. With a step report,
// it is called after each step with the step's number.
level_outcome play_level(int episode, int level, const std::vector<mkdata::key_step>& steps,
                         void (*step_report)(int step) = nullptr);

// Where every present character stands and what it does, on one line.
std::string characters_line();

// "completed" or "not completed", each character alive, dead or absent, the
// steps and the frames, on one line.
std::string outcome_line(const level_outcome& outcome);

}  // namespace levelplay
