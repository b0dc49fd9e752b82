/*
 * Runs main_menu_screen frame by frame against the recording back end and checks the menu's
 * behaviour: hit zones, hover and click handling, the language switch, Play's route into a level,
 * entry effects, birds, the river splash and the cover fade. MainMenuTest puts the menu in its
 * entry state after a first start and the layout setup. over_item aims at the centre of an item's
 * rectangle for the current language, and click() wraps one frame in a press and a release. A
 * second fixture runs the whole program with a clock hook that clicks Quit. A third checks the
 * single wait-sign frame that frame_dispatch draws when Play starts a level.
 */
#include "screens/main_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/current_level.h"
#include "core/screen_state.h"
#include "files/settings.h"
#include "files/texture_cache.h"
#include "frame/level_frame.h"
#include "screens/book_screen.h"
#include "tests/screens/screen_fixture.h"
#include "tests/support/pictures.h"

namespace {

using namespace screens;

// Pictures are left pending, the cover is clear, nothing is pending and the entry flag is set, so
// the first frame() runs the menu's entry code.
class MainMenuTest : public test_support::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        first_start(3);
        init_menu_layout();
        menu_pictures_pending = 1;
        menu_cover_alpha = 0;
        menu_play_pending = menu_quit_pending = 0;
        shell::game_state = shell::state_main_menu;
        shell::state_entered = 1;
    }
    static void frame() { main_menu_screen(); }
    static void frames(int n)
    {
        for (int i = 0; i < n; i++) main_menu_screen();
    }
    // A point well inside item i in the current language.
    static void over_item(int i)
    {
        const menu_rect& r = main_menu_items[files::language][i];
        move_mouse((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    static void click()
    {
        press_left(true);
        frame();
        press_left(false);
    }
    // Gives the 800-wide, 75-high source rectangle of highlight row i; for example, row 2 gives
    // "0,150,800,225". The buffer is static, so each call overwrites the previous result.
    static const char* highlight_source(int i)
    {
        static char s[64];
        snprintf(s, sizeof s, "0,%d,800,%d", 75 * i, 75 * (i + 1));
        return s;
    }
};

// Each row spans 291 + 75 i to 365 + 75 i; edges are outside (strict test).
TEST_F(MainMenuTest, HitZonesInBothLanguages)
{
    struct row {
        int en_left, en_right, cz_left, cz_right;
    } rows[10] = {{660, 1260, 550, 1370}, {645, 1280, 650, 1280}, {810, 1120, 850, 1080}, {850, 1080, 840, 1090},
                  {775, 1160, 700, 1230}, {675, 1260, 700, 1230}, {745, 1180, 750, 1180}, {860, 1060, 790, 1130},
                  {820, 1100, 850, 1080}, {860, 1060, 850, 1080}};
    // Rows 0 and 1 hit only when an account exists, so one is created first.
    ASSERT_TRUE(create("PLAYER1"));
    for (uint8_t lang : {0, 1}) {
        files::language = lang;
        for (int i = 0; i < 10; i++) {
            int left = lang ? rows[i].cz_left : rows[i].en_left, right = lang ? rows[i].cz_right : rows[i].en_right;
            int top = 291 + 75 * i, bottom = 365 + 75 * i;
            // Worked case: English row 0 spans 660..1260 across and 291..365 down. Points 661,292
            // and 1259,364 hit it, while x 660 and x 1260 miss.
            EXPECT_EQ(menu_item_at(left + 1, top + 1), i) << int(lang) << " " << i;
            EXPECT_EQ(menu_item_at(right - 1, bottom - 1), i) << int(lang) << " " << i;
            EXPECT_EQ(menu_item_at(left, top + 5), no_menu_item) << int(lang) << " " << i;
            EXPECT_EQ(menu_item_at(right, top + 5), no_menu_item) << int(lang) << " " << i;
        }
        // Between two rows lie two rows of nothing.
        EXPECT_EQ(menu_item_at(900, 364), 0);
        // Row 0's bottom edge 365 and row 1's top edge 366 both fail the strict test, so 364 is
        // the last y of row 0 and 367 the first of row 1.
        EXPECT_EQ(menu_item_at(900, 365), no_menu_item);
        EXPECT_EQ(menu_item_at(900, 366), no_menu_item);
        EXPECT_EQ(menu_item_at(900, 367), 1);
    }
    // Czech Play is wider than English Play.
    files::language = 1;
    // x 600 lies between the Czech left edge 550 and the English left edge 660.
    EXPECT_EQ(menu_item_at(600, 320), 0);
    files::language = 0;
    EXPECT_EQ(menu_item_at(600, 320), no_menu_item);
    // The item strip starts at 562,297 with rows 75 apart, so item 3 is drawn at 562,522.
    EXPECT_EQ(menu_item_strip.x, 562);
    EXPECT_EQ(menu_item_strip.y, 297);
    EXPECT_EQ(menu_item_strip.row_height, 75);
}

// Without an account, rows 0 and 1 act as empty space: no highlight, no sounds, no state change.
// There is only the size-50 ripple that any press makes.
TEST_F(MainMenuTest, WithoutAccountPlayAndEpisodesAreDeadSpace)
{
    ASSERT_FALSE(files::logged_in);
    frame();
    for (int i : {0, 1}) {
        over_item(i);
        record::clear();
        press_left(true);
        frame();
        press_left(false);
        EXPECT_EQ(draws_of(highlight_source(i)), 0) << i;
        EXPECT_EQ(plays(118), 0) << "no hover sound";
        EXPECT_EQ(plays(1), 0) << "no click sound";
        EXPECT_EQ(shell::game_state, shell::state_main_menu);
        EXPECT_EQ(menu_play_pending, 0);
        EXPECT_EQ(click_ripple.size, 50) << "a press on empty space still ripples";
        frame();
    }
}

// The item under the mouse on the entry frame is highlighted but makes no sound. Moving onto
// another item plays slot 118 once at volume 200/255. Leaving and coming back plays it again.
TEST_F(MainMenuTest, HoverSoundsOncePerEntryButNotForTheItemUnderTheMouseAtEntry)
{
    over_item(item_settings);
    frame();
    EXPECT_EQ(menu_hovered_item, item_settings);
    EXPECT_EQ(plays(118), 0);
    EXPECT_EQ(draws_of(highlight_source(item_settings)), 1);
    frames(30);
    EXPECT_EQ(plays(118), 0);

    over_item(item_book);
    record::clear();
    frame();
    EXPECT_EQ(plays(118), 1);
    EXPECT_NEAR(last_volume(118), 200 / 255.0, 1e-5);
    // The zoom copy starts at 128 through menu_sprite; the pulse restarts at
    // 150 and is drawn from the next frame.
    EXPECT_NE(draw_line_of(highlight_source(item_book)).find("pos=562,522 "), std::string::npos);
    EXPECT_EQ(menu_zoom_item, item_book);
    // From the start values 128 and 150, one frame has already stepped the zoom alpha down by 4
    // and the highlight alpha up by 6.
    EXPECT_EQ(menu_zoom_alpha, 124);
    EXPECT_EQ(menu_highlight_alpha, 156);
    record::clear();
    frame();
    std::string highlight = draw_line_of(highlight_source(item_book));
    // 9C in the colour is 156, the highlight alpha reached in the previous frame.
    EXPECT_NE(highlight.find("pos=562,522 colour=9CFFFFFF"), std::string::npos) << highlight;
    frames(4);
    EXPECT_EQ(plays(118), 0) << "staying on the item is silent";

    move_mouse(100, 100);
    frame();
    EXPECT_EQ(menu_hovered_item, no_menu_item);
    over_item(item_book);
    frame();
    EXPECT_EQ(plays(118), 1);
}

// A press acts in the frame the button goes down: it plays slot 1 at 100/255 and sets the target
// state. After returning to the menu with the button still held, nothing acts until the button is
// released and mouse_latch drops to 0.
TEST_F(MainMenuTest, OneClickOneActionAndHeldButtonDoesNotActOnTheNextScreen)
{
    frame();
    over_item(item_settings);
    press_left(true);
    frame();
    EXPECT_EQ(shell::game_state, shell::state_settings);
    EXPECT_EQ(shell::state_entered, 1u);
    EXPECT_EQ(plays(1), 1);
    EXPECT_NEAR(last_volume(1), 100 / 255.0, 1e-5);
    // Straight back to the menu with the button still held over an item.
    shell::game_state = shell::state_main_menu;
    over_item(item_story);
    frames(3);
    EXPECT_EQ(shell::game_state, shell::state_main_menu);
    press_left(false);
    frame();
    EXPECT_EQ(mouse_latch, 0);

    struct target {
        int item;
        uint8_t state;
    } targets[] = {{item_login, shell::state_login},           {item_book, shell::state_book},
                   {item_best_results, shell::state_best_results}, {item_picture_help, shell::state_picture_help},
                   {item_story, shell::state_text_scroll}};
    for (const target& t : targets) {
        shell::game_state = shell::state_main_menu;
        // Seeded with 7 so the Book case shows that the click writes 2 into it.
        book_return_state = 7;
        over_item(t.item);
        click();
        frame();
        EXPECT_EQ(shell::game_state, t.state) << t.item;
        if (t.item == item_book) {
            EXPECT_EQ(book_return_state, 2);
        }
    }
}

// Clicking Language flips files::language and immediately writes the settings file, with the
// language in byte 0. The Czech pictures and the Czech hit table both take effect on the next
// frame.
TEST_F(MainMenuTest, LanguageSwitchSavesTheSettingsAndSwapsPicturesAndZonesTogether)
{
    frame();
    over_item(item_language);
    click();
    EXPECT_EQ(files::language, 1);
    EXPECT_EQ(test_support::read_file("data/opdata/setting.vkd").at(0), 1) << "saved at once";
    // The swap happens on the next frame: pictures and hit table together.
    record::clear();
    move_mouse(600, 320);  // Czech-only part of Play: not hit, no account
    frame();
    // These loads fail in the test folder, but the logged paths show that the _cz pictures were
    // requested.
    EXPECT_EQ(record::count("gfx.texture_from_file failed path=data\\graphic\\mainscr_cz.vkg"), 1);
    EXPECT_EQ(record::count("gfx.texture_from_file failed path=data\\graphic\\menup_cz.vkg"), 1);
    ASSERT_TRUE(create("PLAYER1"));
    frame();
    // Once the account exists, the same point hits Play, which shows the Czech table is in force.
    EXPECT_EQ(menu_hovered_item, item_play);

    over_item(item_language);
    click();
    EXPECT_EQ(files::language, 0);
    EXPECT_EQ(test_support::read_file("data/opdata/setting.vkd").at(0), 0);
}

// Play sets menu_play_pending and starts a music fade-out with step -2, and clicks during the fade
// are ignored. After the fade, position 11 opens the book at episode 2, level 0. Positions 12 and
// 30 go to play with the wait-sign request, at episode 2 level 1 and episode 3 level 9.
TEST_F(MainMenuTest, PlayOpensTheBookForAnEpisodesFirstLevelElsePlaysAfterTheWaitSign)
{
    struct tcase {
        int32_t position;
        uint8_t state;
        int32_t episode, index;
    } cases[] = {{11, shell::state_book, 2, 0}, {12, shell::state_play, 2, 1}, {30, shell::state_play, 3, 9}};
    ASSERT_TRUE(create("PLAYER1"));
    for (const tcase& c : cases) {
        record::clear();
        shell::init_frame_dispatch();
        shell::game_state = shell::state_main_menu;
        book_return_state = 2;
        files::campaign_position = c.position;
        audio::music_fade_level = 100;
        frame();
        over_item(item_play);
        click();
        EXPECT_EQ(menu_play_pending, 1);
        EXPECT_EQ(audio::music_pending, -1);
        EXPECT_FLOAT_EQ(audio::music_fade_step, -2.0f);
        // Clicks during the fade do nothing.
        over_item(item_settings);
        press_left(true);
        // After the click frame and 69 more frames, menu_close_countdown is 1, and slot 1 has
        // played only for Play.
        frames(69);
        press_left(false);
        EXPECT_EQ(shell::game_state, shell::state_main_menu);
        EXPECT_EQ(menu_close_countdown, 1);
        EXPECT_EQ(plays(1), 1);
        // This frame brings brightness to 0 while staying on the menu. The frame after it stops
        // the stream and changes state.
        frame();
        EXPECT_EQ(menu_brightness, 0);
        EXPECT_EQ(shell::game_state, shell::state_main_menu);
        audio::music_last_unmarked = 0;  // a track is playing
        record::clear();
        frame();
        EXPECT_EQ(record::count("snd.stream_stop"), 1) << "the music is stopped";
        EXPECT_EQ(audio::music_last_unmarked, -1);
        EXPECT_EQ(shell::game_state, c.state) << c.position;
        EXPECT_EQ(level::selected_episode, c.episode);
        EXPECT_EQ(level::level_index, c.index);
        EXPECT_EQ(level::level_load_pending, 1);
        EXPECT_EQ(shell::state_entered, 1u);
        if (c.state == shell::state_book) {
            EXPECT_EQ(book_return_state, 1);
            // Opening the book sets the return state to 1 and requests no loading sign.
            EXPECT_EQ(shell::loading_request, 0);
        } else {
            EXPECT_EQ(shell::play_entered, 1);
            EXPECT_EQ(shell::loading_request, shell::loading_request_wait_sign);
        }
    }
}

TEST_F(MainMenuTest, PlayWithALevelNumberOutsideTheEpisodesStartsNothing)
{
    ASSERT_TRUE(create("PLAYER1"));
    level::level_load_pending = 0;
    frame();
    // Positions 0, 31 and -5 are refused at the click: slot 35 plays, with no click sound and
    // nothing pending.
    for (int32_t position : {0, 31, -5}) {
        files::campaign_position = position;
        over_item(item_play);
        click();
        frame();
        EXPECT_EQ(menu_play_pending, 0) << position;
        EXPECT_EQ(plays(35), 1) << position;
        EXPECT_EQ(plays(1), 0);
        record::clear();
    }
    // A position that goes bad during the fade returns to the menu.
    files::campaign_position = 5;
    over_item(item_play);
    click();
    files::campaign_position = 99;
    // The click frame plus 71 more reach the frame that would switch state. There the position 99
    // is refused, so the menu stays and brightness goes back to 255 one frame later.
    frames(71);
    EXPECT_EQ(shell::game_state, shell::state_main_menu);
    EXPECT_EQ(level::level_load_pending, 0);
    frame();
    EXPECT_EQ(menu_play_pending, 0);
    EXPECT_EQ(menu_brightness, 255);
}

// Entry releases book_picture_2, which was loaded here from a 4x4 PNG. With music 2 current, it
// asks for music 0 with a fade step of -0.5.
TEST_F(MainMenuTest, EntryReleasesTheBooksSecondPictureAndRequestsTheMenuMusic)
{
    std::vector<uint8_t> png = test_support::make_png(4, 4, 0xFF112233);
    ASSERT_EQ(files::load_texture_from_memory(&book_picture_2, "data\\graphic\\book2.vkg", png.data(), png.size()), 0);
    audio::music_current = 2;
    audio::music_pending = -1;
    frame();
    EXPECT_EQ(book_picture_2.loaded, 0);
    EXPECT_EQ(book_picture_2.texture, nullptr);
    EXPECT_EQ(audio::music_pending, 0);
    EXPECT_FLOAT_EQ(audio::music_fade_step, -0.5f);
}

TEST_F(MainMenuTest, ABirdCanBeHitOncePer180Frames)
{
    frame();
    move_mouse(400, 400);
    auto bird_under_mouse = [] {
        // Places creature 0 at 390,380, under the mouse at 400,400, and creature 1 off screen at x
        // 3000. This is done again before every frame.
        menu_creatures[0] = {400 - 10, 400 - 20, 0};
        menu_creatures[1] = {3000, 100, 0};
    };
    bird_under_mouse();
    click();
    EXPECT_EQ(plays(121), 1);
    // The hit plays slot 121 and sets the cooldown to 179. After 178 more frames it is 1, one more
    // frame takes it to 0, and the next click hits again.
    EXPECT_EQ(creature_cooldown, 179);
    for (int f = 0; f < 178; f++) {
        bird_under_mouse();
        if (f % 2)
            click();
        else
            frame();
    }
    EXPECT_EQ(plays(121), 1);
    EXPECT_EQ(creature_cooldown, 1);
    bird_under_mouse();
    frame();
    bird_under_mouse();
    click();
    EXPECT_EQ(plays(121), 2);
}

TEST_F(MainMenuTest, HeldButtonOnTheRiverSplashesAgainWhenTheLastSplashEnds)
{
    frame();
    int32_t left, right;
    ASSERT_TRUE(river_bounds(1000, &left, &right));
    // At y 1000 the river spans 221..280. A press at 222 starts a splash at 217,990, which is 5
    // left and 10 up of the press, using sheet row 420.
    EXPECT_EQ(left, 221);
    EXPECT_EQ(right, 280);
    move_mouse(left + 1, 1000);
    press_left(true);
    frame();
    EXPECT_EQ(river_splash.frame, 0);
    EXPECT_EQ(river_splash.sheet_row, 420);
    EXPECT_EQ(river_splash.x, left + 1 - 5);
    EXPECT_EQ(river_splash.y, 990);
    // 56 frames at 8 per splash frame reach splash frame 7.
    frames(7 * 8);
    EXPECT_EQ(river_splash.frame, 7);
    EXPECT_EQ(plays(122), 1);
    // 21 splash frames of 8 frames each; the held button starts the next
    // splash in the frame the last one ends.
    frames(21 * 8 - 7 * 8 - 1);
    EXPECT_EQ(river_splash.frame, 20);
    frame();
    EXPECT_EQ(river_splash.frame, 0);
    EXPECT_EQ(river_splash.tick, 0);
    press_left(false);
    frames(21 * 8);
    // After the release the running splash ends at -1 and no new one starts, so slot 122 has
    // played twice in all.
    EXPECT_EQ(river_splash.frame, -1);
    frames(5);
    EXPECT_EQ(river_splash.frame, -1);
    EXPECT_EQ(plays(122), 2);
}

// river_bounds gives the river's edges for each y from 905 to 1079 and returns false outside that
// range. The table samples rows where the outline changes; for example, the left edge jumps from
// 225 at 929 to 200 at 930.
TEST_F(MainMenuTest, RiverOutline)
{
    struct row {
        int y, left, right;
    } rows[] = {{905, 225, 245}, {929, 225, 245}, {930, 200, 245}, {932, 199, 245}, {949, 191, 245},
                {965, 191, 245}, {966, 191, 246}, {971, 192, 251}, {1020, 271, 300}, {1059, 310, 339}, {1079, 310, 359}};
    for (const row& r : rows) {
        int32_t left = 0, right = 0;
        ASSERT_TRUE(river_bounds(r.y, &left, &right)) << r.y;
        EXPECT_EQ(left, r.left) << r.y;
        EXPECT_EQ(right, r.right) << r.y;
    }
    int32_t l, r;
    EXPECT_FALSE(river_bounds(904, &l, &r));
    EXPECT_FALSE(river_bounds(1080, &l, &r));
}

TEST_F(MainMenuTest, CoverFadesTheMenuInFromBlack)
{
    // The cover starts at 255 and is 250 after one frame. Its draw, in colour FFFFFFFF, is the
    // last draw in the log. Sixty more frames take it to 0 or below.
    menu_cover_alpha = 255;
    frame();
    EXPECT_EQ(menu_cover_alpha, 250);
    std::string last;
    for (const std::string& l : record::lines())
        if (l.rfind("gfx.draw ", 0) == 0) last = l;
    EXPECT_NE(last.find("colour=FFFFFFFF"), std::string::npos) << "the cover is drawn last: " << last;
    frames(60);
    EXPECT_LE(menu_cover_alpha, 0);
}

}  // namespace

namespace {

// The whole program: the menu's Quit ends the run through the closing fade,
// the quit message and the normal shutdown.
class MenuQuitTest : public test_support::GameTest {
protected:
    test_support::temp_folder folder;
    void SetUp() override
    {
        GameTest::SetUp();
        test_support::write_key_file();
        // data/opdata has to exist for the settings file that shutdown writes.
        std::filesystem::create_directories("data/opdata");
    }
};

// Makes the hook set up the menu and press Quit only once, the first time it sees the app active.
bool quit_clicked = false;

TEST_F(MenuQuitTest, QuitFadesOutThenEndsThroughShutdown)
{
    quit_clicked = false;
    // Runs on each fake clock read. Once the app is active it enters the main menu and holds the
    // left button at 960,1000. That point is in row 9 (966..1040), inside English Quit's
    // 860..1060.
    sys::set_fake_clock_hook([] {
        test_support::creep_clock();
        if (!shell::app_active || quit_clicked) return;
        quit_clicked = true;
        shell::game_state = shell::state_main_menu;
        shell::state_entered = 1;
        screens::init_menu_layout();
        shell::mouse_x = shell::cursor_x = 960;
        shell::mouse_y = shell::cursor_y = 1000;  // Quit, English
        shell::mouse_left_down = 1;
    });
    EXPECT_EQ(shell::game_main(), 0);
    EXPECT_EQ(screens::menu_quit_pending, 1);
    EXPECT_EQ(record::count("sys.post_quit code=0"), 1);
    EXPECT_EQ(record::count("gfx.device_release"), 1);
    // The fade: the menu drew 70 frames after the click, then posted the quit.
    const auto& lines = record::lines();
    auto quit = std::find(lines.begin(), lines.end(), "sys.post_quit code=0");
    // The click frame plus the 70 fade frames give at least 71 presents before the quit is posted,
    // and only one present follows it.
    EXPECT_GE(std::count(lines.begin(), quit, "gfx.present"), 71);
    EXPECT_EQ(std::count(quit, lines.end(), "gfx.present"), 1) << "the quit message ends the loop";
    EXPECT_EQ(test_support::read_file("data/opdata/setting.vkd").size(), 37u) << "the settings were saved";
    // The plain hook is restored so later tests do not click Quit.
    sys::set_fake_clock_hook(test_support::creep_clock);
}

}  // namespace

namespace {

class WaitSignTest : public test_support::ScreenTest {};

TEST_F(WaitSignTest, OneFrameInPlaceOfTheScreenThatStartedTheLevel)
{
    shell::letterbox_offset = 60;
    shell::game_state = shell::state_play;
    shell::loading_request = shell::loading_request_wait_sign;
    // With the wait-sign request, the first dispatch in state_play makes exactly one draw: the
    // sign at 750,555, inside a main_sprite batch begun with flags 16.
    shell::frame_dispatch();
    EXPECT_EQ(record::count("gfx.draw "), 1);
    EXPECT_EQ(draws_of("930,1380,1350,1470"), 1);
    EXPECT_NE(draw_line_of("930,1380,1350,1470").find("pos=750,555 colour=FFFFFFFF"), std::string::npos);
    EXPECT_EQ(record::count("gfx.sprite_begin sprite=" + std::to_string(gfx::record_gfx::sprite_id(shell::main_sprite)) + " flags=16"), 1);
    // The play handler runs from the next frame; a level already faded in
    // no longer shows the sign.
    frame::scene_alpha = 255;
    record::clear();
    shell::frame_dispatch();
    EXPECT_EQ(draws_of("930,1380,1350,1470"), 0);
}

}  // namespace
