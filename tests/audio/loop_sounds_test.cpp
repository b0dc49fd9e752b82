/*
 * Covers the looping sound controllers on the recording sound back end that AudioTest sets up.
 * Each test calls a starter or setter, then checks three things: which bank file played, via the
 * recorded "snd.play" line; the channel's volume; and the "snd.sample_stop" lines. The fading
 * controllers are table-driven in plain and underwater episodes. The simple controllers run from a
 * value down to zero. The weather loop takes its slot as an argument, and the push sound chooses
 * its sample from the pushed block's subtype and the episode kind.
 */
#include "audio/loop_sounds.h"

#include <gtest/gtest.h>

#include "tests/audio/audio_fixture.h"

namespace {

using test_support::AudioTest;

// Builds the backslash path that the engine's play line carries, with the slot zero-padded to
// three digits, so slot 55 becomes "data\\sounds\\w055.wav". That is the form played_path returns.
std::string bank_path(int slot)
{
    char p[64];
    snprintf(p, sizeof p, "data\\sounds\\w%03d.wav", slot);
    return p;
}

// One row per fading controller. It holds the starter, which takes a loudness from 0 to 255; the
// fade step; the controller's shared state; its bank slot in plain and in underwater episodes; and
// the number of fade calls after which the channel is below 1e-6.
struct fading_case {
    const char* name;
    void (*start)(int32_t);
    void (*fade)();
    audio::fading_loop* state;
    int slot, underwater_slot, frames_to_silence;
};

// Loops 58 and 52 keep one slot in both kinds of episode. Loop 55 fades over 50 calls where the
// others take 5.
const fading_case fading_cases[] = {
    {"58", audio::start_loop_58, audio::fade_loop_58, &audio::loop_58, 58, 58, 5},
    {"52", audio::start_loop_52, audio::fade_loop_52, &audio::loop_52, 52, 52, 5},
    {"55", audio::start_loop_55, audio::fade_loop_55, &audio::loop_55, 55, 175, 50},
    {"31", audio::start_loop_31, audio::fade_loop_31, &audio::loop_31, 31, 146, 5},
    {"84", audio::start_loop_84, audio::fade_loop_84, &audio::loop_84, 84, 147, 5},
    {"103", audio::start_loop_103, audio::fade_loop_103, &audio::loop_103, 103, 148, 5},
    {"119", audio::start_loop_119, audio::fade_loop_119, &audio::loop_119, 119, 149, 5},
    {"14", audio::start_loop_14, audio::fade_loop_14, &audio::loop_14, 14, 155, 5},
    {"16", audio::start_loop_16, audio::fade_loop_16, &audio::loop_16, 16, 156, 5},
};

// Start, re-level, fade to silence and stop, for each fading controller in
// both kinds of episode.
TEST_F(AudioTest, FadingControllersStartReLevelAndFadeOut)
{
    for (int underwater = 0; underwater < 2; underwater++) {
        // The underwater flag is set before any starter runs, because the starter chooses between
        // slot and underwater_slot at that moment.
        level::episode_env.underwater = static_cast<uint8_t>(underwater);
        for (const fading_case& f : fading_cases) {
            SCOPED_TRACE(std::string(f.name) + (underwater ? " underwater" : ""));
            int slot = underwater ? f.underwater_slot : f.slot;
            // The record is cleared per case so that the play and stop counts belong to this
            // controller alone. The previous case ended with channel 0, so the starter plays
            // afresh.
            record::clear();
            for (int i = 0; i < 4; i++) f.start(255);  // the same loudness touches the channel once
            EXPECT_EQ(record::count("snd.play"), 1);
            EXPECT_EQ(played_path(), bank_path(slot));
            snd::channel_id ch = f.state->channel;
            // A different loudness re-levels the open channel without a new play: 100 / 255 is
            // about 0.392.
            f.start(100);
            EXPECT_FLOAT_EQ(snd::record_sound::channel_volume(ch), 100 / 255.0f);
            // Back to full loudness, so the fade below always starts from 1.0.
            f.start(255);

            // The fade flag is raised by hand, and each fade call then lowers the volume by one
            // step.
            f.state->fading = 1;
            int calls = 0;
            // The cap of 100 calls ends the loop even if a controller never drops its channel.
            while (f.state->channel != 0 && calls < 100) {
                f.fade();
                calls++;
                if (calls == f.frames_to_silence) {
                    EXPECT_LT(snd::record_sound::channel_volume(ch), 1e-6f);
                }
                // The call just before silence is left unchecked. Only the calls before it must
                // stay clearly audible.
                if (calls < f.frames_to_silence - 1) {
                    EXPECT_GT(snd::record_sound::channel_volume(ch), 0.01f);
                }
            }
            // Single-precision steps leave a trace above 0 after the last
            // full step: volume 0 on the next call, the stop on the one after.
            EXPECT_EQ(calls, f.frames_to_silence + 2);
            // The bank handle of a slot is slot + 1, so the stop line names sample slot + 1.
            EXPECT_EQ(record::count("snd.sample_stop sample=" + std::to_string(slot + 1)), 1);
            EXPECT_FALSE(snd::channel_playing(ch));
            // Stopping the channel also clears the fading flag.
            EXPECT_EQ(f.state->fading, 0);
            f.fade();  // no channel: nothing
        }
    }
}

TEST_F(AudioTest, StarterDuringAFadeCancelsItOnlyWithANewLoudness)
{
    // After the fade flag is raised, two fade calls below take 1.0 to 0.6. That is a step of 0.2,
    // which matches the 5 calls to silence in the table.
    audio::start_loop_58(255);
    audio::loop_58.fading = 1;
    audio::fade_loop_58();
    audio::start_loop_58(255);  // same loudness: the fade goes on
    EXPECT_EQ(audio::loop_58.fading, 1);
    audio::fade_loop_58();
    EXPECT_NEAR(audio::loop_58.fade_volume, 0.6f, 1e-6f);
    // A new loudness ends the fade and sets both fade_volume and the channel to 200 / 255.
    audio::start_loop_58(200);
    EXPECT_EQ(audio::loop_58.fading, 0);
    EXPECT_FLOAT_EQ(audio::loop_58.fade_volume, 200 / 255.0f);
    EXPECT_FLOAT_EQ(snd::record_sound::channel_volume(audio::loop_58.channel), 200 / 255.0f);
}

TEST_F(AudioTest, SimpleControllersStartReLevelAndStopAtZero)
{
    struct simple_case {
        void (*set)(int32_t);
        audio::simple_loop* state;
        // loop_36b has its own state but plays the same bank slot 36 as loop_36.
        int slot;
    } cases[] = {
        {audio::set_loop_36, &audio::loop_36, 36},   {audio::set_loop_39, &audio::loop_39, 39},
        {audio::set_loop_77, &audio::loop_77, 77},   {audio::set_loop_19, &audio::loop_19, 19},
        {audio::set_loop_37, &audio::loop_37, 37},   {audio::set_loop_83, &audio::loop_83, 83},
        {audio::set_loop_72, &audio::loop_72, 72},   {audio::set_loop_117, &audio::loop_117, 117},
        {audio::set_loop_53, &audio::loop_53, 53},   {audio::set_loop_36b, &audio::loop_36b, 36},
        {audio::set_loop_51, &audio::loop_51, 51},   {audio::set_loop_124, &audio::loop_124, 124},
    };
    for (const simple_case& c : cases) {
        SCOPED_TRACE(c.slot);
        record::clear();
        c.set(120);
        // The repeated value must not start a second channel.
        c.set(120);
        EXPECT_EQ(record::count("snd.play"), 1);
        EXPECT_EQ(played_path(), bank_path(c.slot));
        snd::channel_id ch = c.state->channel;
        c.set(60);
        EXPECT_FLOAT_EQ(snd::record_sound::channel_volume(ch), 60 / 255.0f);
        // Zero stops the channel and clears the stored channel id.
        c.set(0);
        EXPECT_EQ(c.state->channel, 0u);
        EXPECT_FALSE(snd::channel_playing(ch));
        EXPECT_EQ(record::count("snd.sample_stop sample=" + std::to_string(c.slot + 1)), 1);
        // With no channel left, the second zero records no stop. The count stays at 1.
        c.set(0);  // nothing to stop
        EXPECT_EQ(record::count("snd.sample_stop"), 1);
        // Any nonzero value after a stop opens a new channel, which is the second play.
        c.set(90);  // starts afresh
        EXPECT_EQ(record::count("snd.play"), 2);
        // Ends the row silent, so the next row's starter plays again.
        c.set(0);
    }
}

TEST_F(AudioTest, WeatherLoopTakesItsSlotFromSavedStateAndChecksIt)
{
    // The first argument is the loudness and the second is the bank slot.
    audio::set_loop_sample(80, 128);
    EXPECT_EQ(played_path(), bank_path(128));
    audio::set_loop_sample(0, 128);
    EXPECT_EQ(audio::loop_weather.channel, 0u);
    // Slots 200 and -3 lie outside the 0 to 177 bank, so neither plays. The single play counted is
    // the first one.
    audio::set_loop_sample(80, 200);
    audio::set_loop_sample(80, -3);
    EXPECT_EQ(record::count("snd.play"), 1);
}

// Each row gives a subtype, the sprite rectangle's top, and the expected slot in plain and
// underwater episodes. Subtype 5 is split by rect_top: 1133 gives slots 86 and 136, while 1132
// gives 4 and 134. Subtypes 9, 12, 13 and 4 share slots with loops 58, 52 and 55.
TEST_F(AudioTest, PushSoundByBlockSubtype)
{
    struct row {
        int subtype, rect_top, normal, underwater;
    } rows[] = {
        {8, 0, 61, 135}, {14, 0, 61, 135}, {6, 0, 86, 136}, {7, 0, 86, 136},    {11, 0, 86, 136},
        {5, 1133, 86, 136}, {5, 1132, 4, 134}, {2, 0, 4, 134}, {9, 0, 58, 58}, {12, 0, 52, 52},
        {13, 0, 52, 52}, {4, 0, 55, 175},
    };
    // The push sound starts unfaded at the global sound volume, 200 / 255.
    files::sound_volume = 200;
    for (const row& r : rows)
        for (int underwater = 0; underwater < 2; underwater++) {
            SCOPED_TRACE(std::to_string(r.subtype) + (underwater ? " underwater" : ""));
            // The back end is reset and audio re-initialised per row, so no push channel is left
            // over from the row before.
            snd::record_sound::reset();
            audio::init_audio();
            level::episode_env.underwater = static_cast<uint8_t>(underwater);
            level::level_object block{};
            block.kind = 1;
            block.subtype = r.subtype;
            block.sprite_rect.top = r.rect_top;
            record::clear();
            audio::start_push_sound(block);
            EXPECT_EQ(played_path(), bank_path(underwater ? r.underwater : r.normal));
            EXPECT_EQ(audio::push_sound.fading, 0);
            EXPECT_FLOAT_EQ(audio::push_sound.fade_volume, 200 / 255.0f);
        }
}

TEST_F(AudioTest, UnderwaterPushFadeStopsTheThreeUnderwaterSamples)
{
    level::episode_env.underwater = 1;
    level::level_object block{};
    block.kind = 1;
    block.subtype = 8;
    // Slot 135 is the sample chosen for subtype 8 in an underwater episode.
    audio::start_push_sound(block);
    EXPECT_EQ(played_path(), bank_path(135));
    audio::push_sound.fading = 1;
    // At most 10 fade calls are allowed, and the loop stops as soon as the channel is dropped.
    for (int i = 0; i < 10 && audio::push_sound.channel != 0; i++) audio::fade_push_sound();
    EXPECT_EQ(audio::push_sound.channel, 0u);
    // Stopping an underwater push sound stops handles 135, 136 and 137 (slots 134 to 136) once
    // each, though only slot 135 played.
    for (int slot : {134, 135, 136}) EXPECT_EQ(record::count("snd.sample_stop sample=" + std::to_string(slot + 1)), 1);
    EXPECT_EQ(record::count("snd.sample_stop"), 3);

    audio::start_push_sound(block);
    // stop_push_sound does the same three-sample stop, which brings the total to 6.
    audio::stop_push_sound();
    EXPECT_EQ(audio::push_sound.channel, 0u);
    EXPECT_EQ(record::count("snd.sample_stop"), 6);
}

TEST_F(AudioTest, PositionLoadRestoresThePushSoundOfThePushedBlock)
{
    auto place_block = [](int index, int px_x, int px_y, int subtype) {
        level::level_objects[index] = level::level_object{};
        level::level_objects[index].kind = 1;
        level::level_objects[index].subtype = subtype;
        level::level_objects[index].px_x = px_x;
        level::level_objects[index].px_y = px_y;
    };
    place_block(1, 0, 0, 8);
    place_block(2, 330, 300, 8);  // right of a character at 300
    place_block(3, 240, 300, 9);  // 60 to the left
    // Index 4 is set just past the three blocks placed above.
    level::first_machine_object = 4;
    // Characters are cleared so that only the ones placed below are present.
    for (level::character& c : level::characters) c = level::character{};
    auto place_character = [](int index, int state, int px_x, int px_y) {
        level::characters[index].state = state;
        level::characters[index].present = 1;
        level::characters[index].px_x = px_x;
        level::characters[index].px_y = px_y;
    };
    place_character(0, 1, 900, 600);  // present, standing: skipped
    place_character(1, 8, 300, 300);  // pushing right
    // Character 1 in state 8 has block 2 at x + 30 on the same row. Block 2 is subtype 8, which
    // gives slot 61 in a plain episode.
    audio::restore_push_sound();
    EXPECT_EQ(played_path(), bank_path(61));

    level::characters[1].state = 16;  // pushing left: the block at x - 60
    audio::restore_push_sound();
    // Block 3 is subtype 9, which maps to slot 58.
    EXPECT_EQ(played_path(), bank_path(58));

    // The first pushing character ends the search, found or not.
    record::clear();
    // Character 1 now has no block beside it. Character 2 stands where block 2 would match, but
    // the search has already stopped at character 1.
    level::characters[1].px_y = 90;
    place_character(2, 8, 300, 300);
    audio::restore_push_sound();
    EXPECT_EQ(record::count("snd.play"), 0);
}

}  // namespace
