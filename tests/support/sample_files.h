#pragma once
// Sample files for the bank slots a test listens to, and a check that a
// slot's sample was played.
#include <cstdio>
#include <initializer_list>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/record/record_log.h"
#include "tests/support/temp_folder.h"

namespace test_support {

inline void write_sample_files(std::initializer_list<int> slots)
{
    for (int n : slots) {
        char path[64];
        snprintf(path, sizeof path, "data/sounds/w%03d.wav", n);
        write_file(path, {0});
    }
}

// Plays of the slot's sample since the log was last cleared.
inline int plays_of(int slot)
{
    char name[32];
    snprintf(name, sizeof name, "w%03d.wav", slot);
    int n = 0;
    for (const std::string& l : record::lines())
        if (l.rfind("snd.play sample=", 0) == 0 && l.find(name) != std::string::npos) ++n;
    return n;
}

// The samples played since the log was last cleared, in order: the sample's
// name ("w020") and its rate.
inline std::vector<std::pair<std::string, int>> samples_played()
{
    std::vector<std::pair<std::string, int>> out;
    for (const std::string& l : record::lines()) {
        if (l.rfind("snd.play sample", 0) != 0) continue;
        size_t p = l.find("data/sounds/w");
        if (p == std::string::npos) p = l.find("data\\sounds\\w");
        out.emplace_back(l.substr(p + 12, 4), std::atoi(l.substr(l.find("rate=") + 5).c_str()));
    }
    return out;
}

}  // namespace test_support
