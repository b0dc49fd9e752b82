/*
 * Keeps one process-wide list of text lines in the order they were written. add and addf append to
 * it, clear empties it, and lines, count and find read it back.
 */
#include "platform/record/record_log.h"

#include <cstdarg>
#include <cstdio>

namespace record {

namespace {
std::vector<std::string> log_lines;
}

void clear() { log_lines.clear(); }

void add(const std::string& line) { log_lines.push_back(line); }

void addf(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // Anything past 1023 characters is cut off.
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    log_lines.emplace_back(buffer);
}

const std::vector<std::string>& lines() { return log_lines; }

int count(const std::string& prefix)
{
    int n = 0;
    // An empty prefix matches every line.
    for (const std::string& line : log_lines)
        if (line.compare(0, prefix.size(), prefix) == 0) n++;
    return n;
}

std::string find(const std::string& prefix)
{
    for (const std::string& line : log_lines)
        if (line.compare(0, prefix.size(), prefix) == 0) return line;
    return "";
}

}  // namespace record
