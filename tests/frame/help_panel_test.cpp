// The help panel on the recording back end: its fade and auto-close, its
// zoom out of the corner, and what it writes where in both languages.
#include "frame/help_panel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "audio/sound_bank.h"
#include "core/display.h"
#include "core/drawing_objects.h"
#include "core/language.h"
#include "core/level_panels.h"
#include "core/level_phase.h"
#include "core/level_records.h"
#include "files/help_text.h"
#include "files/settings.h"
#include "platform/gfx/gfx_record.h"
#include "platform/record/record_log.h"
#include "tests/support/game_fixture.h"
#include "tests/support/headless_player.h"
#include "tests/support/sample_files.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace frame;

// Fixture that starts every test with a panel just opened: alpha 0 rising by 6 a frame, no
// autoclose frame, hints not yet found, scale 1 and no letterbox offset, with sample 44 written
// and audio started so the closing sound can be counted.
class HelpPanelTest : public test_support::GameTest {
protected:
    test_support::temp_folder folder;

    void SetUp() override
    {
        GameTest::SetUp();
        shell::help_sprite = gfx::sprite_create();
        shell::display_scale = 1.0f;
        shell::letterbox_offset = 0;
        scene_alpha = 255;
        files::language = 0;
        test_support::write_sample_files({44});
        audio::init_audio();
        files::sound_volume = 200;
        help_open = 1;
        help_zoomed = 0;
        help_alpha = 0;
        help_frames = 0;
        help_fade_step = 6;
        help_autoclose = 0;
        help_available = 0;
        level::level_has_help = 0;
        level::collectibles_total = 0;
        level::collectibles_taken = 0;
        // Clears every row so hint rows from an earlier test cannot show up; set_lines fills only
        // the rows it is given.
        std::memset(files::help_lines, 0, sizeof files::help_lines);
        files::help_line_count = 0;
    }
    void TearDown() override
    {
        audio::shutdown_audio();
        audio::audio_ok = 0;
        // Puts the letterbox offset back to 60, the value other frame tests expect after they run.
        shell::letterbox_offset = 60.0f;
        GameTest::TearDown();
    }
    // Copies the rows in order into help_lines and sets the count to how many were passed, so the
    // first row is the title and the rest are hints.
    static void set_lines(std::initializer_list<const char*> rows)
    {
        int k = 0;
        for (const char* r : rows) std::strcpy(files::help_lines[k++], r);
        files::help_line_count = k;
    }
    // Counts recorded font draws whose line contains `what`; rfind at position 0 is a prefix test,
    // so other recorded calls are ignored.
    static int texts(const std::string& what)
    {
        int n = 0;
        for (const std::string& l : record::lines())
            if (l.rfind("gfx.font_draw ", 0) == 0 && l.find(what) != std::string::npos) ++n;
        return n;
    }
    // Steps the fade until the panel reports closed or `limit` steps have run, so a result equal
    // to `limit` means it stayed open.
    static int fades_until_closed(int limit)
    {
        int n = 0;
        while (help_open && n < limit) {
            help_panel_fade();
            ++n;
        }
        return n;
    }
};

// Rising by 6 from 0, 42 steps reach 252 and the 43rd is held at 255; the 200th call overall (43 +
// 156 + 1) is the autoclose frame, which flips the step to -6 and plays sample 44 once; 255
// falling by 6 needs 43 steps to pass 0 and close.
TEST_F(HelpPanelTest, ItOpensIn43FramesAndClosesItselfAtItsAutocloseFrame)
{
    help_autoclose = 200;
    for (int i = 0; i < 42; ++i) help_panel_fade();
    EXPECT_EQ(help_alpha, 252);
    help_panel_fade();
    EXPECT_EQ(help_alpha, 255);
    for (int i = 43; i < 199; ++i) help_panel_fade();
    EXPECT_EQ(help_fade_step, 6);
    EXPECT_EQ(test_support::plays_of(44), 0);
    help_panel_fade();
    EXPECT_EQ(help_fade_step, -6);
    EXPECT_EQ(test_support::plays_of(44), 1);
    EXPECT_EQ(fades_until_closed(100), 43);
    EXPECT_EQ(help_open, 0);

    // With the help object found it stays until it is closed.
    help_open = 1;
    help_alpha = 0;
    help_frames = 0;
    help_fade_step = 6;
    help_autoclose = 0;
    EXPECT_EQ(fades_until_closed(5000), 5000);
}

