// The sound seam on OpenAL Soft. Samples are decoded whole by libsndfile into
// one buffer each; every sample owns a small pool of sources (its channels).
// Streams decode in chunks on a refill thread of their own, so music goes on
// while the game's thread is busy loading.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sound/sound.h"
#include "platform/sound/sound_openal.h"
#include "platform/system/system.h"

namespace snd {

namespace {

// Far more than the game's pools need together; OpenAL Soft's default is 256.
constexpr ALCint source_request = 1024;
// A sample of more than ten minutes is not a sound effect.
constexpr sf_count_t max_sample_frames = 44100 * 600;
constexpr int stream_buffers = 4;
constexpr sf_count_t stream_chunk_frames = 4096;

ALCdevice* device = nullptr;
ALCcontext* context = nullptr;
bool loopback = false;
bool paused = false;
LPALCDEVICEPAUSESOFT device_pause = nullptr;
LPALCDEVICERESUMESOFT device_resume = nullptr;
LPALCRENDERSAMPLESSOFT render_samples = nullptr;
int sample_global = global_volume_max;
int stream_global = global_volume_max;
uint64_t play_serial = 0;

struct channel_slot {
    ALuint source = 0;
    uint64_t started = 0;
    float volume = 1.0f;
    uint16_t generation = 0;
};

struct sample_rec {
    bool used = false;
    uint32_t serial = 0;  // told apart from earlier samples in the same record
    ALuint buffer = 0;
    int file_rate = 44100;
    bool loop = false;
    std::vector<channel_slot> channels;
};

// Sample handle: record number (1-based) in bits 0-11, serial in 12-31.
// Channel handle: record number in bits 0-11, channel in 12-15, generation in
// 16-31. Generations continue across a record's reuse, so an old handle never
// matches a new sample's channel.
constexpr uint32_t max_samples = 0xFFF;
constexpr int max_channels_per_sample = 16;
std::vector<sample_rec> samples;
std::vector<uint16_t> generations;  // per record and channel, kept across reuse

sample_rec* sample_of(sample_id s)
{
    uint32_t index = s & 0xFFF;
    if (index == 0 || index > samples.size()) return nullptr;
    sample_rec& r = samples[index - 1];
    if (!r.used || r.serial != (s >> 12)) return nullptr;
    return &r;
}

channel_slot* channel_of(channel_id c, sample_rec** owner = nullptr)
{
    uint32_t index = c & 0xFFF;
    if (index == 0 || index > samples.size()) return nullptr;
    sample_rec& r = samples[index - 1];
    unsigned slot = (c >> 12) & 0xF;
    if (!r.used || slot >= r.channels.size()) return nullptr;
    channel_slot& ch = r.channels[slot];
    if (ch.generation != (c >> 16)) return nullptr;
    if (owner) *owner = &r;
    return &ch;
}

bool source_playing(ALuint source)
{
    if (source == 0) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float sample_gain(float volume) { return volume * static_cast<float>(sample_global) / global_volume_max; }
float stream_gain() { return static_cast<float>(stream_global) / global_volume_max; }

ALenum format_of(int channels) { return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16; }

SNDFILE* open_sound_file(const char* path, SF_INFO* info)
{
    char native[4096];
    sys::native_path(path, native, sizeof native);
    std::memset(info, 0, sizeof *info);
    SNDFILE* f = sf_open(native, SFM_READ, info);
    if (!f) return nullptr;
    if (info->channels < 1 || info->channels > 2 || info->samplerate <= 0) {
        sf_close(f);
        return nullptr;
    }
    return f;
}

// ---------------------------------------------------------------------------
// Streams

struct stream_rec {
    SNDFILE* file = nullptr;
    SF_INFO info{};
    ALuint source = 0;
    ALuint buffers[stream_buffers] = {};
    bool loop = false;

    std::mutex lock;
    std::condition_variable wake;
    bool quit = false;
    bool want_play = false;
    bool ended = false;
    std::vector<int16_t> chunk;
    std::thread refill;

    // Decodes the next chunk into the buffer and queues it. Looping streams
    // seek back to the start at the end of the file.
    bool fill(ALuint buffer)
    {
        if (ended) return false;
        sf_count_t got = 0;
        bool just_rewound = false;
        while (got < stream_chunk_frames) {
            sf_count_t n = sf_readf_short(file, chunk.data() + got * info.channels, stream_chunk_frames - got);
            if (n > 0) {
                got += n;
                just_rewound = false;
                continue;
            }
            if (!loop || just_rewound || sf_seek(file, 0, SEEK_SET) < 0) {
                ended = true;
                break;
            }
            just_rewound = true;
        }
        if (got == 0) return false;
        alBufferData(buffer, format_of(info.channels), chunk.data(),
                     static_cast<ALsizei>(got * info.channels * static_cast<sf_count_t>(sizeof(int16_t))),
                     info.samplerate);
        alSourceQueueBuffers(source, 1, &buffer);
        return true;
    }

    // Refills what has been played; restarts the source when it ran dry.
    void service()
    {
        ALint processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        for (ALint i = 0; i < processed; i++) {
            ALuint b = 0;
            alSourceUnqueueBuffers(source, 1, &b);
            fill(b);
        }
        ALint queued = 0;
        alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
        if (queued == 0) {
            want_play = false;  // came to its end
            return;
        }
        if (!source_playing(source)) alSourcePlay(source);
    }

    void run()
    {
        std::unique_lock<std::mutex> hold(lock);
        while (!quit) {
            if (want_play) service();
            wake.wait_for(hold, std::chrono::milliseconds(10));
        }
    }
};

std::vector<std::unique_ptr<stream_rec>> streams;  // handle = index + 1, never reused

stream_rec* stream_of(stream_id s)
{
    if (s == 0 || s > streams.size()) return nullptr;
    return streams[s - 1].get();
}

void free_stream(std::unique_ptr<stream_rec>& s)
{
    if (!s) return;
    {
        std::lock_guard<std::mutex> hold(s->lock);
        s->quit = true;
    }
    s->wake.notify_all();
    if (s->refill.joinable()) s->refill.join();
    alSourceStop(s->source);
    alSourcei(s->source, AL_BUFFER, 0);
    alDeleteSources(1, &s->source);
    alDeleteBuffers(stream_buffers, s->buffers);
    sf_close(s->file);
    s.reset();
}

void free_sample_rec(sample_rec& r)
{
    for (channel_slot& c : r.channels)
        if (c.source != 0) {
            alSourceStop(c.source);
            alDeleteSources(1, &c.source);
        }
    if (r.buffer != 0) alDeleteBuffers(1, &r.buffer);
    r.used = false;
    r.buffer = 0;
    r.channels.clear();
}

bool open_context(ALCdevice* d, const ALCint* attrs)
{
    if (!d) return false;
    ALCcontext* c = alcCreateContext(d, attrs);
    if (!c || !alcMakeContextCurrent(c)) {
        if (c) alcDestroyContext(c);
        alcCloseDevice(d);
        return false;
    }
    device = d;
    context = c;
    paused = false;
    sample_global = stream_global = global_volume_max;
    play_serial = 0;
    alListenerf(AL_GAIN, 1.0f);
    return true;
}

}  // namespace

bool init(int frequency)
{
    if (context) return true;
    ALCdevice* d = alcOpenDevice(nullptr);
    const ALCint attrs[] = {ALC_FREQUENCY, frequency, ALC_MONO_SOURCES, source_request, 0};
    if (!open_context(d, attrs)) return false;
    loopback = false;
    if (alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) {
        device_pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
        device_resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device, "alcDeviceResumeSOFT"));
    }
    return true;
}

