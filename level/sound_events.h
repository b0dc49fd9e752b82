#pragma once
// The loudest volume of each sound of this frame, raised by the object
// updaters (and, for the loops, the decoration pass): each sound is then
// played once at that volume. The level frame zeroes them at the start of
// every frame.
#include <cstdint>

namespace level {

// One-shot events, played by the level frame after all updaters.
enum sound_event : int { event_vanish, event_pair_reaction, event_crumble, sound_event_count };
extern int32_t sound_event_volumes[sound_event_count];

// Looping sounds, turned into loop volumes by the object passes.
enum loop_loudness_index : int {
    loud_19,
    loud_37,
    loud_83,
    loud_72,
    loud_117,
    loud_53,
    loud_36b,
    loud_51,
    loud_124,
    loud_77,
    loop_loudness_count
};
extern int32_t loop_loudness[loop_loudness_count];

// The loudest hum of a switched-on one-way gate.
extern int32_t gate_hum_loudness;

// Raises the value to v when v is louder.
inline void raise_loudness(int32_t* value, int32_t v)
{
    if (v > *value) *value = v;
}

// The fourteen values above back to 0, at the start of every frame.
void clear_frame_loudness();

}  // namespace level
