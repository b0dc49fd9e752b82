// Levels played through the game's own dispatcher by injected keys.
#include <gtest/gtest.h>

#include "core/current_level.h"
#include "core/drawing_objects.h"
#include "core/level_panels.h"
#include "core/level_phase.h"
#include "core/level_records.h"
#include "core/screen_state.h"
#include "core/zoom_effects.h"
#include "files/accounts.h"
#include "files/statistics.h"
#include "frame/level_frame.h"
#include "level/controller_state.h"
#include "platform/gfx/gfx_record.h"
#include "platform/record/record_log.h"
#include "shell/frame_dispatch.h"
#include "tests/support/game_fixture.h"
#include "tests/support/headless_player.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::headless_player;
using test_support::flat_level;
using test_support::level_plan;

// Each test writes its episodes into the temp folder and plays them through the headless player,
// which runs whole frames with the given keys held.
class LevelPlayTest : public test_support::GameTest {
protected:
    test_support::temp_folder folder;
    headless_player player;

    const level::character& ch(int c) { return level::characters[c]; }
    // The plan as level 0 of episode 1, entered.
    void begin(const level_plan& p)
    {
        // The plan becomes the only level of episode 1, and the player enters it at index 0.
        test_support::write_episode(1, {p});
        player.start();
        player.enter_level(1, 0);
    }
    // Frames until a condition holds; false after `limit` frames.
    template <class F>
    bool frames_until(F done, int limit, std::initializer_list<int> keys = {})
    {
        // done is checked before each frame, so a condition already true costs no frame, and the
        // final check still counts a condition met on the last allowed frame; the keys are held on
        // every frame.
        for (int i = 0; i < limit && !done(); ++i) player.frame(keys);
        return done();
    }
};

TEST_F(LevelPlayTest, AWalkToTheExitCompletesAndBooksStepsAndTime)
{
    level_plan p = flat_level();
    p.character(0, 5, 10);
    p.static_object(level::kind_exit, 9, 9);
    begin(p);

    ASSERT_TRUE(frames_until([] { return frame::level_phase == frame::phase_completed; }, 400, {sys::vk_right}));
    const int frames = player.frames;
    // Four steps take the character from cell 5 to the exit at 9.
    EXPECT_EQ(frame::step_count, 4);
    // The completing frame books before its own tick of the clock.
    EXPECT_EQ(frame::time_ms, static_cast<uint32_t>((frames - 1) * 16667 / 1000));

    // What was written reads back.
    files::stats_episode = 0;
    ASSERT_TRUE(files::load_episode_stats(1));
    EXPECT_EQ(files::launches[0], 1u);
    EXPECT_EQ(files::launches_to_first_completion[0], 1u);
    EXPECT_EQ(files::total_steps[0], 4u);
    EXPECT_EQ(files::total_time[0], frame::time_ms);
    EXPECT_EQ(files::first_completion_steps[0], 4u);
    EXPECT_EQ(files::first_completion_time[0], frame::time_ms);
    EXPECT_EQ(files::best_steps_per_level[0], 4u);
    EXPECT_EQ(files::best_time_per_level[0], frame::time_ms);
    // No earlier best existed, so the previous best reads 0.
    EXPECT_EQ(frame::previous_best_steps, 0);
    EXPECT_EQ(files::account_progress, 2);

    // The clock stops with the phase; nothing more is booked by later frames.
    const uint32_t t = frame::time_ms;
    // Thirty more frames of Right after the completion leave the clock and the steps as they were.
    player.hold({sys::vk_right}, 30);
    EXPECT_EQ(frame::time_ms, t);
    EXPECT_EQ(frame::step_count, 4);
}

// look is the episode entered, cells the height of the drop, and dies the outcome expected.
struct fall_case {
    const char* what;
    int look;
    bool fall_proof;
    int cells;
    bool dies;
};

// Passed to write_episode to set the episode's fall-proof flag for all characters.
void make_fall_proof(level::episode_record& e) { e.all_fall_proof = 1; }

