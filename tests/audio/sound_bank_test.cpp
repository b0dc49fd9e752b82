/*
 * Covers the sound bank and the sample-playing routines on the recording back end. init_audio
 * loads every slot from data/sounds with a per-slot instance limit and loop flag, and the loaded
 * handle for a slot is slot + 1. The tests also cover the silent path when the back end fails to
 * start, the distance falloff, the volume and scene-alpha rules, the range checks on slot indexes
 * from level data, the slider-to-volume mapping, the one-shot stop of all samples, and how an
 * object's loudness raises a bucket.
 */
#include "audio/sound_bank.h"

#include <gtest/gtest.h>

#include "audio/music.h"
#include "tests/audio/audio_fixture.h"

namespace {

using test_support::AudioTest;

std::string load_line(int slot) { return record::lines().at(static_cast<size_t>(slot)); }

TEST_F(AudioTest, BankSlotsAreLoadedWithTheirChannelsAndLoopFlags)
{
    snd::record_sound::reset();
    record::clear();
    audio::init_audio();
    // Slots 0 to 177 are loaded.
    ASSERT_EQ(record::count("snd.sample_load"), 178);
    struct row {
        int slot;
        const char* file;
        int max;
        int loop;
    } rows[] = {
        {0, "w000", 3, 0},   {4, "w004", 1, 1},   {14, "w014", 3, 1},  {155, "w155", 3, 1}, {54, "w054", 6, 0},
        {106, "w106", 1, 0}, {174, "w174", 1, 0}, {175, "w175", 1, 1}, {176, "w176", 3, 0}, {177, "w042", 3, 0},
    };
    for (const row& r : rows) {
        char expect[128];
        snprintf(expect, sizeof expect, "snd.sample_load path=data\\sounds\\%s.wav max=%d loop=%d -> %d", r.file, r.max,
                 r.loop, r.slot + 1);
        EXPECT_EQ(load_line(r.slot + 1), expect);  // after "snd.init"
    }
    // Entry 178 is never loaded and stays 0.
    EXPECT_EQ(audio::sound_samples[178], 0u);
    // Slot 177 is a sample of its own, not a second name for slot 42.
    EXPECT_NE(audio::sound_samples[177], audio::sound_samples[42]);
    // With both sliders at 0, init sets the stream and sample volumes once each, at the full
    // 10000.
    EXPECT_EQ(record::count("snd.stream_volume level=10000"), 1);
    EXPECT_EQ(record::count("snd.sample_volume level=10000"), 1);
    EXPECT_EQ(audio::music_current, -1);
    EXPECT_EQ(audio::music_pending, -1);
}

TEST_F(AudioTest, WithoutAudioEverythingIsSilent)
{
    snd::record_sound::set_init_fails(true);
    audio::init_audio();
    // audio_ok stays 0. Playing returns no channel, and the stop and volume calls record nothing,
    // even with level sounds marked active.
    EXPECT_EQ(audio::audio_ok, 0);
    EXPECT_EQ(record::count("snd.sample_load"), 0);
    EXPECT_EQ(audio::play_sound(1), 0u);
    audio::level_sounds_active = 1;
    audio::stop_all_samples();
    audio::apply_sound_volume();
    EXPECT_EQ(record::count("snd.sample_stop"), 0);
    EXPECT_EQ(record::count("snd.sample_volume"), 0);
}

TEST_F(AudioTest, DistanceVolumeFallsByKPercentPerCell)
{
    level::active_character = 1;
    // Pixel 600,300 lies on cell 20,10, with the rows using 30 pixels per cell.
    level::characters[1].px_x = 600;
    level::characters[1].px_y = 300;
    struct row {
        int volume, cell_x, cell_y;
        float k;
        int expect;
    } rows[] = {
        {255, 30, 10, 1.3f, 87 * 255 / 100},  // 10 cells to the right
        {100, 20, 20, 1.3f, 87},              // 10 cells down
        {37, 10, 10, 1.3f, 87 * 37 / 100},    // 10 cells to the left
        {255, 20, 10, 1.3f, 255},             // on the cell
        {255, 20, 10 + 3, 1.5f, 243},         // trunc(95.5 x 2.55)
        {255, 20 + 80, 10, 1.3f, -10},        // beyond 100 / k cells: negative
        {0, 30, 10, 1.3f, 0},
    };
    // The result is sound_volume x (100 - k x cells) / 100 in whole numbers. Ten cells at 1.3
    // leave 87 percent, so 255 gives 221. Eighty cells give -4 percent, which is -10, and that is
    // not clamped.
    for (const row& r : rows) {
        files::sound_volume = r.volume;
        EXPECT_EQ(audio::distance_volume(r.cell_x, r.cell_y, r.k), r.expect) << r.cell_x << "," << r.cell_y;
    }
}

TEST_F(AudioTest, PlaySampleVolumeRules)
{
    struct row {
        uint8_t state;
        int scene_alpha, volume;
        float expect;  // channel volume; -1: nothing plays
    } rows[] = {
        {shell::state_main_menu, 128, 255, 1.0f},
        {shell::state_play, 128, 255, 128 / 255.0f},  // fades with the level picture
        {shell::state_play, 0, 255, 0.0f},            // still started, at 0
        {shell::state_main_menu, 255, 300, 1.0f},
        {shell::state_main_menu, 255, -40, 0.0f},     // negative plays silently
        {shell::state_main_menu, 255, 0, -1.0f},      // 0 plays nothing
    };
    // The volume is divided by 255 and capped at 1. During play it is scaled further by
    // scene_alpha / 255. A negative volume plays at 0, and a volume of 0 opens no channel. Every
    // channel runs at 22050.
    for (const row& r : rows) {
        shell::game_state = r.state;
        frame::scene_alpha = r.scene_alpha;
        snd::channel_id c = audio::play_sound_at_volume(7, r.volume);
        if (r.expect < 0) {
            EXPECT_EQ(c, 0u);
            continue;
        }
        ASSERT_NE(c, 0u) << r.volume;
        EXPECT_FLOAT_EQ(snd::record_sound::channel_volume(c), r.expect) << int(r.state) << " " << r.volume;
        EXPECT_FLOAT_EQ(snd::record_sound::channel_rate(c), 22050.0f);
    }
}

TEST_F(AudioTest, PlayRoutinesPickSlotVolumeAndRate)
{
    files::sound_volume = 102;
    level::active_character = 0;
    level::characters[0].px_x = 0;
    level::characters[0].px_y = 0;
    // play_sound ignores distance here and plays at the global volume, 102 / 255.
    snd::channel_id c = audio::play_sound(106);
    EXPECT_EQ(played_path(), "data\\sounds\\w106.wav");
    EXPECT_FLOAT_EQ(snd::record_sound::channel_volume(c), 102 / 255.0f);
    // Ten cells at k 1.3 leave 87 percent: 87 x 102 / 100 = 88, so the channel plays at 88 / 255,
    // and its rate is the 11025 given.
    c = audio::play_sound_at_cell_freq(12, 10, 0, 11025, 1.3f);
    EXPECT_EQ(played_path(), "data\\sounds\\w012.wav");
    EXPECT_FLOAT_EQ(snd::record_sound::channel_rate(c), 11025.0f);
    EXPECT_FLOAT_EQ(snd::record_sound::channel_volume(c), (87 * 102 / 100) / 255.0f);

    level::episode_env.episode_sample_count = 2;
    // episode_samples hold bank handles directly. Index 1 is given slot 3's handle.
    level::episode_env.episode_samples[1] = audio::sound_samples[3];
    audio::play_episode_sample(1);
    EXPECT_EQ(played_path(), "data\\sounds\\w003.wav");
}

TEST_F(AudioTest, SlotsFromLevelDataOutsideTheirRangePlayNothing)
{
    // The index must be below both the count and the record's 10 entries, so with 12 counted,
    // index 10 is rejected and index 9 plays.
    level::episode_env.episode_sample_count = 12;  // more than the record holds
    for (int i = 0; i < 10; i++) level::episode_env.episode_samples[i] = audio::sound_samples[1];
    EXPECT_EQ(audio::play_sound(-1), 0u);
    EXPECT_EQ(audio::play_sound(200), 0u);
    EXPECT_EQ(audio::play_sound_at_cell(250, 0, 0, 1.0f), 0u);
    EXPECT_EQ(audio::play_episode_sample(-1), 0u);
    EXPECT_EQ(audio::play_episode_sample(10), 0u);
    EXPECT_NE(audio::play_episode_sample(9), 0u);
    level::episode_env.episode_sample_count = 2;
    EXPECT_EQ(audio::play_episode_sample(2), 0u);
    EXPECT_EQ(record::count("snd.play"), 1);
}

TEST_F(AudioTest, SlidersSetTheGlobalVolumes)
{
    struct row {
        int slider, level;
    } rows[] = {{0, 10000}, {90, 5000}, {180, 0}, {60, 6666}, {200, 0}, {-20, 10000}};
    for (const row& r : rows) {
        files::music_slider = r.slider;
        files::sound_slider = r.slider;
        audio::apply_music_volume();
        audio::apply_sound_volume();
        EXPECT_EQ(snd::record_sound::stream_level(), r.level) << r.slider;
        EXPECT_EQ(snd::record_sound::sample_level(), r.level) << r.slider;
    }
}

TEST_F(AudioTest, StopAllSamplesActsOnceWhileLevelSoundsAreActive)
{
    level::episode_env.episode_sample_count = 2;
    // These values are stopped as sample ids, so the stop lines name 901 and 902.
    level::episode_env.episode_samples[0] = 901;
    level::episode_env.episode_samples[1] = 902;
    audio::stop_all_samples();
    EXPECT_EQ(record::count("snd.sample_stop"), 0);
    audio::level_sounds_active = 1;
    audio::stop_all_samples();
    // 178 bank samples plus the 2 episode samples. A third call adds nothing, so the first stop
    // ends the active state.
    EXPECT_EQ(record::count("snd.sample_stop"), 178 + 2);
    EXPECT_EQ(record::count("snd.sample_stop sample=902"), 1);
    audio::stop_all_samples();
    EXPECT_EQ(record::count("snd.sample_stop"), 178 + 2);
}

TEST_F(AudioTest, ObjectLoudnessRaisesTheBucketOfItsClass)
{
    level::active_character = 0;
    level::characters[0].px_x = 300;
    level::characters[0].px_y = 0;
    level::level_object o{};
    // The character is at pixel 300 (cell 10) and the object at cell 0. At the fixture's volume of
    // 255 this gives 221, which goes into bucket params[3].
    o.cell_x = 0;  // 10 cells away
    int32_t b[4] = {0, 0, 300, 0};
    o.params[3] = 1;
    audio::note_object_loudness(o, &b[0], &b[1], &b[2], &b[3]);
    EXPECT_EQ(b[1], 221);
    EXPECT_EQ(audio::last_sound_volume, 221);
    // 221 from the same distance is quieter than the 300 already in bucket 2, so the bucket keeps
    // 300.
    o.params[3] = 2;  // the bucket is already louder
    audio::note_object_loudness(o, &b[0], &b[1], &b[2], &b[3]);
    EXPECT_EQ(b[2], 300);
    o.params[3] = 4;  // no such class
    o.cell_x = 10;
    // Class 4 has no bucket. last_sound_volume keeps 221, although distance 0 would give 255.
    audio::note_object_loudness(o, &b[0], &b[1], &b[2], &b[3]);
    EXPECT_EQ(audio::last_sound_volume, 221);
    o.params[3] = 0;
    o.passive = 1;
    // A passive object leaves its bucket alone.
    audio::note_object_loudness(o, &b[0], &b[1], &b[2], &b[3]);
    EXPECT_EQ(b[0], 0);
}

}  // namespace
