/*
 * Tests the readers for one episode's per-level files: terrain cells in sdata.vkd, 244-byte object
 * records in odata.vkd, squared character start positions in adata.vkd and the episode record in
 * edata.vkd. Each test writes a file by hand at known offsets or with the writer helpers. It then
 * loads one level into the global tables in level:: and checks the values read and the refusals. A
 * refused terrain or object load leaves its table as it was, while refused character starts clear
 * every character. Refusals are checked through the error log.
 */
#include "files/level_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/environment.h"
#include "core/episode_env.h"
#include "core/error_log.h"
#include "files/key_stream.h"
#include "files/texture_cache.h"
#include "files/texture_packs.h"
#include "tests/support/game_fixture.h"
#include "tests/support/level_fixtures.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::error_log_lines;
using test_support::error_log_text;
using test_support::put_f32;
using test_support::put_i32;
using test_support::test_key;
using test_support::write_file;

// Episode 1's folder with forward slashes; the error log names files with backslashes.
const std::string ep1 = "data/episodes/ep_0001/";

class LevelFilesTest : public test_support::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // Level 2's terrain is masked from stream position 255, so its 2,304
        // cells run through the end of the stream twice.
        test_support::write_key_file();
        std::vector<uint8_t> key = test_support::read_file("data/opdata/source.vkd");
        key[5824 + 2] = 255;
        write_file("data/opdata/source.vkd", key);
        // The key file is read only here, after the patch, so the stream starts level 2 at 255.
        ASSERT_TRUE(files::load_key_stream());
        // The tables are globals shared by all tests; zeroing them keeps one test's level out of
        // the next.
        std::memset(level::level_objects, 0, sizeof level::level_objects);
        std::memset(level::characters, 0, sizeof level::characters);
        std::memset(level::terrain, 0, sizeof level::terrain);
        shell::error_log_used = 0;
    }
    test_support::temp_folder folder;
};

// A plain value per cell, cut to a byte; e.g. cell (63, 35) is 315 + 385 + 1 = 701, stored as 189.
uint8_t plain_cell(int x, int y) { return static_cast<uint8_t>(x * 5 + y * 11 + 1); }

TEST_F(LevelFilesTest, TerrainCellsUnmaskRowByRowThroughTheStreamEnd)
{
    uint8_t plain[level::grid_cells];
    // Three levels of 64 x 36 = 2,304 cells; levels 0 and 1 stay 0x77 filler.
    std::vector<uint8_t> file(3 * 2304, 0x77);
    for (int y = 0; y < 36; y++)
        for (int x = 0; x < 64; x++) {
            // Cells are stored column by column, at x * 36 + y, but masked in row order, y * 64 +
            // x. So the stream position follows rows while the file offset follows columns.
            plain[x * 36 + y] = plain_cell(x, y);
            // With a 1,024-position stream, level 2's cells take positions 255 through 2,558,
            // wrapping at 1,024 and 2,048.
            int k = (255 + y * 64 + x) % 1024;
            file[2 * 2304 + x * 36 + y] = plain_cell(x, y) ^ test_key(k);
        }
    write_file(ep1 + "sdata.vkd", file);

    ASSERT_TRUE(files::load_level_terrain(1, 2));
    for (int y = 0; y < 36; y++)
        for (int x = 0; x < 64; x++) ASSERT_EQ(level::terrain[x * 36 + y], plain_cell(x, y)) << x << "," << y;
    // Cells (0, 12) and (1, 12) take the last stream position and, after the
    // wrap, the first.
    EXPECT_EQ(file[2 * 2304 + 12], plain_cell(0, 12) ^ test_key(1023));
    EXPECT_EQ(file[2 * 2304 + 36 + 12], plain_cell(1, 12) ^ test_key(0));

    // Writing the same plain cells for level 2 gives back exactly the masked block, so the writer
    // uses the reader's order and start position.
    std::vector<uint8_t> written = files::make_terrain_block(plain, 2);
    EXPECT_EQ(written, std::vector<uint8_t>(file.begin() + 2 * 2304, file.end()));
}

