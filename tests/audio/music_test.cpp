/*
 * Covers the music tracks, which sit on disk in a stored form: the 13-byte marker followed by the
 * body, in a .vkm file. Starting a track renames it to .ogg and swaps in the Ogg head. Stopping,
 * switching or exiting turns it back, with its access and modify times restored. MusicTest creates
 * six stored tracks, five under data/sounds and one in the first episode's folder, all with fixed
 * times. The fade tests drive music_tick and read the recorded stream level after each tick.
 */
#include "audio/music.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "files/episode_scan.h"
#include "tests/audio/audio_fixture.h"

namespace {

using test_support::AudioTest;

const std::string body = "rest of the stream, unchanged in both forms";
const std::string marker = "VK_MUSIC_FILE";
// Thirteen bytes, the same length as the marker, so the two forms differ only in their head. The
// explicit length keeps the embedded zero bytes.
const std::string ogg_head = std::string("OggS\0\2\0\0\0\0\0\0\0", 13);

std::string read_all(const std::string& path)
{
    // Reads the whole file as binary. A missing file yields an empty string.
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

struct timespec_pair {
    timespec atime, mtime;
};

void set_times(const std::string& path, long sec)
{
    // Distinct nanosecond parts, and a modify time 7 seconds after the access time, show whether
    // the exact old times came back rather than fresh ones.
    timespec t[2] = {{sec, 123456789}, {sec + 7, 987654321}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), t, 0), 0);
}

void expect_times(const std::string& path, long sec)
{
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0) << path;
    EXPECT_EQ(st.st_atim.tv_sec, sec);
    EXPECT_EQ(st.st_atim.tv_nsec, 123456789);
    EXPECT_EQ(st.st_mtim.tv_sec, sec + 7);
    EXPECT_EQ(st.st_mtim.tv_nsec, 987654321);
}

class MusicTest : public AudioTest {
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        // Tracks 0 to 4 live in data/sounds, and track 5 is the first episode's music.
        files::music_track_count = 6;  // one episode
        mkdir("data/episodes/ep_0001", 0755);
        // Every track begins in the stored form with the times from set_times.
        for (int t = 0; t < 5; t++) write_track(stored(t), marker);
        write_track("data/episodes/ep_0001/music.vkm", marker);
    }
    static void write_track(const std::string& path, const std::string& head)
    {
        test_support::write_bytes(path, head + body);
        set_times(path, 1000000000);
    }
    static std::string stored(int track) { return "data/sounds/q0" + std::to_string(track) + ".vkm"; }
    static std::string playable(int track) { return "data/sounds/q0" + std::to_string(track) + ".ogg"; }
    // The stream volume after each of n ticks.
    static std::vector<int> tick(int n)
    {
        std::vector<int> levels;
        for (int i = 0; i < n; i++) {
            audio::music_tick();
            levels.push_back(snd::record_sound::stream_level());
        }
        return levels;
    }
};

TEST_F(MusicTest, PathsOfBothForms)
{
    EXPECT_STREQ(audio::music_ogg_path(3), "data\\sounds\\q03.ogg");
    EXPECT_STREQ(audio::music_scrambled_path(0), "data\\sounds\\q00.vkm");
    // Tracks from 5 on are episode tracks: track 5 maps to ep_0001 and track 16 to ep_0012.
    EXPECT_STREQ(audio::music_ogg_path(5), "data\\episodes\\ep_0001\\music.ogg");
    EXPECT_STREQ(audio::music_scrambled_path(16), "data\\episodes\\ep_0012\\music.vkm");
    // find_music_file returns 1 for the stored form, 0 for the playable form (see after the start
    // below), and -1 when neither exists.
    EXPECT_EQ(audio::find_music_file(0), 1);
    EXPECT_EQ(audio::find_music_file(9), -1);
}

