#pragma once
// Looping sounds of machines that run for a while. A controller keeps one
// channel of a looping sample: the machine's updater calls it every frame
// with the loudness it wants; the controller starts the loop, re-levels it
// only when the loudness changes, and stops or fades it out.
#include <cstdint>

#include "core/level_records.h"
#include "platform/sound/sound.h"

namespace audio {

struct fading_loop {
    snd::channel_id channel;  // 0 none
    int32_t last;             // loudness last set, 0..255
    float fade_volume;        // 0..1
    uint8_t fading;           // raised by the caller, cleared here
};

struct simple_loop {
    snd::channel_id channel;
    int32_t last;
};

extern fading_loop loop_58, loop_52, loop_55, loop_31, loop_84, loop_103, loop_119, loop_14, loop_16;
// The block-push sound; push_sound.fading is the push fading flag.
extern fading_loop push_sound;
extern simple_loop loop_36, loop_39, loop_77, loop_19, loop_37, loop_83, loop_72, loop_117, loop_53, loop_36b,
    loop_51, loop_124, loop_weather;

// A loudness as the level's fade lets it sound: trunc(scene_alpha / 255 x v).
int32_t scene_loudness(int32_t v);

// Every controller back to no channel; fade volumes at sound_volume / 255.
void reset_loop_sounds();

void start_loop_58(int32_t v);
void fade_loop_58();
void start_loop_52(int32_t v);
void fade_loop_52();
void start_loop_55(int32_t v);
void fade_loop_55();
void start_loop_31(int32_t v);
void fade_loop_31();
void start_loop_84(int32_t v);
void fade_loop_84();
void start_loop_103(int32_t v);
void fade_loop_103();
void start_loop_119(int32_t v);
void fade_loop_119();
void start_loop_14(int32_t v);
void fade_loop_14();
void start_loop_16(int32_t v);
void fade_loop_16();

void set_loop_36(int32_t v);
void set_loop_39(int32_t v);
void set_loop_77(int32_t v);
void set_loop_19(int32_t v);
void set_loop_37(int32_t v);
void set_loop_83(int32_t v);
void set_loop_72(int32_t v);
void set_loop_117(int32_t v);
void set_loop_53(int32_t v);
void set_loop_36b(int32_t v);
void set_loop_51(int32_t v);
void set_loop_124(int32_t v);
// The weather's loop; the slot comes from saved level state.
void set_loop_sample(int32_t v, int32_t slot);

void start_push_sound(const level::level_object& block);
void fade_push_sound();
void stop_push_sound();
// After a position load: the push sound of the block a character pushes.
void restore_push_sound();

}  // namespace audio
