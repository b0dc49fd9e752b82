// The OpenAL back end on OpenAL Soft's loopback device: the mix is rendered
// into memory and measured.
#include <AL/al.h>
#include <AL/alext.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <dirent.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/sound.h"
#include "platform/sound/sound_openal.h"
#include "tests/platform/sound_contract.h"
#include "tests/platform/sound_files.h"

namespace {

constexpr int out_rate = 44100;

using test_support::write_tone;

double rms_of(const std::vector<int16_t>& pcm)
{
    double sum = 0;
    for (int16_t v : pcm) sum += static_cast<double>(v) * v;
    return pcm.empty() ? 0 : std::sqrt(sum / static_cast<double>(pcm.size()));
}

// RMS of the next `frames` frames of the mix.
double render_rms(int frames)
{
    std::vector<int16_t> pcm(static_cast<size_t>(frames) * 2);
    snd::render_loopback(pcm.data(), frames);
    return rms_of(pcm);
}

class OpenalTest : public ::testing::Test {
protected:
    std::string dir;
    std::string wav_22k, wav_looping, ogg_short, ogg_long;
    void SetUp() override
    {
        char templ[] = "/tmp/tessmor-sound-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        dir = templ;
        wav_22k = dir + "/tone22k.wav";
        ogg_short = dir + "/short.ogg";
        ogg_long = dir + "/long.ogg";
        ASSERT_TRUE(write_tone(wav_22k, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 4410, 0.5));  // 0.2 s
        ASSERT_TRUE(write_tone(ogg_short, SF_FORMAT_OGG | SF_FORMAT_VORBIS, out_rate, 4410, 0.5));
        ASSERT_TRUE(write_tone(ogg_long, SF_FORMAT_OGG | SF_FORMAT_VORBIS, out_rate, out_rate * 2, 0.5));
        ASSERT_TRUE(snd::init_loopback(out_rate));
    }
    void TearDown() override
    {
        snd::shutdown();
        std::system(("rm -rf " + dir).c_str());
    }
    snd::channel_id play(snd::sample_id s, float volume, float rate)
    {
        snd::channel_id c = snd::sample_channel(s);
        snd::channel_set_volume(c, volume);
        snd::channel_set_rate(c, rate);
        snd::channel_play(c);
        return c;
    }
};

TEST_F(OpenalTest, VolumeAndGlobalVolumeScaleTheOutput)
{
    snd::sample_id s = snd::sample_load(wav_22k.c_str(), 3, true);
    ASSERT_NE(s, 0u);
    snd::channel_id c = play(s, 1.0f, 22050);
    render_rms(512);  // past the start ramp
    double full = render_rms(2048);
    ASSERT_GT(full, 1000);
    snd::channel_set_volume(c, 0.5f);  // live, on the playing channel
    render_rms(512);
    EXPECT_NEAR(render_rms(2048) / full, 0.5, 0.03);
    snd::set_sample_volume(5000);
    render_rms(512);
    EXPECT_NEAR(render_rms(2048) / full, 0.25, 0.03);
    snd::set_sample_volume(0);
    render_rms(4096);
    EXPECT_LT(render_rms(2048), 1.0);
}

TEST_F(OpenalTest, RateIsAbsolute)
{
    // 0.2 s at the file's own 22,050 Hz; twice that rate ends after 0.1 s.
    snd::sample_id s = snd::sample_load(wav_22k.c_str(), 1, false);
    snd::channel_id fast = play(s, 1.0f, 44100);
    render_rms(out_rate * 8 / 100);
    EXPECT_TRUE(snd::channel_playing(fast));
    render_rms(out_rate * 4 / 100);
    EXPECT_FALSE(snd::channel_playing(fast));

    snd::channel_id normal = play(s, 1.0f, 22050);
    render_rms(out_rate * 15 / 100);
    EXPECT_TRUE(snd::channel_playing(normal));
    render_rms(out_rate * 7 / 100);
    EXPECT_FALSE(snd::channel_playing(normal));
}

TEST_F(OpenalTest, FourthPlayOfThreeChannelsTakesOverTheOldest)
{
    snd::sample_id s = snd::sample_load(wav_22k.c_str(), 3, true);
    snd::channel_id a = play(s, 1.0f, 22050);
    render_rms(64);
    snd::channel_id b = play(s, 1.0f, 22050);
    snd::channel_id c = play(s, 1.0f, 22050);
    snd::channel_id d = play(s, 1.0f, 22050);
    EXPECT_FALSE(snd::channel_playing(a));
    EXPECT_TRUE(snd::channel_playing(b));
    EXPECT_TRUE(snd::channel_playing(c));
    EXPECT_TRUE(snd::channel_playing(d));
    // The stale handle is ignored; the new owner of its source keeps playing.
    snd::channel_set_volume(a, 0.0f);
    render_rms(512);
    EXPECT_GT(render_rms(1024), 1000);
    snd::sample_stop(s);
    EXPECT_FALSE(snd::channel_playing(d));
}

TEST_F(OpenalTest, PauseGivesSilenceAndResumeGoesOn)
{
    snd::sample_id s = snd::sample_load(wav_22k.c_str(), 1, true);
    snd::channel_id c = play(s, 1.0f, 22050);
    render_rms(512);
    snd::pause();
    EXPECT_EQ(render_rms(2048), 0.0);
    EXPECT_TRUE(snd::channel_playing(c));
    snd::resume();
    EXPECT_GT(render_rms(2048), 1000);
}

TEST_F(OpenalTest, LoopingStreamKeepsProducingAfterItsEnd)
{
    // 0.1 s of music, looped; 0.6 s rendered in steps the refill thread keeps up with.
    snd::stream_id st = snd::stream_create(ogg_short.c_str(), true);
    ASSERT_NE(st, 0u);
    snd::stream_play(st);
    render_rms(256);
    // Rendered at about the real rate. A heavily loaded machine may starve the
    // refill thread for a moment, so a few quiet chunks are forgiven; a stream
    // that stopped at its end would be quiet from the sixth chunk on.
    int sounding = 0;
    for (int i = 0; i < 30; i++) {
        if (render_rms(882) > 500) sounding++;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_GE(sounding, 26);
    EXPECT_TRUE(snd::stream_playing(st));
}

TEST_F(OpenalTest, StreamStopsAtItsEndWithoutLoop)
{
    snd::stream_id st = snd::stream_create(ogg_short.c_str(), false);
    snd::stream_play(st);
    for (int i = 0; i < 20; i++) {
        render_rms(882);
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    EXPECT_LT(render_rms(882), 1.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(snd::stream_playing(st));
}

TEST_F(OpenalTest, StreamPlaysOnWhileTheMainThreadSleeps)
{
    // A device thread consumes the mix in real time while this thread sleeps
    // longer than the stream's queued buffers last.
    snd::stream_id st = snd::stream_create(ogg_long.c_str(), false);
    snd::stream_play(st);
    // It takes 25 chunks of 20 ms, however long a loaded machine makes that.
    std::vector<double> levels;
    std::thread device([&] {
        for (int i = 0; i < 25; i++) {
            levels.push_back(render_rms(882));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    device.join();
    // A moment's starvation of the refill thread is forgiven; a stream that
    // stopped while this thread slept would leave most chunks quiet.
    int sounding = 0;
    for (size_t i = 1; i < levels.size(); i++)
        if (levels[i] > 500) sounding++;
    EXPECT_GE(sounding, 22);
}

// Stereo music plays its two channels straight to the two outputs, never
// through the panning (or a listener's forced HRTF) that would smear the left
// channel into the right one on headphones.
TEST_F(OpenalTest, StereoMusicPlaysItsChannelsDirectly)
{
    std::string music = dir + "/left.ogg";
    ASSERT_TRUE(write_tone(music, SF_FORMAT_OGG | SF_FORMAT_VORBIS, out_rate, out_rate, 0.5, 2, true));
    snd::stream_id st = snd::stream_create(music.c_str(), false);
    ALint direct = AL_FALSE;
    alGetSourcei(snd::stream_source(st), AL_DIRECT_CHANNELS_SOFT, &direct);
    EXPECT_EQ(direct, AL_TRUE);
    snd::stream_play(st);
    std::vector<int16_t> pcm(4096 * 2);
    snd::render_loopback(pcm.data(), 1024);  // past the start ramp
    snd::render_loopback(pcm.data(), 4096);
    std::vector<int16_t> left, right;
    for (size_t i = 0; i < pcm.size(); i += 2) {
        left.push_back(pcm[i]);
        right.push_back(pcm[i + 1]);
    }
    ASSERT_GT(rms_of(left), 5000);
    EXPECT_LT(rms_of(right), rms_of(left) / 1000);
}

int open_descriptors_to(const std::string& path)
{
    int n = 0;
    DIR* d = opendir("/proc/self/fd");
    while (dirent* e = readdir(d)) {
        char target[4096];
        std::string link = std::string("/proc/self/fd/") + e->d_name;
        ssize_t len = readlink(link.c_str(), target, sizeof target - 1);
        if (len > 0 && std::string(target, static_cast<size_t>(len)) == path) n++;
    }
    closedir(d);
    return n;
}

TEST_F(OpenalTest, FreeingAStreamClosesItsFile)
{
    snd::stream_id st = snd::stream_create(ogg_long.c_str(), true);
    snd::stream_play(st);
    EXPECT_EQ(open_descriptors_to(ogg_long), 1);
    snd::stream_stop(st);
    snd::stream_free(st);
    EXPECT_EQ(open_descriptors_to(ogg_long), 0);
    EXPECT_FALSE(snd::stream_playing(st));
}

TEST_F(OpenalTest, BadFilesAndStaleHandlesDoNothing)
{
    EXPECT_EQ(snd::sample_load((dir + "/missing.wav").c_str(), 1, false), 0u);
    EXPECT_EQ(snd::stream_create((dir + "/missing.ogg").c_str(), false), 0u);
    snd::sample_id s = snd::sample_load(wav_22k.c_str(), 1, false);
    snd::channel_id c = play(s, 1.0f, 22050);
    snd::sample_free(s);
    EXPECT_FALSE(snd::channel_playing(c));
    EXPECT_EQ(snd::sample_channel(s), 0u);
    // A new sample in the freed record does not answer to the old handles.
    snd::sample_id t = snd::sample_load(wav_22k.c_str(), 1, false);
    EXPECT_NE(t, s);
    EXPECT_FALSE(snd::channel_playing(c));
    play(t, 1.0f, 22050);
    EXPECT_FALSE(snd::channel_playing(c));
}

TEST(OpenalNotStarted, EveryCallIsANoOp)
{
    EXPECT_EQ(snd::sample_load("/nonexistent.wav", 1, false), 0u);
    EXPECT_EQ(snd::sample_channel(1), 0u);
    EXPECT_FALSE(snd::channel_playing(0x10001));
    EXPECT_EQ(snd::stream_create("/nonexistent.ogg", true), 0u);
    snd::set_sample_volume(100);
    snd::pause();
    snd::resume();
    snd::shutdown();
}

}  // namespace

// The channel contract, on the loopback device: channels end only as the mix
// is rendered.
namespace test_support {

namespace {

bool start_loopback() { return snd::init_loopback(out_rate); }

void render_until_ended(snd::channel_id short_one)
{
    for (int i = 0; i < 200 && snd::channel_playing(short_one); i++) render_rms(out_rate / 100);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(OpenAL, SoundChannelContract,
                         ::testing::Values(sound_backend{"openal", start_loopback, render_until_ended}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace test_support