bool init_loopback(int frequency)
{
    if (context) return true;
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    auto open_loopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    render_samples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open_loopback || !render_samples) return false;
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                            ALC_FREQUENCY, frequency, ALC_MONO_SOURCES, source_request, 0};
    if (!open_context(open_loopback(nullptr), attrs)) return false;
    loopback = true;
    return true;
}

void render_loopback(int16_t* out, int frames)
{
    if (!context || !loopback || paused) {
        std::memset(out, 0, static_cast<size_t>(frames) * 2 * sizeof(int16_t));
        return;
    }
    render_samples(device, out, frames);
}

void shutdown()
{
    if (!context) return;
    for (std::unique_ptr<stream_rec>& s : streams) free_stream(s);
    streams.clear();
    for (sample_rec& r : samples)
        if (r.used) free_sample_rec(r);
    samples.clear();
    generations.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
    device_pause = nullptr;
    device_resume = nullptr;
    render_samples = nullptr;
    loopback = paused = false;
}

void pause()
{
    if (!context) return;
    paused = true;
    // A loopback device cannot be paused; its render call stands still instead.
    if (!loopback && device_pause) device_pause(device);
}

void resume()
{
    if (!context) return;
    paused = false;
    if (!loopback && device_resume) device_resume(device);
}

void set_sample_volume(int level)
{
    if (!context) return;
    sample_global = std::clamp(level, 0, global_volume_max);
    for (sample_rec& r : samples)
        if (r.used)
            for (channel_slot& c : r.channels)
                if (c.source != 0) alSourcef(c.source, AL_GAIN, sample_gain(c.volume));
}

