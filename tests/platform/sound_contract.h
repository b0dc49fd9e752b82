#pragma once
// The channel contract of the sound seam, run against each back end: the
// suite is instantiated once in the test program of every back end with the
// few things that differ between them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/sound/sound.h"

namespace test_support {

struct sound_backend {
    const char* name;
    // Starts the seam (fresh, nothing loaded).
    bool (*start)();
    // Lets the sound run until `short_one`, a one-shot channel played at four
    // times its file's rate, has come to its end; channels of the same sample
    // played at the file's own rate have not.
    void (*run_out)(snd::channel_id short_one);
};

// Test names show the back end.
inline void PrintTo(const sound_backend& b, std::ostream* os) { *os << b.name; }

class SoundChannelContract : public ::testing::TestWithParam<sound_backend> {
protected:
    void SetUp() override;
    void TearDown() override;
    // A one-shot sample of 0.2 s at the file's rate.
    snd::sample_id load(int max_channels);
    // A channel of the sample, set up and started at `rate` (Hz).
    snd::channel_id play(snd::sample_id s, float rate = file_rate);

    static constexpr int file_rate = 22050;
    std::string dir, wav;
};

}  // namespace test_support