TEST_F(LevelFilesTest, ObjectRecordsReadFieldByFieldAndRecordZeroIsReset)
{
    // Two blocks, each 256 records of 244 bytes. Level 0's block keeps 0x55 filler so that a read
    // at the wrong block would show, and level 1's block is zeroed.
    std::vector<uint8_t> file(2 * 62464, 0x55);
    std::fill(file.begin() + 62464, file.end(), 0);
    size_t base = 62464;  // level 1
    put_i32(file, base + 0x04, 7);
    // Record 0 is written with kind 7 and every anim value 9; the load gives it kind 0 and
    // replaces four anim values.
    for (int i = 0; i < 9; i++) put_i32(file, base + 0xAC + 4 * i, 9);
    // Record 1 starts 244 bytes into the block; the offsets added below are field positions within
    // a record.
    size_t r1 = base + 244;
    file[r1 + 0x00] = 1;
    put_i32(file, r1 + 0x04, 1);
    put_i32(file, r1 + 0x08, 5);
    put_f32(file, r1 + 0x2C, 2.5f);
    // The byte at 0x64 + 3 is read as targets[3].
    file[r1 + 0x64 + 3] = 9;
    put_i32(file, r1 + 0x7C, 120);
    put_i32(file, r1 + 0x94, 4);
    put_i32(file, r1 + 0x98, 7);
    put_i32(file, r1 + 0xAC + 8, 6);
    put_i32(file, r1 + 0xD0 + 8, 60);
    file[r1 + 0xF0] = 1;
    // Cell (63, 35) is the last of the 64 x 36 grid, and 20 targets is accepted.
    size_t r2 = base + 2 * 244;  // a lever in the last cell
    file[r2 + 0x00] = 1;
    file[r2 + 0x01] = 1;
    put_i32(file, r2 + 0x04, 0x18);
    put_i32(file, r2 + 0x78, 20);
    put_i32(file, r2 + 0x94, 63);
    put_i32(file, r2 + 0x98, 35);
    size_t r3 = base + 3 * 244;  // an ambient mover far outside: only drawn
    put_i32(file, r3 + 0x04, 0x104);
    put_i32(file, r3 + 0x94, -500);
    write_file(ep1 + "odata.vkd", file);

    ASSERT_TRUE(files::load_level_objects(1, 1));
    // Record 0 comes out reset whatever the file held there.
    const level::level_object& empty = level::level_objects[0];
    EXPECT_EQ(empty.kind, 0);
    // The HUD indicator's timing: tick, ticks per frame, frame, frame limit;
    // the other elements stay as read.
    const int32_t anim[9] = {0, 9, 60, 0, 9, 8, 9, 9, 9};
    for (int i = 0; i < 9; i++) EXPECT_EQ(empty.anim[i], anim[i]) << i;
    const level::level_object& block = level::level_objects[1];
    EXPECT_EQ(block.interactive, 1);
    EXPECT_EQ(block.kind, 1);
    EXPECT_EQ(block.subtype, 5);
    EXPECT_EQ(block.timer, 2.5f);
    EXPECT_EQ(block.targets[3], 9);
    EXPECT_EQ(block.px_x, 120);
    EXPECT_EQ(block.cell_x, 4);
    EXPECT_EQ(block.cell_y, 7);
    EXPECT_EQ(block.anim[2], 6);
    EXPECT_EQ(block.sprite_rect.right, 60);
    EXPECT_EQ(block.passive, 1);
    EXPECT_EQ(level::level_objects[2].target_count, 20);
    // Kind 0x104 keeps a column of -500, which would be off the grid for the kinds in the fault
    // cases.
    EXPECT_EQ(level::level_objects[3].cell_x, -500);
    // Record 4 is all zero in the file.
    EXPECT_EQ(level::level_objects[4].kind, 0);

    // The writer produces a full block of 256 records.
    EXPECT_EQ(files::make_object_block(level::level_objects).size(), 62464u);
}

struct object_fault_case {
    const char* name;
    int32_t kind;
    int32_t cell_x, cell_y, width, target_count;
};

