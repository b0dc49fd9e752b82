/*
 * Builds a level's picture from the episode's layer files and checks the result pixel by pixel.
 * Each test composes level pictures of episode 1 over the episode's blue background, or loads
 * animation textures from pack 2. The fixture writes scrambled layer and image files into a
 * temporary folder and opens the key stream and texture packs in that order. It then sets up a
 * level with a crumbling-floor cell and a bridge, whose cells must move out of the background into
 * the wall layer. Results are read back through the recording back end's texture pixels, the cache
 * key and the error log.
 */
#include "frame/level_graphics.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "core/current_level.h"
#include "core/drawing_objects.h"
#include "core/episode_env.h"
#include "core/error_log.h"
#include "core/program_state.h"
#include "core/level_records.h"
#include "core/screen_state.h"
#include "files/background_images.h"
#include "files/layer_pictures.h"
#include "files/settings.h"
#include "files/texture_cache.h"
#include "files/texture_packs.h"
#include "frame/level_pictures.h"
#include "frame/level_start.h"
#include "frame/level_textures.h"
#include "level/level_census.h"
#include "platform/record/record_log.h"
#include "tests/support/game_fixture.h"
#include "tests/support/pictures.h"
#include "tests/support/startup_data.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::write_file;

// The background image's colour, opaque blue in ARGB; any pixel no layer covers reads back as
// this.
constexpr uint32_t bkg_blue = 0xFF0000FF;

// Writes an ARGB value into a 1920-wide buffer as B, G, R, A bytes; (100, 100) lands at byte (100
// * 1920 + 100) * 4.
void put(std::vector<uint8_t>* px, int x, int y, uint32_t argb)
{
    uint8_t* p = px->data() + (static_cast<size_t>(y) * 1920 + x) * 4;
    p[0] = argb & 0xFF;
    p[1] = (argb >> 8) & 0xFF;
    p[2] = (argb >> 16) & 0xFF;
    p[3] = argb >> 24;
}

// Reads a texel back as ARGB from the recording back end. A missing texture or a point outside it
// gives a fixed sentinel that no expected value uses.
uint32_t pixel(const files::texture_slot& slot, int x, int y)
{
    const std::vector<uint8_t>* px = gfx::record_gfx::texture_pixels(slot.texture);
    gfx::texture_desc d = gfx::texture_level_desc(slot.texture);
    if (!px || x >= d.width || y >= d.height) return 0xDEADBEEF;
    const uint8_t* p = px->data() + (static_cast<size_t>(y) * d.width + x) * 4;
    return static_cast<uint32_t>(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0];
}

// Scrambles a copy with the given start value, as the game's layer files are stored.
std::vector<uint8_t> masked(std::vector<uint8_t> png, uint8_t start)
{
    files::scramble_png(png.data(), png.size(), start);
    return png;
}

// The layer pictures of episode 1, made once: level 0 with known pixels,
// level 1 transparent, level 2 with a layer 1 of the wrong size.
const std::array<files::level_layer_blobs, files::layer_levels>& layer_levels()
{
    // Built once and shared by all tests. Level 0's changeable pixels sit in their cells at 30
    // pixels a cell: (95, 125) is cell (3, 4), the crumbling floor; (305, 605) is (10, 20), the
    // bridge; (1905, 1075) is (63, 35), the last cell.
    static std::array<files::level_layer_blobs, files::layer_levels> levels = [] {
        std::array<files::level_layer_blobs, files::layer_levels> l;
        std::vector<uint8_t> layer1 = test_support::solid_bgra(1920, 1080, 0);
        put(&layer1, 100, 100, 0xFFFF0000);  // opaque red
        put(&layer1, 200, 100, 0x8000FF00);  // half green
        std::vector<uint8_t> layer2 = test_support::solid_bgra(1920, 1080, 0);
        put(&layer2, 500, 500, 0xFFFFFFFF);
        put(&layer2, 95, 125, 0xFF112233);    // crumbling floor at cell (3, 4)
        put(&layer2, 305, 605, 0xFF445566);   // bridge cell (10, 20)
        put(&layer2, 1905, 1075, 0xFF778899);  // cell (63, 35)
        std::vector<uint8_t> clear_png = test_support::make_png(1920, 1080, 0);
        std::vector<uint8_t> small = test_support::make_png(8, 8, 0xFF808080);
        // Only layers 1 and 2 of level 0 are full size; the other three layers are 8 x 8 grey in
        // every level.
        l[0] = {masked(test_support::make_png_of(1920, 1080, layer1), 5), masked(test_support::make_png_of(1920, 1080, layer2), 6),
                masked(small, 7), masked(small, 8), masked(small, 9)};
        l[1] = {masked(clear_png, 10), masked(clear_png, 11), masked(small, 12), masked(small, 13), masked(small, 14)};
        // Level 2's layer 1 is 100 x 100, which the build must refuse.
        l[2] = {masked(test_support::make_png(100, 100, 0xFFFFFFFF), 15), masked(clear_png, 16), masked(small, 17),
                masked(small, 18), masked(small, 19)};
        return l;
    }();
    return levels;
}

