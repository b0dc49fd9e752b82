/*
 * Loads the sample bank from wav files and plays every effect through play_sample. Each bank slot
 * gets a channel count and a loop flag from lookup tables. play_sample scales the volume by the
 * scene fade during play and converts it into 0..1 for the library. Helpers derive volumes from
 * the distance to the active character and from the volume sliders, and stop every sample when a
 * level's sounds end. init_audio resets all audio state, then starts the library; the bank is
 * loaded and the volumes applied only when the library started.
 */
#include "audio/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "audio/loop_sounds.h"
#include "audio/music.h"
#include "core/episode_env.h"
#include "core/level_phase.h"
#include "core/program_state.h"
#include "files/settings.h"

namespace audio {

uint8_t audio_ok = 0;
uint8_t audio_paused = 0;
snd::sample_id sound_samples[bank_size];
uint8_t level_sounds_active = 0;
int32_t last_sound_volume = 0;

namespace {

struct slot_kind {
    int max_channels;
    bool loop;
};

// The tables are checked in order, and a slot in none of them is a one-shot with three channels.
const int looping_single[] = {4,  19, 31,  36,  37,  39,  51,  52,  53,  55,  58,  61,  72,  73,  77,  83,
                              84, 86, 103, 105, 117, 119, 124, 128, 134, 135, 136, 146, 147, 148, 149, 175};
const int looping_triple[] = {14, 155};
const int single[] = {106, 107, 108, 109, 110, 111, 112, 115, 116, 121, 122, 125, 126, 127, 174};

template <size_t n> bool listed(const int (&table)[n], int slot)
{
    return std::find(std::begin(table), std::end(table), slot) != std::end(table);
}

slot_kind kind_of_slot(int slot)
{
    if (listed(looping_single, slot)) return {1, true};
    if (listed(looping_triple, slot)) return {3, true};
    if (listed(single, slot)) return {1, false};
    // The alternative step sound gets six channels.
    if (slot == 54) return {6, false};
    return {3, false};
}

bool bank_slot_valid(int32_t slot) { return slot >= 0 && slot < bank_size; }

}  // namespace

int32_t clamp_level(double level)
{
    // The negated test also sends NaN to 0.
    if (!(level > 0.0)) return 0;
    if (level >= snd::global_volume_max) return snd::global_volume_max;
    return static_cast<int32_t>(level);
}

void load_sound_bank()
{
    for (int slot = 0; slot < bank_loaded; slot++) {
        // The last slot is a second copy of w042, with channels of its own.
        int file = slot == bank_loaded - 1 ? 42 : slot;
        char path[64];
        snprintf(path, sizeof path, "data\\sounds\\w%03d.wav", file);
        slot_kind k = kind_of_slot(slot);
        sound_samples[slot] = snd::sample_load(path, k.max_channels, k.loop);
    }
}

void init_audio()
{
    // The slots are cleared before the library starts, so a failed start leaves every slot at 0.
    std::fill(std::begin(sound_samples), std::end(sound_samples), 0u);
    audio_paused = 0;
    level_sounds_active = 0;
    last_sound_volume = 0;
    reset_loop_sounds();
    music_stream = 0;
    music_fade_level = 0.0f;
    music_fade_step = 0.0f;
    music_current = -1;
    music_pending = -1;
    music_last_unmarked = -1;
    audio_ok = snd::init(44100) ? 1 : 0;
    // Once audio_ok is 0, the other audio calls return early, and the bank stays empty.
    if (!audio_ok) return;
    load_sound_bank();
    apply_music_volume();
    apply_sound_volume();
}

snd::channel_id play_sample(snd::sample_id sample, int32_t frequency, int32_t volume)
{
    if (!audio_ok || volume == 0) return 0;
    if (shell::game_state == shell::state_play)
        volume = static_cast<int32_t>(frame::scene_alpha / 255.0 * volume);
    // Clamping makes a negative distance volume play at 0 and anything above 255 play at full
    // volume.
    float v = std::clamp(static_cast<float>(volume) / 255.0f, 0.0f, 1.0f);
    snd::channel_id channel = snd::sample_channel(sample);
    snd::channel_set_volume(channel, v);
    snd::channel_set_rate(channel, static_cast<float>(frequency));
    snd::channel_play(channel);
    return channel;
}

snd::channel_id play_sound(int32_t slot) { return play_sound_at_volume(slot, files::sound_volume); }

snd::channel_id play_sound_at_volume(int32_t slot, int32_t volume)
{
    if (!bank_slot_valid(slot)) return 0;
    return play_sample(sound_samples[slot], effect_rate, volume);
}

snd::channel_id play_episode_sample(int32_t index)
{
    // The index must be below both the stored count and the array limit.
    int32_t count = std::min(level::episode_env.episode_sample_count, level::max_episode_samples);
    if (index < 0 || index >= count) return 0;
    return play_sample(level::episode_env.episode_samples[index], effect_rate, files::sound_volume);
}

snd::channel_id play_sound_at_cell(int32_t slot, int32_t cell_x, int32_t cell_y, float k)
{
    return play_sound_at_cell_freq(slot, cell_x, cell_y, effect_rate, k);
}

snd::channel_id play_sound_at_cell_freq(int32_t slot, int32_t cell_x, int32_t cell_y, int32_t frequency, float k)
{
    if (!bank_slot_valid(slot)) return 0;
    return play_sample(sound_samples[slot], frequency, distance_volume(cell_x, cell_y, k));
}

int32_t distance_volume(int32_t cell_x, int32_t cell_y, float k)
{
    // Only characters 0..2 count. Any other active index gives 0, which play_sample treats as
    // nothing to play.
    if (level::active_character < 0 || level::active_character > 2) return 0;
    const level::character& c = level::characters[level::active_character];
    // Cells are 30 px. Example: a character at (300, 150) and cell (13, 5) are 90 px apart; with k
    // 1.3 that gives 100 - 3.9 = 96.1 percent, so sound_volume 200 yields 192.
    double dx = std::abs(c.px_x - 30.0 * cell_x);
    double dy = std::abs(c.px_y - 30.0 * cell_y);
    double distance = std::sqrt(dx * dx + dy * dy);
    return static_cast<int32_t>((100.0 - distance * k / 30.0) * files::sound_volume / 100.0);
}

void note_object_loudness(const level::level_object& object, int32_t* bucket0, int32_t* bucket1, int32_t* bucket2,
                          int32_t* bucket3)
{
    // Passive objects, and sound classes outside 0..3, change neither the buckets nor
    // last_sound_volume.
    if (object.passive) return;
    int32_t* buckets[4] = {bucket0, bucket1, bucket2, bucket3};
    int32_t sound_class = object.params[3];
    if (sound_class < 0 || sound_class > 3) return;
    last_sound_volume = distance_volume(object.cell_x, object.cell_y, 1.3f);
    int32_t* bucket = buckets[sound_class];
    if (last_sound_volume > *bucket) *bucket = last_sound_volume;
}

int32_t slider_level(int32_t slider)
{
    float share = static_cast<float>((180.0 - slider) / 180.0);
    // Example: slider 90 gives 5000 and slider 0 gives 10,000.
    return clamp_level(static_cast<double>(share) * 10000.0);
}

void apply_music_volume()
{
    if (audio_ok) snd::set_stream_volume(slider_level(files::music_slider));
}

void apply_sound_volume()
{
    if (audio_ok) snd::set_sample_volume(slider_level(files::sound_slider));
}

void stop_all_samples()
{
    // Samples are stopped only once per level load; clearing the flag makes a second call do
    // nothing.
    if (!audio_ok || !level_sounds_active) return;
    for (snd::sample_id s : sound_samples)
        if (s != 0) snd::sample_stop(s);
    // Clamping at 0 means a negative count stops no episode sample.
    int32_t count = std::clamp(level::episode_env.episode_sample_count, 0, level::max_episode_samples);
    for (int32_t i = 0; i < count; i++) snd::sample_stop(level::episode_env.episode_samples[i]);
    level_sounds_active = 0;
}

void shutdown_audio()
{
    if (audio_ok) snd::shutdown();
}

}  // namespace audio