TEST_F(LevelPlayTest, AFallOfFourCellsKillsUnlessFallProofOrUnderWater)
{
    // Level l drops the character l + 1 cells.
    std::vector<level_plan> levels;
    for (int cells = 1; cells <= 5; ++cells) {
        level_plan p;
        p.rows.assign(20, std::string(64, '.'));
        // The floor row is 4 + cells: for cells 4 it is row 8, and the character starting at row 2
        // lands with cell_y 6.
        p.rows[2 + 2 + cells] = std::string(64, '#');
        p.character(0, 5, 2);
        levels.push_back(p);
    }
    // The third argument is 2 for the first two episodes and 4 for the third, the one under water.
    test_support::write_episode(1, levels, 2);
    test_support::write_episode(2, levels, 2, make_fall_proof);
    test_support::write_episode(3, levels, 4);  // under water
    player.start();

    const fall_case cases[] = {
        {"three cells", 1, false, 3, false}, {"four cells", 1, false, 4, true},
        {"five cells", 1, false, 5, true},   {"fall-proof, five cells", 2, true, 5, false},
        {"under water, five cells", 3, false, 5, false},
    };
    for (const fall_case& f : cases) {
        SCOPED_TRACE(f.what);
        // Level l drops l + 1 cells, so the drop of f.cells is level f.cells - 1; 150 frames let
        // it land.
        player.enter_level(f.look, f.cells - 1);
        player.hold({}, 150);
        EXPECT_EQ(ch(0).cell_y, 2 + f.cells);
        EXPECT_EQ(ch(0).dead, f.dies ? 1 : 0);
        EXPECT_EQ(ch(0).state, f.dies ? 108 : 1);
        EXPECT_EQ(level::character_dead, f.dies ? 1 : 0);
    }
}

class DeathMenuTest : public LevelPlayTest {
protected:
    // Level 0: the character falls four cells and dies at once.
    void SetUp() override
    {
        LevelPlayTest::SetUp();
        level_plan p;
        p.rows.assign(20, std::string(64, '.'));
        // A floor at row 8 is the four-cell drop of the fall test, which kills.
        p.rows[8] = std::string(64, '#');
        p.character(0, 5, 2);
        test_support::write_episode(1, {p});
        player.start();
        player.enter_level(1, 0);
        player.frame();
        // One frame first, then up to 100 more for the death; died_at keeps the frame it happened
        // on.
        ASSERT_TRUE(frames_until([] { return level::character_dead != 0; }, 100));
        died_at = player.frames;
    }
    int died_at = 0;
};

TEST_F(DeathMenuTest, TheDeathMenuOpensOneHundredAndTwentyFramesAfterTheDeath)
{
    // 119 frames after the death the menu is still closed; the 120th opens it.
    player.hold({}, 119);
    EXPECT_EQ(frame::menu_open, 0);
    player.frame();
    EXPECT_EQ(frame::menu_open, 1);
    EXPECT_EQ(frame::menu_fade_step, 10);
    // Esc does nothing while a character is dead.
    player.frame({sys::vk_escape});
    EXPECT_EQ(frame::menu_fade_step, 10);
    // The clock runs on behind the menu.
    EXPECT_EQ(frame::level_phase, frame::phase_playing);
    // Computed in unsigned long long: 200 frames give 200 * 16667 / 1000 = 3333 ms.
    EXPECT_EQ(frame::time_ms, static_cast<uint32_t>(player.frames * 16667ull / 1000));
}

