#pragma once
// Extras of the OpenAL back end for its own tests: a loopback device that
// mixes into memory when asked, in place of a sound card, and a look at the
// output device and the streams.
#include <cstdint>

#include "platform/sound/sound.h"

namespace snd {

// Like init, on a loopback device: interleaved stereo 16-bit at `frequency`.
bool init_loopback(int frequency);
// Mixes the next `frames` frames into `out` (2 x frames values). While the
// output is paused the device mixes nothing and gives silence.
void render_loopback(int16_t* out, int frames);

// The output device reads as unplugged (and no other opens) until called
// again with false.
void unplug_output_for_test(bool unplugged);
// False from noticing that the output went away until one is open again.
bool output_connected();
// Chunks the stream has decoded so far, and its OpenAL source.
long stream_chunks_decoded(stream_id stream);
uint32_t stream_source(stream_id stream);

}  // namespace snd
