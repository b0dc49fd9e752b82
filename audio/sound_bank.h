#pragma once
// The sample bank and effect playback: every effect goes through play_sample,
// which applies the effect volume and the level picture's fade.
#include <cstdint>

#include "core/level_records.h"
#include "platform/sound/sound.h"

namespace audio {

constexpr int bank_size = 200;
constexpr int bank_loaded = 178;  // slots 0..177; the rest stay 0
constexpr int effect_rate = 22050;

// The library started; 0 makes every call of the audio code do nothing.
extern uint8_t audio_ok;
// Output paused when the window lost activation; the next frame resumes it.
extern uint8_t audio_paused;
extern snd::sample_id sound_samples[bank_size];
// Set by the level loader; stop_all_samples acts only while it is set.
extern uint8_t level_sounds_active;
// The distance volume last computed by note_object_loudness.
extern int32_t last_sound_volume;

// Starts the library; with it, loads the bank, applies both global volumes
// and resets the music state.
void init_audio();
void load_sound_bank();

// A channel handle, or 0 when nothing was started.
snd::channel_id play_sample(snd::sample_id sample, int32_t frequency, int32_t volume);
snd::channel_id play_sound(int32_t slot);
snd::channel_id play_sound_at_volume(int32_t slot, int32_t volume);
snd::channel_id play_episode_sample(int32_t index);
snd::channel_id play_sound_at_cell(int32_t slot, int32_t cell_x, int32_t cell_y, float k);
snd::channel_id play_sound_at_cell_freq(int32_t slot, int32_t cell_x, int32_t cell_y, int32_t frequency, float k);

// sound_volume falling by k percent per cell of distance between the active
// character and the cell; negative beyond 100 / k cells.
int32_t distance_volume(int32_t cell_x, int32_t cell_y, float k);
// Raises the bucket of the object's sound class to its distance volume.
void note_object_loudness(const level::level_object& object, int32_t* bucket0, int32_t* bucket1, int32_t* bucket2,
                          int32_t* bucket3);

// Global volume of a slider 0..180 (0 loudest): 10,000..0.
int32_t slider_level(int32_t slider);
// A global volume truncated into 0..10,000.
int32_t clamp_level(double level);
void apply_music_volume();
void apply_sound_volume();

void stop_all_samples();
void shutdown_audio();

}  // namespace audio
