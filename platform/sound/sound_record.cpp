// The recording sound back end: plays nothing, logs every call and hands out
// channels through the same channel pool as the real back end.
#include <string>
#include <vector>

#include "platform/record/record_log.h"
#include "platform/sound/channel_pool.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_record.h"
#include "platform/system/system.h"

namespace snd {

namespace {

// What the game last set on a channel. A rate of 0 means channel_set_rate was never called since
// the slot was handed out.
struct channel_rec {
    bool playing = false;
    float volume = 1.0f;
    float rate = 0.0f;
};

// A sample under its channel-pool index.
struct sample_rec {
    std::string path;
    bool loop = false;
    channel_rec channels[pool::max_channels];
};

// Streams are never removed from the vector. A handle is index + 1, so a freed stream keeps its
// place with open set to false.
struct stream_rec {
    std::string path;
    bool loop = false;
    bool playing = false;
    bool open = false;
};

// Plain globals with no locking, unlike the OpenAL back end.
bool is_started = false;
bool is_paused = false;
// Set by set_init_fails and kept until reset or changed, so every init fails while it holds.
bool init_fails = false;
// Levels are stored as given, not clamped as the OpenAL back end does.
int sample_global = global_volume_max;
int stream_global = global_volume_max;
std::vector<sample_rec> samples;
std::vector<stream_rec> streams;

sample_rec* sample_of(sample_id s)
{
    int index = pool::sample_index(s);
    return index < 0 ? nullptr : &samples[static_cast<size_t>(index)];
}

// The channel of a live handle, and the handle of its sample.
channel_rec* channel_of(channel_id c, sample_id* owner = nullptr)
{
    int index = 0, slot = 0;
    if (!pool::find_channel(c, &index, &slot)) return nullptr;
    if (owner) *owner = pool::sample_handle(index);
    return &samples[static_cast<size_t>(index)].channels[slot];
}

// Given to pool::pick_channel. playing is set only by channel_play, and cleared by sample_stop,
// finish_channel or a new pick of the slot.
bool slot_playing(int index, int slot) { return samples[static_cast<size_t>(index)].channels[slot].playing; }

void free_sample_rec(int index)
{
    samples[static_cast<size_t>(index)] = sample_rec{};
    pool::free_sample(index);
}

stream_rec* stream_of(stream_id s)
{
    // Handle 1 is streams[0]. Handle 0, a handle past the end and a freed stream all give nullptr.
    if (s == 0 || s > streams.size() || !streams[s - 1].open) return nullptr;
    return &streams[s - 1];
}

}  // namespace

bool init(int frequency)
{
    // Logs the requested frequency, with " failed" appended when init is made to fail.
    record::addf("snd.init frequency=%d%s", frequency, init_fails ? " failed" : "");
    if (init_fails) return false;
    is_started = true;
    return true;
}

void shutdown()
{
    record::add("snd.shutdown");
    is_started = false;
    // Stream records stay, only marked closed, so stream_path can still report their paths. Paused
    // state is not touched.
    for (stream_rec& s : streams) s.open = s.playing = false;
    for (int i = 0; i < pool::record_count(); i++)
        if (pool::sample_used(i)) free_sample_rec(i);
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
    // Stored unclamped, exactly as the test passed it.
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
    // A sample loads only after init and only for an existing file, whose contents are never read.
    // max_channels goes to the pool unchecked.
    int index = is_started && sys::file_exists(path) ? pool::add_sample(max_channels) : -1;
    if (index >= 0) {
        if (static_cast<size_t>(index) >= samples.size()) samples.resize(static_cast<size_t>(index) + 1);
        sample_rec& s = samples[static_cast<size_t>(index)];
        s = sample_rec{};
        s.path = path;
        s.loop = loop;
        id = pool::sample_handle(index);
    }
    // Failed loads are logged too, with result 0.
    record::addf("snd.sample_load path=%s max=%d loop=%d -> %u", path, max_channels, loop ? 1 : 0, id);
    return id;
}

void sample_free(sample_id sample)
{
    record::addf("snd.sample_free sample=%u", sample);
    int index = pool::sample_index(sample);
    if (index >= 0) free_sample_rec(index);
}

void sample_stop(sample_id sample)
{
    record::addf("snd.sample_stop sample=%u", sample);
    if (sample_rec* s = sample_of(sample))
        for (channel_rec& c : s->channels) c.playing = false;
}

// Not logged. The picked slot is reset to defaults, so a taken-over play reads as stopped.
channel_id sample_channel(sample_id sample)
{
    int index = pool::sample_index(sample);
    if (index < 0) return 0;
    int pick = pool::pick_channel(index, slot_playing);
    samples[static_cast<size_t>(index)].channels[pick] = channel_rec{};
    return pool::hand_out(index, pick);
}

void channel_set_volume(channel_id channel, float volume)
{
    record::addf("snd.volume channel=%08X volume=%.6f", channel, static_cast<double>(volume));
    if (channel_rec* c = channel_of(channel)) c->volume = volume;
}

void channel_set_rate(channel_id channel, float hz)
{
    // Not logged on its own; the rate shows in the snd.play line.
    if (channel_rec* c = channel_of(channel)) c->rate = hz;
}

void channel_play(channel_id channel)
{
    int index = 0, slot = 0;
    if (!pool::find_channel(channel, &index, &slot)) {
        // A stale or unknown handle is still logged, marked "stale".
        record::addf("snd.play channel=%08X stale", channel);
        return;
    }
    const sample_rec& s = samples[static_cast<size_t>(index)];
    channel_rec& c = samples[static_cast<size_t>(index)].channels[slot];
    // Logs the sample and the channel's attributes as they stand at the moment of play.
    record::addf("snd.play sample=%u path=%s rate=%.0f volume=%.6f loop=%d", pool::sample_handle(index),
                 s.path.c_str(), static_cast<double>(c.rate), static_cast<double>(c.volume), s.loop ? 1 : 0);
    // note_started only when the channel was not already playing, matching the OpenAL back end,
    // which leaves a playing source alone.
    if (!c.playing) pool::note_started(index, slot);
    c.playing = true;
}

bool channel_playing(channel_id channel)
{
    channel_rec* c = channel_of(channel);
    return c && c->playing;
}

stream_id stream_create(const char* path, bool loop)
{
    stream_id id = 0;
    // Only checks that the file can be opened, then closes it at once; nothing is decoded.
    int fd = is_started ? sys::file_open(path, sys::open_read) : -1;
    if (fd >= 0) {
        sys::file_close(fd);
        stream_rec s;
        s.path = path;
        s.loop = loop;
        s.open = true;
        streams.push_back(s);
        // The new size, i.e. index + 1.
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
    // Clears the shared channel pool too, so handles from before the reset no longer resolve.
    pool::clear();
    samples.clear();
    streams.clear();
}

void set_init_fails(bool fails) { init_fails = fails; }

// Marks the channel as no longer playing, as a one-shot source that reaches its end. Unknown
// handles are ignored.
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
    // Reads freed streams too, unlike stream_of, so a path can be checked after stream_free.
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
