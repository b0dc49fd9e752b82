/*
 * Exercises the frame's object drawing passes. Each test places blocks, objects, statics or
 * characters with the ObjectScene helpers, runs one pass, and compares the recorded draw lines
 * with strings built by draw(). Each such string holds the sprite, texture slot, source rect,
 * position and a hex colour whose top byte is the alpha. Tests that add objects call census()
 * after placing them and before drawing. SoundScene also writes empty samples and starts audio, so
 * the character and decoration passes can be checked for the samples they play and the rates they
 * pick.
 */
#include "frame/object_drawing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/loop_sounds.h"
#include "audio/sound_bank.h"
#include "core/current_level.h"
#include "core/episode_env.h"
#include "core/rotation_sound.h"
#include "files/settings.h"
#include "files/texture_cache.h"
#include "level/level_census.h"
#include "level/level_setup.h"
#include "tests/frame/object_scene.h"
#include "tests/support/temp_folder.h"
#include "tests/support/sample_files.h"

namespace {

using level::pixel_rect;
using test_support::ObjectScene;

// ---------------------------------------------------------------------------
// A level frame: every pass in its order, each picture at its place.

TEST_F(ObjectScene, LevelFrameDrawsEachPassInOrder)
{
    const uint32_t block = add_block(20, 10);
    with_picture(block, 0, 0, 60, 60);
    const uint32_t lift = add_object(level::kind_lift, 30, 5);
    with_picture(lift, 300, 600, 60, 120);
    const uint32_t bridge = add_object(level::kind_bridge, 40, 20, 1);
    level::level_objects[bridge].sprite_rect = {0, 0, 90, 30};
    with_picture(add_static(level::kind_exit, 10, 5), 1800, 200, 60, 60);
    with_picture(add_static(level::kind_collectible, 16, 5), 0, 1000, 30, 30);
    // With passive set, this collectible leaves the statics group and is drawn after the bridges,
    // as the expected list shows.
    with_picture(add_static(level::kind_collectible, 17, 5), 30, 1000, 30, 30).passive = 1;  // late
    with_picture(add_static(level::kind_lever, 18, 5), 600, 0, 30, 30);                      // drawn later
    census();
    // The expected list draws character 1 first and the active character 0 last, at alpha 9B.
    stand(0, 12, 8).active = 1;
    stand(1, 14, 8);
    frame::switch_blink_value = -100;  // the active character blinks at 155

    // Runs every pass, with each character's occlusion draw right after it.
    frame::draw_object_passes();

    const int m = main_id();
    const std::vector<std::string> expected = {
        draw(m, screens::anim_atlas, {1800, 200, 1860, 260}, 300, 210, "FF808080"),         // statics
        draw(m, screens::anim_atlas, {0, 1000, 30, 1030}, 480, 210, "FF808080"),            //
        draw(m, frame::wall_layer_picture, {1200, 600, 1290, 630}, 1200, 660, "FF808080"),  // bridges
        draw(m, screens::anim_atlas, {30, 1000, 60, 1030}, 510, 210, "FF808080"),           // late collectibles
        draw(m, frame::character_pictures[1], {1830, 0, 1860, 60}, 420, 300, "FF808080"),   // characters
        occlusion(420, 300, "FF808080"),                                                    //
        draw(m, frame::character_pictures[0], {1830, 0, 1860, 60}, 360, 300, "9B808080"),   //
        occlusion(360, 300, "9B808080"),                                                    //
        draw(m, frame::anim2_atlas, {0, 0, 60, 60}, 600, 360, "FF808080"),                  // blocks
        draw(m, screens::anim_atlas, {300, 600, 360, 720}, 900, 210, "FF808080"),           // machines
    };
    // The whole vector is compared, so order and count are both checked. The lever therefore draws
    // nothing in these passes.
    EXPECT_EQ(draws(), expected);
    // No toppling pass in this level.
    EXPECT_EQ(record::count("gfx.sprite_begin sprite=" + std::to_string(gfx::record_gfx::sprite_id(shell::rotor_sprite))),
              0);
}

// The index of the active character, its state, and the draw order expected from draw_characters.
struct order_case {
    int active;
    int state;
    int order[3];
};

TEST_F(ObjectScene, ActiveCharacterDrawnLastExceptWhileTeleporting)
{
    // With state 1, the active character moves to the end and the others keep index order. With
    // state 19 it moves to the front, so active 1 gives 1, 0, 2.
    const order_case cases[] = {
        {0, 1, {1, 2, 0}},  {1, 1, {0, 2, 1}},  {2, 1, {0, 1, 2}},
        {0, 19, {0, 1, 2}}, {1, 19, {1, 0, 2}}, {2, 19, {2, 0, 1}},
    };
    for (const order_case& c : cases) {
        SCOPED_TRACE(c.active * 100 + c.state);
        for (int i = 0; i < 3; ++i) stand(i, 10 + 2 * i, 8);
        level::active_character = c.active;
        level::characters[c.active].state = c.state;
        frame::draw_characters();
        EXPECT_EQ(std::vector<int>(frame::character_draw_order, frame::character_draw_order + 3),
                  std::vector<int>(c.order, c.order + 3));
    }
}

TEST_F(ObjectScene, CharacterAnimationAdvancesAndUsesTheSecondRowOfLongMoves)
{
    level::character& ch = stand(0, 10, 8);
    ch.active = 1;
    ch.state = 6;  // jump down two, right
    ch.anim_on = 1;
    ch.anim_strip_x = 0;
    ch.anim_strip_y = 1178;
    ch.anim_width = 34;
    ch.anim_gap = 2;
    ch.anim_ticks_per_picture = 1;
    ch.anim_picture_count = 69;
    ch.anim_picture = 54;
    ch.draw_dx = -2;
    // Picture 55 comes from the second row. Its top, 1240, is strip_y 1178 plus the 60-pixel
    // height and the 2-pixel gap. It is drawn at x 298, which is 300 plus draw_dx.
    frame::draw_characters();
    EXPECT_EQ(ch.anim_picture, 55);
    EXPECT_EQ(draws().front(),
              draw(main_id(), frame::character_pictures[0], {0, 1240, 34, 1300}, 298, 300, "FF808080"));
}

// Teleport B: the front picture fades with tp_alpha under the glow, and no
// fall-out test runs.
TEST_F(ObjectScene, CharacterInTeleportBFadesUnderItsGlow)
{
    level::character& ch = stand(0, 10, 8);
    ch.active = 1;
    ch.state = 20;
    ch.tp_alpha = 90;
    ch.anim_rect = {0, 1740, 40, 1800};
    ch.draw_dx = -5;
    frame::draw_characters();
    // The front picture keeps x 300 and takes alpha 5A, that is tp_alpha 90. The glow is drawn
    // after it from anim_rect, shifted by draw_dx to 295.
    const std::vector<std::string> expected = {
        draw(main_id(), frame::character_pictures[0], {1830, 0, 1860, 60}, 300, 300, "5A808080"),
        draw(main_id(), screens::anim_atlas, {0, 1740, 40, 1800}, 295, 300, "FF808080"),
    };
    EXPECT_EQ(draws(), expected);
}

TEST_F(ObjectScene, BlocksAreCutAtTheLevelEdges)
{
    const uint32_t high = add_block(5, 0);
    with_picture(high, 0, 0, 60, 60);
    level::level_objects[high].px_y = -20;
    const uint32_t low = add_block(8, 30);
    with_picture(low, 60, 0, 60, 60);
    level::level_objects[low].px_y = 1030;
    census();
    frame::draw_blocks();
    // The high block loses its top 20 rows, so its source starts at 20. The low block keeps 50
    // rows, because 1030 + 50 = 1080 is the level's bottom edge.
    const std::vector<std::string> expected = {
        draw(main_id(), frame::anim2_atlas, {0, 20, 60, 60}, 150, 60, "FF808080"),
        draw(main_id(), frame::anim2_atlas, {60, 0, 120, 50}, 240, 1090, "FF808080"),
    };
    EXPECT_EQ(draws(), expected);
}

// A magnetic block held by a magnet shows its held picture; its link is an
// index from the level file and is checked before it is followed.
TEST_F(ObjectScene, MagnetLinkOfABlockIsChecked)
{
    const uint32_t block = add_block(5, 5, 7);
    with_picture(block, 0, 0, 60, 60).state = 2;
    const uint32_t magnet = add_object(level::kind_magnet, 5, 3);
    census();
    const struct {
        int32_t link;
        int top;
    } cases[] = {{static_cast<int32_t>(magnet), 62}, {0, 0}, {-7, 0}, {256, 0}, {1 << 30, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        level::level_objects[block].params[0] = c.link;
        // Cleared for each case, so draws() sees only this case's one draw.
        record::clear();
        frame::draw_blocks();
        ASSERT_EQ(draws().size(), 1u);
        EXPECT_EQ(draws()[0], draw(main_id(), frame::anim2_atlas, {0, c.top, 60, c.top + 60}, 150, 210, "FF808080"));
    }
}

TEST_F(ObjectScene, ConveyorRunningBackwardsCountsItsPicturesDown)
{
    const uint32_t belt = add_object(level::kind_conveyor, 10, 20);
    level::level_object& o = with_picture(belt, 0, 300, 30, 30);
    o.cell2_x = 12;
    o.anim[6] = -1;
    census();
    std::vector<int> lefts;
    for (int f = 0; f < 11; ++f) {
        record::clear();
        frame::draw_front_objects();
        ASSERT_EQ(draws().size(), 3u);  // start, one middle piece, end
        lefts.push_back(o.sprite_rect.left);
    }
    // Running backwards, the left edge steps down 30 per frame from 270 to 0, and on the eleventh
    // frame it wraps back to 270.
    EXPECT_EQ(lefts, (std::vector<int>{270, 240, 210, 180, 150, 120, 90, 60, 30, 0, 270}));
    // From column 10 to cell2_x 12 there is one middle piece, drawn at x 330, and the end piece at
    // 360.
    EXPECT_EQ(draws()[1], draw(main_id(), screens::anim_atlas, {870, 300, 900, 330}, 330, 660, "FF808080"));
    EXPECT_EQ(draws()[2], draw(main_id(), screens::anim_atlas, {570, 300, 600, 330}, 360, 660, "FF808080"));
}

// The end column comes from the level file: a wild one draws at most a row.
TEST_F(ObjectScene, ConveyorEndColumnFromTheFileIsBounded)
{
    const uint32_t belt = add_object(level::kind_conveyor, 10, 20);
    with_picture(belt, 0, 300, 30, 30).cell2_x = 2000000000;
    census();
    frame::draw_front_objects();
    // The check is an upper bound, not an exact count, so any clamp within one row passes.
    EXPECT_LE(draws().size(), 66u);
}

// Animation values from the level file that start beyond the strip's last
// frame (or its period) wrap at once; counting up from there without end
// would sooner or later run the strip's offset past 32 bits.
TEST_F(ObjectScene, AnimationsStartedBeyondTheirLastFrameWrap)
{
    const uint32_t crane = add_object(level::kind_crane, 3, 3);
    level::level_object& o = with_picture(crane, 0, 0, 60, 60);
    o.anim[6] = 1;      // running
    o.anim[2] = 1;      // a frame per tick
    o.anim[5] = 4;      // four frames
    o.anim[3] = 16000;  // far past them
    o.anim[7] = 16384;
    const uint32_t wall = add_static(level::kind_toggle_wall, 8, 3);
    level::level_object& w = with_picture(wall, 0, 1540, 60, 60);
    w.anim[6] = -1;  // changing back
    w.anim[2] = 1;
    w.anim[5] = 2;
    w.anim[3] = -300;  // already past its end
    census();
    // One pass is enough: the crane's frame 16000 is past its four frames and wraps to 0 with its
    // rect. The wall counting back from -300 lands on 0, and its run stops.
    frame::draw_front_objects();
    EXPECT_EQ(o.anim[3], 0);
    EXPECT_EQ(o.sprite_rect.left, 0);
    EXPECT_EQ(w.anim[3], 0);
    EXPECT_EQ(w.anim[6], 0) << "the change is over";

    // A period the tick has passed already turns the frame at once.
    o.anim[0] = 50;
    o.anim[2] = 3;
    frame::draw_front_objects();
    EXPECT_EQ(o.anim[0], 0);
    EXPECT_EQ(o.anim[3], 1);
}

TEST_F(ObjectScene, StaticsFollowTheirKindsRules)
{
    // A laser that is off shows its fixed picture even while its run is set.
    const uint32_t laser = add_static(level::kind_laser, 2, 2);
    with_picture(laser, 0, 0, 60, 30).anim[6] = 1;
    // A plant fading with the sky.
    const uint32_t plant = add_static(level::kind_plant, 4, 2, 2);
    level::level_objects[plant].deco_params[0] = 100;
    // Two toggle walls: the second's unknown look keeps the first's.
    const uint32_t wall1 = add_static(level::kind_toggle_wall, 6, 2, 0);
    level::level_objects[wall1].deco_params[1] = 1;
    const uint32_t wall2 = add_static(level::kind_toggle_wall, 9, 2, 0);
    level::level_objects[wall2].deco_params[1] = 7;
    level::level_objects[wall2].on = 1;
    // Shooters, targets and pressed plates are not drawn here.
    add_static(level::kind_shooter, 12, 2);
    add_static(level::kind_target, 13, 2);
    level::level_objects[add_static(level::kind_plate, 14, 2)].state = 2;
    census();
    level::episode_env.day_night_on = 1;
    level::episode_env.sky_alpha = 255;

    // Only four draws follow: laser, plant, and the two walls in the order they were placed. The
    // shooter, target and plate add none.
    frame::draw_statics();
    const int m = main_id();
    const std::vector<std::string> expected = {
        draw(m, screens::anim_atlas, {1260, 1470, 1320, 1530}, 60, 120, "FF808080"),
        draw(m, screens::anim_atlas, {0, 1015, 60, 1075}, 120, 120, "B3808080"),  // 100 + 155 x 66 / 128
        draw(m, screens::anim_atlas, {1410, 1883, 1530, 1943}, 150, 120, "FF808080"),
        draw(m, screens::anim_atlas, {1560, 1883, 1680, 1943}, 240, 120, "FF808080"),
    };
    EXPECT_EQ(draws(), expected);
    EXPECT_EQ(level::level_objects[plant].anim[4], 0);  // the first tick of four
}

// The toppling pass runs only with a toppling decoration; the slot number of
// its picture comes from the level file and is checked against the table.
TEST_F(ObjectScene, TopplingDecorationsDrawOnTheRotorSprite)
{
    census();
    frame::draw_toppling_decorations();
    // With no toppling decoration, the pass logs nothing, not even a sprite begin.
    EXPECT_TRUE(record::lines().empty());

    const uint32_t deco = add_object(0x200, 10, 10);
    level::level_object& o = level::level_objects[deco];
    o.interactive = 0;
    o.deco_params[2] = 1500;
    census();
    const int rotor = gfx::record_gfx::sprite_id(shell::rotor_sprite);
    // Each rejected slot number draws nothing but still begins the rotor sprite once. Slot 2 is
    // rejected as well, while slot 1 below is drawn.
    for (int32_t slot : {5000, -1, 2}) {
        o.deco_params[3] = slot;
        record::clear();
        frame::draw_toppling_decorations();
        EXPECT_EQ(record::count("gfx.draw"), 0) << slot;
        EXPECT_EQ(record::count("gfx.sprite_begin sprite=" + std::to_string(rotor)), 1);
    }
    o.deco_params[3] = 1;
    record::clear();
    frame::draw_toppling_decorations();
    ASSERT_EQ(record::count("gfx.draw"), 1);
    EXPECT_NE(record::find("gfx.draw").find("sprite=" + std::to_string(rotor) + " tex=" +
                                             std::to_string(gfx::record_gfx::texture_id(files::animx_slots[1].texture))),
              std::string::npos);
    // The pass ends by beginning the main sprite again, so that call is the last line in the log.
    EXPECT_EQ(record::lines().back(), "gfx.sprite_begin sprite=" + std::to_string(main_id()) + " flags=16");
}

// ---------------------------------------------------------------------------
// Passes that play sounds.

class SoundScene : public ObjectScene {
protected:
    void SetUp() override
    {
        ObjectScene::SetUp();
        // The same file pattern as LookScene, with this fixture's own sample numbers.
        for (int n : {6, 7, 19, 20, 24, 54, 70, 71, 77, 98, 119, 125, 129, 143, 172}) {
            char path[64];
            snprintf(path, sizeof path, "data/sounds/w%03d.wav", n);
            test_support::write_file(path, {0});
        }
        files::sound_volume = 200;
        audio::init_audio();
        audio::reset_loop_sounds();
        record::clear();
    }
    void TearDown() override
    {
        audio::shutdown_audio();
        audio::audio_ok = 0;
        ObjectScene::TearDown();
    }
    static std::vector<std::pair<std::string, int>> played() { return test_support::samples_played(); }
    // The ground under a character standing at (10, 8).
    static void draw_test_floor(bool ladder)
    {
        // Sets only the cell at (10, 10). The step cases switch it between ladder and solid
        // ground.
        level::set_terrain(10, 10, ladder ? level::terrain_ladder : level::terrain_solid);
    }
    // A member, so it is constructed before SetUp writes the sample files and destroyed after
    // TearDown.
    test_support::temp_folder folder;
};

TEST_F(SoundScene, CharacterFallingOutOfTheLevelIsLostOnce)
{
    stand(0, 10, 2).active = 1;
    level::character& ch = stand(1, 20, 30);
    level::level_index = 3;
    files::deaths_per_level[3] = 0;
    ch.px_y = 1021;
    frame::draw_characters();
    // At px_y 1021 the picture sticks one row past the bottom, so its source ends at 59 instead of
    // 60, and the character stays present.
    EXPECT_EQ(draws()[0], draw(main_id(), frame::character_pictures[1], {1830, 0, 1860, 59}, 600, 1081, "FF808080"));
    EXPECT_EQ(ch.present, 1);

    ch.px_y = 1081;  // wholly below the level
    record::clear();
    frame::draw_characters();
    // Being lost sets present to 0, dead to 1 and fall_count to 1000, adds one death to level 3
    // and plays w020 once.
    EXPECT_EQ(ch.present, 0);
    EXPECT_EQ(ch.dead, 1);
    EXPECT_EQ(ch.fall_count, 1000);
    EXPECT_EQ(files::deaths_per_level[3], 1u);
    EXPECT_EQ(played(), (std::vector<std::pair<std::string, int>>{{"w020", 22050}}));

    record::clear();
    frame::draw_characters();
    // A third pass plays nothing and leaves the death count at 1, so the loss is counted only
    // once.
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(draws().size(), 2u);  // only the active character is left, with its occlusion
    EXPECT_EQ(files::deaths_per_level[3], 1u);
}

// The episode, state, picture, ground and fall_proof flag of one case, then the samples expected
// and the range the last one's rate must fall in.
struct step_case {
    int episode;
    int state;
    int picture;
    bool ladder;
    bool fall_proof;
    std::vector<const char*> samples;
    int base_rate;
    int spread;
};

TEST_F(SoundScene, StepSoundsFollowThePictureAndTheGround)
{
    // The rate must lie between base_rate and base_rate + spread, so a spread of 0 requires
    // exactly base_rate. An empty sample list means nothing plays.
    const step_case cases[] = {
        {1, 2, 27, false, false, {"w007"}, 23050, 4095},
        {1, 10, 2, true, false, {"w070"}, 22050, 1023},
        {2, 2, 27, false, false, {"w054"}, 23050, 4095},  // the alternative set
        {2, 2, 27, true, false, {"w071"}, 22050, 1023},
        {4, 2, 27, false, false, {"w143"}, 23050, 4095},  // under water
        {4, 2, 27, true, false, {"w172"}, 22050, 1023},
        {1, 2, 27, false, true, {"w129"}, 23050, 4095},
        {1, 3, 44, true, false, {"w007"}, 23050, 4095},  // a climb never rings the ladder
        {1, 21, 24, false, false, {"w007"}, 30000, 0},
        {1, 7, 69, false, false, {"w024", "w007"}, 22050, 4095},
        {1, 7, 69, false, true, {"w129"}, 23050, 4095},
        {1, 2, 26, false, false, {}, 0, 0},
        {1, 104, 29, false, false, {}, 0, 0},  // not the death row
    };
    for (const step_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.episode) + " state " + std::to_string(c.state) + " picture " +
                     std::to_string(c.picture));
        sys::crt_srand(1);  // the pitches are drawn: the same draws in any test order
        // Cleared each case, so a ladder set by an earlier case cannot stay under the character.
        level::clear_level_tables();
        level::set_episode(c.episode);
        level::level_alt_sound_set = level::episode_env.alt_sound_set;  // as the level start copies it
        draw_test_floor(c.ladder);
        level::character& ch = stand(0, 10, 8);
        ch.active = 1;
        ch.state = c.state;
        ch.anim_picture = c.picture;
        ch.fall_proof = c.fall_proof;
        record::clear();
        frame::draw_characters();
        const auto p = played();
        ASSERT_EQ(p.size(), c.samples.size());
        for (size_t i = 0; i < p.size(); ++i) EXPECT_EQ(p[i].first, c.samples[i]);
        // Only the last sample's rate is bounded, so in the w024, w007 case only w007's rate is
        // checked.
        if (p.empty()) continue;
        EXPECT_GE(p.back().second, c.base_rate);
        EXPECT_LE(p.back().second, c.base_rate + c.spread);
    }
}

