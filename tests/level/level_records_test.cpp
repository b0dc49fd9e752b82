/*
 * Checks the level record layouts and the helpers that work on the level tables. Byte buffers
 * built at file-format offsets are copied into level::level_object and level::character and read
 * back field by field. The cell grids are tested for their index order and for ignoring
 * coordinates outside them. census is tested for the object ranges and level flags it derives from
 * the object table. Character start, loss counting, object targets and link slots are checked
 * last.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/character_start.h"
#include "core/current_level.h"
#include "core/level_records.h"
#include "core/rotation_sound.h"
#include "files/statistics.h"
#include "level/character_loss.h"
#include "level/level_census.h"
#include "tests/level/level_scene.h"

namespace {

using test_support::LevelTest;

// Writes v as four little-endian bytes, lowest first, so -1 becomes four 0xFF bytes.
void put_i32(std::vector<uint8_t>& b, size_t at, int32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}
// Copies the float's bit pattern into an integer with memcpy, then writes it through the same
// little-endian writer.
void put_f32(std::vector<uint8_t>& b, size_t at, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    put_i32(b, at, static_cast<int32_t>(bits));
}

// A record written byte by byte at the offsets of the file format, then read
// the way the loader reads it: as the bytes of a level_object.
TEST(LevelRecords, ObjectRecordReadsBackFieldByField)
{
    // The file record is 244 bytes. memcpy below copies sizeof(level_object) bytes of it, so the
    // checks hold only while the struct's layout matches these offsets.
    std::vector<uint8_t> raw(244, 0);
    raw[0x00] = 1;
    raw[0x01] = 1;
    put_i32(raw, 0x04, 0x1b);
    put_i32(raw, 0x08, -1);
    put_i32(raw, 0x0C, 5);
    put_i32(raw, 0x10, 7);
    put_i32(raw, 0x14, 18);
    put_i32(raw, 0x18, 17);
    put_i32(raw, 0x1C, 255);
    put_i32(raw, 0x20, -2);
    put_i32(raw, 0x24, 11);
    put_i32(raw, 0x28, 12);
    put_f32(raw, 0x2C, 1.5f);
    put_f32(raw, 0x30, 2.5f);
    put_f32(raw, 0x34, 3.5f);
    put_f32(raw, 0x38, 4.5f);
    for (int i = 0; i < 4; ++i) put_i32(raw, 0x3C + 4 * i, 100 + i);
    for (int i = 0; i < 4; ++i) put_i32(raw, 0x4C + 4 * i, 200 + i);
    raw[0x5C] = 1;
    raw[0x5D] = 2;
    raw[0x5E] = 3;
    raw[0x5F] = 4;
    raw[0x60] = 5;
    raw[0x61] = 6;
    for (int i = 0; i < 20; ++i) raw[0x64 + i] = static_cast<uint8_t>(i + 40);
    // From 0x78 on, thirteen integers follow in order: target_count, px_x, px_y, width, height,
    // vx, vy, both cell pairs and the sprite position.
    const int32_t tail[] = {3, 1020, 450, 60, 120, -1, 2, 34, 15, 33, 14, 61, 62};
    for (int i = 0; i < 13; ++i) put_i32(raw, 0x78 + 4 * i, tail[i]);
    // anim takes nine integers at 0xAC. sprite_rect and part_rect follow with four each, at 0xD0
    // and 0xE0, in the order left, top, right, bottom.
    for (int i = 0; i < 9; ++i) put_i32(raw, 0xAC + 4 * i, 300 + i);
    for (int i = 0; i < 4; ++i) put_i32(raw, 0xD0 + 4 * i, 400 + i);
    for (int i = 0; i < 4; ++i) put_i32(raw, 0xE0 + 4 * i, 500 + i);
    raw[0xF0] = 1;

    level::level_object o;
    std::memcpy(&o, raw.data(), sizeof o);
    EXPECT_EQ(o.interactive, 1);
    EXPECT_EQ(o.is_static, 1);
    EXPECT_EQ(o.kind, 0x1b);
    EXPECT_EQ(o.subtype, -1);
    EXPECT_EQ(o.effect, 5);
    EXPECT_EQ(o.reaction_mark, 7);
    EXPECT_EQ(o.state, 18);
    EXPECT_EQ(o.prev_state, 17);
    EXPECT_EQ(o.counter, 255);
    EXPECT_EQ(o.counter2, -2);
    EXPECT_EQ(o.toggle_a, 11);
    EXPECT_EQ(o.toggle_b, 12);
    EXPECT_FLOAT_EQ(o.timer, 1.5f);
    EXPECT_FLOAT_EQ(o.timer_reset, 2.5f);
    EXPECT_FLOAT_EQ(o.motion_a, 3.5f);
    EXPECT_FLOAT_EQ(o.motion_b, 4.5f);
    EXPECT_EQ(o.params[3], 103);
    EXPECT_EQ(o.deco_params[2], 202);
    EXPECT_EQ(o.triggered, 1);
    EXPECT_EQ(o.reverse, 2);
    EXPECT_EQ(o.on, 3);
    EXPECT_EQ(o.flag_a, 4);
    EXPECT_EQ(o.flag_b, 5);
    EXPECT_EQ(o.flag_c, 6);
    EXPECT_EQ(o.targets[0], 40);
    EXPECT_EQ(o.targets[19], 59);
    EXPECT_EQ(o.target_count, 3);
    EXPECT_EQ(o.px_x, 1020);
    EXPECT_EQ(o.px_y, 450);
    EXPECT_EQ(o.width, 60);
    EXPECT_EQ(o.height, 120);
    EXPECT_EQ(o.vx, -1);
    EXPECT_EQ(o.vy, 2);
    EXPECT_EQ(o.cell_x, 34);
    EXPECT_EQ(o.cell_y, 15);
    EXPECT_EQ(o.cell2_x, 33);
    EXPECT_EQ(o.cell2_y, 14);
    EXPECT_EQ(o.sprite_x, 61);
    EXPECT_EQ(o.sprite_y, 62);
    EXPECT_EQ(o.anim[0], 300);
    EXPECT_EQ(o.anim[8], 308);
    EXPECT_EQ(o.sprite_rect.left, 400);
    EXPECT_EQ(o.sprite_rect.bottom, 403);
    EXPECT_EQ(o.part_rect.top, 501);
    EXPECT_EQ(o.passive, 1);
}

TEST(LevelRecords, CharacterRecordReadsBackFromItsOffsets)
{
    // The character record is 4016 bytes. The integer track starts at 0x28 with 240 steps of 8
    // bytes, so it ends at 0x28 + 1920 = 0x7A8. The float track begins there and is the same size,
    // reaching 0xF28.
    std::vector<uint8_t> raw(4016, 0);
    put_i32(raw, 0x000, 23);
    raw[0x004] = 1;
    raw[0x007] = 1;
    put_i32(raw, 0x018, 600);
    put_f32(raw, 0x024, 12.25f);
    put_i32(raw, 0x028 + 8 * 239 + 4, -7);  // last integer step, dy
    put_f32(raw, 0x7A8 + 8 * 3 + 4, -0.5f);
    raw[0xF28] = 1;
    put_i32(raw, 0xF2C, 17);
    put_i32(raw, 0xF4C + 8, 1860);  // anim_rect.right
    raw[0xF6C] = 1;
    put_i32(raw, 0xF74, 20);
    put_i32(raw, 0xF88, 9);
    raw[0xF8C] = 1;
    put_i32(raw, 0xF9C, 31);
    put_i32(raw, 0xFA0, 44);
    raw[0xFA7] = 1;
    put_i32(raw, 0xFAC, 128);

    level::character ch;
    std::memcpy(&ch, raw.data(), sizeof ch);
    EXPECT_EQ(ch.state, 23);
    EXPECT_EQ(ch.present, 1);
    EXPECT_EQ(ch.in_water, 1);
    EXPECT_EQ(ch.px_x, 600);
    EXPECT_FLOAT_EQ(ch.fpx_y, 12.25f);
    EXPECT_EQ(ch.track[239][1], -7);
    EXPECT_FLOAT_EQ(ch.track_f[3][1], -0.5f);
    EXPECT_EQ(ch.use_float_track, 1);
    EXPECT_EQ(ch.track_index, 17);
    EXPECT_EQ(ch.anim_rect.right, 1860);
    EXPECT_EQ(ch.anim_once, 1);
    EXPECT_EQ(ch.cell_x, 20);
    EXPECT_EQ(ch.hit_y, 9);
    EXPECT_EQ(ch.waiting, 1);
    EXPECT_EQ(ch.tp_to_y, 31);
    EXPECT_EQ(ch.riding, 44);
    EXPECT_EQ(ch.body_falling, 1);
    EXPECT_EQ(ch.tp_alpha, 128);
}

class GridTest : public LevelTest {};

TEST_F(GridTest, AccessorsStayInsideTheGrids)
{
    // Column-major inside: (1, 0) is element 36, (0, 35) element 35.
    level::set_terrain(1, 0, level::terrain_solid);
    EXPECT_EQ(level::terrain[36], level::terrain_solid);
    level::set_object_at_cell(0, 35, 9);
    EXPECT_EQ(level::object_grid[35], 9u);
    // The crack grid runs the other way, row by row: (3, 2) is element 2 * 64 + 3 = 131.
    level::set_crack(3, 2, 4);
    EXPECT_EQ(level::crack_grid[2 * 64 + 3], 4);

    // A row one below the bottom must not alias the top of the next column.
    EXPECT_EQ(level::terrain_at(0, 36), level::terrain_empty);
    EXPECT_FALSE(level::terrain_is_solid(0, 36));
    level::set_object_at_cell(63, 35, 5);
    // Each of these lies outside the 64-column, 36-row grid. Reads give 0, and the writes in the
    // loop must leave every grid unchanged.
    const int outside[][2] = {{64, 0}, {0, 36}, {-1, 0}, {0, -1}, {63, 36}, {1000, 1000}, {-40, 3}};
    for (const auto& c : outside) {
        SCOPED_TRACE(testing::Message() << c[0] << "," << c[1]);
        EXPECT_EQ(level::object_at_cell(c[0], c[1]), 0u);
        EXPECT_EQ(level::static_object_at_cell(c[0], c[1]), 0u);
        EXPECT_EQ(level::crack_at(c[0], c[1]), 0);
        level::set_terrain(c[0], c[1], 7);
        level::set_object_at_cell(c[0], c[1], 77);
        level::set_crack(c[0], c[1], 9);
    }
    // Scanning every cell after the writes shows that none of the out-of-range writes landed
    // anywhere, wrapped or not.
    for (int i = 0; i < level::grid_cells; ++i) {
        EXPECT_NE(level::terrain[i], 7);
        EXPECT_NE(level::object_grid[i], 77u);
    }
    for (uint8_t v : level::crack_grid) EXPECT_NE(v, 9);
}

TEST_F(GridTest, BlockWritesSkipCellsOutside)
{
    // A block covers two columns and two rows starting at (x, y), and cells past column 63 or row
    // 35 are skipped. So each of these two calls writes only two cells.
    level::grid_set_block(63, 10, 4);
    EXPECT_EQ(level::object_at_cell(63, 10), 4u);
    EXPECT_EQ(level::object_at_cell(63, 11), 4u);
    level::grid_set_block(10, 35, 6);
    EXPECT_EQ(level::object_at_cell(10, 35), 6u);
    EXPECT_EQ(level::object_at_cell(11, 35), 6u);
    EXPECT_EQ(level::object_at_cell(11, 0), 0u);  // not wrapped into the next column
    int written = 0;
    for (uint32_t v : level::object_grid) written += v != 0;
    EXPECT_EQ(written, 4);

    // Clearing takes only the cells that still hold the index.
    level::set_object_at_cell(10, 35, 8);
    level::grid_clear_block(10, 35, 6);
    EXPECT_EQ(level::object_at_cell(10, 35), 8u);
    EXPECT_EQ(level::object_at_cell(11, 35), 0u);

    // grid_set_lower_pair writes the two cells of row y + 1, at columns x and x + 1, and leaves
    // row y alone.
    level::grid_set_lower_pair(20, 4, 3);
    EXPECT_EQ(level::object_at_cell(20, 5), 3u);
    EXPECT_EQ(level::object_at_cell(21, 5), 3u);
    EXPECT_EQ(level::object_at_cell(20, 4), 0u);
}

TEST_F(GridTest, UncoveredNeedsBothCells)
{
    // cells_uncovered(x, y) needs both (x, y) and (x, y + 1) uncovered. Covering (5, 6) therefore
    // fails the checks at rows 5 and 6 but not at row 4.
    EXPECT_TRUE(level::cells_uncovered(5, 5));
    level::set_cell_uncovered(5, 6, 0);
    EXPECT_FALSE(level::cells_uncovered(5, 5));
    EXPECT_FALSE(level::cells_uncovered(5, 6));
    EXPECT_TRUE(level::cells_uncovered(5, 4));
}

// A plain record counts as a machine, is_static makes it a static record, and interactive = 0
// makes it a decoration. For a decoration, deco_params[2] carries the rotation.
class CensusTest : public LevelTest {
protected:
    uint32_t add_machine(int32_t kind) { return add_object(kind, 1, 1); }
    uint32_t add_static_record(int32_t kind)
    {
        uint32_t i = add_object(kind, 1, 1);
        level::level_objects[i].is_static = 1;
        return i;
    }
    uint32_t add_decoration(int32_t kind, int32_t rotation = 0)
    {
        uint32_t i = add_object(kind, 1, 1);
        level::level_objects[i].interactive = 0;
        level::level_objects[i].deco_params[2] = rotation;
        return i;
    }
};

TEST_F(CensusTest, EmptyLevelHasEmptyRanges)
{
    // Slot 0 holds no record, so an empty level counts 1 and every range starts at 1. With no
    // collectibles, the level counts as all collected.
    census();
    EXPECT_EQ(level::object_count, 1);
    EXPECT_EQ(level::first_machine_object, 1);
    EXPECT_EQ(level::first_static_object, 1);
    EXPECT_EQ(level::first_decoration_object, 1);
    EXPECT_EQ(level::all_collected, 1);
}

TEST_F(CensusTest, RangesFlagsLightsAndCollectibles)
{
    // The records are added grouped, blocks first. Two blocks take slots 1 and 2, machines 3 and
    // 4, static records 5 to 8 and decorations 9 and 10. That gives an object_count of 11.
    add_block(0, 0, 5);
    add_block(2, 0, 1);
    add_machine(level::kind_lift);
    add_machine(level::kind_shooter_open);
    uint32_t light = add_static_record(level::kind_light);
    level::level_objects[light].on = 1;
    add_static_record(level::kind_collectible);
    add_static_record(level::kind_collectible);
    add_static_record(level::kind_help);
    add_decoration(0xd2, 1001);
    add_decoration(0xd3, -5);
    frame::rotation_sound_busy = 1;
    census();

    EXPECT_EQ(level::first_machine_object, 3);
    EXPECT_EQ(level::first_static_object, 5);
    EXPECT_EQ(level::first_decoration_object, 9);
    EXPECT_EQ(level::object_count, 11);
    EXPECT_EQ(level::level_has_kind[level::has_block], 1);
    EXPECT_EQ(level::level_has_kind[level::has_lift], 1);
    EXPECT_EQ(level::level_has_kind[level::has_shooter], 1);
    EXPECT_EQ(level::level_has_kind[level::has_crane], 0);
    EXPECT_EQ(level::light_object, static_cast<int32_t>(light));
    // A light that is on makes the level dark and sets its counter to 255; the next test shows an
    // off light leaves 0 for both.
    EXPECT_EQ(level::level_dark, 1);
    EXPECT_EQ(level::level_objects[light].counter, 255);
    EXPECT_EQ(level::collectibles_total, 2);
    EXPECT_EQ(level::all_collected, 0);
    EXPECT_EQ(level::level_has_help, 1);
    EXPECT_EQ(level::buoyant_blocks_left, 1);
    EXPECT_EQ(level::rotating_decorations, 1);  // a negative code counts
    EXPECT_EQ(level::rotation_class_high, 1);
    EXPECT_EQ(frame::rotation_sound_busy, 0);

    // The buoyant block goes; the other keeps the block flag up.
    level::level_objects[1].kind = 0;
    // recount_blocks recounts from the kinds as they now stand. Clearing the first block drops the
    // buoyant count, and clearing both drops the block flag.
    level::recount_blocks();
    EXPECT_EQ(level::level_has_kind[level::has_block], 1);
    EXPECT_EQ(level::buoyant_blocks_left, 0);
    level::level_objects[2].kind = 0;
    level::recount_blocks();
    EXPECT_EQ(level::level_has_kind[level::has_block], 0);
}

TEST_F(CensusTest, LightThatIsOffLeavesTheLevelLit)
{
    uint32_t light = add_static_record(level::kind_light);
    census();
    EXPECT_EQ(level::light_object, static_cast<int32_t>(light));
    EXPECT_EQ(level::level_dark, 0);
    EXPECT_EQ(level::level_objects[light].counter, 0);
}

TEST_F(CensusTest, FullTableCountsAllRecords)
{
    // max_objects - 1 decorations fill the table after slot 0, and object_count counts slot 0 too,
    // giving 256. With no blocks, machines or static records, the decorations start at 1.
    for (int i = 1; i < level::max_objects; ++i) add_decoration(0xc8);
    census();
    EXPECT_EQ(level::object_count, 256);
    EXPECT_EQ(level::first_decoration_object, 1);
}

class CharacterStartTest : public LevelTest {};

TEST_F(CharacterStartTest, LevelStartClearsWaitingAndPerAttemptFlags)
{
    // These flags and fields are set first, so the start call is seen clearing them; only
    // fall_proof is expected to survive.
    level::character& ch = level::characters[1];
    ch.waiting = 1;
    ch.tp_from_x = 7;
    ch.dead = ch.asleep = ch.body_falling = ch.die_on_landing = 1;
    ch.riding = 12;
    ch.track[5][0] = 3;
    ch.fall_proof = 1;
    sys::crt_srand(1);
    level::init_character_start(1, 10000, 300);  // absent from this level
    EXPECT_EQ(ch.present, 0);
    EXPECT_EQ(ch.waiting, 0);
    EXPECT_EQ(ch.dead + ch.asleep + ch.body_falling + ch.die_on_landing, 0);
    EXPECT_EQ(ch.riding, 0);
    EXPECT_EQ(ch.track[5][0], 0);
    EXPECT_EQ(ch.fall_proof, 1);  // the loader's to set

    // Character 0 comes in present and in state 1, with prev_y and hit_x matching its start cell.
    // After srand(1), its idle timer falls in 10000..15000.
    level::init_character_start(0, 9999, 45);
    const level::character& c0 = level::characters[0];
    EXPECT_EQ(c0.present, 1);
    EXPECT_EQ(c0.state, 1);
    EXPECT_EQ(c0.cell_x, 333);
    EXPECT_EQ(c0.cell_y, 1);
    EXPECT_EQ(c0.prev_y, 1);
    EXPECT_EQ(c0.hit_x, 333);
    EXPECT_GE(c0.idle_timer, 10000);
    EXPECT_LE(c0.idle_timer, 15000);
    EXPECT_EQ(c0.anim_rect.left, 1830);
    EXPECT_EQ(c0.anim_rect.right, 1860);
    EXPECT_EQ(c0.anim_once, 1);
}

TEST_F(CharacterStartTest, LossIsCountedOncePerAttempt)
{
    level::level_index = 4;
    files::deaths_per_level[4] = 2;
    // The second loss in the same attempt changes nothing, so the level's count goes from 2 to 3
    // only once.
    level::count_character_loss(2);
    level::count_character_loss(2);
    EXPECT_EQ(files::deaths_per_level[4], 3u);
    EXPECT_EQ(level::characters[2].dead, 1);
    EXPECT_EQ(level::character_dead, 1);
}

TEST_F(GridTest, TargetsAndLinkSlots)
{
    // The first argument picks the target slot and the second the object. Slot 20 reads 0, since
    // the record's targets run from 0 to 19.
    level::set_object_target(3, 7, 42);
    EXPECT_EQ(level::get_object_target(3, 7), 42);
    EXPECT_EQ(level::get_object_target(20, 7), 0);  // no such target
    level::level_objects[7].params[0] = 2;
    level::level_objects[7].effect = 5;
    // clear_carry_state(7) clears object 7's target 3, params[0] and effect together.
    level::clear_carry_state(7);
    EXPECT_EQ(level::get_object_target(3, 7), 0);
    EXPECT_EQ(level::level_objects[7].params[0], 0);
    EXPECT_EQ(level::level_objects[7].effect, 0);

    int32_t* anim = level::level_objects[9].anim;
    anim[0] = 11;
    anim[2] = 12;
    anim[3] = 13;
    anim[5] = 14;
    anim[6] = 15;
    // find_link_slot searches anim for the value. anim[0] is slot 0, anim[5] slot 3 and anim[6]
    // slot 4, and a value not found gives -1.
    EXPECT_EQ(level::find_link_slot(9, 11), 0);
    EXPECT_EQ(level::find_link_slot(9, 14), 3);
    EXPECT_EQ(level::find_link_slot(9, 15), 4);
    EXPECT_EQ(level::find_link_slot(9, 99), -1);
}

}  // namespace