void set_stream_volume(int level)
{
    if (!context) return;
    stream_global = std::clamp(level, 0, global_volume_max);
    for (std::unique_ptr<stream_rec>& s : streams)
        if (s) alSourcef(s->source, AL_GAIN, stream_gain());
}

sample_id sample_load(const char* path, int max_channels, bool loop)
{
    if (!context || max_channels < 1 || max_channels > max_channels_per_sample) return 0;
    SF_INFO info;
    SNDFILE* f = open_sound_file(path, &info);
    if (!f) return 0;
    if (info.frames <= 0 || info.frames > max_sample_frames) {
        sf_close(f);
        return 0;
    }
    std::vector<int16_t> pcm(static_cast<size_t>(info.frames * info.channels));
    sf_count_t got = sf_readf_short(f, pcm.data(), info.frames);
    sf_close(f);
    if (got <= 0) return 0;

    size_t index = 0;
    while (index < samples.size() && samples[index].used) index++;
    if (index >= max_samples) return 0;
    if (index == samples.size()) {
        samples.emplace_back();
        generations.resize(samples.size() * max_channels_per_sample, 0);
    }
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, format_of(info.channels), pcm.data(),
                 static_cast<ALsizei>(got * info.channels * static_cast<sf_count_t>(sizeof(int16_t))), info.samplerate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    sample_rec& r = samples[index];
    r.used = true;
    r.serial = (r.serial + 1) & 0xFFFFF;
    if (r.serial == 0) r.serial = 1;
    r.buffer = buffer;
    r.file_rate = info.samplerate;
    r.loop = loop;
    r.channels.assign(static_cast<size_t>(max_channels), channel_slot{});
    for (size_t i = 0; i < r.channels.size(); i++) r.channels[i].generation = generations[index * max_channels_per_sample + i];
    return static_cast<sample_id>(index + 1) | (r.serial << 12);
}

void sample_free(sample_id sample)
{
    if (!context) return;
    if (sample_rec* r = sample_of(sample)) {
        size_t index = static_cast<size_t>(r - samples.data());
        for (size_t i = 0; i < r->channels.size(); i++)
            generations[index * max_channels_per_sample + i] = static_cast<uint16_t>(r->channels[i].generation + 1);
        free_sample_rec(*r);
    }
}

void sample_stop(sample_id sample)
{
    if (!context) return;
    if (sample_rec* r = sample_of(sample))
        for (channel_slot& c : r->channels)
            if (c.source != 0) alSourceStop(c.source);
}