TEST_F(LevelFilesTest, ObjectBlocksThatDoNotFitTheTablesAreRefused)
{
    // Each case puts one value that does not fit into record 5. Columns run 0 to 63 and rows 0 to
    // 35. A conveyor 150 pixels wide covers five 30-pixel columns from column 60, reaching column
    // 64. Lever and plate counts must lie between 0 and 20.
    const object_fault_case cases[] = {
        {"cell x 64", 0x2a, 64, 0, 60, 0},
        {"cell y -1", 0x1b, 3, -1, 60, 0},
        {"cell y 36", 0x20, 3, 36, 60, 0},
        {"conveyor past the edge", 0x2e, 60, 5, 150, 0},
        {"lever with 21 targets", 0x18, 3, 3, 30, 21},
        {"plate with a negative count", 0x19, 3, 3, 30, -1},
    };
    for (const object_fault_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file(62464, 0);
        size_t r = 244 * 5;
        file[r] = 1;
        put_i32(file, r + 0x04, c.kind);
        put_i32(file, r + 0x78, c.target_count);
        put_i32(file, r + 0x84, c.width);
        put_i32(file, r + 0x94, c.cell_x);
        put_i32(file, r + 0x98, c.cell_y);
        write_file(ep1 + "odata.vkd", file);
        // A marker: a refused load has to leave record 5 as it was, so nothing of the block is
        // copied in.
        level::level_objects[5].kind = 77;
        int lines = error_log_lines();
        EXPECT_FALSE(files::load_level_objects(1, 0));
        EXPECT_EQ(level::level_objects[5].kind, 77) << "the table keeps what it held";
        EXPECT_EQ(error_log_lines(), lines + 1);
    }
    EXPECT_NE(error_log_text().find("odata.vkd\", level 0 refused: object 5: cell off the grid"), std::string::npos);

    // The edge cases that still fit.
    std::vector<uint8_t> file(62464, 0);
    // Record 1: a conveyor 120 pixels wide at column 60 covers columns 60 to 63.
    put_i32(file, 244 + 0x04, 0x2e);
    put_i32(file, 244 + 0x84, 120);
    put_i32(file, 244 + 0x94, 60);
    write_file(ep1 + "odata.vkd", file);
    EXPECT_TRUE(files::load_level_objects(1, 0)) << "a conveyor ending in column 63";
}

// The drawing adds and multiplies an object's picture values in 32 bits;
// one flipped bit in the sprite rectangle's top, or in the gap of its
// animation strip, made it overflow. Every object is checked, decorations
// too, and the level refused with the object and the field named.
TEST_F(LevelFilesTest, ObjectPictureValuesBeyondWhatTheDrawingAddsUpAreRefused)
{
    struct field_case {
        const char* name;
        size_t offset;
        int32_t value;
        const char* logged;
    };
    // Rectangle edges, sprite position, width and height must lie in 0 to 16384. Anim values must
    // lie in -16384 to 16384, and px_x and px_y in -2^20 to 2^20, as the block at the limits below
    // shows. Each case passes one limit by a unit or by a set high bit.
    const field_case cases[] = {
        {"sprite_rect top with its sign bit", 0xD4, static_cast<int32_t>(1470u | 0x80000000u), "sprite_rect out of range"},
        {"sprite_rect right past a picture", 0xD8, 16385, "sprite_rect out of range"},
        {"part_rect bottom negative", 0xEC, -1, "part_rect out of range"},
        {"sprite_x negative", 0xA4, -30, "sprite_x or sprite_y out of range"},
        {"sprite_y past a picture", 0xA8, 20000, "sprite_x or sprite_y out of range"},
        {"width past a picture", 0x84, 16385, "width or height out of range"},
        {"height negative", 0x88, -60, "width or height out of range"},
        {"anim gap with bit 30", 0xAC + 7 * 4, 2 | 0x40000000, "anim value out of range"},
        {"anim frame very negative", 0xAC + 3 * 4, -16385, "anim value out of range"},
        {"px_x far off", 0x7C, (1 << 20) + 1, "px_x or px_y out of range"},
        {"px_y lowest", 0x80, INT32_MIN, "px_x or px_y out of range"},
    };
    for (int32_t kind : {0x31, 0x130}) {  // a light (a static) and a decoration
        for (const field_case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (kind == 0x31 ? ", static" : ", decoration"));
            std::vector<uint8_t> file(62464, 0);
            const size_t r = 244 * 3;
            // A static is written with its first two flag bytes set, a decoration with both clear;
            // both get the same checks.
            file[r] = kind == 0x31;
            file[r + 1] = kind == 0x31;
            put_i32(file, r + 0x04, kind);
            put_i32(file, r + 0x94, 5);
            put_i32(file, r + 0x98, 5);
            put_i32(file, r + c.offset, c.value);
            write_file(ep1 + "odata.vkd", file);
            level::level_objects[3].kind = 77;
            EXPECT_FALSE(files::load_level_objects(1, 0));
            EXPECT_EQ(level::level_objects[3].kind, 77) << "the table keeps what it held";
            EXPECT_NE(error_log_text().find(std::string("level 0 refused: object 3: ") + c.logged), std::string::npos);
        }
    }

    // Every value at its limit still fits.
    std::vector<uint8_t> file(62464, 0);
    const size_t r = 244;
    put_i32(file, r + 0x04, 0x130);
    // Offsets 0xD0 to 0xEC are the two rectangles' eight edges, all at the upper limit.
    for (size_t f = 0xD0; f < 0xF0; f += 4) put_i32(file, r + f, 16384);
    for (size_t f : {0x84, 0x88, 0xA4, 0xA8}) put_i32(file, r + f, 16384);
    // Even anim values sit at +16384 and odd ones at -16384, both limits at once.
    for (int a = 0; a < 9; ++a) put_i32(file, r + 0xAC + 4 * a, a % 2 ? -16384 : 16384);
    put_i32(file, r + 0x7C, -(1 << 20));
    put_i32(file, r + 0x80, 1 << 20);
    write_file(ep1 + "odata.vkd", file);
    EXPECT_TRUE(files::load_level_objects(1, 0));
}

