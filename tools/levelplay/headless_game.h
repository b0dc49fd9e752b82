#pragma once
// The game run headless: its own frame dispatcher on the recording back ends
// with a fake clock, on the data folder of the current directory, keys held
// frame by frame as a player would hold them. For the level player and the
// tests that play levels.
#include <vector>

namespace levelplay {

// The game as its loading states leave it: the key stream, default settings,
// device and sprites, audio, the accounts; logged in as `user` (created
// then) unless it is null. The fake clock must be in use.
void start_headless_game(const char* user);
void stop_headless_game();

// What a menu does to start a level.
void enter_level(int episode, int level);
// One frame of the dispatcher with exactly these keys held.
void run_frame(const std::vector<int>& keys);
void release_keys();

}  // namespace levelplay