class LevelGraphicsTest : public test_support::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // The key file must exist before the key stream loads, and the startup data before the
        // packs open, since the packs are read through that stream.
        test_support::write_key_file();
        ASSERT_TRUE(files::load_key_stream());
        test_support::write_startup_data();
        ASSERT_TRUE(files::open_texture_packs());
        const uint8_t header[10] = {'L', 'A', 'Y', 'E', 'R', 'S', 0, 1, 2, 3};
        write_file("data/episodes/ep_0001/gdata1.vkd", files::make_layer_file(header, 200, layer_levels()));
        std::vector<uint8_t> bkg = test_support::make_bmp(1920, 1080, bkg_blue);
        // The background BMP is scrambled with start value 33 and stored as bkg.vkg in gdata2.
        files::scramble_bmp(bkg.data(), bkg.size(), 33);
        write_file("data/episodes/ep_0001/gdata2.vkd", files::make_episode_image_file({{"bkg.vkg", 1, 0, 0, bkg}}));
        files::layer_directory_episode = 0;
        files::reset_settings();
        files::create_background_buffers();
        frame::alloc_animation_slots();
        // The wall layer holds the blank picture from start-up on.
        ASSERT_EQ(files::load_texture(&frame::wall_layer_picture, "data\\graphic\\blank.vkg", -1), 0);

        level::set_episode(1);
        level::episode_env.day_night_on = 0;
        level::episode_env.layer_pictures_direct = 0;
        level::episode_env.layer5_sampler_on = 0;
        level::clear_level_tables();
        // The crumbling cell and the 60 x 30 pixel bridge at (300, 600) are the changeable parts
        // that must go into the wall layer.
        level::set_terrain(3, 4, level::terrain_crumble_under);
        level::level_objects[1].kind = level::kind_bridge;
        level::level_objects[1].px_x = 300;
        level::level_objects[1].px_y = 600;
        level::level_objects[1].width = 60;
        level::level_objects[1].height = 30;
        level::level_episode = 1;
        level::level_index = 0;
        // Cleared so each test can check that nothing was logged.
        shell::error_log_used = 0;
    }
    void TearDown() override
    {
        files::close_texture_packs();
        GameTest::TearDown();
    }
    std::string log() const
    {
        std::vector<uint8_t> bytes = test_support::read_file("ERROR_LOG.dta");
        return std::string(bytes.begin(), bytes.end());
    }
    test_support::temp_folder folder;
};

