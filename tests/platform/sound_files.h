#pragma once
// Sound files for the sound back end's tests, written by libsndfile: a
// 441 Hz sine tone in every channel, or in the left one only.
#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

namespace test_support {

inline bool write_tone(const std::string& path, int format, int rate, int frames, double amplitude, int channels = 1,
                       bool left_only = false)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    std::vector<float> pcm(static_cast<size_t>(frames) * static_cast<size_t>(channels), 0.0f);
    for (int i = 0; i < frames; i++)
        for (int c = 0; c < (left_only ? 1 : channels); c++)
            pcm[static_cast<size_t>(i * channels + c)] =
                static_cast<float>(amplitude * std::sin(i * 2 * M_PI * 441.0 / rate));
    sf_writef_float(f, pcm.data(), frames);
    sf_close(f);
    return true;
}

}  // namespace test_support