TEST_F(MusicTest, MarkerBytesBothWaysAndTimesKeptThroughPlays)
{
    audio::scan_music_files();
    // The second argument becomes loop=1 in the recorded stream creation.
    audio::start_music(0, true);
    EXPECT_FALSE(exists(stored(0)));
    EXPECT_EQ(read_all(playable(0)), ogg_head + body);
    EXPECT_EQ(record::count("snd.stream_create path=data\\sounds\\q00.ogg loop=1"), 1);
    EXPECT_EQ(audio::find_music_file(0), 0);

    // Switching tracks first turns track 0 back into its stored form, with the original times.
    audio::start_music(5, false);  // the previous track is stored first
    expect_times(stored(0), 1000000000);
    EXPECT_EQ(read_all(stored(0)), marker + body);
    EXPECT_FALSE(exists(playable(0)));
    EXPECT_EQ(read_all("data/episodes/ep_0001/music.ogg"), ogg_head + body);
    EXPECT_EQ(snd::record_sound::open_streams(), 1);

    // Stopping returns both music_current and music_last_unmarked to -1, closes the stream, and
    // stores the episode track as well.
    audio::start_music(0, true);
    audio::stop_music();
    expect_times(stored(0), 1000000000);
    expect_times("data/episodes/ep_0001/music.vkm", 1000000000);
    EXPECT_EQ(audio::music_current, -1);
    EXPECT_EQ(audio::music_last_unmarked, -1);
    EXPECT_EQ(snd::record_sound::open_streams(), 0);
}

TEST_F(MusicTest, PlainOggAtStartIsStoredWithItsOldTimes)
{
    std::remove(stored(1).c_str());
    // Track 1 exists only as a playable file. The scan converts it to the stored form and restores
    // its times.
    write_track(playable(1), ogg_head);
    audio::scan_music_files();
    EXPECT_FALSE(exists(playable(1)));
    expect_times(stored(1), 1000000000);
    EXPECT_EQ(read_all(stored(1)), marker + body);
    EXPECT_EQ(audio::music_unmarked[1], 0);
}

TEST_F(MusicTest, ScanEndsAtTheFirstTrackWithoutAFile)
{
    // Track 2 has neither form, so the scan stops there. Track 3's playable file stays unconverted
    // and its times are never saved.
    std::remove(stored(2).c_str());
    write_track(playable(3), ogg_head);
    std::remove(stored(3).c_str());
    audio::scan_music_files();
    EXPECT_EQ(audio::music_times_saved[1], 1);
    EXPECT_EQ(audio::music_times_saved[3], 0);
    EXPECT_TRUE(exists(playable(3)));  // not reached
}

TEST_F(MusicTest, ExitWhilePlayingLeavesTheStoredForm)
{
    audio::scan_music_files();
    audio::start_music(2, true);
    ASSERT_TRUE(exists(playable(2)));
    // The exit path is a shutdown followed by marking every file, which puts the playing track
    // back in its stored form.
    audio::shutdown_audio();
    audio::mark_all_music_files();
    EXPECT_FALSE(exists(playable(2)));
    expect_times(stored(2), 1000000000);
    EXPECT_EQ(read_all(stored(2)), marker + body);
}

TEST_F(MusicTest, RenameNeverReplacesTheOtherForm)
{
    // Both forms present: the playable one is played and cannot be stored.
    write_track(playable(3), ogg_head);
    audio::scan_music_files();
    // The playable file is played as it is. Storing it on stop would overwrite the existing .vkm,
    // so it is left, and music_unmarked[3] stays at 1.
    audio::start_music(3, true);
    EXPECT_EQ(read_all(stored(3)), marker + body);
    audio::stop_music();
    EXPECT_EQ(read_all(playable(3)), ogg_head + body);  // left as it was, playable
    EXPECT_EQ(read_all(stored(3)), marker + body);
    EXPECT_EQ(audio::music_unmarked[3], 1);  // so the exit tries again

    // A stored file whose playable name is taken by a directory.
    mkdir(playable(4).c_str(), 0755);
    std::string before = read_all(stored(4));
    audio::start_music(4, true);
    EXPECT_EQ(read_all(stored(4)), before);
    EXPECT_EQ(audio::music_current, -1);
    EXPECT_EQ(record::count("snd.stream_create path=data\\sounds\\q04"), 0);
}

TEST_F(MusicTest, ATrackWithoutFilesIsIgnoredAfterTheStop)
{
    audio::scan_music_files();
    audio::start_music(0, true);
    record::clear();
    audio::start_music(1, true);  // made to vanish below
    audio::start_music(0, true);
    std::remove(stored(1).c_str());
    // Track 1 now has no file at all. The request ends the music, leaving no current track and no
    // open stream, while track 0 stays stored.
    audio::start_music(1, true);
    EXPECT_EQ(audio::music_current, -1);
    EXPECT_EQ(snd::record_sound::open_streams(), 0);
    EXPECT_EQ(read_all(stored(0)), marker + body);
}