TEST_F(LevelGraphicsTest, ComposedLevelPictureHasTheLayersAndMovesTheChangeableCells)
{
    ASSERT_EQ(frame::build_level_background(1), 1);
    const files::texture_slot& bg = screens::screen_background;
    const files::texture_slot& wall = frame::wall_layer_picture;
    EXPECT_EQ(pixel(bg, 10, 10), bkg_blue);
    EXPECT_EQ(pixel(bg, 100, 100), 0xFFFF0000u);
    uint32_t half = pixel(bg, 200, 100);
    EXPECT_EQ(half >> 24, 0xFFu);
    // Half green (alpha 0x80) over opaque blue becomes opaque, green about 128 and blue about 255
    // * 127 / 255 = 127, within 1 for rounding.
    EXPECT_NEAR(static_cast<int>((half >> 8) & 0xFF), 128, 1);
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 127, 1);
    EXPECT_EQ(pixel(bg, 500, 500), 0xFFFFFFFFu);
    // The changeable cells are in the wall layer, and only there.
    EXPECT_EQ(pixel(bg, 95, 125), bkg_blue);
    EXPECT_EQ(pixel(wall, 95, 125), 0xFF112233u);
    EXPECT_EQ(pixel(bg, 305, 605), bkg_blue);
    EXPECT_EQ(pixel(wall, 305, 605), 0xFF445566u);
    EXPECT_EQ(pixel(wall, 500, 500), 0u);
    EXPECT_EQ(pixel(wall, 10, 10), 0u);
    EXPECT_EQ(files::cached_level_key, 0);
    EXPECT_FALSE(files::background_images[0].empty());
    EXPECT_FALSE(files::background_images[1].empty());
    EXPECT_FALSE(shell::error_log_used) << log();
}

TEST_F(LevelGraphicsTest, SecondStartRecallsTheCacheFirstStartOfARunBuilds)
{
    files::cached_level_key = 0;  // named by the settings, but this run has no picture yet
    ASSERT_EQ(frame::build_level_background(1), 1);
    // The first build composes through locked textures, so unlocks appear in the log.
    EXPECT_GT(record::count("gfx.texture_unlock"), 0) << "built";
    uint32_t wall_pixel = pixel(frame::wall_layer_picture, 305, 605);

    record::clear();
    ASSERT_EQ(frame::build_level_background(1), 1);
    EXPECT_EQ(record::count("gfx.texture_unlock"), 0) << "nothing composed";
    // The second build of the same level composes nothing; only the wall layer is made again from
    // memory.
    EXPECT_EQ(record::count("gfx.texture_from_memory"), 1) << "the wall layer only (layer 3 is still held)";
    EXPECT_EQ(pixel(screens::screen_background, 100, 100), 0xFFFF0000u);
    EXPECT_EQ(pixel(frame::wall_layer_picture, 305, 605), wall_pixel);

    // The next level of the episode starts from the episode's own background.
    level::level_index = 1;
    // Level 1's layers are all transparent, so its picture is the plain blue background, and the
    // cache key moves to 1.
    ASSERT_EQ(frame::build_level_background(1), 1);
    EXPECT_EQ(pixel(screens::screen_background, 100, 100), bkg_blue);
    EXPECT_EQ(files::cached_level_key, 1);
}

TEST_F(LevelGraphicsTest, PictureOfAnotherSizeIsRefusedAndTheCacheKept)
{
    ASSERT_EQ(frame::build_level_background(1), 1);
    level::level_index = 2;  // layer 1 is 100 x 100
    // The wrong size makes the build return 0; the cache stays on level 0, and the work texture is
    // released.
    EXPECT_EQ(frame::build_level_background(1), 0);
    EXPECT_EQ(files::cached_level_key, 0);
    EXPECT_NE(log().find("refused: 100 x 100, not 1920 x 1080"), std::string::npos) << log();
    EXPECT_EQ(frame::work_layer_texture.texture, nullptr);
}

TEST_F(LevelGraphicsTest, BridgeReachingPastTheLevelIsClipped)
{
    level::level_objects[1].px_x = 1890;  // column 63
    level::level_objects[1].px_y = 1050;  // row 35
    // The bridge reaches far past the grid; the build must clip it at cell (63, 35) and still move
    // that cell.
    level::level_objects[1].width = 30000;
    level::level_objects[1].height = 900;
    ASSERT_EQ(frame::build_level_background(1), 1);
    EXPECT_EQ(pixel(frame::wall_layer_picture, 1905, 1075), 0xFF778899u);
    EXPECT_EQ(pixel(screens::screen_background, 1905, 1075), bkg_blue);
}

