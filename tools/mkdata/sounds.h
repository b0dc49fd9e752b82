#pragma once
// Synthesised sample bank and music tracks.
#include <cstdint>
#include <string>
#include <vector>

namespace mkdata {

constexpr int sample_rate = 22050;
constexpr int sample_count = 177;  // w000 .. w176

bool is_loop_slot(int slot);

// The slot's sound as 16-bit samples (mono, 22,050 Hz).
std::vector<int16_t> synthesise_sample(int slot);

// Ambient sample `index` (awN.wav) of an episode with the built-in
// environment record `environment`: birds and thunder, or wind.
std::vector<int16_t> ambient_sample(int environment, int index);

// A whole WAV file (16-bit mono PCM) written by libsndfile; empty on failure.
std::vector<uint8_t> wav_file(const std::vector<int16_t>& samples);

constexpr int music_track_count = 5;  // q00 .. q04

// A short Ogg Vorbis piece for the track, with a fixed stream serial number so
// that two runs give the same bytes; empty on failure.
std::vector<uint8_t> music_ogg(int track);

// The stored form of a music file: its first 13 bytes, which must be the
// ones the game puts back, replaced by the game's marker.
bool mark_music_bytes(std::vector<uint8_t>* ogg);

}  // namespace mkdata