TEST_F(DeathMenuTest, RestartBooksTheAttemptAndLoadsTheLevelAgain)
{
    // 130 frames pass the 120 the menu needs to open, so Enter reaches it.
    player.hold({}, 130);
    player.frame({sys::vk_return});
    ASSERT_EQ(frame::level_phase, frame::phase_restarting);
    const uint32_t booked_time = frame::time_ms;
    EXPECT_EQ(files::total_time[0], booked_time);
    EXPECT_EQ(files::deaths_per_level[0], 1u);
    EXPECT_EQ(frame::scene_fade_step, -5);

    ASSERT_TRUE(frames_until([] { return frame::level_phase == frame::phase_playing; }, 100));
    EXPECT_EQ(level::character_dead, 0);
    // The clock starts again: one frame of 16667 µs books 16 ms.
    EXPECT_EQ(frame::time_ms, 16u);  // the reloaded level's first frame
    EXPECT_EQ(files::launches[0], 2u);
    EXPECT_EQ(files::total_time[0], booked_time);
    EXPECT_EQ(shell::game_state, shell::state_play);

    files::stats_episode = 0;
    ASSERT_TRUE(files::load_episode_stats(1));
    EXPECT_EQ(files::deaths_per_level[0], 1u);
    EXPECT_EQ(files::total_time[0], booked_time);
}

TEST_F(DeathMenuTest, QuitBooksOnceAndFadesToTheMainMenu)
{
    player.hold({}, 130);
    // Backspace wins over Enter in the same frame.
    player.frame({sys::vk_back, sys::vk_return});
    ASSERT_EQ(frame::level_phase, frame::phase_quitting);
    EXPECT_EQ(frame::scene_fade_step, -2);
    const uint32_t booked_time = frame::time_ms;
    EXPECT_EQ(files::total_time[0], booked_time);

    // The quit ends in the main menu, entered once, under a full cover.
    ASSERT_TRUE(frames_until([] { return shell::game_state == shell::state_main_menu; }, 200));
    EXPECT_EQ(shell::state_entered, 1u);
    EXPECT_EQ(screens::menu_cover_alpha, 255);
    EXPECT_EQ(frame::time_ms, booked_time);
    EXPECT_EQ(files::total_time[0], booked_time);
}

TEST_F(LevelPlayTest, TwoCharactersTakeTheCollectibleAndMeetAtTheExit)
{
    level_plan p = flat_level();
    p.character(0, 5, 10);
    p.character(1, 20, 10);
    p.static_object(level::kind_exit, 12, 9);
    p.static_object(level::kind_collectible, 8, 11);
    begin(p);

    // The first walks over the collectible onto the exit.
    ASSERT_TRUE(frames_until([this] { return ch(0).cell_x == 12 && ch(0).frames_left == 0; }, 400, {sys::vk_right}));
    EXPECT_EQ(level::collectibles_taken, 1);
    EXPECT_EQ(frame::level_phase, frame::phase_playing);
    player.frame();
    // A frame without keys comes first, then Tab hands control to character 1.
    player.frame({sys::vk_tab});
    EXPECT_EQ(level::active_character, 1);
    ASSERT_TRUE(frames_until([] { return frame::level_phase == frame::phase_completed; }, 400, {sys::vk_left}));
    // The second walks from 20 to 13, seven steps, added to the first one's seven.
    EXPECT_EQ(ch(1).cell_x, 13);
    EXPECT_EQ(frame::step_count, 7 + 7);
}

TEST_F(LevelPlayTest, ATakenCollectibleFliesToTheCornerAndALevelStartEndsTheFlight)
{
    level_plan p = flat_level();
    p.character(0, 5, 10);
    p.static_object(level::kind_collectible, 8, 11);
    begin(p);
    ASSERT_TRUE(frames_until([] { return level::collectibles_taken == 1; }, 200, {sys::vk_right}));
    // Started from the character's lower cell and moved once in the same frame.
    ASSERT_TRUE(frame::zoom_effects_running);
    // Worked numbers: with 30-pixel cells the flight starts at 11 * 30 + 19 = 349 and has moved 2
    // up to 347 in the same frame; x is already left of 8 * 30 + 5 = 245.
    EXPECT_FLOAT_EQ(frame::zoom_effects[0].y, 11 * 30 + 19 - 2);
    EXPECT_LT(frame::zoom_effects[0].x, 8 * 30 + 5);
    record::clear();
    player.frame();
    // The flying card is drawn with its own sprite, begun once in the frame.
    EXPECT_EQ(record::count("gfx.sprite_begin sprite=" + std::to_string(gfx::record_gfx::sprite_id(shell::card_sprite))),
              1);

    // Entering a level again stops the flight and clears the effect's slot.
    player.enter_level(1, 0);
    player.frame();
    EXPECT_FALSE(frame::zoom_effects_running);
    EXPECT_FALSE(frame::zoom_effects[0].active);
}

