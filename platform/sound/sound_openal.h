#pragma once
// Extras of the OpenAL back end for its own tests: a loopback device that
// mixes into memory when asked, in place of a sound card.
#include <cstdint>

#include "platform/sound/sound.h"

namespace snd {

// Like init, on a loopback device: interleaved stereo 16-bit at `frequency`.
bool init_loopback(int frequency);
// Mixes the next `frames` frames into `out` (2 x frames values). While the
// output is paused the device mixes nothing and gives silence.
void render_loopback(int16_t* out, int frames);

}  // namespace snd
