// The recording sound back end: plays nothing, logs every call and models
// channels the way the real back end hands them out (a pool per sample,
// override of the longest-playing one, generations on handles).
#include <string>
#include <vector>

#include "platform/record/record_log.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_record.h"
#include "platform/system/system.h"

namespace snd {

namespace {

struct channel_rec {
    uint16_t generation = 0;
    bool playing = false;
    uint64_t started = 0;
    float volume = 1.0f;
    float rate = 0.0f;
};

struct sample_rec {
    std::string path;
    bool loop = false;
    bool used = false;
    std::vector<channel_rec> channels;
};

struct stream_rec {
    std::string path;
    bool loop = false;
    bool playing = false;
    bool open = false;
};

bool is_started = false;
bool is_paused = false;
bool init_fails = false;
int sample_global = global_volume_max;
int stream_global = global_volume_max;
uint64_t play_serial = 0;
std::vector<sample_rec> samples;
std::vector<stream_rec> streams;

// Channel handle: sample number (1-based) in bits 0-11, channel in 12-15,
// generation in 16-31.
sample_rec* sample_of(sample_id s)
{
    if (s == 0 || s > samples.size() || !samples[s - 1].used) return nullptr;
    return &samples[s - 1];
}

channel_rec* channel_of(channel_id c, sample_id* owner = nullptr)
{
    sample_rec* s = sample_of(c & 0xFFF);
    if (!s) return nullptr;
    unsigned index = (c >> 12) & 0xF;
    if (index >= s->channels.size()) return nullptr;
    channel_rec& ch = s->channels[index];
    if (ch.generation != (c >> 16)) return nullptr;
    if (owner) *owner = c & 0xFFF;
    return &ch;
}

stream_rec* stream_of(stream_id s)
{
    if (s == 0 || s > streams.size() || !streams[s - 1].open) return nullptr;
    return &streams[s - 1];
}

}  // namespace

bool init(int frequency)
{
    record::addf("snd.init frequency=%d%s", frequency, init_fails ? " failed" : "");
    if (init_fails) return false;
    is_started = true;
    return true;
}

void shutdown()
{
    record::add("snd.shutdown");
    is_started = false;
    for (stream_rec& s : streams) s.open = s.playing = false;
    for (sample_rec& s : samples) s.used = false;
}

void pause()
{
    record::add("snd.pause");
    is_paused = true;
}

void resume()
{
    record::add("snd.resume");
    is_paused = false;
}

void set_sample_volume(int level)
{
    record::addf("snd.sample_volume level=%d", level);
    sample_global = level;
}

void set_stream_volume(int level)
{
    record::addf("snd.stream_volume level=%d", level);
    stream_global = level;
}

sample_id sample_load(const char* path, int max_channels, bool loop)
{
    sample_id id = 0;
    if (is_started && sys::file_exists(path) && max_channels >= 1 && max_channels <= 16 && samples.size() < 0xFFF) {
        sample_rec s;
        s.path = path;
        s.loop = loop;
        s.used = true;
        s.channels.resize(static_cast<size_t>(max_channels));
        samples.push_back(s);
        id = static_cast<sample_id>(samples.size());
    }
    record::addf("snd.sample_load path=%s max=%d loop=%d -> %u", path, max_channels, loop ? 1 : 0, id);
    return id;
}

void sample_free(sample_id sample)
{
    record::addf("snd.sample_free sample=%u", sample);
    if (sample_rec* s = sample_of(sample)) s->used = false;
}

void sample_stop(sample_id sample)
{
    record::addf("snd.sample_stop sample=%u", sample);
    if (sample_rec* s = sample_of(sample))
        for (channel_rec& c : s->channels) c.playing = false;
}

channel_id sample_channel(sample_id sample)
{
    sample_rec* s = sample_of(sample);
    if (!s) return 0;
    size_t pick = 0;
    bool found = false;
    for (size_t i = 0; i < s->channels.size() && !found; i++)
        if (!s->channels[i].playing) pick = i, found = true;
    if (!found)
        for (size_t i = 1; i < s->channels.size(); i++)
            if (s->channels[i].started < s->channels[pick].started) pick = i;
    channel_rec& c = s->channels[pick];
    c.generation = static_cast<uint16_t>(c.generation + 1);
    if (c.generation == 0) c.generation = 1;
    c.playing = false;
    c.volume = 1.0f;
    c.rate = 0.0f;
    return (static_cast<uint32_t>(c.generation) << 16) | (static_cast<uint32_t>(pick) << 12) | sample;
}

void channel_set_volume(channel_id channel, float volume)
{
    record::addf("snd.volume channel=%08X volume=%.6f", channel, static_cast<double>(volume));
    if (channel_rec* c = channel_of(channel)) c->volume = volume;
}

void channel_set_rate(channel_id channel, float hz)
{
    if (channel_rec* c = channel_of(channel)) c->rate = hz;
}

void channel_play(channel_id channel)
{
    sample_id owner = 0;
    channel_rec* c = channel_of(channel, &owner);
    if (!c) {
        record::addf("snd.play channel=%08X stale", channel);
        return;
    }
    record::addf("snd.play sample=%u path=%s rate=%.0f volume=%.6f loop=%d", owner, samples[owner - 1].path.c_str(),
                 static_cast<double>(c->rate), static_cast<double>(c->volume), samples[owner - 1].loop ? 1 : 0);
    if (!c->playing) c->started = ++play_serial;
    c->playing = true;
}

bool channel_playing(channel_id channel)
{
    channel_rec* c = channel_of(channel);
    return c && c->playing;
}

stream_id stream_create(const char* path, bool loop)
{
    stream_id id = 0;
    int fd = is_started ? sys::file_open(path, sys::open_read) : -1;
    if (fd >= 0) {
        sys::file_close(fd);
        stream_rec s;
        s.path = path;
        s.loop = loop;
        s.open = true;
        streams.push_back(s);
        id = static_cast<stream_id>(streams.size());
    }
    record::addf("snd.stream_create path=%s loop=%d -> %u", path, loop ? 1 : 0, id);
    return id;
}

void stream_play(stream_id stream)
{
    record::addf("snd.stream_play stream=%u", stream);
    if (stream_rec* s = stream_of(stream)) s->playing = true;
}

void stream_stop(stream_id stream)
{
    record::addf("snd.stream_stop stream=%u", stream);
    if (stream_rec* s = stream_of(stream)) s->playing = false;
}

void stream_free(stream_id stream)
{
    record::addf("snd.stream_free stream=%u", stream);
    if (stream_rec* s = stream_of(stream)) s->open = s->playing = false;
}

bool stream_playing(stream_id stream)
{
    stream_rec* s = stream_of(stream);
    return s && s->playing;
}

namespace record_sound {

void reset()
{
    is_started = is_paused = init_fails = false;
    sample_global = stream_global = global_volume_max;
    play_serial = 0;
    samples.clear();
    streams.clear();
}

void set_init_fails(bool fails) { init_fails = fails; }

void finish_channel(channel_id channel)
{
    if (channel_rec* c = channel_of(channel)) c->playing = false;
}

bool started() { return is_started; }
bool paused() { return is_paused; }
int sample_level() { return sample_global; }
int stream_level() { return stream_global; }

float channel_volume(channel_id channel)
{
    channel_rec* c = channel_of(channel);
    return c ? c->volume : -1.0f;
}

float channel_rate(channel_id channel)
{
    channel_rec* c = channel_of(channel);
    return c ? c->rate : -1.0f;
}

sample_id channel_sample(channel_id channel)
{
    sample_id owner = 0;
    return channel_of(channel, &owner) ? owner : 0;
}

std::string sample_path(sample_id sample)
{
    sample_rec* s = sample_of(sample);
    return s ? s->path : "";
}

std::string stream_path(stream_id stream)
{
    if (stream == 0 || stream > streams.size()) return "";
    return streams[stream - 1].path;
}

int open_streams()
{
    int n = 0;
    for (const stream_rec& s : streams) n += s.open ? 1 : 0;
    return n;
}

}  // namespace record_sound

}  // namespace snd
