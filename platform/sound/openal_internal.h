#pragma once
// What the files of the OpenAL back end share: the device and its context,
// the lock every call of the seam holds, and the streams' part in moving to
// a new device when the old one went away.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <mutex>

namespace snd::openal {

// Every call of the seam holds it, and so does the move to a new device:
// the game's calls never meet a half-made device.
extern std::mutex api_lock;
extern ALCdevice* device;
extern ALCcontext* context;
extern int stream_global;

float stream_gain();
bool source_playing(ALuint source);
ALenum format_of(int channels);
// A WAV or Ogg file of one or two channels; null when it cannot be read.
SNDFILE* open_sound_file(const char* path, SF_INFO* info);
// False while the output reads as unplugged (a device that went away, or a
// test's pretence).
bool device_connected();
// True between noticing that the output went away and opening a new one.
bool output_lost();

// Samples and volumes (sound_openal.cpp).
// Both global volumes back to full, for a new start.
void reset_volumes();
void free_all_samples();
// With the old context current: deletes the samples' buffers and sources.
void release_sample_sources();
// With the new context current: every sample decoded again, and a new source
// for each channel that had one.
void remake_sample_sources();

// Streams (openal_stream.cpp).
void free_all_streams();
void set_all_stream_gains();
// Locks every stream against its refill thread, for a move to a new device.
void lock_all_streams();
void unlock_all_streams();
// With the old context current: deletes the streams' sources and buffers.
void release_stream_sources();
// With the new context current: new sources and buffers, filled from where
// each stream's decoding stands; streams that played go on.
void remake_stream_sources();

}  // namespace snd::openal
