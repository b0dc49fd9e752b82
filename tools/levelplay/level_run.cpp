/*
 * Plays a key script on the headless game: each step's keys are held for that step's frames, and
 * what the recording back ends logged is cleared after every frame. When the script ends, the keys
 * go up and idle frames run until the level completes or settle_frames have passed. The outcome is
 * then read from the level's characters and its step counter. characters_line and outcome_line put
 * the live characters, or an outcome, into one line of text.
 */
#include "tools/levelplay/level_run.h"

#include "core/level_phase.h"
#include "platform/record/record_log.h"
#include "tools/levelplay/headless_game.h"

namespace levelplay {

namespace {

bool completed() { return frame::level_phase == frame::phase_completed; }

// A frame, without keeping what the recording back ends logged.
void frame_with(const std::vector<int>& keys, level_outcome* o)
{
    run_frame(keys);
    record::clear();
    ++o->frames;
}

}  // namespace

level_outcome play_level(int episode, int level, const std::vector<mkdata::key_step>& steps,
                         void (*step_report)(int step))
{
    level_outcome o;
    release_keys();
    enter_level(episode, level);
    for (size_t k = 0; k < steps.size(); ++k) {
        for (int i = 0; i < steps[k].frames; ++i) frame_with(steps[k].keys, &o);
        // Only the first step after which the level is complete is kept; when completion comes
        // only in the idle frames, this stays -1.
        if (o.completed_after_step < 0 && completed()) o.completed_after_step = static_cast<int>(k);
        if (step_report) step_report(static_cast<int>(k));
    }
    release_keys();
    // When the level completed during the script, this loop runs no frames.
    for (int i = 0; i < settle_frames && !completed(); ++i) frame_with({}, &o);
    o.completed = completed();
    for (int c = 0; c < level::character_count; ++c) {
        const level::character& ch = level::characters[c];
        // A dead character counts as present even when its present flag is clear, so outcome_line
        // calls it dead rather than absent.
        o.present[c] = ch.present || ch.dead;
        o.dead[c] = ch.dead != 0;
    }
    o.steps = frame::step_count;
    return o;
}

std::string characters_line()
{
    std::string line;
    for (int c = 0; c < level::character_count; ++c) {
        const level::character& ch = level::characters[c];
        // Characters whose present flag is clear are left out of the line.
        if (!ch.present) continue;
        line += " character" + std::to_string(c + 1) + "=(" + std::to_string(ch.cell_x) + "," +
                std::to_string(ch.cell_y) + ") state " + std::to_string(ch.state);
    }
    return line;
}

std::string outcome_line(const level_outcome& o)
{
    std::string line = o.completed ? "completed" : "not completed";
    for (int c = 0; c < level::character_count; ++c) {
        line += " character" + std::to_string(c + 1) + "=";
        line += !o.present[c] ? "absent" : o.dead[c] ? "dead" : "alive";
    }
    line += " steps=" + std::to_string(o.steps) + " frames=" + std::to_string(o.frames);
    return line;
}

}  // namespace levelplay
