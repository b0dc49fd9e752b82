#pragma once
// The sound seam: samples played on channels, streamed music, two global
// volumes and pause. The game never includes an OpenAL header; it calls these
// functions only.
//
// Two back ends: platform_sound_openal (OpenAL Soft and libsndfile) for the
// game and platform_sound_record for tests, which plays nothing and logs
// every call. When init fails every other call does nothing.
#include <cstdint>

namespace snd {

// Handles are 0 for "none"; every call accepts 0 and does nothing with it.
using sample_id = uint32_t;
using channel_id = uint32_t;
using stream_id = uint32_t;

constexpr int global_volume_max = 10000;

// Opens the default output at the given rate. False: no sound at all.
bool init(int frequency);
// Stops the output and releases everything (samples, streams, device).
void shutdown();
// Pauses and resumes all output; playing channels keep their place.
void pause();
void resume();

// Global volumes 0..10,000: a channel's gain is its volume x global / 10,000,
// applied at once to what plays.
void set_sample_volume(int level);
void set_stream_volume(int level);

// A sound file decoded once. Up to max_channels plays of it sound at the same
// time; a further play takes over the channel that has played longest.
sample_id sample_load(const char* path, int max_channels, bool loop);
void sample_free(sample_id sample);
// Stops every channel of the sample.
void sample_stop(sample_id sample);

// A channel of the sample to set up and play: a free one, or the one that has
// played longest. A handle whose channel was taken over since reads as not
// playing and ignores further calls.
channel_id sample_channel(sample_id sample);
// Volume 0..1; both attributes act at once, also while the channel plays.
void channel_set_volume(channel_id channel, float volume);
// Absolute playback rate in Hz (the file's own rate plays it unchanged).
void channel_set_rate(channel_id channel, float hz);
// Starts the channel; a channel that already plays goes on.
void channel_play(channel_id channel);
bool channel_playing(channel_id channel);

// A compressed file (Ogg Vorbis) decoded while it plays.
stream_id stream_create(const char* path, bool loop);
void stream_play(stream_id stream);
void stream_stop(stream_id stream);
// Stops the stream and closes its file before it returns.
void stream_free(stream_id stream);
bool stream_playing(stream_id stream);

}  // namespace snd
