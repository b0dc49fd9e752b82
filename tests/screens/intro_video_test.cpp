// The intro video through the frame dispatcher with the fake clock: frames in
// order 45 ms apart, the skip by each key and button, the end in the main
// menu, and damaged video files.
#include "screens/intro_video.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "audio/music.h"
#include "files/intro_video_file.h"
#include "files/settings.h"
#include "platform/gfx/gfx_record.h"
#include "core/error_log.h"
#include "shell/frame_timer.h"
#include "tests/screens/screen_fixture.h"
#include "tests/support/level_fixtures.h"
#include "tests/support/pictures.h"

namespace {

using namespace screens;
using bytes = std::vector<uint8_t>;

constexpr int frame_w = 16, frame_h = 8;

// Frame i of a test video: one colour of its own.
uint32_t frame_colour(int i) { return 0xFF000000u | static_cast<uint32_t>(20 + 20 * i) << 16 | 0x4080u; }

std::vector<bytes> video_frames(int count)
{
    std::vector<bytes> frames;
    for (int i = 0; i < count; ++i) frames.push_back(test_support::make_jpeg(frame_w, frame_h, frame_colour(i)));
    return frames;
}

bool near(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 6) return false;
    return true;
}

// The colour of the frame that the texture holds (its middle pixel).
uint32_t texture_colour()
{
    const std::vector<uint8_t>* px = gfx::record_gfx::texture_pixels(video_texture.texture);
    if (!px || px->empty()) return 0;
    const uint8_t* p = px->data() + (frame_h / 2 * frame_w + frame_w / 2) * 4;
    return static_cast<uint32_t>(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0];
}

class IntroVideoTest : public test_support::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The five fixed tracks in their stored form.
        for (int track = 0; track < 5; ++track) {
            char path[64];
            snprintf(path, sizeof path, "data\\sounds\\q%.2d.vkm", track);
            write_file(path, "VK_MUSIC_FILE and the rest of an Ogg file");
        }
        audio::scan_music_files();
        shell::init_precise_timer(1);
        shell::error_log_used = 0;
        video_open = 0;
        shell::game_state = shell::state_intro_start;
        shell::state_entered = 1;
    }
    void TearDown() override
    {
        release_keys();
        intro_video_close();
        ScreenTest::TearDown();
    }

    static void write_video(const bytes& file) { test_support::write_file("data/graphic/pack5.vkd", file); }

    // One dispatcher frame; returns the fake time it took, in microseconds.
    static int64_t frame()
    {
        uint64_t before = sys::counter();
        shell::frame_dispatch();
        return static_cast<int64_t>((sys::counter() - before) / 1000);
    }
    // Frames until the intro states are left; the number run, or -1.
    static int run_to_menu(int limit = 200)
    {
        for (int n = 1; n <= limit; ++n) {
            frame();
            if (shell::game_state != shell::state_intro_start && shell::game_state != shell::state_intro_frames) return n;
        }
        return -1;
    }
    // The colours the frames were drawn with, in order: the whole picture,
    // at the origin.
    static std::vector<std::string> video_draw_colours()
    {
        std::vector<std::string> out;
        const std::string frame = " src=0,0," + std::to_string(frame_w) + "," + std::to_string(frame_h) + " ";
        for (const std::string& l : record::lines())
            if (l.rfind("gfx.draw", 0) == 0 && l.find(frame) != std::string::npos) {
                size_t at = l.find("colour=") + 7;
                out.push_back(l.substr(at, 8));
            }
        return out;
    }
    void hold_key(int vk)
    {
        sys::record_window::set_key(vk, true);
        held.push_back(vk);
    }
    void release_keys()
    {
        for (int vk : held) sys::record_window::set_key(vk, false);
        held.clear();
        shell::mouse_left_down = shell::mouse_right_down = 0;
    }
    std::vector<int> held;
};

TEST_F(IntroVideoTest, FramesAreShownInOrder45MsApartWithTheIntroMusic)
{
    write_video(files::make_intro_video(video_frames(5)));
    frame();  // state 14: the video opens with frame 0 in the texture
    ASSERT_EQ(shell::game_state, shell::state_intro_frames);
    EXPECT_EQ(video_open, 1);
    EXPECT_TRUE(near(texture_colour(), frame_colour(0)));
    EXPECT_NE(record::find("snd.stream_create path=data\\sounds\\q04.ogg loop=0"), "");
    EXPECT_EQ(audio::music_current, intro_music_track);

    // Each call draws the frame in the texture and decodes the next one.
    for (int i = 1; i < 5; ++i) {
        int64_t us = frame();
        EXPECT_GE(us, 45000) << i;
        EXPECT_LT(us, 46000) << i;
        ASSERT_EQ(shell::game_state, shell::state_intro_frames) << i;
        EXPECT_TRUE(near(texture_colour(), frame_colour(i))) << i;
    }
    record::clear();
    frame();  // draws frame 4, the last, and ends
    EXPECT_EQ(video_draw_colours(), std::vector<std::string>{"FFFFFFFF"});
    EXPECT_EQ(shell::game_state, shell::state_main_menu);
    EXPECT_EQ(shell::state_entered, 1u) << "the menu initialises itself";
    EXPECT_EQ(video_open, 0);
    EXPECT_EQ(video_texture.texture, nullptr);
    EXPECT_EQ(video_file, -1);
    EXPECT_NE(record::find("snd.stream_free"), "") << "the intro music stops";
    EXPECT_EQ(shell::error_log_used, 0);
}

TEST_F(IntroVideoTest, AOneFrameVideoShowsItsFrameOnceThenTheMenu)
{
    write_video(files::make_intro_video(video_frames(1)));
    frame();
    record::clear();
    frame();
    EXPECT_EQ(video_draw_colours().size(), 1u);
    EXPECT_EQ(shell::game_state, shell::state_main_menu);
    EXPECT_EQ(shell::error_log_used, 0);
}

