// The Nim terminal's screen: its three heaps of pebbles, the player's levers
// turned into takes, the terminal thinking over its move, the marks of the
// heap being taken from and of the end of a game, and the prize when the
// player wins: the terminal fires its targets.
#include "audio/bank_samples.h"
#include "audio/sound_bank.h"
#include "core/level_records.h"
#include "frame/decoration_drawing.h"
#include "frame/decoration_kinds.h"
#include "frame/draw_support.h"
#include "level/nim.h"
#include "level/signals.h"

namespace frame {

void (*nim_play)(level::level_object& terminal, int32_t mode) = level::nim_play;

namespace {

using level::level_object;

// The game's phases in the terminal's state.
constexpr int32_t players_turn = 2;
constexpr int32_t terminals_turn = 3;
constexpr int32_t player_lost = 4;
constexpr int32_t player_won = 5;
// effect 11..13: the heap the player has started to take from.
constexpr int32_t taking_from = 10;
constexpr int32_t thinking_frames = 200;
constexpr int32_t prize_frames = 150;

void play(level_object& terminal, int32_t mode)
{
    if (nim_play) nim_play(terminal, mode);
}

void refuse() { audio::play_sound(audio::sample_nim_refused); }

int32_t pebbles(const level_object& o) { return o.params[0] + o.params[1] + o.params[2]; }

// A lever of the terminal's five: 0 a new game, 1 to 3 a pebble from that
// heap, 4 the end of the player's turn.
void lever(level_object& o, int32_t slot)
{
    switch (slot) {
    case 0:
        if (o.state != player_lost) return refuse();
        // A lost game is dealt again, alternately as a winning position.
        o.flag_b = !o.flag_b;
        play(o, o.flag_b ? 6 : 1);
        audio::play_sound(audio::sample_nim_turn);
        return;
    case 1:
    case 2:
    case 3: {
        int32_t& heap = o.params[slot - 1];
        const bool takes = o.state == players_turn &&
                           ((o.effect == 0 && heap > 0) || o.effect == taking_from + slot);
        if (!takes) return refuse();
        o.effect = taking_from + slot;
        heap -= 1;
        if (heap == 0) {
            o.state = terminals_turn;
            o.effect = 0;
        }
        return;
    }
    case 4:
        if (o.state != players_turn || o.effect == 0) return refuse();
        o.state = terminals_turn;
        o.effect = 0;
        return;
    default: return;
    }
}

void terminal_thinks(level_object& o, float x, float y)
{
    if (pebbles(o) == 0) {
        o.state = player_lost;
        audio::play_sound(audio::sample_nim_lost);
        return;
    }
    const int32_t before = o.counter++;
    if (before < thinking_frames + 1) {
        const int32_t q = o.counter / 30;
        const level::pixel_rect lights{30 * q, 270, 30 * q + 30, 300};
        draw_decoration(o, lights, x, y + 1);
        draw_decoration(o, lights, x + 113, y + 1);
        if (o.counter == 1) audio::play_sound(audio::sample_nim_thinks);
        if (o.counter == 150) audio::play_sound(audio::sample_nim_thinking);
    }
    if (o.counter > thinking_frames) {
        play(o, 0);
        o.counter = 0;
        audio::play_sound(audio::sample_nim_turn);
        if (pebbles(o) > 0) {
            o.state = players_turn;
        } else {
            // The terminal took the last pebble: the player has won.
            o.state = player_won;
            audio::play_sound(audio::sample_nim_won);
        }
    }
}

}  // namespace

void draw_nim_terminal(level_object& o)
{
    const uint32_t self = static_cast<uint32_t>(&o - level::level_objects);
    const float x = static_cast<float>(o.px_x), y = static_cast<float>(o.px_y);
    if (!o.flag_a) {
        o.flag_a = 1;
        play(o, 1);
    }
    draw_decoration(o, {0, 0, 150, 180}, x, y);
    const float columns[3] = {39, 69, 99};
    for (int k = 0; k < 7; ++k)
        for (int h = 0; h < 3; ++h)
            if (o.params[h] > k) draw_decoration(o, {0, 210, 12, 222}, x + columns[h], y + 109 - 14.0f * k);

    // A lever, or another terminal giving its prize, names itself in
    // params[3]; anything else (say, from a damaged level file) is no press
    // and is dropped.
    if (o.params[3] != 0) {
        const level_object* source = level::object_ref(static_cast<uint32_t>(o.params[3]));
        const bool presses = source && source != &o &&
                             (source->kind == level::kind_lever || source->kind == level::kind_nim_terminal);
        if (o.params[3] < 0 || !presses) {
            o.params[3] = 0;
        } else if (const int32_t slot = level::find_link_slot(self, o.params[3]); slot >= 0 && slot <= 4) {
            o.params[3] = 0;
            lever(o, slot);
        }
    }

    if (o.state == terminals_turn) terminal_thinks(o, x, y);
    if (o.state == player_won && o.counter < prize_frames) {
        o.counter += 1;
        if (o.counter == 60) play_bank_at(audio::sample_nim_won, 22050);
        if (o.counter == prize_frames) {
            o.counter = prize_frames + 1;
            // The prize: the targets fired as a lever's are.
            level::fire_targets(self);
        }
    }

    if (o.effect >= 11 && o.effect <= 13) {
        const int32_t h = o.effect - 11;
        draw_decoration(o, {219 + 30 * h, 8, 231 + 30 * h, 20}, x + columns[h], y + 8);
    }
    if (o.state == player_lost) draw_decoration(o, {187, 52, 207, 121}, x + 7, y + 52);
    if (o.state == players_turn && o.effect != 0) draw_decoration(o, {304, 52, 324, 121}, x + 124, y + 52);
}

}  // namespace frame
