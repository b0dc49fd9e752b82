/*
 * Synthesises the sample bank, the ambient samples and the music file marking from fixed seeds, so
 * every run gives the same samples. synthesise_sample sends loop slots to loop and all other slots
 * to one_shot. one_shot renders a recipe from recipe_for: a kind, a start and end pitch, and a
 * length. Loops are one-second mixes of whole-cycle partials, so their ends join. ambient_sample
 * renders thunder, birds or wind, depending on the environment and index.
 */
#include "tools/mkdata/sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/music.h"
#include "tools/mkdata/sound_io.h"
#include "tools/mkdata/xorshift.h"

namespace mkdata {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// Slots the bank loads as loops.
constexpr int loop_slots[] = {4,  14, 19,  31,  36,  37,  39,  51,  52,  53,  55,  58,  61,  72,  73,  77,  83,
                              84, 86, 103, 105, 117, 119, 124, 128, 134, 135, 136, 146, 147, 148, 149, 155, 175};

using rng = xorshift32;

enum class kind { click, blip, buzz, step, knock, thud, chime, cry, whoosh, zap, splash, tone, sweep, noise };

// f0 and f1 are the start and end pitch, swept linearly in one_shot, so an f1 of 0 makes the pitch
// fall to zero by the end. For kind::noise, f0 is the low-pass corner instead.
struct recipe {
    kind k;
    float f0, f1, seconds;
};

// What a slot is used for decides its sound; slots without a known use get a
// tone, a sweep or a noise burst by their number, each at its own pitch.
recipe recipe_for(int slot)
{
    switch (slot) {
    case 1: return {kind::click, 1400, 900, 0.06f};
    case 118: return {kind::blip, 1800, 2200, 0.05f};
    case 35: return {kind::buzz, 140, 120, 0.25f};
    case 8: case 82: return {kind::whoosh, 600, 1800, 0.25f};
    // The pitch rises with the slot number: slot 54 starts at 234 Hz.
    case 7: case 54: case 129: case 130: return {kind::step, 180.0f + slot, 0, 0.08f};
    case 143: case 159: return {kind::step, 90, 0, 0.12f};
    case 70: case 71: case 172: return {kind::knock, 320.0f + slot, 0, 0.09f};
    // Example: slots 24 and 80 (remainder 3) start at 88 Hz, slot 6 at 106 Hz, slot 163 at 82 Hz.
    case 24: case 80: case 6: case 163: return {kind::thud, 70.0f + slot % 7 * 6, 0, 0.35f};
    case 20: return {kind::sweep, 900, 150, 0.8f};
    case 47: case 66: case 67: case 98: case 144: case 169: case 170: case 171:
        // Example: slot 47 gives 1739 mod 400 = 139, so it starts at 539 Hz.
        return {kind::cry, 400.0f + static_cast<float>(slot * 37 % 400), 180, 0.5f};
    case 25: case 27: return {kind::chime, slot == 25 ? 660.0f : 880.0f, 0, 0.7f};
    case 28: return {kind::buzz, 220, 220, 0.3f};
    case 99: return {kind::sweep, 200, 900, 0.7f};
    case 100: return {kind::sweep, 900, 200, 0.7f};
    case 114: return {kind::zap, 1200, 300, 0.25f};
    case 121: return {kind::cry, 1500, 900, 0.2f};
    case 122: return {kind::splash, 0, 0, 0.35f};
    case 125: case 174: return {kind::thud, 55, 0, 0.6f};
    default: break;
    }
    // Seeded by the slot alone, so a slot always gets the same default recipe. Reordering the
    // unit() calls below would change every default sound.
    rng r{0x9E3779B9u ^ static_cast<uint32_t>(slot * 2654435761u)};
    float f0 = 200 + r.unit() * 1200;
    switch (slot % 3) {
    // Remainder 0 gives a steady tone, 1 a sweep down to 0.4 or up to 2.2 times f0, and 2 a noise
    // burst with the corner at 1500 Hz or above.
    case 0: return {kind::tone, f0, f0, 0.2f + r.unit() * 0.3f};
    case 1: return {kind::sweep, f0, f0 * (r.unit() < 0.5f ? 0.4f : 2.2f), 0.2f + r.unit() * 0.4f};
    default: return {kind::noise, 1500 + r.unit() * 6000, 0, 0.15f + r.unit() * 0.3f};
    }
}

// The scale is 32000, not 32767, and values are clamped first, so 1.3 becomes 32000.
int16_t to_pcm(float v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32000.0f)); }

// One-pole low pass state for noise colouring.
struct lowpass {
    float a, y = 0;
    // y moves a fraction a toward each input. Example: a 2500 Hz corner at 22,050 Hz gives a of
    // about 0.71.
    float step(float x) { return y += a * (x - y); }
};