TEST_F(HelpPanelTest, ItGrowsOutOfTheCornerAndKeepsItsDistanceFromTheLetterbox)
{
    shell::display_scale = 0.5f;
    shell::letterbox_offset = 51;
    help_alpha = 102;  // 0.4 of the way
    record::clear();
    draw_help_panel_step();
    const float f = 102 / 255.0f;
    EXPECT_FLOAT_EQ(help_panel_y, 51 / (f + 0.001f));
    char picture[160];
    snprintf(picture, sizeof picture, "pos=50,%g colour=66FFFFFF xf=0.2,0,0,0.2,0,0", help_panel_y + 40);
    EXPECT_EQ(record::count("gfx.draw "), 1);
    // The second recorded line is the picture's draw; the first is not checked here.
    EXPECT_NE(record::lines()[1].find(picture), std::string::npos) << record::lines()[1];
    EXPECT_EQ(help_zoomed, 0);

    // At full size the scale stays as it was set from then on.
    help_alpha = 255;
    draw_help_panel_step();
    EXPECT_EQ(help_zoomed, 1);
    // After a full-size frame, a frame at alpha 100 still draws at the full 0.5 scale; its colour
    // carries alpha 0x64 = 100 and grey 0x80 from scene alpha 128.
    help_alpha = 100;
    scene_alpha = 128;
    record::clear();
    draw_help_panel_step();
    EXPECT_NE(record::lines()[1].find("colour=64808080 xf=0.5,0,0,0.5,0,0"), std::string::npos) << record::lines()[1];
    EXPECT_EQ(help_zoomed, 0);

    help_open = 0;
    record::clear();
    draw_help_panel_step();
    EXPECT_EQ(record::lines().size(), 0u);
}

