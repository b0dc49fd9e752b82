/*
 * Keeps every sample record and its channels in one vector, and packs index, serial, slot and
 * generation into integer handles. add_sample reuses the first free record and raises its serial.
 * free_sample and hand_out raise channel generations, so earlier handles stop matching.
 * pick_channel, hand_out and note_started check nothing themselves, so callers pass an index and
 * slot already found valid through sample_index or find_channel.
 */
#include "platform/sound/channel_pool.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace snd::pool {

namespace {

struct channel_rec {
    uint16_t generation = 0;  // kept across the record's reuse
    uint64_t started = 0;
};

struct sample_rec {
    bool used = false;
    uint32_t serial = 0;  // 20 bits; 0 the first time the record is used
    int count = 0;
    channel_rec channels[max_channels];
};

std::vector<sample_rec> records;
// Counts plays across all samples. note_started stamps a channel with the next value, so a larger
// started means a later play.
uint64_t play_serial = 0;

// Wraps 0xFFFF to 1 and skips 0, so no handed-out generation is ever 0.
uint16_t next_generation(uint16_t g) { return g == 0xFFFF ? 1 : static_cast<uint16_t>(g + 1); }

}  // namespace

void clear()
{
    records.clear();
    play_serial = 0;
}

int add_sample(int channels)
{
    if (channels < 1 || channels > max_channels) return -1;
    size_t index = 0;
    while (index < records.size() && records[index].used) index++;
    // max_samples is 0xFFF, so the highest index allowed, 4094, still fits index + 1 in 12 bits.
    if (index >= static_cast<size_t>(max_samples)) return -1;
    if (index == records.size()) {
        records.emplace_back();
    } else {
        // A reused record's serial goes up by one within 20 bits, so handles from its earlier use
        // stop matching until the serial wraps.
        records[index].serial = (records[index].serial + 1) & 0xFFFFF;
    }
    sample_rec& r = records[index];
    r.used = true;
    r.count = channels;
    // Start stamps go back to 0 so all the new sample's channels count as oldest. Generations are
    // kept, already raised by free_sample.
    for (channel_rec& c : r.channels) c.started = 0;
    return static_cast<int>(index);
}

void free_sample(int index)
{
    if (!sample_used(index)) return;
    sample_rec& r = records[static_cast<size_t>(index)];
    r.used = false;
    for (channel_rec& c : r.channels) c.generation = next_generation(c.generation);
}

int record_count() { return static_cast<int>(records.size()); }

bool sample_used(int index) { return index >= 0 && index < record_count() && records[static_cast<size_t>(index)].used; }

int channel_count(int index) { return sample_used(index) ? records[static_cast<size_t>(index)].count : 0; }

sample_id sample_handle(int index)
{
    if (!sample_used(index)) return 0;
    // Index 2 with serial 5 gives 3 | 5 << 12 = 0x5003.
    return static_cast<sample_id>(index + 1) | (records[static_cast<size_t>(index)].serial << 12);
}

int sample_index(sample_id sample)
{
    int index = static_cast<int>(sample & 0xFFF) - 1;
    // 0x5003 gives index 2 and serial 5. Handle 0 gives index -1 and fails.
    if (!sample_used(index) || records[static_cast<size_t>(index)].serial != (sample >> 12)) return -1;
    return index;
}

bool find_channel(channel_id channel, int* index, int* slot)
{
    int i = static_cast<int>(channel & 0xFFF) - 1;
    int s = static_cast<int>((channel >> 12) & 0xF);
    if (!sample_used(i) || (channel >> 16) == 0) return false;  // 0: never handed out
    const sample_rec& r = records[static_cast<size_t>(i)];
    // Generation 2, slot 1, index 2 is 0x21003: bits 0-11 give 3, bits 12-15 give 1, and bits 16
    // up give 2. A slot at or past the sample's count fails.
    if (s >= r.count || r.channels[s].generation != (channel >> 16)) return false;
    *index = i;
    *slot = s;
    return true;
}

int pick_channel(int index, bool (*playing)(int index, int slot))
{
    const sample_rec& r = records[static_cast<size_t>(index)];
    for (int s = 0; s < r.count; s++)
        if (!playing(index, s)) return s;
    int oldest = 0;
    for (int s = 1; s < r.count; s++)
        if (r.channels[s].started < r.channels[oldest].started) oldest = s;
    return oldest;
}

channel_id hand_out(int index, int slot)
{
    channel_rec& c = records[static_cast<size_t>(index)].channels[slot];
    c.generation = next_generation(c.generation);
    return (static_cast<uint32_t>(c.generation) << 16) | (static_cast<uint32_t>(slot) << 12) |
           static_cast<uint32_t>(index + 1);
}

void note_started(int index, int slot) { records[static_cast<size_t>(index)].channels[slot].started = ++play_serial; }

}  // namespace snd::pool