std::vector<int16_t> one_shot(int slot)
{
    recipe rc = recipe_for(slot);
    // The length is truncated to whole samples: 0.06 s gives 1323.
    int n = static_cast<int>(rc.seconds * sample_rate);
    std::vector<int16_t> out(static_cast<size_t>(n));
    rng r{0x1234567u + static_cast<uint32_t>(slot) * 7919u};
    float phase = 0;
    // Only noise uses its own corner; every other kind filters at 2500 Hz. The cap at 1 turns a
    // high corner into a pass-through: 7500 Hz would give about 2.14.
    lowpass lp{std::min(1.0f, 2 * pi * (rc.k == kind::noise ? rc.f0 : 2500.0f) / sample_rate)};
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / sample_rate, u = static_cast<float>(i) / n;
        // A 4 ms rise and a 10 ms fall stop the sound from starting or ending with a step.
        float attack = std::min(1.0f, t / 0.004f);
        float release = std::min(1.0f, (n - i) / (0.01f * sample_rate));
        float env = attack * release;
        float f = rc.f0 + (rc.f1 - rc.f0) * u;
        // The phase is accumulated, not computed as f times t, so the sweeping pitch never jumps.
        phase += 2 * pi * f / sample_rate;
        // A noise value is drawn at every sample for every kind, so the generator advances the
        // same way whatever the kind.
        float noise = r.unit() * 2 - 1;
        float v = 0;
        switch (rc.k) {
        case kind::click: v = std::sin(phase) * std::exp(-u * 6); break;
        case kind::blip: v = 0.6f * std::sin(phase) * (1 - u); break;
        // A square wave with an 8 Hz tremolo.
        case kind::buzz: v = 0.5f * (std::sin(phase) > 0 ? 1.0f : -1.0f) * (0.7f + 0.3f * std::sin(2 * pi * 8 * t)); break;
        case kind::step: v = (lp.step(noise) * 2.5f + 0.6f * std::sin(phase)) * std::exp(-u * 8); break;
        case kind::knock: v = (std::sin(phase) + 0.5f * std::sin(2.7f * phase)) * std::exp(-u * 10) * 0.7f; break;
        // Scaling the accumulated phase by 1.5 - u makes the pitch sag as the thud decays.
        case kind::thud: v = (std::sin(phase * (1.5f - u)) + lp.step(noise) * 1.5f) * std::exp(-u * 5); break;
        case kind::chime:
            // The 1.5-times partial joins after the first quarter; the comparison multiplies as 0
            // or 1.
            v = 0.4f * (std::sin(phase) + 0.5f * std::sin(phase * 1.5f) * (u > 0.25f) + 0.3f * std::sin(phase * 2)) * std::exp(-u * 3);
            break;
        case kind::cry: v = 0.6f * std::sin(phase + 0.8f * std::sin(2 * pi * 30 * t)) * (1 - u * 0.8f); break;
        case kind::whoosh: v = lp.step(noise) * 2.0f * std::sin(pi * u); break;
        // The wrapped phase makes a sawtooth in -1..1, silenced wherever the noise value is -0.7
        // or less.
        case kind::zap: v = 0.5f * (std::fmod(phase, 2 * pi) / pi - 1) * (noise > -0.7f ? 1.0f : 0.0f) * (1 - u); break;
        case kind::splash: v = lp.step(noise) * 2.2f * std::exp(-u * 4) * (0.6f + 0.4f * std::sin(2 * pi * 40 * t)); break;
        case kind::tone: v = 0.5f * (std::sin(phase) + 0.25f * std::sin(3 * phase)) * (1 - u); break;
        case kind::sweep: v = 0.5f * std::sin(phase) * (1 - 0.5f * u); break;
        case kind::noise: v = lp.step(noise) * 1.8f * std::exp(-u * 3); break;
        }
        out[static_cast<size_t>(i)] = to_pcm(v * env);
    }
    return out;
}

