/*
 * Plays the Nim terminal's game on the three heaps in the terminal's params. Whoever takes the
 * last pebble loses. A deal draws three different heaps until their nim-sum is zero or non-zero,
 * as the mode asks, and then hands the turn to the player. The terminal's move checks four cases
 * in order: only one heap left, an end game, a winning nim-sum move, and otherwise a random cut of
 * the largest heap.
 */
#include "level/nim.h"

#include "core/random_numbers.h"
#include "platform/system/system.h"

namespace level {

namespace {

constexpr int32_t players_turn = 2;
constexpr int32_t max_draws = 100;

// Gives 3 to 7 from the C runtime generator.
int32_t draw_heap() { return sys::crt_rand() % 5 + 3; }

// Redraws all three heaps until the nim-sum's zeroness matches the request. For example, 3, 5, 6
// gives 3^5^6 = 0, so it suits mode 1.
void deal(int32_t h[3], bool nim_sum_zero)
{
    do {
        h[0] = draw_heap();
        do h[1] = draw_heap();
        while (h[1] == h[0]);
        do h[2] = draw_heap();
        while (h[2] == h[0] || h[2] == h[1]);
    } while (((h[0] ^ h[1] ^ h[2]) == 0) != nim_sum_zero);
}

// Some heap holds exactly 1 and one of the two others 1 or less: the heaps
// over 1, if any, decide the game at once.
bool end_game(const int32_t h[3])
{
    for (int i = 0; i < 3; ++i)
        if (h[i] == 1 && (h[(i + 1) % 3] <= 1 || h[(i + 2) % 3] <= 1)) return true;
    return false;
}

// With at most one heap filled, that heap is cut to 1, so {5,0,0} becomes {1,0,0}; a heap already
// at 1 is emptied.
void terminal_move(int32_t h[3])
{
    int filled = 0;
    for (int i = 0; i < 3; ++i) filled += h[i] > 0;
    if (filled <= 1) {
        for (int i = 0; i < 3; ++i)
            if (h[i] > 0) h[i] = h[i] > 1 ? 1 : 0;
        return;
    }
    // A 0-based index; it is only read once two or more heaps are filled, so it is never -1 there.
    const int largest = nim_largest_heap(h[0], h[1], h[2]) - 1;
    // If fewer than three heaps are filled, the largest is emptied. If all three are filled and
    // the largest is 1, a random heap is emptied. Otherwise the largest is cut to 1, so {1,1,4}
    // becomes {1,1,1}.
    if (end_game(h)) {
        if (filled < 3)
            h[largest] = 0;
        else if (h[largest] == 1)
            h[shell::random_between_capped(1, 3) - 1] = 0;
        else
            h[largest] = 1;
        return;
    }
    const int32_t s = h[0] ^ h[1] ^ h[2];
    if (s != 0) {
        // The first heap whose xor with the nim-sum is smaller is cut to that value, which leaves
        // a nim-sum of 0. For {3,5,7}, s = 1 and heap 0 goes from 3 to 2.
        for (int i = 0; i < 3; ++i)
            if ((h[i] ^ s) < h[i]) {
                h[i] ^= s;
                return;
            }
        return;
    }
    // No winning move: a random cut of the largest heap, unequal to the
    // others where the draws allow.
    if (h[largest] == 1) {
        h[largest] = 0;
        return;
    }
    const int32_t other1 = h[(largest + 1) % 3], other2 = h[(largest + 2) % 3];
    int32_t v = shell::random_between_capped(1, h[largest] - 1);
    // At most 99 redraws, then the last draw stands even if it equals another heap.
    for (int draws = 1; draws < max_draws && (v == other1 || v == other2); ++draws)
        v = shell::random_between_capped(1, h[largest] - 1);
    h[largest] = v;
}

}  // namespace

// Because the test is a strict comparison, the earlier heap wins a tie. The result is 1-based so
// that 0 can mean no filled heap.
int32_t nim_largest_heap(int32_t a, int32_t b, int32_t c)
{
    const int32_t h[3] = {a, b, c};
    int best = 0;
    for (int i = 0; i < 3; ++i)
        if (h[i] > 0 && (best == 0 || h[i] > h[best - 1])) best = i + 1;
    return best;
}

void nim_play(level_object& terminal, int32_t mode)
{
    int32_t* h = terminal.params;
    if (mode == 0) {
        terminal_move(h);
    } else if (mode == 1 || mode == 6) {
        deal(h, mode == 1);
        terminal.state = players_turn;
        terminal.effect = 0;
        terminal.counter = 0;
    }
}

}  // namespace level