TEST_F(LevelFilesTest, ShortOrMissingFilesAreRefused)
{
    EXPECT_FALSE(files::load_level_terrain(1, 0));
    EXPECT_FALSE(files::load_level_objects(1, 0));
    // Terrain holds nine full levels and is one byte short of a tenth, so level 8 ends exactly at
    // the end of the file. The object file holds one level plus 100 bytes, so level 1 falls short.
    write_file(ep1 + "sdata.vkd", std::vector<uint8_t>(9 * 2304 + 2303, 1));
    write_file(ep1 + "odata.vkd", std::vector<uint8_t>(62464 + 100, 0));
    // A marker showing that a short read writes nothing into the terrain.
    level::terrain[0] = 42;
    EXPECT_FALSE(files::load_level_terrain(1, 9));
    EXPECT_EQ(level::terrain[0], 42);
    EXPECT_TRUE(files::load_level_terrain(1, 8));
    EXPECT_FALSE(files::load_level_objects(1, 1));
    EXPECT_FALSE(files::load_level_terrain(1, 10)) << "a level outside the file";
    EXPECT_EQ(error_log_lines(), 4);
    EXPECT_NE(error_log_text().find("Level file \"data\\episodes\\ep_0001\\sdata.vkd\" is missing or ends before"),
              std::string::npos);
}

// Appends each value as a 4-byte field through put_i32. A level's start block is three characters'
// x and y squares, 24 bytes.
std::vector<uint8_t> start_block(std::initializer_list<int32_t> squares)
{
    std::vector<uint8_t> block;
    for (int32_t v : squares) {
        block.resize(block.size() + 4);
        put_i32(block, block.size() - 4, v);
    }
    return block;
}

TEST_F(LevelFilesTest, CharacterStartsAreSquaredPixelsAndTheFirstPresentOneIsActive)
{
    // Three levels of 24 bytes; levels 0 and 1 keep 0xFF filler.
    std::vector<uint8_t> file(3 * 24, 0xFF);
    // Character 0 has x squared 100,000,000, i.e. 10,000 pixels, and reads as absent. Character 1
    // is at 90, 600 pixels, cells 3, 20 with 30-pixel cells. Character 2 has x squared 8,200.
    std::vector<uint8_t> level2 = start_block({100000000, 0, 8100, 360000, 8200, 0});
    std::copy(level2.begin(), level2.end(), file.begin() + 2 * 24);
    write_file(ep1 + "adata.vkd", file);
    // Character 0 enters active and must lose it, since the first present character, character 1,
    // takes the active flag.
    level::characters[0].active = 1;

    ASSERT_TRUE(files::load_character_starts(1, 2));
    const level::character& absent = level::characters[0];
    EXPECT_EQ(absent.present, 0);
    EXPECT_EQ(absent.active, 0);
    EXPECT_EQ(absent.px_x, 10000);
    const level::character& c1 = level::characters[1];
    EXPECT_EQ(c1.present, 1);
    EXPECT_EQ(c1.active, 1);
    EXPECT_EQ(c1.px_x, 90);
    EXPECT_EQ(c1.px_y, 600);
    EXPECT_EQ(c1.cell_x, 3);
    EXPECT_EQ(c1.cell_y, 20);
    EXPECT_EQ(c1.prev_x, 3);
    EXPECT_EQ(c1.hit_y, 20);
    EXPECT_EQ(c1.state, 1);
    EXPECT_GE(c1.idle_timer, 10000);
    EXPECT_LE(c1.idle_timer, 15000);
    EXPECT_EQ(c1.anim_strip_x, 1830);
    const level::character& c2 = level::characters[2];
    EXPECT_EQ(c2.present, 1);
    EXPECT_EQ(c2.active, 0);
    EXPECT_EQ(c2.px_x, 90) << "the root of 8,200 is cut to 90";

    // In this example the writer squares 10000, 90 and 600, but writes 15000 and 20000 each as
    // 10000 squared.
    const int32_t starts[3][2] = {{10000, 0}, {90, 600}, {15000, 20000}};
    EXPECT_EQ(files::make_character_start_block(starts),
              start_block({100000000, 0, 8100, 360000, 100000000, 100000000}));
}