channel_id sample_channel(sample_id sample)
{
    if (!context) return 0;
    sample_rec* r = sample_of(sample);
    if (!r) return 0;
    size_t pick = r->channels.size();
    for (size_t i = 0; i < r->channels.size() && pick == r->channels.size(); i++)
        if (!source_playing(r->channels[i].source)) pick = i;
    if (pick == r->channels.size()) {
        // All busy: take over the one that has played longest.
        pick = 0;
        for (size_t i = 1; i < r->channels.size(); i++)
            if (r->channels[i].started < r->channels[pick].started) pick = i;
    }
    channel_slot& c = r->channels[pick];
    if (c.source == 0) {
        alGetError();
        alGenSources(1, &c.source);
        if (alGetError() != AL_NO_ERROR) {
            c.source = 0;
            return 0;
        }
        alSourcei(c.source, AL_BUFFER, static_cast<ALint>(r->buffer));
        alSourcei(c.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcei(c.source, AL_LOOPING, r->loop ? AL_TRUE : AL_FALSE);
    } else {
        alSourceStop(c.source);
    }
    c.generation = static_cast<uint16_t>(c.generation + 1);
    if (c.generation == 0) c.generation = 1;
    c.volume = 1.0f;
    alSourcef(c.source, AL_GAIN, sample_gain(c.volume));
    alSourcef(c.source, AL_PITCH, 1.0f);
    size_t index = static_cast<size_t>(r - samples.data());
    return (static_cast<uint32_t>(c.generation) << 16) | (static_cast<uint32_t>(pick) << 12) |
           static_cast<uint32_t>(index + 1);
}

void channel_set_volume(channel_id channel, float volume)
{
    if (!context) return;
    if (channel_slot* c = channel_of(channel)) {
        c->volume = std::clamp(volume, 0.0f, 1.0f);
        alSourcef(c->source, AL_GAIN, sample_gain(c->volume));
    }
}

void channel_set_rate(channel_id channel, float hz)
{
    if (!context) return;
    sample_rec* r = nullptr;
    if (channel_slot* c = channel_of(channel, &r)) {
        float pitch = hz > 0.0f ? hz / static_cast<float>(r->file_rate) : 1.0f;
        alSourcef(c->source, AL_PITCH, pitch);
    }
}

void channel_play(channel_id channel)
{
    if (!context) return;
    if (channel_slot* c = channel_of(channel)) {
        if (source_playing(c->source)) return;
        alSourcePlay(c->source);
        c->started = ++play_serial;
    }
}

bool channel_playing(channel_id channel)
{
    if (!context) return false;
    channel_slot* c = channel_of(channel);
    return c && source_playing(c->source);
}

stream_id stream_create(const char* path, bool loop)
{
    if (!context) return 0;
    auto s = std::make_unique<stream_rec>();
    s->file = open_sound_file(path, &s->info);
    if (!s->file) return 0;
    alGetError();
    alGenSources(1, &s->source);
    if (alGetError() != AL_NO_ERROR) {
        sf_close(s->file);
        return 0;
    }
    alGenBuffers(stream_buffers, s->buffers);
    alSourcei(s->source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(s->source, AL_GAIN, stream_gain());
    s->loop = loop;
    s->chunk.resize(static_cast<size_t>(stream_chunk_frames * s->info.channels));
    for (ALuint b : s->buffers) s->fill(b);
    stream_rec* raw = s.get();
    s->refill = std::thread([raw] { raw->run(); });
    streams.push_back(std::move(s));
    return static_cast<stream_id>(streams.size());
}

void stream_play(stream_id stream)
{
    if (!context) return;
    if (stream_rec* s = stream_of(stream)) {
        std::lock_guard<std::mutex> hold(s->lock);
        ALint queued = 0;
        alGetSourcei(s->source, AL_BUFFERS_QUEUED, &queued);
        if (queued == 0) return;
        s->want_play = true;
        if (!source_playing(s->source)) alSourcePlay(s->source);
    }
}

void stream_stop(stream_id stream)
{
    if (!context) return;
    if (stream_rec* s = stream_of(stream)) {
        std::lock_guard<std::mutex> hold(s->lock);
        s->want_play = false;
        alSourcePause(s->source);
    }
}

void stream_free(stream_id stream)
{
    if (!context || stream == 0 || stream > streams.size()) return;
    free_stream(streams[stream - 1]);
}

bool stream_playing(stream_id stream)
{
    if (!context) return false;
    stream_rec* s = stream_of(stream);
    if (!s) return false;
    std::lock_guard<std::mutex> hold(s->lock);
    return s->want_play;
}

}  // namespace snd