TEST_F(HelpPanelTest, TheTitleTheCounterAndTheHintsOnceTheHelpIsFound)
{
    help_alpha = 255;
    help_panel_y = 20.6f;
    set_lines({"Title", "one", "three", ""});
    level::collectibles_total = 3;
    level::collectibles_taken = 1;
    help_available = 1;
    record::clear();
    draw_help_panel();
    // Black at alpha 255 / 1.3; y plus the panel's top cut to an integer.
    // The title in 25 units (12 wide in the recording font), centred on 280.
    EXPECT_EQ(texts("height=25 sprite=" + std::to_string(gfx::record_gfx::sprite_id(shell::help_sprite)) +
                    " pos=250,100 colour=C4000000 text=Title"),
              1);
    // The counter reads taken/total, 1/3 here.
    EXPECT_EQ(texts("height=22 sprite=1 pos=457,380 colour=C4000000 text=1/3"), 1);
    // Four rows read: the block starts at 230 - (3 x 12.5 cut) = 193; the
    // rows are left-aligned at 280 - the widest / 2, 25 apart; the empty
    // last row draws nothing.
    EXPECT_EQ(texts("pos=253,213 colour=C4000000 text=one"), 1);
    EXPECT_EQ(texts("pos=253,238 colour=C4000000 text=three"), 1);
    // Title, counter and the two non-empty hint rows; the empty fourth row adds no draw.
    EXPECT_EQ(record::count("gfx.font_draw "), 4);

    // Ten hints start higher: 240 - 125.
    set_lines({"T", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
    level::collectibles_total = 0;
    record::clear();
    draw_help_panel();
    EXPECT_EQ(texts("pos=275,135 colour=C4000000 text=a"), 1);
    EXPECT_EQ(texts("text=j"), 1);
    // With collectibles_total 0 no text containing a slash is drawn.
    EXPECT_EQ(texts("/"), 0);  // no counter without collectibles
}

TEST_F(HelpPanelTest, BeforeTheHelpIsFoundANoticeInTheLanguageOfTheGame)
{
    struct notice_case {
        uint8_t language, has_help;
        const char* text;
    };
    const notice_case cases[] = {
        {0, 1, "You haven't found any help yet."},
        {0, 0, "Help is not available in this level."},
        {1, 1, "Zatím jsi nenašel žádnou nápovědu."},
        {1, 0, "V tomto levelu není nápověda k dispozici."},
    };
    help_alpha = 130;
    set_lines({"Title", "hidden"});
    for (const notice_case& c : cases) {
        SCOPED_TRACE(c.text);
        files::language = c.language;
        level::level_has_help = c.has_help;
        record::clear();
        draw_help_panel();
        EXPECT_EQ(texts(std::string("text=") + c.text), 1);
        // Centred on 280 at y 220; the recording font is 11 units a character.
        int chars = 0;
        // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so each accented
        // Czech letter counts once when working out the centred x.
        for (const char* p = c.text; *p; ++p) chars += (*p & 0xC0) != 0x80;
        EXPECT_EQ(texts("pos=" + std::to_string(280 - chars * 11 / 2) + ",220 "), 1);
        EXPECT_EQ(texts("text=hidden"), 0);
        // Alpha 0x64 = 100 is the panel alpha 130 divided by 1.3; two drawn texts carry it, and
        // the hint row is hidden until the help is found.
        EXPECT_EQ(texts("colour=64000000"), 2);
    }
}

}  // namespace

namespace {

using test_support::headless_player;

// The panel in the running level: F1 and the help object.
class HelpPanelPlayTest : public test_support::GameTest {
protected:
    test_support::temp_folder folder;
    // Drives whole frames of the running game with chosen keys held.
    headless_player player;

    // Counts recorded lines showing the English not-found notice, one per frame while it is drawn.
    static int notices()
    {
        int n = 0;
        for (const std::string& l : record::lines())
            if (l.find("text=You haven't found any help yet.") != std::string::npos) ++n;
        return n;
    }
};

// The help file gives one entry with a title and two hints, so three lines are loaded once the
// level is entered.
TEST_F(HelpPanelPlayTest, F1ShowsTheNoticeAndClosesItselfThePickUpShowsTheHints)
{
    test_support::level_plan p = test_support::flat_level();
    p.character(0, 5, 10);
    p.static_object(level::kind_help, 8, 11);
    test_support::write_episode(1, {p});
    test_support::write_file(test_support::episode_dir(1) + "hne.vkd",
                             files::make_help_file({{0, "Walk", {"Go right.", "Take the help."}}}, 0x21));
    player.start();
    files::language = 0;
    player.enter_level(1, 0);
    player.hold({}, 60);
    ASSERT_EQ(files::help_line_count, 3);

    player.frame({sys::vk_f1});
    ASSERT_EQ(frame::help_open, 1);
    // Opening with F1 before the help is found sets a 200-frame autoclose.
    EXPECT_EQ(frame::help_autoclose, 200);
    record::clear();
    player.hold({}, 50);
    // The notice is drawn once in each of the 50 frames.
    EXPECT_EQ(notices(), 50);
    EXPECT_EQ(frame::help_alpha, 255);
    // 200 frames after it opened it starts to close by itself.
    player.hold({}, 149);
    EXPECT_EQ(frame::help_fade_step, 6);
    player.frame();
    EXPECT_EQ(frame::help_fade_step, -6);
    player.hold({}, 43);
    EXPECT_EQ(frame::help_open, 0);

    // Walking over the help object opens the panel with the hints.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 200 && !frame::help_available; ++i) player.frame({sys::vk_right});
        return frame::help_available != 0;
    }());
    EXPECT_EQ(frame::help_open, 1);
    // Picking up the help object opens the panel with a longer 600-frame autoclose.
    EXPECT_EQ(frame::help_autoclose, 600);
    record::clear();
    player.hold({}, 50);
    EXPECT_EQ(notices(), 0);
    // Once the help is found, each frame draws two height-22 texts in the help sprite and no
    // notice.
    EXPECT_EQ(record::count("gfx.font_draw face=ZELFONT_03 height=22 sprite=" +
                            std::to_string(gfx::record_gfx::sprite_id(shell::help_sprite))),
              2 * 50);
}

}  // namespace
