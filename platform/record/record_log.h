#pragma once
// The log that the recording back ends of every seam write into. A test resets
// it, drives the game, and asserts on the lines: one line per call, written as
// "<seam>.<call> key=value ...".
#include <string>
#include <vector>

namespace record {

void clear();
void add(const std::string& line);
// printf-style convenience for the back ends.
void addf(const char* format, ...) __attribute__((format(printf, 1, 2)));
const std::vector<std::string>& lines();
// Number of lines that start with the prefix.
int count(const std::string& prefix);
// The first line that starts with the prefix, or "" when there is none.
std::string find(const std::string& prefix);

}  // namespace record