TEST_F(LevelFilesTest, CharacterStartsOutsideTheLevelLeaveNoCharacter)
{
    const struct {
        const char* name;
        std::vector<uint8_t> block;
    } cases[] = {
        {"negative value", start_block({-1, 0, 8100, 8100, 0, 0})},
        {"x in column 64", start_block({1920 * 1920, 0, 8100, 8100, 0, 0})},
        {"lower half below row 35", start_block({8100, 8100, 0, 1050 * 1050, 100000000, 0})},
        {"short block", std::vector<uint8_t>(20, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(ep1 + "adata.vkd", c.block);
        // Every character is set present and active, so that the refusal visibly clears all three.
        for (level::character& ch : level::characters) ch.present = ch.active = 1;
        EXPECT_FALSE(files::load_character_starts(1, 0));
        for (const level::character& ch : level::characters) {
            EXPECT_EQ(ch.present, 0);
            EXPECT_EQ(ch.active, 0);
        }
    }
    EXPECT_EQ(error_log_lines(), 4);
    // Column 63 and rows 34/35 are still inside.
    write_file(ep1 + "adata.vkd", start_block({1919 * 1919, 1049 * 1049, 100000000, 0, 100000000, 0}));
    EXPECT_TRUE(files::load_character_starts(1, 0));
    EXPECT_EQ(level::characters[0].cell_x, 63);
    EXPECT_EQ(level::characters[0].cell_y, 34);
}

TEST_F(LevelFilesTest, EpisodeRecordIsReadWholeAndBroughtWithinTheTables)
{
    // Episode 1's environment is the base of the file; the test then patches chosen fields.
    level::set_episode(1);
    std::vector<uint8_t> file = files::make_episode_file(level::episode_env);
    // A count of 50 is expected back as 10, and shader 7 as -1: the two corrections the log line
    // counts.
    put_i32(file, 0x51C, 50);      // episode_sample_count
    put_i32(file, 0x5E4, 7);       // scene_shader
    put_i32(file, 0x598, 2);       // episode_look
    put_f32(file, 0x5A8 + 4, 0.5f);  // day rate
    std::memcpy(file.data() + 0x62A, "Test episode", 13);
    write_file(ep1 + "edata.vkd", file);
    std::vector<uint8_t> ovr = test_support::make_png(3, 2, 0xFF102030);
    files::scramble_png(ovr.data(), ovr.size(), 40);
    // gdata2.vkd carries the dusk overlay picture as ovr.vkg, scrambled with byte 40.
    write_file(ep1 + "gdata2.vkd", files::make_episode_image_file({{"ovr.vkg", 0, 0, 0, ovr}}));
    // Set to episode 3 so the load has to replace current_episode.
    level::set_episode(3);

    ASSERT_TRUE(files::load_episode_env(0, 3)) << "episode 0 reads episode 1";
    const level::episode_record& e = level::episode_env;
    EXPECT_EQ(e.current_episode, 1);
    EXPECT_EQ(e.sky_scroll_speed, 0.04f);
    EXPECT_EQ(e.episode_look, 2);
    EXPECT_EQ(e.day_night_params[1], 0.5f);
    EXPECT_STREQ(e.episode_name_en, "Test episode");
    EXPECT_EQ(e.episode_sample_count, 10);
    EXPECT_EQ(e.scene_shader, -1);
    EXPECT_EQ(e.backdrop_shader, 0);
    EXPECT_NE(error_log_text().find("edata.vkd\": 2 values out of range were corrected"), std::string::npos);
    EXPECT_TRUE(frame::dusk_overlay.loaded);
    EXPECT_STREQ(frame::dusk_overlay.name, "data\\episodes\\ep_0001\\ovr.vkg");

    // Cut to 1,643 bytes, short of the full record, so the load is refused and nothing is changed.
    file.resize(1643);
    write_file(ep1 + "edata.vkd", file);
    level::set_episode(3);
    EXPECT_FALSE(files::load_episode_env(1, 3));
    EXPECT_EQ(level::episode_env.current_episode, 3) << "a short record changes nothing";
    files::release_texture_slot(&frame::dusk_overlay);
}

}  // namespace
