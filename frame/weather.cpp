// Rain, lightning, thunder and the rainbow.
#include "frame/weather.h"

#include <algorithm>

#include "audio/loop_sounds.h"
#include "audio/sound_bank.h"
#include "core/environment.h"
#include "core/episode_env.h"
#include "core/level_phase.h"
#include "core/picture_drawing.h"
#include "files/settings.h"
#include "frame/draw_support.h"
#include "frame/environment_passes.h"
#include "platform/system/system.h"

namespace frame {

namespace {

constexpr int32_t bolt_strike = 350;
constexpr int32_t bolt_height = 460;
constexpr float rainbow_peak = 300;

int32_t rnd() { return sys::crt_rand(); }

// Every weather step works on the one level_state, which is saved with the level.
weather_state& w() { return level_state; }

// The drop records in use, whatever a stored state says.
int32_t drop_slots() { return std::clamp(w().raindrop_slots, 0, raindrop_count); }

// Patterns 0, 3 and 4 are the heavy rains with lightning; the other four are light.
bool heavy_pattern(int32_t pattern) { return pattern == 0 || pattern == 3 || pattern == 4; }

// rain_peak from the rate: a level between rate x a and rate x 2a, in tenths.
float peak_for(float rate, float a)
{
    // With rate 0.0002 and a 108000: p = cut(21.6) = 21 and q = cut(44.2) = 44. The result is
    // (21..43) x 0.1, so 2.1 to 4.3. max(1, ...) keeps the modulus above zero when q equals p.
    const int32_t p = cut_to_int(rate * a);
    const int32_t q = cut_to_int(1 + rate * 2 * a);
    return static_cast<float>(rnd() % std::max(1, q - p) + p) * 0.1f;
}

void advance_rainbow()
{
    weather_state& s = w();
    s.rainbow_value += s.rainbow_speed;
    // Past the peak the speed turns negative. Once the value drops below zero the rainbow switches
    // off, so each rainbow rises once and fades once. At speed 0.070833 it takes about 4235 frames
    // to reach 300.
    if (s.rainbow_value > rainbow_peak) s.rainbow_speed = -s.rainbow_speed;
    if (s.rainbow_value < 0) {
        s.rainbow_on = 0;
        s.rainbow_value = 0;
    }
    s.rainbow_alpha = std::min(255, cut_to_int(s.rainbow_value));
}

void move_and_draw_drops()
{
    weather_state& s = w();
    s.raindrops_drawn = 0;
    // A rising rain wants strength squared times the maximum, an easing one plain strength times
    // it. Strength 0.5 and maximum 800 give 200 rising and 400 easing.
    const float wanted = s.rain_rate > 0 ? s.rain_strength * s.rain_strength * s.raindrop_max
                                         : s.rain_strength * s.raindrop_max;
    s.raindrop_target = cut_to_int(wanted);
    const int32_t slots = drop_slots();
    for (int32_t i = 0; i < slots; ++i) {
        raindrop& d = s.raindrops[i];
        if (d.active) {
            d.x += d.vx;
            d.y += d.vy;
        }
        // A drop past the screen is restarted only while its slot is below the target, so a
        // smaller target empties the highest slots first. Slots parked at 10000 by rain_state_step
        // pass this test on the first frame, which is how drops first appear.
        if (d.x > 1920 || d.y > 1080) {
            if (i < s.raindrop_target)
                spawn_raindrop(d);
            else
                d.active = 0;
        }
        if (!d.active) continue;
        const gfx::rect r{d.source[0], d.source[1], d.source[2], d.source[3]};
        shell::draw_picture(rain_picture, &r, d.x, d.y, scene_tint());
        s.raindrops_drawn += 1;
    }
}

void bolt_step()
{
    weather_state& s = w();
    if (!s.lightning_on) return;
    // The delay counts down only while rain_level is above 1. Reaching zero starts a strike at
    // timer 350. Once the delay is zero the bolt runs every frame.
    bool runs = s.bolt_delay == 0;
    if (s.rain_level > 1 && s.bolt_delay > 0) {
        s.bolt_delay -= 1;
        if (s.bolt_delay == 0) {
            s.bolt_timer = bolt_strike;
            runs = true;
        }
    }
    if (!runs) return;
    // The bolt grows 23 pixels a frame and reaches 460 after 20 frames. Only then does the timer
    // fall by 5, so the flash stays at 255 until the timer drops below 255.
    if (s.bolt_length < bolt_height)
        s.bolt_length += 23;
    else
        s.bolt_timer -= 5;
    s.bolt_rect[3] = s.bolt_rect[1] + s.bolt_length;
    s.flash_alpha = std::min(s.bolt_timer, 255);
    // Once the flash is over, a thunder sample plays and the next bolt is chosen. Three times in
    // four it comes 300 to 1200 frames later, otherwise 10 to 60.
    if (s.bolt_timer < 0) {
        audio::play_episode_sample(std::min(rnd() % 5 + 2, 7));
        if (rnd() % 4 < 3)
            schedule_lightning(300, 1200);
        else
            schedule_lightning(10, 60);
    }
}

void rain_level_step()
{
    weather_state& s = w();
    // The rate flips sign once the level passes rain_peak, so the rain builds up and then eases.
    if (s.rain_level > s.rain_peak) s.rain_rate = -s.rain_rate;
    s.rain_level += s.rain_rate;
    if (s.rain_level < 0) {
        s.rain_level = 0;
        // Rain stops only after the last drop has left the screen, so drops already falling finish
        // their fall.
        if (s.raindrops_drawn == 0) s.raining = 0;
    }
}

void rain_loop_step()
{
    const weather_state& s = w();
    // A stored sample number outside the bank plays nothing.
    if (s.rain_loop_sample == 0 || s.rain_loop_sample < 0 || s.rain_loop_sample >= audio::bank_size) return;
    const float r = s.rain_strength;
    const float volume = static_cast<float>(files::sound_volume);
    // With strength 0.5 and volume 100, a rising rain gives 50 and an easing one gives 100 x (1 -
    // 0.25) = 75. The easing rain therefore stays loud longer.
    float v = s.rain_rate > 0 ? volume * r : volume * (1 - (1 - r) * (1 - r));
    v = static_cast<float>(cut_to_int(v * s.rain_volume_factor));
    audio::set_loop_sample(cut_to_int(static_cast<float>(scene_alpha) / 255.0f * v), s.rain_loop_sample);
}

void rainbow_start()
{
    weather_state& s = w();
    if (s.weather_kind != 1 || s.rainbow_on || !s.lightning_on) return;
    if (!(s.rain_strength < 1 && s.rain_rate < 0)) return;
    // A rainbow needs a heavy rain of weather kind 1 that is easing, and a day phase within the
    // bounds set for each direction of the cycle.
    if (!((day_rate < 0 && day_phase < 1.2f) || (day_rate > 0 && day_phase < -0.2f))) return;
    s.rainbow_on = 1;
    s.rainbow_speed = 0.070833f;
    s.rainbow_value = 0;
    s.rainbow_x = 60;
    s.rainbow_y = 0;
}

}  // namespace

void weather_shade_step()
{
    weather_state& s = w();
    // day_turned is cleared here and is set elsewhere, so the countdown loses at most one each
    // cycle.
    if (s.weather_kind && !s.raining && day_phase < 1 && day_rate < 0 && s.day_turned) {
        // One count each morning after the cycle turned.
        s.day_turned = 0;
        s.rain_countdown -= 1;
        if (s.rain_countdown == 0) rain_state_step();
    }
    if (!s.raining || s.rain_level == 0) return;
    const float r = std::min(s.rain_level, 1.0f);
    s.rain_strength = r;
    if (s.flash_alpha == 0) {
        // With no flash, light dims by rain_dim x strength squared: a heavy rain at full strength
        // (0.4) leaves 60% of the light.
        light_intensity *= 1 - s.rain_dim * r * r;
    } else {
        s.flicker_dip = 0;
        if (s.flicker_on) {
            // The dip rises from 0 to 24 while the timer falls from 350 to 326, then rises again
            // from 0 to 24 while it falls from 325 to 301, giving two flickers. Below 301 there is
            // none.
            if (s.bolt_timer > 325)
                s.flicker_dip = bolt_strike - s.bolt_timer;
            else if (s.bolt_timer >= 301)
                s.flicker_dip = std::abs(s.bolt_timer - 325);
        }
        const float g = static_cast<float>(s.flash_alpha - 2 * s.flicker_dip);
        // A full flash (g 255) cancels the rain's dimming. Where the sky is less than opaque, the
        // flash also adds light in proportion to the sky's missing alpha.
        light_intensity *= 1 - (1 - g / 255) * s.rain_dim * r * r;
        const int32_t sky = level::episode_env.sky_alpha;
        if (sky < 255) light_intensity += g / 512 * static_cast<float>(255 - sky) * 0.0019607f;
    }
    // Grey is added as strength squared over two.
    bw_intensity += r * r / 2;
}

void rain_state_step()
{
    weather_state& s = w();
    s.raining = 1;
    s.rain_level = 0;
    // The next rain comes after 4 to 6 counted mornings.
    s.rain_countdown = static_cast<uint8_t>(rnd() % 3 + 4);
    if (heavy_pattern(s.rain_pattern)) {
        // rain_delay is the number of frames before the drops of this rain start to move.
        s.rain_delay = (rnd() % 6481) * 10 + 1;
        s.raindrop_max = static_cast<float>(rnd() % 251 + 750);
        s.rain_dim = 0.4f;
        s.rain_volume_factor = 1.0f;
        s.rain_rate = static_cast<float>(rnd() % 11) * 0.00001f + 0.0002f;
        s.rain_peak = peak_for(s.rain_rate, 108000);
        s.lightning_on = 1;
        schedule_lightning(1, 1);
    } else {
        s.rain_delay = (rnd() % 4681) * 10 + 1;
        s.raindrop_max = static_cast<float>(rnd() % 251 + 500);
        s.rain_dim = 0.3f;
        s.rain_volume_factor = 0.8f;
        s.rain_rate = static_cast<float>(rnd() % 27) * 0.00001f + 0.00014f;
        s.rain_peak = peak_for(s.rain_rate, 72000);
        s.lightning_on = 0;
    }
    // The slot count is the drop maximum clamped to the records that exist.
    s.raindrop_slots = std::clamp(cut_to_int(s.raindrop_max), 0, raindrop_count);
    for (raindrop& d : s.raindrops) {
        d.active = 0;
        // Parked far off screen so the first move_and_draw_drops respawns them or leaves them off.
        d.x = d.y = 10000;
    }
    // Patterns run 0 to 6 and wrap, so the seven patterns come in turn.
    s.rain_pattern = s.rain_pattern >= 6 ? 0 : s.rain_pattern + 1;
}

void schedule_lightning(int32_t a, int32_t b)
{
    weather_state& s = w();
    // The delay is drawn from a to b. b must be at least a, or the modulus is zero or negative.
    s.bolt_delay = std::min(rnd() % (b + 1 - a) + a, b + 1);
    // The picture is one of three 255-wide columns and one of two rows, each bolt_height tall.
    s.bolt_rect[0] = (rnd() % 3) * 255;
    s.bolt_rect[2] = s.bolt_rect[0] + 255;
    s.bolt_rect[1] = (rnd() % 2) * bolt_height;
    s.bolt_length = 0;
    s.bolt_timer = 0;
    s.flash_alpha = 0;
    if (s.weather_kind == 1) {
        const int32_t place = rnd() % 7;
        // bolt_x is chosen only for weather kind 1: five times in seven within 180..640, once in
        // 1330..1430, and once in 1670..1730. Other kinds keep the last x.
        if (place <= 4)
            s.bolt_x = static_cast<float>(rnd() % 461 + 180);
        else if (place == 5)
            s.bolt_x = static_cast<float>(rnd() % 101 + 1330);
        else
            s.bolt_x = static_cast<float>(rnd() % 61 + 1670);
    }
    s.bolt_y = static_cast<float>(rnd() % 51);
    s.flicker_on = rnd() % 2 == 0 ? 1 : 0;
}

void spawn_raindrop(raindrop& d)
{
    d.active = 1;
    const int32_t kind = rnd() % 6;
    d.source[0] = 15 * kind;
    d.source[1] = 920;
    d.source[2] = 15 * kind + 15;
    d.source[3] = 980;
    d.x = static_cast<float>(rnd() % 2021 - 100);
    d.y = -60;
    // Wider strip columns fall more slowly: kind 0 falls at 5.0..15.0 pixels a frame, kind 5 at
    // 5.0..7.5.
    d.vy = static_cast<float>(rnd() % (101 - 15 * kind) + 50) * 0.1f;
    // The sideways drift is 4 to 6 hundredths of the fall speed.
    d.vx = static_cast<float>(rnd() % 3 + 4) * 0.01f * d.vy;
}

void rain_and_lightning_step()
{
    weather_state& s = w();
    if (!s.raining) return;
    // While the delay runs nothing moves or sounds, and no bolt or rainbow starts.
    if (s.rain_delay > 0) {
        s.rain_delay -= 1;
        return;
    }
    // Drops go first because rain_level_step reads raindrops_drawn to decide whether the rain has
    // ended.
    move_and_draw_drops();
    bolt_step();
    rain_level_step();
    rain_loop_step();
    rainbow_start();
}

void draw_bolt_and_rainbow()
{
    weather_state& s = w();
    if (s.bolt_timer != 0) {
        const gfx::rect r{s.bolt_rect[0], s.bolt_rect[1], s.bolt_rect[2], s.bolt_rect[3]};
        shell::draw_picture(rain_picture, &r, s.bolt_x, s.bolt_y, tint_with_alpha(s.flash_alpha));
    }
    if (!s.rainbow_on) return;
    // The rainbow advances only from here, so it moves only on frames where it is drawn.
    advance_rainbow();
    if (s.rainbow_alpha != 0)
        shell::draw_picture(rainbow_picture, nullptr, s.rainbow_x, s.rainbow_y, tint_with_alpha(s.rainbow_alpha));
}

}  // namespace frame
