// The sound seam on OpenAL Soft. Samples are decoded whole by libsndfile into
// one buffer each; every sample owns a small pool of sources (its channels),
// handed out through the shared channel pool.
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

#include "platform/sound/channel_pool.h"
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

struct channel_slot {
    ALuint source = 0;  // made on the channel's first play
    float volume = 1.0f;
};

// A sample's buffer and sources, under its channel-pool index.
struct sample_rec {
    ALuint buffer = 0;
    int file_rate = 44100;
    bool loop = false;
    channel_slot channels[pool::max_channels];
};

std::vector<sample_rec> samples;

sample_rec* sample_of(sample_id s)
{
    int index = pool::sample_index(s);
    return index < 0 ? nullptr : &samples[static_cast<size_t>(index)];
}

channel_slot* channel_of(channel_id c, sample_rec** owner = nullptr)
{
    int index = 0, slot = 0;
    if (!pool::find_channel(c, &index, &slot)) return nullptr;
    sample_rec& r = samples[static_cast<size_t>(index)];
    if (owner) *owner = &r;
    return &r.channels[slot];
}

bool source_playing(ALuint source)
{
    if (source == 0) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

bool slot_playing(int index, int slot) { return source_playing(samples[static_cast<size_t>(index)].channels[slot].source); }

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

void free_sample_rec(int index)
{
    sample_rec& r = samples[static_cast<size_t>(index)];
    for (channel_slot& c : r.channels)
        if (c.source != 0) {
            alSourceStop(c.source);
            alDeleteSources(1, &c.source);
        }
    if (r.buffer != 0) alDeleteBuffers(1, &r.buffer);
    r = sample_rec{};
    pool::free_sample(index);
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
    for (int i = 0; i < pool::record_count(); i++)
        if (pool::sample_used(i)) free_sample_rec(i);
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
    if (!context || max_channels < 1 || max_channels > pool::max_channels) return 0;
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

    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, format_of(info.channels), pcm.data(),
                 static_cast<ALsizei>(got * info.channels * static_cast<sf_count_t>(sizeof(int16_t))), info.samplerate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    int index = pool::add_sample(max_channels);
    if (index < 0) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    if (static_cast<size_t>(index) >= samples.size()) samples.resize(static_cast<size_t>(index) + 1);
    sample_rec& r = samples[static_cast<size_t>(index)];
    r = sample_rec{};
    r.buffer = buffer;
    r.file_rate = info.samplerate;
    r.loop = loop;
    return pool::sample_handle(index);
}

void sample_free(sample_id sample)
{
    if (!context) return;
    int index = pool::sample_index(sample);
    if (index >= 0) free_sample_rec(index);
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
    int index = pool::sample_index(sample);
    if (index < 0) return 0;
    sample_rec* r = &samples[static_cast<size_t>(index)];
    int pick = pool::pick_channel(index, slot_playing);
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
    c.volume = 1.0f;
    alSourcef(c.source, AL_GAIN, sample_gain(c.volume));
    alSourcef(c.source, AL_PITCH, 1.0f);
    return pool::hand_out(index, pick);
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
    int index = 0, slot = 0;
    if (!pool::find_channel(channel, &index, &slot)) return;
    ALuint source = samples[static_cast<size_t>(index)].channels[slot].source;
    if (source_playing(source)) return;
    alSourcePlay(source);
    pool::note_started(index, slot);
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