TEST_F(SoundScene, DeathSoundsPlayForEveryCharacter)
{
    stand(0, 10, 8).active = 1;
    level::character& shot = stand(1, 14, 8);
    shot.state = 104;
    shot.anim_strip_y = 558;
    shot.anim_picture = 29;
    level::character& fallen = stand(2, 18, 8);
    fallen.state = 108;
    fallen.anim_picture = 8;
    frame::draw_characters();
    // The active character plays nothing here. The last step case, state 104 picture 29, also
    // plays nothing, so the strip_y of 558 is what makes the shot one sound.
    EXPECT_EQ(played(), (std::vector<std::pair<std::string, int>>{{"w007", 22050}, {"w006", 22050}}));
}

TEST_F(SoundScene, LoopVolumesFollowTheFade)
{
    level::loop_loudness[level::loud_19] = 200;
    level::loop_loudness[level::loud_77] = 255;
    frame::play_loop_volumes();
    EXPECT_EQ(audio::loop_19.last, 100);  // 128 / 255 x 200
    EXPECT_EQ(audio::loop_77.last, 128);
    EXPECT_NE(audio::loop_19.channel, 0u);
    // Loop 37 was never given a loudness, so it has no channel.
    EXPECT_EQ(audio::loop_37.channel, 0u);

    level::loop_loudness[level::loud_19] = 0;
    // A loudness of 0 stops the loop, and its channel returns to 0.
    frame::play_loop_volumes();
    EXPECT_EQ(audio::loop_19.channel, 0u);
}