TEST_F(LevelGraphicsTest, AnimationSlotsFromPackTwoAndIndicesChecked)
{
    // The startup data's pack 2 holds two pictures, so two slots.
    ASSERT_EQ(frame::animx_slot_count, 2);
    level::level_objects[5].kind = level::kind_first_decoration;
    // Decoration parameter 3 names the animation; 1 is in range, while 5000 is past the two slots
    // and is logged.
    level::level_objects[5].deco_params[3] = 1;
    level::level_objects[6].kind = level::kind_first_decoration + 3;
    level::level_objects[6].deco_params[3] = 5000;
    frame::load_animx_textures();
    EXPECT_EQ(files::animx_slots[0].loaded, 0);
    ASSERT_EQ(files::animx_slots[1].loaded, 1);
    EXPECT_EQ(gfx::texture_level_desc(files::animx_slots[1].texture).width, 5);
    EXPECT_NE(log().find("Object 6 names animation 5000, but there are 2"), std::string::npos) << log();

    // No longer needed: released at the next level start.
    level::clear_level_tables();
    frame::load_animx_textures();
    EXPECT_EQ(files::animx_slots[1].loaded, 0);
    EXPECT_EQ(files::animx_slots[1].texture, nullptr);
}

TEST_F(LevelGraphicsTest, SlotTableFollowsPackTwo)
{
    // 10002 one-pixel pictures in pack 2 give 10002 slots.
    std::vector<files::pack_picture> many(10002, files::pack_picture{"x.vkg", 0, 0, 0, {1, 2, 3, 4}});
    write_file("data/graphic/pack2.vkd", files::make_texture_pack(many));
    ASSERT_TRUE(files::open_texture_packs());
    frame::alloc_animation_slots();
    ASSERT_EQ(frame::animx_slot_count, 10002);
    // Entries up to 9999 take their pack place; slots 10000 and 10001 exist but keep size and
    // offset 0.
    EXPECT_NE(files::animx_slots[9999].pack_size, 0u);
    EXPECT_EQ(files::animx_slots[10000].pack_size, 0u);
    EXPECT_EQ(files::animx_slots[10001].pack_offset, 0u);
}

}  // namespace

TEST_F(LevelGraphicsTest, AnimationLoadingDrawsTheStripFromFiftyToNinetyFiveOnce)
{
    std::vector<files::pack_picture> many(400, files::pack_picture{"x.vkg", 0, 0, 0, {1, 2, 3, 4}});
    write_file("data/graphic/pack2.vkd", files::make_texture_pack(many));
    ASSERT_TRUE(files::open_texture_packs());
    frame::alloc_animation_slots();
    // A 2048 x 2048 atlas and a fresh main sprite are put in place for the load and restored at
    // the end.
    screens::anim_atlas.texture = gfx::texture_create(2048, 2048, false);
    gfx::sprite* saved_sprite = shell::main_sprite;
    shell::main_sprite = gfx::sprite_create();
    shell::loading_shown = 1;
    record::clear();
    frame::load_animx_textures();
    shell::loading_shown = 0;
    // Strip cells 2 (50 %) to 11 (95 %), one frame each, in order.
    std::vector<int> cells;
    for (const std::string& line : record::lines()) {
        size_t at = line.find("src=");
        if (line.rfind("gfx.draw", 0) != 0 || at == std::string::npos || line.find(",599,", at) == std::string::npos)
            continue;
        // The strip cell is the src x divided by the 90-pixel cell width.
        cells.push_back(std::atoi(line.c_str() + at + 4) / 90);
    }
    // With 400 pictures the load reports progress from 50 to 95 percent, one frame and present per
    // cell, each cell once.
    EXPECT_EQ(cells, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(record::count("gfx.present"), 10);
    gfx::texture_release(screens::anim_atlas.texture);
    screens::anim_atlas.texture = nullptr;
    shell::main_sprite = saved_sprite;
}