TEST_F(LevelPlayTest, AnUntakenCollectibleHoldsTheExit)
{
    level_plan p = flat_level();
    p.character(0, 5, 10);
    p.static_object(level::kind_exit, 8, 9);
    p.static_object(level::kind_collectible, 2, 11);
    begin(p);
    // The character stands on the exit's cell, but with the collectible untaken, 100 frames later
    // the level is still in play and the collect-first message is shown.
    ASSERT_TRUE(frames_until([this] { return ch(0).cell_x == 8 && ch(0).frames_left == 0; }, 200, {sys::vk_right}));
    player.hold({}, 100);
    EXPECT_EQ(frame::level_phase, frame::phase_playing);
    EXPECT_EQ(frame::level_message.shown, 1);
    EXPECT_EQ(frame::level_message.id, frame::message_collect_first);
}

TEST_F(LevelPlayTest, TeleportCarriesTheCharacterToItsPartner)
{
    level_plan p = flat_level();
    p.character(0, 5, 10);
    // The pair: the character stands at a teleport's cell + (1, 1).
    level::level_object& a = p.static_object(level::kind_teleport_a, 4, 9);
    // Each teleport's target names the other, so the pair carries the character either way.
    a.targets[0] = 2;
    level::level_object& b = p.static_object(level::kind_teleport_a, 29, 9);
    b.targets[0] = 1;
    begin(p);
    player.frame();
    player.frame({sys::vk_return});
    EXPECT_EQ(ch(0).state, 19);
    player.hold({}, 160);
    // It arrives at the partner's cell (29, 9) plus (1, 1).
    EXPECT_EQ(ch(0).cell_x, 30);
    EXPECT_EQ(ch(0).cell_y, 10);
    EXPECT_EQ(ch(0).state, 1);
}

// Keys read at the end of a frame (Q, both Ctrl keys) change what the
// characters do from the next frame on.
TEST_F(LevelPlayTest, AKeySeenInAFrameActsOnTheObjectsInTheNext)
{
    level_plan p = flat_level();
    p.character(0, 5, 10);
    p.character(1, 10, 10);
    p.character(2, 15, 10);
    begin(p);
    player.frame();
    player.frame({'Q'});
    // Q seen in one frame shows in the pair mode only after the next.
    player.frame();
    ASSERT_EQ(level::character_pair_mode, 1);

    // Tab and Q together: the hand-over uses pair mode 1 (first and second),
    // then Q moves on to mode 2.
    player.frame({sys::vk_tab, 'Q'});
    EXPECT_EQ(level::active_character, 1);
    EXPECT_EQ(level::character_pair_mode, 2);
    player.frame();
    player.frame({sys::vk_tab});
    EXPECT_EQ(level::active_character, 0);  // mode 2 leads back to the first

    // Held Q toggles once; both Ctrl keys toggle the push rule once per press.
    player.hold({'Q'}, 5);
    // Five frames of held Q move the mode only once, from 2 to 3.
    EXPECT_EQ(level::character_pair_mode, 3);
    const uint8_t push_rule = files::push_needs_ctrl;
    player.hold({sys::vk_lcontrol, sys::vk_rcontrol}, 5);
    // Held together for five frames, both Ctrl keys flip the rule once.
    EXPECT_EQ(files::push_needs_ctrl, !push_rule);
    player.frame({sys::vk_lcontrol});
    player.frame({sys::vk_lcontrol, sys::vk_rcontrol});
    // Letting go of the right key and pressing both again is a new press and flips the rule back.
    EXPECT_EQ(files::push_needs_ctrl, push_rule);
}

}  // namespace