TEST_F(MusicTest, WithoutAudioStartAndStopTouchNoFile)
{
    // With the back end failing to start, the start leaves every file in its stored form.
    snd::record_sound::set_init_fails(true);
    audio::init_audio();
    audio::scan_music_files();
    audio::start_music(0, true);
    EXPECT_TRUE(exists(stored(0)));
    EXPECT_FALSE(exists(playable(0)));
    EXPECT_EQ(record::count("snd.stream"), 0);
}

TEST_F(MusicTest, RequestingThePlayingTrackWhileFadingOutTurnsTheFadeAround)
{
    audio::scan_music_files();
    audio::start_music(0, true);
    // Requesting another track starts a fade down from the ceiling of 252 by 0.5 per tick: 252 -
    // 300 x 0.5 = 102.
    audio::request_music(1);
    tick(300);
    EXPECT_FLOAT_EQ(audio::music_fade_level, 102.0f);
    // Asking for the playing track reverses the step to +0.5. The level climbs back to 252, where
    // the step returns to 0 and the stream was never recreated.
    audio::request_music(0);
    EXPECT_FLOAT_EQ(audio::music_fade_step, 0.5f);
    tick(400);
    EXPECT_FLOAT_EQ(audio::music_fade_level, 252.0f);
    EXPECT_EQ(audio::music_fade_step, 0.0f);
    EXPECT_EQ(audio::music_current, 0);
    EXPECT_EQ(record::count("snd.stream_create"), 1);  // never restarted
    audio::request_music(0);  // at the ceiling: nothing to do
    EXPECT_EQ(audio::music_fade_step, 0.0f);
}

TEST_F(MusicTest, AnotherTrackFadesOutFromTheCeilingAndSwitchesAtSilence)
{
    audio::scan_music_files();
    audio::start_music(0, true);
    audio::request_music(1);
    // The level after tick n is 252 - 0.5n. Tick 378 reaches 63, still at full volume. Tick 379
    // reaches 62.5 and gives the same 9841 as level 62. Tick 503 reaches 0.5, which gives 0. Tick
    // 504 switches tracks.
    std::vector<int> levels = tick(504);
    EXPECT_EQ(levels[377], 10000);  // frame 378: level 63
    EXPECT_EQ(levels[378], 9841);   // frame 379: level 62.5 drops the volume
    EXPECT_EQ(levels[501], 158);    // level 1
    EXPECT_EQ(levels[502], 0);      // level 0.5
    EXPECT_EQ(audio::music_current, 1);  // frame 504 switched...
    EXPECT_EQ(levels[503], 10000);       // ...to the new track at the full ceiling
    EXPECT_EQ(audio::music_fade_step, 0.0f);
    EXPECT_TRUE(exists(stored(0)));
    EXPECT_TRUE(exists(playable(1)));
}

TEST_F(MusicTest, FadeToSilenceKeepsTheStreamPlayingAtZero)
{
    audio::scan_music_files();
    audio::start_music(0, true);
    // The fade over 50 ticks reaches 0 at tick 50, but the stream keeps playing and track 0 stays
    // current.
    audio::fade_music_to_silence(50);
    std::vector<int> levels = tick(60);
    EXPECT_EQ(levels[49], 0);
    EXPECT_EQ(audio::music_current, 0);
    EXPECT_EQ(record::count("snd.stream_stop"), 0);
}

TEST_F(MusicTest, FadeVolumeFactorAndSlider)
{
    struct row {
        int slider, level, expect;
    } rows[] = {
        {0, 252, 10000}, {0, 63, 10000}, {0, 62, 9841}, {0, 1, 158}, {0, 0, 0},
        {90, 252, 10000}, {90, 62, 4920}, {120, 63, 3333}, {180, 252, 0}, {180, 63, 0}, {180, 10, 0},
    };
    for (const row& r : rows) {
        files::music_slider = r.slider;
        audio::set_music_fade_volume(r.level);
        EXPECT_EQ(snd::record_sound::stream_level(), r.expect) << r.slider << " " << r.level;
    }
}

}  // namespace