// Esc, Space, Enter or either button fades the picture from 245 down by 10
// a frame and the music over 25 frames; the menu follows when it is dark.
TEST_F(IntroVideoTest, EachKeyAndButtonFadesTheVideoOutIntoTheMenu)
{
    write_video(files::make_intro_video(video_frames(60)));
    // A key, or 0 with the button to hold.
    const struct {
        int vk;
        uint8_t* button;
    } presses[] = {{sys::vk_escape, nullptr}, {sys::vk_space, nullptr}, {sys::vk_return, nullptr},
                   {0, &shell::mouse_left_down}, {0, &shell::mouse_right_down}};
    for (const auto& press : presses) {
        SCOPED_TRACE(press.vk);
        shell::game_state = shell::state_intro_start;
        frame();
        frame();
        frame();
        if (press.button)
            *press.button = 1;
        else
            hold_key(press.vk);
        record::clear();
        frame();  // drawn at full brightness, then the skip
        EXPECT_EQ(video_alpha, 245);
        EXPECT_EQ(audio::music_pending, -1);
        EXPECT_FLOAT_EQ(audio::music_fade_step, files::music_fade_ceiling / -25.0f);
        release_keys();
        EXPECT_EQ(run_to_menu(), 25);
        std::vector<std::string> colours = video_draw_colours();
        ASSERT_EQ(colours.size(), 26u);
        EXPECT_EQ(colours[0], "FFFFFFFF");
        EXPECT_EQ(colours[1], "FFF5F5F5");
        EXPECT_EQ(colours[25], "FF050505");
        EXPECT_EQ(shell::game_state, shell::state_main_menu);
        EXPECT_EQ(video_open, 0);
    }
}

TEST_F(IntroVideoTest, AKeyHeldFromBeforeSkipsAtOnceAndASkipNearTheEndStopsAtTheLastFrame)
{
    write_video(files::make_intro_video(video_frames(60)));
    hold_key(sys::vk_escape);
    frame();
    frame();
    EXPECT_EQ(video_alpha, 245);
    EXPECT_EQ(run_to_menu(), 25);
    release_keys();

    // Ten frames before the end: the video ends at its last frame, still
    // fading.
    write_video(files::make_intro_video(video_frames(12)));
    shell::game_state = shell::state_intro_start;
    frame();
    frame();
    frame();
    hold_key(sys::vk_space);
    frame();
    release_keys();
    record::clear();
    EXPECT_EQ(run_to_menu(), 9);
    EXPECT_EQ(video_draw_colours().back(), "FFA5A5A5");
    EXPECT_EQ(shell::game_state, shell::state_main_menu);
}

// A video file that cannot be played goes on to the menu with one line in
// the error log, whatever is wrong with it and whenever it shows.
TEST_F(IntroVideoTest, DamagedVideosGoToTheMenuWithOneLogLine)
{
    const std::vector<bytes> frames = video_frames(4);
    const bytes good = files::make_intro_video(frames);
    const size_t table_end = 8 + 4 * 4;
    const size_t frame1 = table_end + frames[0].size(), frame2 = frame1 + frames[1].size();
    auto cut = [&](size_t size) { return bytes(good.begin(), good.begin() + static_cast<long>(size)); };
    auto with_u32 = [&](size_t offset, uint32_t value) {
        bytes b = good;
        test_support::put_i32(b, offset, static_cast<int32_t>(value));
        return b;
    };
    auto garbled = [&](size_t offset) {
        bytes b = good;
        for (size_t i = offset; i < offset + 40; ++i) b[i] = 0x5A;
        return b;
    };
    std::vector<bytes> other_size = frames;
    other_size[2] = test_support::make_jpeg(frame_w * 2, frame_h, frame_colour(2));
    struct damage {
        const char* what;
        bool missing;
        bytes file;
        int frames_drawn;
    };
    const damage cases[] = {
        {"no file", true, {}, 0},
        {"shorter than its header", false, cut(6), 0},
        {"no frames", false, with_u32(0, 0), 0},
        {"frame table past the end", false, with_u32(0, 0x40000000), 0},
        {"largest frame size 0", false, with_u32(4, 0), 0},
        {"largest frame size beyond the file", false, with_u32(4, 0x7FFFFFF0), 0},
        {"first frame above the largest", false, with_u32(8, static_cast<uint32_t>(frames[0].size()) * 100), 0},
        {"file cut in the first frame", false, cut(table_end + 10), 0},
        {"first frame not a picture", false, garbled(table_end), 0},
        {"a later frame of size 0", false, with_u32(16, 0), 2},
        {"file cut in a later frame", false, cut(frame2 + 10), 2},
        {"a later frame that does not decode", false, garbled(frame1), 1},
        {"a later frame of another size", false, files::make_intro_video(other_size), 2},
    };
    for (const damage& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove("data/graphic/pack5.vkd");
        if (!c.missing) write_video(c.file);
        std::remove("ERROR_LOG.dta");
        shell::game_state = shell::state_intro_start;
        record::clear();
        EXPECT_GT(run_to_menu(10), 0);
        EXPECT_EQ(shell::game_state, shell::state_main_menu);
        EXPECT_EQ(static_cast<int>(video_draw_colours().size()), c.frames_drawn);
        EXPECT_EQ(test_support::error_log_lines(), 1) << test_support::error_log_text();
        EXPECT_EQ(video_open, 0);
        EXPECT_EQ(video_texture.texture, nullptr);
        EXPECT_EQ(video_file, -1);
        EXPECT_EQ(audio::music_last_unmarked, -1) << "no music left playing";
    }
}

}  // namespace
