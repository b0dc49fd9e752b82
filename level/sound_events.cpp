/*
 * Stores this frame's loudest volume for each one-shot event, each looping sound and the gate hum;
 * clear_frame_loudness zeroes them all at once.
 */
#include "level/sound_events.h"

#include <cstring>

namespace level {

int32_t sound_event_volumes[sound_event_count] = {};
int32_t loop_loudness[loop_loudness_count] = {};
int32_t gate_hum_loudness = 0;

void clear_frame_loudness()
{
    std::memset(sound_event_volumes, 0, sizeof sound_event_volumes);
    std::memset(loop_loudness, 0, sizeof loop_loudness);
    gate_hum_loudness = 0;
}

}  // namespace level
