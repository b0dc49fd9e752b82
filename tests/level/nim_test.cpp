// The Nim terminal's game: its deals and its moves, played out against a
// perfect opponent.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "core/level_records.h"
#include "level/nim.h"
#include "platform/system/system.h"

namespace {

using heaps = std::array<int32_t, 3>;

// Builds a bare terminal whose first three params hold the heaps; every other field stays
// zero-initialised, so state, effect and counter start at zero.
level::level_object terminal_with(heaps h)
{
    level::level_object t{};
    t.kind = level::kind_nim_terminal;
    for (int i = 0; i < 3; ++i) t.params[i] = h[i];
    return t;
}

heaps heaps_of(const level::level_object& t) { return {t.params[0], t.params[1], t.params[2]}; }

// Runs one terminal turn with mode 0 on a fresh terminal and reads back only the heaps.
heaps terminal_move(heaps h)
{
    level::level_object t = terminal_with(h);
    level::nim_play(t, 0);
    return heaps_of(t);
}

// Whoever takes the last pebble loses: the player to move at (0, 0, 0) has
// won. True when the player to move can force a win.
bool mover_wins(heaps h)
{
    // The memo lives for the whole test run and is shared by every test that calls this function.
    static std::map<heaps, bool> known;
    if (h == heaps{0, 0, 0}) return true;
    if (auto k = known.find(h); k != known.end()) return k->second;
    bool win = false;
    // A position is won if lowering one heap can leave the opponent in a lost position. For
    // example, from (0, 0, 1) the only move reaches (0, 0, 0), where the opponent has won, so (0,
    // 0, 1) is lost.
    for (int i = 0; i < 3 && !win; ++i)
        for (int32_t v = 0; v < h[i] && !win; ++v) {
            heaps n = h;
            n[i] = v;
            win = !mover_wins(n);
        }
    known[h] = win;
    return win;
}

// A perfect opponent's move: into a lost position when there is one.
heaps best_move(heaps h)
{
    for (int i = 0; i < 3; ++i)
        for (int32_t v = 0; v < h[i]; ++v) {
            heaps n = h;
            n[i] = v;
            if (!mover_wins(n)) return n;
        }
    // From a lost position every move loses, so it just takes one pebble from the first non-empty
    // heap. At (0, 0, 0) it returns the heaps unchanged.
    for (int i = 0; i < 3; ++i)
        if (h[i] > 0) {
            h[i] -= 1;
            break;
        }
    return h;
}

// One heap smaller, the others the same.
bool legal_move(heaps from, heaps to)
{
    int changed = 0;
    for (int i = 0; i < 3; ++i) {
        // Rejects any heap that grows or goes negative; then exactly one heap must have changed.
        if (to[i] > from[i] || to[i] < 0) return false;
        changed += to[i] != from[i];
    }
    return changed == 1;
}

// nim_largest_heap returns a 1-based index, 0 when no heap is positive, and the earlier heap on a
// tie. For example, (3, 3, 1) gives 1, (1, 4, 4) gives 2 and (-3, -1, 0) gives 0.
TEST(NimGame, LargestHeapIsTheEarlierOnATie)
{
    const struct {
        heaps h;
        int32_t largest;
    } cases[] = {{{0, 0, 0}, 0}, {{-3, -1, 0}, 0}, {{3, 3, 1}, 1}, {{1, 4, 4}, 2}, {{-9, 0, 2}, 3}, {{7, 0, 6}, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(level::nim_largest_heap(c.h[0], c.h[1], c.h[2]), c.largest) << c.h[0] << c.h[1] << c.h[2];
}

TEST(NimGame, TerminalMovesOfTheKnownPositions)
{
    const struct {
        heaps from, to;
    } cases[] = {
        {{0, 0, 5}, {0, 0, 1}}, {{0, 0, 1}, {0, 0, 0}}, {{1, 1, 5}, {1, 1, 1}},
        {{2, 1, 0}, {0, 1, 0}}, {{0, 2, 3}, {0, 2, 2}}, {{0, 0, 0}, {0, 0, 0}},
    };
    // Each case leaves the opponent a lost position. For example, (1, 1, 5) becomes (1, 1, 1):
    // three single pebbles force the opponent to take the last one.
    for (const auto& c : cases) EXPECT_EQ(terminal_move(c.from), c.to) << c.from[0] << c.from[1] << c.from[2];

    // No winning move: the largest heap is cut to a random size other than
    // the other two heaps.
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        // Seeding the runtime's rand makes each random cut repeatable. Since 3 ^ 5 ^ 6 is 0 and
        // every heap is above 1, (3, 5, 6) has no winning move, and only cuts to 1, 2 or 4 are
        // accepted.
        sys::crt_srand(seed);
        const heaps after = terminal_move({3, 5, 6});
        EXPECT_EQ(after[0], 3);
        EXPECT_EQ(after[1], 5);
        EXPECT_TRUE(after[2] == 1 || after[2] == 2 || after[2] == 4) << after[2];
    }
}

TEST(NimGame, TerminalNeverLosesFromAWinningPositionAndMovesLegally)
{
    // Every start up to (7, 7, 7) is played to the end, with the terminal moving first against
    // best_move and every turn checked for legality.
    for (uint32_t seed : {1u, 7u, 12345u}) {
        sys::crt_srand(seed);
        for (int32_t a = 0; a <= 7; ++a)
            for (int32_t b = 0; b <= 7; ++b)
                for (int32_t c = 0; c <= 7; ++c) {
                    const heaps start{a, b, c};
                    if (start == heaps{0, 0, 0}) continue;
                    heaps h = start;
                    bool terminal_to_move = true;
                    while (h != heaps{0, 0, 0}) {
                        const heaps next = terminal_to_move ? terminal_move(h) : best_move(h);
                        ASSERT_TRUE(legal_move(h, next)) << a << b << c << " at " << h[0] << h[1] << h[2];
                        h = next;
                        terminal_to_move = !terminal_to_move;
                    }
                    // The one who took the last pebble moved just now.
                    const bool terminal_took_last = !terminal_to_move;
                    if (mover_wins(start)) {
                        EXPECT_FALSE(terminal_took_last) << a << b << c;
                    }
                }
    }
}

TEST(NimGame, DealsDifferentHeapsOfTheAskedNimSum)
{
    // Each seed checks both deal modes. Mode 1 must give a nim-sum of zero, which the mover loses
    // with heaps of 3 to 7, and mode 6 a position the mover wins. Each deal must also set state to
    // 2 and clear effect and counter.
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        sys::crt_srand(seed);
        for (int32_t mode : {1, 6}) {
            level::level_object t = terminal_with({0, 0, 0});
            t.state = 4;
            t.effect = 12;
            t.counter = 99;
            level::nim_play(t, mode);
            const heaps h = heaps_of(t);
            for (int32_t v : h) {
                EXPECT_GE(v, 3);
                EXPECT_LE(v, 7);
            }
            EXPECT_TRUE(h[0] != h[1] && h[0] != h[2] && h[1] != h[2]) << h[0] << h[1] << h[2];
            EXPECT_EQ((h[0] ^ h[1] ^ h[2]) == 0, mode == 1) << h[0] << h[1] << h[2];
            EXPECT_EQ(mover_wins(h), mode == 6);
            EXPECT_EQ(t.state, 2);
            EXPECT_EQ(t.effect, 0);
            EXPECT_EQ(t.counter, 0);
        }
    }
    level::level_object t = terminal_with({4, 5, 6});
    // None of these other modes may change the heaps.
    for (int32_t mode : {2, 3, 5, 7, -1}) level::nim_play(t, mode);
    EXPECT_EQ(heaps_of(t), (heaps{4, 5, 6}));
}

}  // namespace
