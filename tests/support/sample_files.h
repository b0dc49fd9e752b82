#pragma once
// Sample files for the bank slots a test listens to, and a check that a
// slot's sample was played.
#include <cstdio>
#include <initializer_list>
#include <string>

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

}  // namespace test_support