TEST_F(SoundScene, ToppledDecorationIsGoneAfterAQuarterTurn)
{
    const uint32_t deco = add_object(0x200, 10, 10);
    level::level_object& o = level::level_objects[deco];
    o.interactive = 0;
    o.deco_params[2] = 1001;
    o.deco_params[3] = 1;
    o.triggered = 1;
    o.timer = 1.4f;
    o.timer_reset = 0.1f;
    census();
    level::set_episode(1);
    // The first pass leaves the decoration in place and starts the rotation loop.
    frame::draw_toppling_decorations();
    EXPECT_EQ(o.kind, 0x200);
    EXPECT_EQ(frame::rotation_sound_busy, 1);
    EXPECT_EQ(played().size(), 1u);  // the rotation loop
    record::clear();
    // The second pass removes it, setting kind to 0, releases the rotation sound and plays w125 at
    // 22050.
    frame::draw_toppling_decorations();
    EXPECT_EQ(o.kind, 0);
    EXPECT_EQ(frame::rotation_sound_busy, 0);
    EXPECT_EQ(record::count("gfx.draw"), 1);  // still drawn on its last frame
    ASSERT_FALSE(played().empty());
    EXPECT_EQ(played().back(), (std::pair<std::string, int>{"w125", 22050}));
    record::clear();
    // A third pass draws nothing, because the decoration is gone.
    frame::draw_toppling_decorations();
    EXPECT_EQ(record::count("gfx.draw"), 0);
}

}  // namespace
