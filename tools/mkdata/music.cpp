// Music tracks: a short tune per track, a lead over a bass line, encoded as
// Ogg Vorbis through libsndfile.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/mkdata/sound_io.h"
#include "tools/mkdata/sounds.h"

namespace mkdata {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

struct track_style {
    int root;       // MIDI note of the key
    float beat;     // seconds per note
    int notes[16];  // scale steps of the lead, -1 rest
};

// 0 main menu, 1 book, 2 final results, 3 best results, 4 intro.
const track_style styles[music_track_count] = {
    {60, 0.30f, {0, 2, 4, 7, 4, 2, 0, -1, 2, 4, 7, 9, 7, 4, 2, -1}},
    {57, 0.40f, {0, 3, 5, 3, 7, 5, 3, 0, 5, 7, 8, 7, 5, 3, 2, 0}},
    {62, 0.25f, {0, 4, 7, 12, 7, 4, 0, 4, 7, 12, 14, 12, 7, 4, 0, -1}},
    {55, 0.35f, {7, 5, 4, 2, 0, 2, 4, -1, 5, 4, 2, 0, -1, 2, 0, -1}},
    {64, 0.27f, {0, 7, 4, 7, 0, 9, 5, 9, 0, 7, 4, 7, 2, 4, 0, -1}},  // as long as the intro video
};

// Semitones of the major scale by step (steps above 6 go up an octave).
int semitones(int step)
{
    static const int major[7] = {0, 2, 4, 5, 7, 9, 11};
    return 12 * (step / 7) + major[step % 7];
}

float frequency(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

}  // namespace

std::vector<uint8_t> music_ogg(int track)
{
    const track_style& s = styles[track];
    int per_note = static_cast<int>(s.beat * sample_rate);
    int n = per_note * 16;
    std::vector<float> out(static_cast<size_t>(n), 0.0f);
    for (int k = 0; k < 16; ++k) {
        int start = k * per_note;
        float bass = frequency(s.root - 24 + (k / 4 % 2 ? 5 : 0));
        for (int i = 0; i < per_note; ++i) {
            float t = static_cast<float>(i) / sample_rate, u = static_cast<float>(i) / per_note;
            float env = std::min(1.0f, t / 0.01f) * (1 - u) * (1 - u);
            float v = 0.25f * std::sin(2 * pi * bass * (start + i) / sample_rate) * (0.6f + 0.4f * (1 - u));
            if (s.notes[k] >= 0) {
                float f = frequency(s.root + semitones(s.notes[k]));
                v += env * (0.4f * std::sin(2 * pi * f * t) + 0.12f * std::sin(4 * pi * f * t) + 0.05f * std::sin(6 * pi * f * t));
            }
            out[static_cast<size_t>(start + i)] = v;
        }
    }
    // Short fades at both ends so the loop point and the intro's end are quiet.
    int fade = sample_rate / 50;
    for (int i = 0; i < fade; ++i) {
        out[static_cast<size_t>(i)] *= static_cast<float>(i) / fade;
        out[static_cast<size_t>(n - 1 - i)] *= static_cast<float>(i) / fade;
    }
    std::vector<uint8_t> ogg = encode_sound(SF_FORMAT_OGG | SF_FORMAT_VORBIS, sample_rate, out, 0.3);
    // libsndfile picks a random stream serial number; a fixed one keeps the
    // output the same from run to run.
    if (ogg.empty() || !set_ogg_serial(&ogg, 0x4D550000u + static_cast<uint32_t>(track))) return {};
    return ogg;
}

}  // namespace mkdata
