#pragma once
// The virtual X server's screen for the end-to-end tests (e2e_screen.cpp).
#include <string>

// Reads the screen every 0.1 s until two different frames of the intro video
// in FOLDER/data/graphic/pack5.vkd have been on it; the last screen goes to
// PNG. 0 when seen, 1 when not within the seconds, 2 on an error.
int watch_intro(const std::string& folder, int seconds, const char* png);
// The screen as a PNG file.
int grab(const char* png);
// Prints the mean difference of two 1920 x 1080 pictures (PNG, JPEG or BMP);
// 0 when they are plainly different pictures.
int differ(const char* a, const char* b);
// Rewrites the intro video with its frames played TIMES over, so that a test
// has time to act while it plays.
int loop_intro(const std::string& folder, int times);
