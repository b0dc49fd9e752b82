/*
 * Drives the in-level menus (death menu, pause menu, volume panel and level messages) one frame at
 * a time through draw_level_menus, with the mouse set straight in the shell's globals, then checks
 * the menu state, the sounds played and the draw lines the record log holds. SetUp puts the menu
 * and phase globals back to a level in play at full scene alpha with no menu open and the sample
 * sounds loaded, so each test starts from the same place. Draws are matched by their source
 * rectangle, centre, screen position and colour. playing_account logs in and sets 30 steps and
 * 9000 ms, so a booking shows up in total_steps[2], the slot of level_index 2.
 */
#include "frame/level_menus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "audio/music.h"
#include "audio/sound_bank.h"
#include "core/current_level.h"
#include "core/drawing_objects.h"
#include "core/level_panels.h"
#include "core/level_phase.h"
#include "core/level_records.h"
#include "core/screen_state.h"
#include "files/settings.h"
#include "files/statistics.h"
#include "frame/level_frame.h"
#include "platform/gfx/gfx.h"
#include "shell/device.h"
#include "shell/frame_dispatch.h"
#include "shell/program.h"
#include "tests/files/user_files_fixture.h"
#include "tests/support/sample_files.h"

namespace {

using namespace frame;

class LevelMenus : public test_support::UserFilesTest {
protected:
    void SetUp() override
    {
        UserFilesTest::SetUp();
        // The offset is zeroed so it does not shift the logged positions the tests match; TearDown
        // sets it back to 60.
        shell::main_sprite = gfx::sprite_create();
        shell::letterbox_offset = 0;
        shell::game_state = shell::state_play;
        // Among the sounds the tests listen for are 23 on a death, 118 on a hover, and 26 to 28
        // for the slot messages.
        test_support::write_sample_files({8, 23, 26, 27, 28, 118});
        audio::init_audio();
        files::sound_volume = 200;
        reset_level_menus();
        level::character_dead = 0;
        level::selected_episode = 1;
        level::level_index = 2;
        level_phase = phase_playing;
        scene_alpha = 255;
        scene_fade_step = 0;
        help_open = 0;
        shell::mouse_left_down = shell::mouse_right_down = 0;
        shell::mouse_x = shell::mouse_y = 10;
        // Cleared so the first press of a test is seen; click clears it again after each release.
        screens::mouse_latch = 0;
    }
    void TearDown() override
    {
        level::character_dead = 0;
        audio::shutdown_audio();
        audio::audio_ok = 0;
        shell::letterbox_offset = 60.0f;
        UserFilesTest::TearDown();
    }
    static void frames(int n)
    {
        // One call is one frame: every fade and hover moves on once per call.
        for (int i = 0; i < n; ++i) draw_level_menus();
    }
    static void point(int x, int y)
    {
        shell::mouse_x = x;
        shell::mouse_y = y;
    }
    // Pressed for exactly one frame, then released with the latch cleared, so the next click
    // counts as a new press.
    static void click()
    {
        shell::mouse_left_down = 1;
        frames(1);
        shell::mouse_left_down = 0;
        screens::mouse_latch = 0;
    }
    static bool played(int slot) { return test_support::plays_of(slot) > 0; }
    static int drawn(const char* src_pos)
    {
        int n = 0;
        for (const std::string& l : record::lines())
            if (l.rfind("gfx.draw ", 0) == 0 && l.find(src_pos) != std::string::npos) ++n;
        return n;
    }
    // Logged in with the episode's records loaded and nothing booked yet.
    void playing_account()
    {
        // Log in and load episode 1's records, then zero the booked figures, so a booking made in
        // the test adds exactly 30 steps and 9000 ms.
        first_start(1);
        ASSERT_TRUE(create("ALPHA1"));
        ASSERT_TRUE(files::load_episode_stats(1));
        files::booked_steps = 0;
        files::booked_time_ms = 0;
        step_count = 30;
        time_ms = 9000;
    }
};

TEST_F(LevelMenus, TheDeathMenuOpensAfterTheDeathAndRestartsWithoutBooking)
{
    playing_account();
    level::character_dead = 1;
    open_death_menu();
    EXPECT_TRUE(played(23));
    EXPECT_EQ(menu_open, 1);
    point(900, 550);
    record::clear();
    // Twenty-five frames take menu_alpha from 0 to 250, so it climbs by 10 a frame, and the menu
    // background is drawn on every one of them.
    frames(25);
    EXPECT_EQ(menu_alpha, 250);
    EXPECT_EQ(drawn("src=0,450,430,900 centre=0,0 pos=765,315"), 25);
    EXPECT_FALSE(played(118));  // nothing hovers while it fades in
    frames(1);
    // The 26th frame clamps at 255, and only then does the pointer at (900, 550) hover item 2 and
    // play its sound.
    EXPECT_EQ(menu_alpha, 255);
    EXPECT_EQ(menu_hover, 2);
    EXPECT_TRUE(played(118));
    EXPECT_EQ(drawn("src=450,195,810,295 centre=0,0 pos=785,510"), 1);

    click();
    // The restart starts the scene's fade-out at -5 a frame and fades the menu out too.
    EXPECT_EQ(level_phase, phase_restarting);
    EXPECT_EQ(scene_fade_step, -5);
    EXPECT_EQ(menu_fade_step, -menu_step);
    EXPECT_EQ(files::total_steps[2], 0u);  // the mouse does not book

    // The keys' restart does.
    level_phase = phase_playing;
    // The keys' path passes true and books the 30 steps; the mouse path above did not.
    menu_restart(true);
    EXPECT_EQ(files::total_steps[2], 30u);
}

TEST_F(LevelMenus, ThePauseMenuQuitsWithTheBookingAndTheMusicFade)
{
    playing_account();
    audio::music_fade_level = 5000.0f;
    pause_key_action();
    EXPECT_EQ(menu_open, 1);
    frames(26);
    point(900, 650);
    click();
    // Item 3 at (900, 650) is the quit item: the scene fades at -2, and the music fades out with
    // nothing pending to follow it.
    EXPECT_EQ(menu_hover, 3);
    EXPECT_EQ(level_phase, phase_quitting);
    EXPECT_EQ(scene_fade_step, -2);
    EXPECT_EQ(audio::music_pending, -1);
    EXPECT_FLOAT_EQ(audio::music_fade_step, -50.0f);
    EXPECT_EQ(files::total_steps[2], 30u);
    // It fades out and closes; the level runs on behind it.
    frames(26);
    EXPECT_EQ(menu_open, 0);
}

TEST_F(LevelMenus, ADeathTurnsThePauseMenuIntoTheDeathMenu)
{
    pause_key_action();
    frames(26);
    point(900, 450);
    frames(1);
    EXPECT_EQ(menu_hover, 1);
    level::character_dead = 1;
    record::clear();
    frames(1);
    // The pause background (source top 0) gives way to the death background (source top 450) in
    // the very next frame, with the menu left open.
    EXPECT_EQ(drawn("src=0,450,430,900"), 1);
    EXPECT_EQ(drawn("src=0,0,430,450"), 0);
    // Esc does nothing while a character lies dead.
    pause_key_action();
    // The fade step is still the opening one, so the key did not start a close.
    EXPECT_EQ(menu_fade_step, menu_step);
}

TEST_F(LevelMenus, TheVolumeSlidersFollowTheDragClampedAndAreSavedOnClose)
{
    files::music_slider = 50;
    files::sound_slider = 0;
    volume_key_action();
    frames(26);
    ASSERT_EQ(volume_panel_alpha, 255);
    // Worked numbers: a press at y 500 sets 45, y 100 clamps to 0 and y 900 clamps to 180,
    // whatever the x once the drag has begun.
    point(880, 500);
    shell::mouse_left_down = 1;
    frames(1);
    EXPECT_EQ(music_drag, 1);
    EXPECT_EQ(files::music_slider, 45);
    point(2000, 100);  // the knob follows outside the grab zone
    frames(1);
    EXPECT_EQ(files::music_slider, 0);
    point(880, 900);
    frames(1);
    EXPECT_EQ(files::music_slider, 180);
    record::clear();
    frames(1);
    // At 180 the knob is drawn once, at (859, 627).
    EXPECT_EQ(drawn("src=558,868,608,888 centre=0,0 pos=859,627"), 1);
    shell::mouse_left_down = 0;
    frames(1);
    EXPECT_EQ(music_drag, 0);

    // A press beside both zones drags nothing.
    screens::mouse_latch = 0;
    point(950, 500);
    click();
    EXPECT_EQ(music_drag + sound_drag, 0);

    // Closing the panel saves the sliders: the value is zeroed in memory and load_settings brings
    // back 180.
    volume_key_action();
    EXPECT_EQ(volume_panel_fade_step, -menu_step);
    files::music_slider = 0;
    files::load_settings();
    EXPECT_EQ(files::music_slider, 180);
}

TEST_F(LevelMenus, TheCompletionMessageHoldsWhileTheSceneFadesOut)
{
    pause_key_action();
    frames(5);
    help_open = 1;
    help_fade_step = 6;
    level_phase = phase_completed;
    show_level_message(message_completed, 200);
    frames(1);
    // The completion closes the open pause menu and help panel at once, each fading out at its own
    // step.
    EXPECT_EQ(menu_fade_step, -menu_step);
    EXPECT_EQ(help_fade_step, -6);
    frames(198);
    // After 199 frames the scene has not started fading; it starts on the 200th, the message's
    // duration.
    EXPECT_EQ(scene_fade_step, 0);
    record::clear();
    frames(1);
    EXPECT_EQ(scene_fade_step, -2);
    EXPECT_EQ(level_message.alpha, 255);
    EXPECT_EQ(drawn("src=0,840,665,980 centre=0,0 pos=635,480 colour=FFFFFFFF"), 1);
    // With the scene at alpha 100 the message is drawn in colour FF646464, where 0x64 is 100, so
    // it darkens with the scene while it stays shown.
    scene_alpha = 100;
    record::clear();
    frames(30);
    EXPECT_EQ(level_message.shown, 1);
    EXPECT_EQ(drawn("colour=FF646464"), 30);
}

TEST_F(LevelMenus, SaveAndLoadMessagesAndTheirPictures)
{
    using enum slot_outcome;
    struct slot_case {
        int request;
        slot_outcome outcome;
        int id, duration, sample;
    };
    // Each row maps a request and its outcome to the message id, duration and sound expected, for
    // example request 9 done gives id 9 for 40 frames with sound 27, and a failed save of request
    // 7 gives id 23.
    const slot_case cases[] = {
        {5, done, 5, 100, 26},        {8, slot_used, 16, 100, 28},  {6, slot_empty, 18, 100, 28},
        {9, done, 9, 40, 27},         {12, slot_empty, 20, 100, 28}, {7, save_failed, 23, 100, 28},
    };
    for (const slot_case& c : cases) {
        SCOPED_TRACE(c.request);
        record::clear();
        show_slot_message(c.request, c.outcome);
        EXPECT_EQ(level_message.id, c.id);
        EXPECT_EQ(level_message.duration, c.duration);
        EXPECT_TRUE(played(c.sample));
    }
    // Message 14 lies in the left column at top 700, and 19 in the right column at top 980.
    source_rect r = message_picture(14);
    EXPECT_EQ(r.top, 700);
    EXPECT_EQ(r.right, 665);
    r = message_picture(19);
    EXPECT_EQ(r.left, 665);
    EXPECT_EQ(r.top, 980);
    // The position not saved: a row of its own below the others.
    r = message_picture(22);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 1400);
    EXPECT_EQ(r.bottom, 1540);
    // Message 25 gets an empty rectangle, right edge 0.
    EXPECT_EQ(message_picture(25).right, 0);

