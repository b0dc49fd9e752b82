#pragma once
// Controls of the recording sound back end, for tests. Every call is logged
// as "snd.*"; channels and streams keep enough state (volume, rate, playing)
// for a test to ask what the game set.
#include <string>

#include "platform/sound/sound.h"

namespace snd::record_sound {

// Back to a fresh state: not started, nothing loaded, init succeeds.
void reset();
// The next init fails, as on a machine without a sound device.
void set_init_fails(bool fails);
// A one-shot channel that has come to its end.
void finish_channel(channel_id channel);

bool started();
bool paused();
int sample_level();
int stream_level();
// The attributes of a channel as last set; -1 for a handle that is not known.
float channel_volume(channel_id channel);
float channel_rate(channel_id channel);
// The sample a channel belongs to (0 for a stale or unknown handle).
sample_id channel_sample(channel_id channel);
// The path a sample or stream was made from; "" when not known.
std::string sample_path(sample_id sample);
std::string stream_path(stream_id stream);
// Streams created and not yet freed.
int open_streams();

}  // namespace snd::record_sound
