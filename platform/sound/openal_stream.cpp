// Streamed music on OpenAL Soft: an Ogg Vorbis file decoded in chunks into a
// few queued buffers by a refill thread of its own, so music goes on while
// the game's thread is busy loading.
#include <sndfile.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <thread>
#include <vector>

#include "platform/sound/openal_internal.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_openal.h"

namespace snd {

using namespace openal;

namespace {

constexpr int stream_buffers = 4;
constexpr sf_count_t stream_chunk_frames = 4096;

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
    std::atomic<long> chunks_decoded{0};
    std::thread refill;

    // A source and its buffers on the current context. Stereo music plays
    // its channels straight to the speakers: panned (or through HRTF on
    // headphones) the left channel would bleed into the right.
    bool make_source()
    {
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            source = 0;
            return false;
        }
        alGenBuffers(stream_buffers, buffers);
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(source, AL_GAIN, stream_gain());
        if (info.channels == 2 && alIsExtensionPresent("AL_SOFT_direct_channels"))
            alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
        return true;
    }

    void release_source()
    {
        if (source == 0) return;
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
        alDeleteBuffers(stream_buffers, buffers);
        source = 0;
    }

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
        chunks_decoded++;
        return true;
    }

    // Refills what has been played; restarts the source when it ran dry.
    // A device that went away plays nothing: refilling it would only decode
    // the file round and round; the move to a new device refills it.
    void service()
    {
        if (output_lost() || !device_connected()) return;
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
    s->release_source();
    sf_close(s->file);
    s.reset();
}

}  // namespace

namespace openal {

void free_all_streams()
{
    for (std::unique_ptr<stream_rec>& s : streams) free_stream(s);
    streams.clear();
}

void set_all_stream_gains()
{
    for (std::unique_ptr<stream_rec>& s : streams)
        if (s) alSourcef(s->source, AL_GAIN, stream_gain());
}

void lock_all_streams()
{
    for (std::unique_ptr<stream_rec>& s : streams)
        if (s) s->lock.lock();
}

void unlock_all_streams()
{
    for (std::unique_ptr<stream_rec>& s : streams)
        if (s) s->lock.unlock();
}

void release_stream_sources()
{
    for (std::unique_ptr<stream_rec>& s : streams)
        if (s) s->release_source();
}

void remake_stream_sources()
{
    for (std::unique_ptr<stream_rec>& s : streams) {
        if (!s || !s->make_source()) continue;
        for (ALuint b : s->buffers) s->fill(b);
        if (s->want_play) alSourcePlay(s->source);
    }
}

}  // namespace openal

stream_id stream_create(const char* path, bool loop)
{
    std::lock_guard<std::mutex> api(api_lock);
    if (!context) return 0;
    auto s = std::make_unique<stream_rec>();
    s->file = open_sound_file(path, &s->info);
    if (!s->file) return 0;
    if (!s->make_source()) {
        sf_close(s->file);
        return 0;
    }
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
    std::lock_guard<std::mutex> api(api_lock);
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
    std::lock_guard<std::mutex> api(api_lock);
    if (!context) return;
    if (stream_rec* s = stream_of(stream)) {
        std::lock_guard<std::mutex> hold(s->lock);
        s->want_play = false;
        alSourcePause(s->source);
    }
}

void stream_free(stream_id stream)
{
    std::lock_guard<std::mutex> api(api_lock);
    if (!context || stream == 0 || stream > streams.size()) return;
    free_stream(streams[stream - 1]);
}

bool stream_playing(stream_id stream)
{
    std::lock_guard<std::mutex> api(api_lock);
    if (!context) return false;
    stream_rec* s = stream_of(stream);
    if (!s) return false;
    std::lock_guard<std::mutex> hold(s->lock);
    return s->want_play;
}

long stream_chunks_decoded(stream_id stream)
{
    std::lock_guard<std::mutex> api(api_lock);
    stream_rec* s = stream_of(stream);
    return s ? s->chunks_decoded.load() : 0;
}

uint32_t stream_source(stream_id stream)
{
    std::lock_guard<std::mutex> api(api_lock);
    stream_rec* s = stream_of(stream);
    return s ? s->source : 0;
}

}  // namespace snd