    // Message 3 runs its fade and draws nothing; in play it fades at its duration.
    show_level_message(3, 100);
    record::clear();
    frames(100);
    // Message 3 draws nothing but still runs its timing: its fade-out starts at frame 100 and 26
    // more frames end it.
    EXPECT_EQ(record::count("gfx.draw "), 0);
    EXPECT_EQ(level_message.fade_step, -menu_step);
    frames(26);
    EXPECT_EQ(level_message.shown, 0);
}

// The not-saved rows lie below the 1260 rows of a message picture of the
// usual size. A picture without them has the message written in its box, in
// the message's colours and for its time; one that holds them draws them.
TEST_F(LevelMenus, AFailedSaveIsReadableWhetherOrNotThePictureHoldsItsRows)
{
    struct picture_case {
        int height;
        uint8_t language;
        const char* text;  // null: the picture is drawn
    };
    const picture_case cases[] = {
        {1260, 0, "Position could not be saved in slot 2"},
        {1260, 1, "Pozici se nepoda\u0159ilo ulo\u017Eit do slotu 2"},
        {1540, 0, nullptr},
    };
    for (const picture_case& c : cases) {
        SCOPED_TRACE(c.height);
        // A 1260-high texture ends above the not-saved row at 1400 to 1540, so the text path is
        // taken; a 1540-high one holds the row.
        ginfo_texture.texture = gfx::texture_create(1330, c.height, false);
        files::language = c.language;
        show_slot_message(6, slot_outcome::save_failed);
        record::clear();
        frames(1);
        const std::string text = record::find("gfx.font_draw");
        if (!c.text) {
            // Alpha 0A is the first frame of the fade-in, at 10.
            EXPECT_EQ(drawn("src=0,1400,665,1540 centre=0,0 pos=635,480 colour=0AFFFFFF"), 1);
            EXPECT_EQ(text, "");
        } else {
            EXPECT_EQ(drawn("src=0,1400,665,1540"), 0);
            // A black shadow, then the text, both fading in with the message.
            EXPECT_EQ(record::count("gfx.font_draw"), 2);
            EXPECT_NE(text.find("colour=0A000000"), std::string::npos) << text;
            const std::string shown = record::lines().back();
            EXPECT_NE(shown.find("colour=0AFFFFFF text=" + std::string(c.text)), std::string::npos) << shown;
            // Inside the message's box, (635, 480)-(1300, 620).
            int x = 0, y = 0, height = 0;
            // %*d skips the sprite id, so a count of 3 means the height and both coordinates were
            // read.
            ASSERT_EQ(sscanf(shown.c_str(), "gfx.font_draw face=ZELFONT_01 height=%d sprite=%*d pos=%d,%d", &height, &x,
                             &y),
                      3)
                << shown;
            // Width is estimated at 0.45 of the height per character, truncated: a height of 30
            // gives 13 a character, so the 37 characters of the English text take 481 pixels.
            const int width = static_cast<int>(std::string(c.text).size()) * static_cast<int>(height * 0.45f);
            EXPECT_GT(x, 635);
            EXPECT_LT(x + width, 1300);
            EXPECT_GT(y, 480);
            EXPECT_LT(y + height, 620);
        }
        // Full for its time, darkened with the scene, then gone.
        scene_alpha = 100;
        frames(98);
        record::clear();
        frames(1);
        // 1 + 98 + 1 frames at scene alpha 100 still show the message, darkened to FF646464.
        EXPECT_NE(record::lines().back().find("colour=FF646464"), std::string::npos) << record::lines().back();
        scene_alpha = 255;
        frames(26);
        record::clear();
        frames(1);
        EXPECT_EQ(level_message.shown, 0);
        EXPECT_EQ(record::count("gfx.font_draw") + record::count("gfx.draw"), 0);
        // Released and nulled so the next case builds its own texture of its own height.
        gfx::texture_release(ginfo_texture.texture);
        ginfo_texture.texture = nullptr;
    }
    // Set back to 0 so later tests see the default language.
    files::language = 0;
}

}  // namespace
