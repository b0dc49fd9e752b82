#pragma once
// The channels of the sound seam's samples, kept one way for both back ends:
// sample and channel handles, their generations, and the channel that a new
// play goes to. The back ends keep what they play (buffers, sources,
// attributes) in records of their own under the same indices.
//
// A sample is a record (index from 0) with 1..max_channels channels.
// Sample handle: index + 1 in bits 0-11, the record's serial in bits 12-31.
// The serial changes each time the record is reused, so the handle of a freed
// sample never names the next one.
// Channel handle: index + 1 in bits 0-11, channel in bits 12-15, generation in
// bits 16-31. The generation changes each time the channel is handed out and
// when its sample is freed, so an earlier handle never names it again.
#include "platform/sound/sound.h"

namespace snd::pool {

constexpr int max_samples = 0xFFF;
constexpr int max_channels = 16;

// Forgets every record; handles start again from the first.
void clear();
// A free record for a sample of `channels` channels: its index, or -1 when
// the count is out of range or every record is in use.
int add_sample(int channels);
// The sample's handle and its channels' handles go stale.
void free_sample(int index);
// Records ever used (in use or free): indices run below this.
int record_count();
bool sample_used(int index);
int channel_count(int index);
sample_id sample_handle(int index);
// The index of a live sample handle; -1 for 0, a freed sample or an old one.
int sample_index(sample_id sample);
// The sample and channel of a live channel handle; false for a stale one.
bool find_channel(channel_id channel, int* index, int* slot);

// The calls below take the index of a sample in use and one of its channels.

// The channel for the next play of the sample: the first one that is not
// playing, else the one whose play started longest ago. `playing` is the back
// end's answer for one channel.
int pick_channel(int index, bool (*playing)(int index, int slot));
// Hands the channel out again: a new handle, and its earlier ones go stale.
channel_id hand_out(int index, int slot);
// The channel's play has started; take-overs go by this order.
void note_started(int index, int slot);

}  // namespace snd::pool
