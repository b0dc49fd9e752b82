// The channel contract that both sound back ends keep: handles, take-over of
// the play that started longest ago, stale handles, the channel limit and
// freeing.
#include "tests/platform/sound_contract.h"

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

namespace test_support {

namespace {

// A 16-bit mono WAV of a tone, written by hand.
void write_wav(const std::string& path, int rate, int frames)
{
    std::vector<uint8_t> b;
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; i++) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    uint32_t data = static_cast<uint32_t>(frames) * 2;
    tag("RIFF");
    put(36 + data, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(static_cast<uint32_t>(rate), 4);
    put(static_cast<uint32_t>(rate) * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(data, 4);
    for (int i = 0; i < frames; i++) put(static_cast<uint16_t>((i % 50 < 25) ? 8000 : -8000), 2);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
}

}  // namespace

void SoundChannelContract::SetUp()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tessmor-sound-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    ASSERT_NE(mkdtemp(buffer.data()), nullptr);
    dir = buffer.data();
    wav = dir + "/tone.wav";
    write_wav(wav, file_rate, file_rate / 5);
    ASSERT_TRUE(GetParam().start());
}

void SoundChannelContract::TearDown()
{
    snd::shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

snd::sample_id SoundChannelContract::load(int max_channels)
{
    return snd::sample_load(wav.c_str(), max_channels, false);
}

snd::channel_id SoundChannelContract::play(snd::sample_id s, float rate)
{
    snd::channel_id c = snd::sample_channel(s);
    snd::channel_set_volume(c, 1.0f);
    snd::channel_set_rate(c, rate);
    snd::channel_play(c);
    return c;
}

namespace {

int playing_count(const std::vector<snd::channel_id>& channels)
{
    int n = 0;
    for (snd::channel_id c : channels) n += snd::channel_playing(c) ? 1 : 0;
    return n;
}

}  // namespace

TEST_P(SoundChannelContract, HandlesNameOneChannelOfOneSample)
{
    snd::sample_id s = load(3), t = load(1);
    ASSERT_NE(s, 0u);
    ASSERT_NE(t, 0u);
    EXPECT_NE(s, t);

    snd::channel_id a = snd::sample_channel(s);
    ASSERT_NE(a, 0u);
    EXPECT_FALSE(snd::channel_playing(a));  // handed out, not started
    snd::channel_play(a);
    EXPECT_TRUE(snd::channel_playing(a));
    snd::channel_play(a);  // goes on
    EXPECT_TRUE(snd::channel_playing(a));
    snd::channel_id b = play(s);
    snd::channel_id u = play(t);
    EXPECT_EQ(std::set<snd::channel_id>({a, b, u}).size(), 3u);
    EXPECT_EQ(playing_count({a, b, u}), 3);

    // Stopping a sample stops its own channels only.
    snd::sample_stop(s);
    EXPECT_FALSE(snd::channel_playing(a));
    EXPECT_FALSE(snd::channel_playing(b));
    EXPECT_TRUE(snd::channel_playing(u));

    // The handle 0 stands for "none" everywhere.
    EXPECT_EQ(snd::sample_channel(0), 0u);
    EXPECT_FALSE(snd::channel_playing(0));
    snd::channel_play(0);
    snd::channel_set_volume(0, 0.5f);
    snd::channel_set_rate(0, 11025);
}

TEST_P(SoundChannelContract, ChannelLimitIsOneToSixteen)
{
    EXPECT_EQ(load(0), 0u);
    EXPECT_EQ(load(17), 0u);
    snd::sample_id s = load(16);
    ASSERT_NE(s, 0u);
    std::vector<snd::channel_id> channels;
    for (int i = 0; i < 16; i++) channels.push_back(play(s));
    EXPECT_EQ(std::set<snd::channel_id>(channels.begin(), channels.end()).size(), 16u);
    EXPECT_EQ(playing_count(channels), 16);
    // A seventeenth play takes one of them over.
    channels.push_back(play(s));
    EXPECT_EQ(playing_count(channels), 16);
    EXPECT_FALSE(snd::channel_playing(channels[0]));
}

TEST_P(SoundChannelContract, TakeOverGoesToThePlayThatStartedLongestAgo)
{
    snd::sample_id s = load(3);
    snd::channel_id a = play(s), b = play(s), c = play(s);
    snd::channel_play(a);  // already playing: keeps its place in the order
    snd::channel_id d = snd::sample_channel(s);
    EXPECT_FALSE(snd::channel_playing(a));
    EXPECT_TRUE(snd::channel_playing(b));
    EXPECT_TRUE(snd::channel_playing(c));
    // The taken-over handle is ignored: it does not start the new owner.
    snd::channel_play(a);
    snd::channel_set_volume(a, 0.0f);
    EXPECT_FALSE(snd::channel_playing(d));
    EXPECT_FALSE(snd::channel_playing(a));
    snd::channel_play(d);

    // Next, b, though d holds the first channel: it goes by age, not place.
    snd::channel_id e = play(s);
    EXPECT_FALSE(snd::channel_playing(b));
    EXPECT_EQ(playing_count({c, d, e}), 3);
    snd::channel_id f = play(s);
    EXPECT_FALSE(snd::channel_playing(c));
    snd::channel_id g = play(s);
    EXPECT_FALSE(snd::channel_playing(d));
    EXPECT_EQ(playing_count({e, f, g}), 3);
}

TEST_P(SoundChannelContract, AChannelThatEndedIsUsedBeforeATakeOver)
{
    snd::sample_id s = load(3);
    snd::channel_id a = play(s);
    snd::channel_id b = play(s, 4 * file_rate);
    snd::channel_id c = play(s);
    GetParam().run_out(b);
    EXPECT_FALSE(snd::channel_playing(b));
    EXPECT_TRUE(snd::channel_playing(a));
    EXPECT_TRUE(snd::channel_playing(c));
    snd::channel_id d = play(s);
    EXPECT_EQ(playing_count({a, c, d}), 3);
    EXPECT_FALSE(snd::channel_playing(b));
}

TEST_P(SoundChannelContract, FreeingMakesEveryHandleOfTheSampleStale)
{
    snd::sample_id s = load(2);
    snd::channel_id a = play(s), b = play(s);
    snd::sample_free(s);
    EXPECT_FALSE(snd::channel_playing(a));
    EXPECT_FALSE(snd::channel_playing(b));
    EXPECT_EQ(snd::sample_channel(s), 0u);
    snd::sample_free(s);  // twice: nothing more happens

    // A new sample may take the freed record; the old handles name none of it.
    snd::sample_id t = load(2);
    ASSERT_NE(t, 0u);
    EXPECT_NE(t, s);
    EXPECT_EQ(snd::sample_channel(s), 0u);
    snd::channel_id x = snd::sample_channel(t);
    snd::channel_id y = snd::sample_channel(t);
    EXPECT_NE(x, a);
    EXPECT_NE(y, b);
    snd::channel_play(a);
    snd::channel_play(b);
    EXPECT_FALSE(snd::channel_playing(x));
    EXPECT_FALSE(snd::channel_playing(y));
    snd::channel_play(x);
    snd::channel_play(y);
    EXPECT_FALSE(snd::channel_playing(a));
    EXPECT_FALSE(snd::channel_playing(b));

    // Shutting the seam down frees everything.
    snd::shutdown();
    EXPECT_FALSE(snd::channel_playing(x));
    EXPECT_EQ(snd::sample_channel(t), 0u);
}

}  // namespace test_support