// A loop of exactly one second built from components with whole numbers of
// cycles per second, so that its end joins its start without a click.
std::vector<int16_t> loop(int slot)
{
    // Each slot has its own seed, so loops differ between slots and repeat between runs.
    rng r{0xC0FFEEu + static_cast<uint32_t>(slot) * 104729u};
    int n = sample_rate;
    std::vector<float> mixbuf(static_cast<size_t>(n), 0.0f);
    int style = slot % 4;
    // base and wobble are whole numbers of hertz, so every harmonic and the modulation complete
    // whole cycles in the one-second loop.
    int base = 50 + static_cast<int>(r.unit() * 150);
    int wobble = 1 + static_cast<int>(r.unit() * 6);
    // One period of a sine over the whole loop: partial k at sample i is
    // entry (k i + phase) mod n, exact and cheap.
    std::vector<float> sine(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) sine[static_cast<size_t>(i)] = std::sin(2 * pi * i / n);
    auto add = [&](int cycles, float amp, float ph) {
        // The phase in radians becomes a shift in samples, and the index wraps with mod n.
        // Example: 100 cycles at sample 221 read entry 22100 mod 22050 = 50.
        long offset = static_cast<long>(ph / (2 * pi) * n);
        for (int i = 0; i < n; ++i)
            mixbuf[static_cast<size_t>(i)] += amp * sine[static_cast<size_t>((static_cast<long>(cycles) * i + offset) % n)];
    };
    // Style 1 gets both the hum and the noise partials.
    if (style == 0 || style == 1) {  // machine hum
        for (int h = 1; h <= 5; ++h) add(base * h, 0.3f / h, r.unit() * 6);
    }
    if (style == 2 || style == 1) {  // rushing noise: many random partials
        int lo = 300 + static_cast<int>(r.unit() * 1000);
        for (int k = 0; k < 60; ++k) add(lo + static_cast<int>(r.unit() * 3000), 0.03f, r.unit() * 6.28f);
    }
    if (style == 3) {  // warbling tone
        // With f and wobble whole, the phase at t = 1 equals 2 pi f, so the warble ends where it
        // began.
        int f = 300 + static_cast<int>(r.unit() * 600);
        for (int i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / n;
            float ph = 2 * pi * f * t + 3.0f * std::sin(2 * pi * wobble * t);
            mixbuf[static_cast<size_t>(i)] += 0.4f * std::sin(ph);
        }
    }
    std::vector<int16_t> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The amplitude swing also runs wobble whole cycles, so it matches across the join.
        float am = 0.8f + 0.2f * std::sin(2 * pi * wobble * i / n);
        out[static_cast<size_t>(i)] = to_pcm(mixbuf[static_cast<size_t>(i)] * am);
    }
    return out;
}

}  // namespace

bool is_loop_slot(int slot) { return std::find(std::begin(loop_slots), std::end(loop_slots), slot) != std::end(loop_slots); }

std::vector<int16_t> synthesise_sample(int slot) { return is_loop_slot(slot) ? loop(slot) : one_shot(slot); }

bool mark_music_bytes(std::vector<uint8_t>* ogg)
{
    constexpr size_t n = audio::music_marker_size;
    // False when the file is shorter than the marker or does not begin with audio::ogg_start. The
    // first n bytes are replaced only after both checks pass.
    if (ogg->size() < n || !std::equal(ogg->begin(), ogg->begin() + n, audio::ogg_start)) return false;
    std::copy(audio::music_marker, audio::music_marker + n, ogg->begin());
    return true;
}

}  // namespace mkdata

namespace mkdata {

std::vector<int16_t> ambient_sample(int environment, int index)
{
    // Each environment and index pair has its own seed.
    rng r{0xA3B1u + static_cast<uint32_t>(environment * 31 + index) * 2654435761u};
    std::vector<int16_t> out;
    // Environment 1 with index 2 or above is thunder; index 2 lasts 2.5 s, or 55,125 samples.
    if (environment == 1 && index >= 2) {
        // Thunder: a low rumble that swells and dies away, longer each time.
        const int n = static_cast<int>((1.5f + 0.5f * static_cast<float>(index)) * sample_rate);
        // Two low passes in series, at 120 and 60 Hz, leave only rumble. The gain of 9 below
        // restores the level the filters take away.
        lowpass low{2 * pi * 120 / sample_rate}, lower{2 * pi * 60 / sample_rate};
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            // The swell peaks at t = 1/12 and falls as (1 - t) to the power 1.5.
            const float swell = std::min(1.0f, t * 12) * std::pow(1 - t, 1.5f);
            out.push_back(to_pcm(lower.step(low.step(r.unit() * 2 - 1)) * 9 * swell));
        }
    } else if (environment == 1) {
        // A bird: quick chirps falling in pitch (0), or a squeak (1).
        const int chirps = index == 0 ? 4 : 1;
        const float base = index == 0 ? 3200.0f : 1800.0f;
        for (int c = 0; c < chirps; ++c) {
            // Each chirp is 1/12 s (1837 samples). Its pitch falls 900 Hz, and each later chirp
            // starts 150 Hz lower.
            const int n = sample_rate / 12;
            float phase = 0;
            for (int i = 0; i < n; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(n);
                phase += 2 * pi * (base - 900 * t - 150.0f * static_cast<float>(c)) / sample_rate;
                out.push_back(to_pcm(std::sin(phase) * std::sin(pi * t) * 0.5f));
            }
            // 1/20 s of silence (1102 samples) follows every chirp, the last one included.
            out.insert(out.end(), static_cast<size_t>(sample_rate / 20), 0);
        }
    } else {
        // Wind over sand: coloured noise rising and falling.
        const int n = 3 * sample_rate;
        lowpass low{2 * pi * 500 / sample_rate};
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            out.push_back(to_pcm(low.step(r.unit() * 2 - 1) * 1.5f * std::sin(pi * t)));
        }
    }
    return out;
}

}  // namespace mkdata
