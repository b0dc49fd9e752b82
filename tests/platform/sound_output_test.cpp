// The OpenAL back end on a real output device (OpenAL Soft's null output
// stands in for a sound card): how it starts without one, with headphones,
// and what happens when the device goes away and comes back.
#include <AL/al.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "platform/sound/sound.h"
#include "platform/sound/sound_openal.h"
#include "tests/platform/sound_files.h"
#include "tests/support/temp_folder.h"

namespace {

std::string read_all(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_text(const std::string& path, const char* text) { std::ofstream(path) << text; }

// Waits up to `seconds` for the condition; true when it came.
bool wait_for(const std::function<bool()>& done, int seconds)
{
    for (int i = 0; i < seconds * 100; i++) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

class SoundOutputTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        snd::unplug_output_for_test(false);
        snd::shutdown();
    }
    test_support::temp_folder folder;
    std::string dir = folder.path();
};

// No output reachable: the game runs silent, and says nothing on the terminal
// unless the player chose the driver (then its own messages say why).
// Headphones: the output never mixes through HRTF.
TEST_F(SoundOutputTest, StartWithoutAnOutputIsQuietAndHeadphonesGetNoHrtf)
{
    write_text(dir + "/no-output.conf", "[general]\ndrivers = alsa\n[alsa]\ndevice = tessmor-no-such-device\n");
    write_text(dir + "/headphones.conf", "[general]\nstereo-mode = headphones\n");
    struct row {
        const char* what;
        std::string env;
        const char* out;
        bool quiet;
    };
    const row rows[] = {
        {"no output reachable", "env -u ALSOFT_DRIVERS ALSOFT_CONF=" + dir + "/no-output.conf", "init=0\n", true},
        {"the player chose the driver", "ALSOFT_DRIVERS=alsa ALSOFT_CONF=" + dir + "/no-output.conf", "init=0\n",
         false},
        {"headphones", "ALSOFT_DRIVERS=null ALSOFT_CONF=" + dir + "/headphones.conf", "init=1 hrtf=0\n", true},
    };
    for (const row& r : rows) {
        std::string cmd = r.env + " ASAN_OPTIONS=detect_leaks=0 " + PROBE_PATH + " >" + dir + "/out 2>" + dir + "/err";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << r.what;
        EXPECT_EQ(read_all(dir + "/out"), r.out) << r.what;
        if (r.quiet)
            EXPECT_EQ(read_all(dir + "/err"), "") << r.what;
        else
            EXPECT_NE(read_all(dir + "/err"), "") << r.what;
    }
}

// A device unplugged (a USB headset, a sound server that restarts): the
// music stops refilling instead of spinning, one line says so, and sound
// comes back on a device opened again once one is there.
TEST_F(SoundOutputTest, UnpluggedOutputStopsTheMusicOnceAndComesBack)
{
    const std::string music = dir + "/music.ogg";
    ASSERT_TRUE(test_support::write_tone(music, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 44100 * 2, 0.3, 2));
    ASSERT_TRUE(snd::init(44100));
    snd::set_stream_volume(4000);
    snd::stream_id st = snd::stream_create(music.c_str(), true);
    snd::stream_play(st);
    snd::sample_id effect = snd::sample_load(music.c_str(), 2, false);
    ASSERT_NE(effect, 0u);
    ASSERT_TRUE(wait_for([&] { return snd::stream_chunks_decoded(st) > 6; }, 20));

    testing::internal::CaptureStderr();
    snd::unplug_output_for_test(true);
    ASSERT_TRUE(wait_for([] { return !snd::output_connected(); }, 20));
    long decoded = snd::stream_chunks_decoded(st);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // several looks for a device
    EXPECT_LE(snd::stream_chunks_decoded(st), decoded + 1) << "no refilling while the device is gone";
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    snd::unplug_output_for_test(false);
    ASSERT_TRUE(wait_for([] { return snd::output_connected(); }, 20));
    decoded = snd::stream_chunks_decoded(st);
    EXPECT_TRUE(wait_for([&] { return snd::stream_chunks_decoded(st) > decoded + 4; }, 20)) << "the music goes on";
    EXPECT_TRUE(snd::stream_playing(st));
    ALfloat gain = 0;
    alGetSourcef(snd::stream_source(st), AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.4f) << "the music's volume is kept";
    snd::channel_id c = snd::sample_channel(effect);
    snd::channel_play(c);
    EXPECT_TRUE(snd::channel_playing(c)) << "effects play on the new device";
}

}  // namespace
