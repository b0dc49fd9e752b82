/*
 * Keeps the looping machine sounds, each in a controller record that holds one channel. Fading
 * controllers are started or re-levelled by start_* and are lowered step by step by fade_* once
 * the caller raises their fading flag; they stop when they reach silence. Simple controllers are
 * driven by set_*, where a loudness of 0 stops them at once. Under water, pick swaps in an
 * alternative bank slot. The push sound picks its slot from the pushed block's subtype, and
 * restore_push_sound rebuilds it after a position load from the block in front of a pushing
 * character.
 */
#include "audio/loop_sounds.h"

#include <algorithm>

#include "audio/sound_bank.h"
#include "core/episode_env.h"
#include "files/settings.h"
#include "core/level_phase.h"

namespace audio {

// Each numbered controller plays the bank slot of its number above water, as the start_* and
// fade_* wrappers below show.
fading_loop loop_58, loop_52, loop_55, loop_31, loop_84, loop_103, loop_119, loop_14, loop_16;
fading_loop push_sound;
simple_loop loop_36, loop_39, loop_77, loop_19, loop_37, loop_83, loop_72, loop_117, loop_53, loop_36b, loop_51,
    loop_124, loop_weather;

namespace {

// 0.2 and 0.02 in single precision, as the fades count them.
constexpr float fast_step = 0.2f;
// Only loop_55 fades at slow_step. From full volume it takes about 50 calls to reach silence,
// against about 5 at fast_step.
constexpr float slow_step = 0.02f;

// The bank slot of a loop, or its underwater alternative.
int32_t pick(int32_t normal, int32_t underwater) { return level::episode_env.underwater ? underwater : normal; }

// A slot outside 0..bank_size yields sample id 0 instead of an index past sound_samples.
snd::sample_id bank(int32_t slot) { return slot >= 0 && slot < bank_size ? sound_samples[slot] : 0; }

// Maps 0..255 onto 0..1: 255 gives 1.0 and 128 gives about 0.502.
float loudness_volume(int32_t v) { return static_cast<float>(v) / 255.0f; }

void start_fading(fading_loop& l, int32_t slot, int32_t v)
{
    // A different loudness re-levels the running channel and clears fading, which cancels any
    // fade. fade_volume is reset as well, so a later fade starts from the new level.
    if (snd::channel_playing(l.channel)) {
        if (v == l.last) return;  // a fade in progress goes on
        l.last = v;
        snd::channel_set_volume(l.channel, loudness_volume(v));
        l.fade_volume = loudness_volume(v);
        l.fading = 0;
        return;
    }
    // play_sample returns 0 when audio is off or v is 0. In that case the channel stays 0 and
    // fade_fading ignores this controller.
    l.channel = play_sample(bank(slot), effect_rate, v);
    l.fade_volume = loudness_volume(v);
    l.fading = 0;
    l.last = v;
}

// One fade step; at silence the sample stops (all of `slots`).
void fade_fading(fading_loop& l, float step, const int32_t* slots, int slot_count)
{
    // Nothing fades until the caller raises fading.
    if (!l.fading || l.channel == 0) return;
    // The stop comes one call after the volume reaches 0. Example with fast_step from 0.3: the
    // first call sets 0.1, the second sets 0 (clamped from -0.1), and the third stops the samples.
    if (l.fade_volume <= 0.0f) {
        snd::channel_set_volume(l.channel, 0.0f);
        for (int i = 0; i < slot_count; i++) snd::sample_stop(bank(slots[i]));
        l.fading = 0;
        l.channel = 0;
        return;
    }
    l.fade_volume -= step;
    snd::channel_set_volume(l.channel, l.fade_volume > 0.0f ? l.fade_volume : 0.0f);
}

void fade_one(fading_loop& l, float step, int32_t slot) { fade_fading(l, step, &slot, 1); }

// A loudness of 0 silences and stops the loop. Any other loudness starts it, or re-levels it only
// when it differs from the last one set.
void set_simple(simple_loop& l, int32_t slot, int32_t v)
{
    if (v == 0) {
        if (l.channel != 0) {
            snd::channel_set_volume(l.channel, 0.0f);
            snd::sample_stop(bank(slot));
            l.channel = 0;
        }
        return;
    }
    if (snd::channel_playing(l.channel)) {
        if (v == l.last) return;
        l.last = v;
        snd::channel_set_volume(l.channel, loudness_volume(v));
        return;
    }
    // When play_sample returns 0, the channel stays 0, so the next call with a nonzero loudness
    // tries again.
    l.channel = play_sample(bank(slot), effect_rate, v);
    l.last = v;
}

// These are the three slots the one-shot push sounds of start_push_sound use, so stopping all
// three silences whichever one is playing.
void push_slots(int32_t out[3])
{
    out[0] = pick(4, 134);
    out[1] = pick(61, 135);
    out[2] = pick(86, 136);
}

}  // namespace

int32_t scene_loudness(int32_t v)
{
    // Example: scene_alpha 128 and v 200 give 128 / 255 × 200 = 100.39, which truncates to 100.
    return static_cast<int32_t>(static_cast<float>(frame::scene_alpha) / 255.0f * static_cast<float>(v));
}

void reset_loop_sounds()
{
    // The fade volumes start at 0: every start sets them anew.
    for (fading_loop* l : {&loop_58, &loop_52, &loop_55, &loop_31, &loop_84, &loop_103, &loop_119, &loop_14, &loop_16,
                           &push_sound})
        *l = fading_loop{0, 0, 0.0f, 0};
    for (simple_loop* l : {&loop_36, &loop_39, &loop_77, &loop_19, &loop_37, &loop_83, &loop_72, &loop_117, &loop_53,
                           &loop_36b, &loop_51, &loop_124, &loop_weather})
        *l = simple_loop{0, 0};
}

void start_loop_58(int32_t v) { start_fading(loop_58, 58, v); }
void fade_loop_58() { fade_one(loop_58, fast_step, 58); }
void start_loop_52(int32_t v) { start_fading(loop_52, 52, v); }
void fade_loop_52() { fade_one(loop_52, fast_step, 52); }
void start_loop_55(int32_t v) { start_fading(loop_55, pick(55, 175), v); }
void fade_loop_55() { fade_one(loop_55, slow_step, pick(55, 175)); }
void start_loop_31(int32_t v) { start_fading(loop_31, pick(31, 146), v); }
void fade_loop_31() { fade_one(loop_31, fast_step, pick(31, 146)); }
void start_loop_84(int32_t v) { start_fading(loop_84, pick(84, 147), v); }
void fade_loop_84() { fade_one(loop_84, fast_step, pick(84, 147)); }
void start_loop_103(int32_t v) { start_fading(loop_103, pick(103, 148), v); }
void fade_loop_103() { fade_one(loop_103, fast_step, pick(103, 148)); }
void start_loop_119(int32_t v) { start_fading(loop_119, pick(119, 149), v); }
void fade_loop_119() { fade_one(loop_119, fast_step, pick(119, 149)); }
void start_loop_14(int32_t v) { start_fading(loop_14, pick(14, 155), v); }
void fade_loop_14() { fade_one(loop_14, fast_step, pick(14, 155)); }
void start_loop_16(int32_t v) { start_fading(loop_16, pick(16, 156), v); }
void fade_loop_16() { fade_one(loop_16, fast_step, pick(16, 156)); }

void set_loop_36(int32_t v) { set_simple(loop_36, 36, v); }
void set_loop_39(int32_t v) { set_simple(loop_39, 39, v); }
void set_loop_77(int32_t v) { set_simple(loop_77, 77, v); }
void set_loop_19(int32_t v) { set_simple(loop_19, 19, v); }
void set_loop_37(int32_t v) { set_simple(loop_37, 37, v); }
void set_loop_83(int32_t v) { set_simple(loop_83, 83, v); }
void set_loop_72(int32_t v) { set_simple(loop_72, 72, v); }
void set_loop_117(int32_t v) { set_simple(loop_117, 117, v); }
void set_loop_53(int32_t v) { set_simple(loop_53, 53, v); }
void set_loop_36b(int32_t v) { set_simple(loop_36b, 36, v); }
void set_loop_51(int32_t v) { set_simple(loop_51, 51, v); }
void set_loop_124(int32_t v) { set_simple(loop_124, 124, v); }

void set_loop_sample(int32_t v, int32_t slot)
{
    if (slot < 0 || slot >= bank_size) return;  // a saved slot number outside the bank plays nothing
    set_simple(loop_weather, slot, v);
}

void start_push_sound(const level::level_object& block)
{
    int32_t v = files::sound_volume;
    // Subtypes 9, 12, 13 and 4 run their own fading controllers. The other subtypes play a sound
    // whose channel is kept in push_sound.
    switch (block.subtype) {
    case 9: start_loop_58(v); break;
    case 12:
    case 13: start_loop_52(v); break;
    case 4: start_loop_55(v); break;
    case 8:
    case 14: push_sound.channel = play_sound(pick(61, 135)); break;
    case 6:
    case 7:
    case 11: push_sound.channel = play_sound(pick(86, 136)); break;
    default:
        // One sprite of subtype 5 shares the sound of subtypes 6, 7 and 11.
        if (block.subtype == 5 && block.sprite_rect.top == 1133)
            push_sound.channel = play_sound(pick(86, 136));
        else
            push_sound.channel = play_sound(pick(4, 134));
        break;
    }
    // Replaces the level that play_sample set with sound_volume / 255, and clears fading so the
    // new push is not faded.
    push_sound.fade_volume = static_cast<float>(files::sound_volume) / 255.0f;
    snd::channel_set_volume(push_sound.channel, push_sound.fade_volume);
    push_sound.fading = 0;
}

void fade_push_sound()
{
    int32_t slots[3];
    push_slots(slots);
    fade_fading(push_sound, fast_step, slots, 3);
}

void stop_push_sound()
{
    // With no channel there is nothing to stop. Otherwise the channel is muted and all three
    // candidate samples are stopped.
    if (push_sound.channel == 0) return;
    snd::channel_set_volume(push_sound.channel, 0.0f);
    int32_t slots[3];
    push_slots(slots);
    for (int32_t slot : slots) snd::sample_stop(bank(slot));
    push_sound.fading = 0;
    push_sound.channel = 0;
}

void restore_push_sound()
{
    // The old push sound is dropped first, so a load with no pushing character ends silent.
    stop_push_sound();
    for (const level::character& c : level::characters) {
        if (!c.present) continue;
        if (c.state != level::state_push_right && c.state != level::state_push_left) continue;
        // The block lies 30 px right of a character pushing right, or 60 px left of one pushing
        // left. Example: at px_x 300, pushing left gives 240.
        int32_t x = c.state == level::state_push_right ? c.px_x + 30 : c.px_x - 60;
        // The search covers indices 1 up to first_machine_object, with that bound clamped into
        // 1..max_objects. Index 0 is never checked.
        int32_t end = std::clamp(level::first_machine_object, 1, level::max_objects);
        for (int32_t i = 1; i < end; i++) {
            const level::level_object& o = level::level_objects[i];
            if (o.kind == level::kind_block && o.px_y == c.px_y && o.px_x == x) {
                start_push_sound(o);
                break;
            }
        }
        return;  // the first pushing character ends the search
    }
}

}  // namespace audio
