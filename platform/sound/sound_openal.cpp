// The sound seam on OpenAL Soft: samples and their channels, and the global
// volumes. Samples are decoded whole by libsndfile into one buffer each;
// every sample owns a small pool of sources (its channels), handed out
// through the shared channel pool. The output device is openal_output.cpp's,
// the streamed music openal_stream.cpp's.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sound/channel_pool.h"
#include "platform/sound/openal_internal.h"
#include "platform/sound/sound.h"
#include "platform/system/system.h"

namespace snd {

using namespace openal;

namespace {

// A sample of more than ten minutes is not a sound effect.
constexpr sf_count_t max_sample_frames = 44100 * 600;

// The global sample volume, 0..10,000. Every channel's gain is scaled by it; set_sample_volume
// clamps it and reset_volumes puts it back to the maximum.
int sample_global = global_volume_max;

// One channel of a sample. Its source is 0 until sample_channel first hands the slot out, and 0
// again after release_sources. Its volume (0..1) is scaled by the global level in sample_gain.
struct channel_slot {
    ALuint source = 0;  // made on the channel's first play
    float volume = 1.0f;
};

// A sample's buffer and sources, under its channel-pool index. The path is
// kept to decode the file again for a new device.
struct sample_rec {
    // 0 when the record holds no decoded data, either after release_sources or when decoding fails
    // again in remake_sample_sources.
    ALuint buffer = 0;
    // The file's own rate. channel_set_rate divides the requested Hz by it to get the pitch: 22050
    // Hz on a 44100 Hz file gives pitch 0.5.
    int file_rate = 44100;
    bool loop = false;
    std::string path;
    // Indexed by the slot number the channel pool gives, with a fixed size of pool::max_channels
    // whatever the sample's own limit.
    channel_slot channels[pool::max_channels];
};

// Indexed by channel-pool sample index. sample_load grows it to fit a new index and nothing
// shrinks it, so freed entries stay behind as default records.
std::vector<sample_rec> samples;

// nullptr for handle 0 or any handle the pool does not resolve to an index.
sample_rec* sample_of(sample_id s)
{
    int index = pool::sample_index(s);
    return index < 0 ? nullptr : &samples[static_cast<size_t>(index)];
}

// Resolves a channel handle through the pool. A handle that find_channel rejects gives nullptr,
// which makes the public calls on it do nothing. When owner is given, it receives the sample
// record as well.
channel_slot* channel_of(channel_id c, sample_rec** owner = nullptr)
{
    int index = 0, slot = 0;
    if (!pool::find_channel(c, &index, &slot)) return nullptr;
    sample_rec& r = samples[static_cast<size_t>(index)];
    if (owner) *owner = &r;
    return &r.channels[slot];
}

// Given to pool::pick_channel so the pool can tell free slots from playing ones. A slot without a
// source reads as not playing.
bool slot_playing(int index, int slot) { return source_playing(samples[static_cast<size_t>(index)].channels[slot].source); }

// Channel volume times the global level: 0.5 at global 5000 gives 0.5 × 5000 / 10000 = 0.25.
float sample_gain(float volume) { return volume * static_cast<float>(sample_global) / global_volume_max; }

// The whole file in a new buffer of the current context; 0 when it cannot be
// read or is no sound effect.
ALuint decode_into_buffer(const char* path, int* file_rate)
{
    SF_INFO info;
    // open_sound_file refuses anything but mono or stereo with a positive rate, so channels here
    // is 1 or 2.
    SNDFILE* f = open_sound_file(path, &info);
    if (!f) return 0;
    // Zero frames or more than 44100 × 600 frames is refused, whatever the file's rate.
    if (info.frames <= 0 || info.frames > max_sample_frames) {
        sf_close(f);
        return 0;
    }
    // Interleaved 16-bit values, frames × channels of them.
    std::vector<int16_t> pcm(static_cast<size_t>(info.frames * info.channels));
    // got may be short of info.frames; only the frames actually read are uploaded below.
    sf_count_t got = sf_readf_short(f, pcm.data(), info.frames);
    sf_close(f);
    if (got <= 0) return 0;

    ALuint buffer = 0;
    // Clears any earlier error so the check after alBufferData sees only this buffer's failure.
    alGetError();
    alGenBuffers(1, &buffer);
    // Byte size is frames × channels × 2: 1000 stereo frames make 4000 bytes.
    alBufferData(buffer, format_of(info.channels), pcm.data(),
                 static_cast<ALsizei>(got * info.channels * static_cast<sf_count_t>(sizeof(int16_t))), info.samplerate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    *file_rate = info.samplerate;
    return buffer;
}

// A new source for the channel, set up for its sample, not playing.
bool make_channel_source(const sample_rec& r, channel_slot& c)
{
    // Clears stale errors so only alGenSources' failure is checked.
    alGetError();
    alGenSources(1, &c.source);
    if (alGetError() != AL_NO_ERROR) {
        // Put back to 0 so the slot reads as having no source and the next sample_channel tries
        // again.
        c.source = 0;
        return false;
    }
    alSourcei(c.source, AL_BUFFER, static_cast<ALint>(r.buffer));
    // Relative to the listener, so with the default position the sample plays at the listener,
    // unaffected by it.
    alSourcei(c.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcei(c.source, AL_LOOPING, r.loop ? AL_TRUE : AL_FALSE);
    // The gain already includes the global sample level.
    alSourcef(c.source, AL_GAIN, sample_gain(c.volume));
    return true;
}

// Stops and deletes every source and the buffer, but keeps path, loop, rate and the pool entry, so
// the sample's handle stays valid and remake_sample_sources can rebuild it.
void release_sources(sample_rec& r)
{
    for (channel_slot& c : r.channels)
        if (c.source != 0) {
            alSourceStop(c.source);
            alDeleteSources(1, &c.source);
            c.source = 0;
        }
    // Sources are deleted first: OpenAL refuses to delete a buffer still attached to a source.
    if (r.buffer != 0) alDeleteBuffers(1, &r.buffer);
    r.buffer = 0;
}

// Resets the record to defaults and returns the index to the pool, after which the sample's handle
// no longer resolves.
void free_sample_rec(int index)
{
    sample_rec& r = samples[static_cast<size_t>(index)];
    release_sources(r);
    r = sample_rec{};
    pool::free_sample(index);
}

}  // namespace

namespace openal {

// Source 0, and any stopped, paused or initial source, reads as not playing.
bool source_playing(ALuint source)
{
    if (source == 0) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

ALenum format_of(int channels) { return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16; }

// Converts the game path with native_path and opens it with libsndfile. Returns nullptr, with
// nothing left open, for an unreadable file or one that is not mono or stereo at a positive rate.
SNDFILE* open_sound_file(const char* path, SF_INFO* info)
{
    char native[4096];
    sys::native_path(path, native, sizeof native);
    // libsndfile expects the info structure zeroed when opening for reading.
    std::memset(info, 0, sizeof *info);
    SNDFILE* f = sf_open(native, SFM_READ, info);
    if (!f) return nullptr;
    if (info->channels < 1 || info->channels > 2 || info->samplerate <= 0) {
        sf_close(f);
        return nullptr;
    }
    return f;
}

void reset_volumes()
{
    sample_global = global_volume_max;
    stream_global = global_volume_max;
}

// Frees each sample the pool marks used, with its AL objects and pool entry.
void free_all_samples()
{
    for (int i = 0; i < pool::record_count(); i++)
        if (pool::sample_used(i)) free_sample_rec(i);
}

// Drops the AL objects of every used sample but keeps pool entries and paths, so the game's sample
// handles survive until the objects are made again.
void release_sample_sources()
{
    for (int i = 0; i < pool::record_count(); i++)
        if (pool::sample_used(i)) release_sources(samples[static_cast<size_t>(i)]);
}

// Every sample decoded again; each channel that had a source gets a new one,
// so the handles the game holds go on working (they read as not playing).
void remake_sample_sources()
{
    for (int i = 0; i < pool::record_count(); i++) {
        if (!pool::sample_used(i)) continue;
        sample_rec& r = samples[static_cast<size_t>(i)];
        bool had_source[pool::max_channels];
        for (int c = 0; c < pool::max_channels; c++) had_source[c] = r.channels[c].source != 0;
        // If the file can no longer be decoded, buffer is 0 and the new sources below are made
        // with no buffer attached.
        r.buffer = decode_into_buffer(r.path.c_str(), &r.file_rate);
        for (int c = 0; c < pool::max_channels; c++) {
            r.channels[c].source = 0;
            if (had_source[c]) make_channel_source(r, r.channels[c]);
        }
    }
}

}  // namespace openal

// Clamps the level (12000 becomes 10000, -5 becomes 0) and re-applies the gain to every existing
// source, so the change is heard at once.
void set_sample_volume(int level)
{
    std::lock_guard<std::mutex> api(api_lock);
    // Without a context (failed init or after shutdown) every call returns here without acting.
    if (!context) return;
    sample_global = std::clamp(level, 0, global_volume_max);
    for (sample_rec& r : samples)
        for (channel_slot& c : r.channels)
            if (c.source != 0) alSourcef(c.source, AL_GAIN, sample_gain(c.volume));
}

void set_stream_volume(int level)
{
    std::lock_guard<std::mutex> api(api_lock);
    if (!context) return;
    stream_global = std::clamp(level, 0, global_volume_max);
    // set_all_stream_gains applies the new level to the streams, which belong to the stream part
    // of the back end.
    set_all_stream_gains();
}

sample_id sample_load(const char* path, int max_channels, bool loop)
{
    std::lock_guard<std::mutex> api(api_lock);
    // max_channels must be 1..pool::max_channels.
    if (!context || max_channels < 1 || max_channels > pool::max_channels) return 0;
    int file_rate = 44100;
    // The file is decoded before a pool entry is taken, so a bad file uses no entry.
    ALuint buffer = decode_into_buffer(path, &file_rate);
    if (buffer == 0) return 0;
    int index = pool::add_sample(max_channels);
    // Pool full: the buffer just made is deleted so nothing leaks.
    if (index < 0) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    if (static_cast<size_t>(index) >= samples.size()) samples.resize(static_cast<size_t>(index) + 1);
    sample_rec& r = samples[static_cast<size_t>(index)];
    r = sample_rec{};
    r.buffer = buffer;
    r.file_rate = file_rate;
    r.loop = loop;
    // Kept so remake_sample_sources can decode the file again.
    r.path = path;
    return pool::sample_handle(index);
}

void sample_free(sample_id sample)
{
    std::lock_guard<std::mutex> api(api_lock);
    if (!context) return;
    int index = pool::sample_index(sample);
    if (index >= 0) free_sample_rec(index);
}

void sample_stop(sample_id sample)
{
    std::lock_guard<std::mutex> api(api_lock);
    if (!context) return;
    if (sample_rec* r = sample_of(sample))
        for (channel_slot& c : r->channels)
            if (c.source != 0) alSourceStop(c.source);
}

channel_id sample_channel(sample_id sample)
{
    std::lock_guard<std::mutex> api(api_lock);
    if (!context) return 0;
    int index = pool::sample_index(sample);
    if (index < 0) return 0;
    sample_rec& r = samples[static_cast<size_t>(index)];
    // pick_channel returns a free slot or the one that has played longest, judged through
    // slot_playing.
    int pick = pool::pick_channel(index, slot_playing);
    channel_slot& c = r.channels[pick];
    // Reset so a reused channel does not keep the volume its earlier user set.
    c.volume = 1.0f;
    if (c.source == 0) {
        // If no source can be made, the call returns 0 and the caller gets no channel.
        if (!make_channel_source(r, c)) return 0;
    } else {
        // A taken-over channel is stopped before it is set up again.
        alSourceStop(c.source);
    }
    alSourcef(c.source, AL_GAIN, sample_gain(c.volume));
    // Pitch 1 plays at the file's own rate until channel_set_rate changes it.
    alSourcef(c.source, AL_PITCH, 1.0f);
    return pool::hand_out(index, pick);
}

void channel_set_volume(channel_id channel, float volume)
{
    std::lock_guard<std::mutex> api(api_lock);
    if (!context) return;
    if (channel_slot* c = channel_of(channel)) {
        // Clamped to 0..1: 1.5 becomes 1.
        c->volume = std::clamp(volume, 0.0f, 1.0f);
        alSourcef(c->source, AL_GAIN, sample_gain(c->volume));
    }
}

void channel_set_rate(channel_id channel, float hz)
{
    std::lock_guard<std::mutex> api(api_lock);
    if (!context) return;
    sample_rec* r = nullptr;
    if (channel_slot* c = channel_of(channel, &r)) {
        // A rate of 0 or below gives pitch 1, the file's own rate.
        float pitch = hz > 0.0f ? hz / static_cast<float>(r->file_rate) : 1.0f;
        alSourcef(c->source, AL_PITCH, pitch);
    }
}

void channel_play(channel_id channel)
{
    std::lock_guard<std::mutex> api(api_lock);
    if (!context) return;
    int index = 0, slot = 0;
    if (!pool::find_channel(channel, &index, &slot)) return;
    ALuint source = samples[static_cast<size_t>(index)].channels[slot].source;
    // A channel that already plays is left alone, and its start time is not renewed.
    if (source_playing(source)) return;
    alSourcePlay(source);
    // Records the start so pick_channel can find the channel that has played longest.
    pool::note_started(index, slot);
}

bool channel_playing(channel_id channel)
{
    std::lock_guard<std::mutex> api(api_lock);
    if (!context) return false;
    channel_slot* c = channel_of(channel);
    return c && source_playing(c->source);
}

}  // namespace snd
