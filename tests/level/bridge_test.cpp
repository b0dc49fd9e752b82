// Bridges on hand-made level tables, frame by frame: sliding, stopping at
// what is in the way, triggers, the three modes and rectangles that reach
// past the level.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "core/level_records.h"
#include "level/blocks.h"
#include "level/bridges.h"
#include "level/controller_state.h"
#include "level/level_setup.h"
#include "level/signals.h"
#include "platform/record/record_log.h"
#include "tests/level/level_scene.h"

namespace {

using level::level_object;
using test_support::LevelTest;

level_object& obj(uint32_t i) { return level::level_objects[i]; }

// Position and size are in 30-px cells. The mode goes into target_count, the number of cells that
// stay out into params[0] and the starting state into state.
struct bridge_spec {
    int x, y, w, h;  // cells
    int32_t dir = 1;
    int32_t mode = level::bridge_solid;
    int32_t stay = 0;  // L
    int32_t state = level::bridge_retracted;
};

class BridgeTest : public LevelTest {
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        level::crush_warning[0] = level::crush_warning[1] = level::crush_warning[2] = 0;
    }
    uint32_t add_bridge(const bridge_spec& s)
    {
        const uint32_t i = add_object(level::kind_bridge, s.x, s.y, s.dir);
        level_object& o = obj(i);
        // The sprite rectangle starts as the whole bridge, and the bridge passes shift it as the
        // bridge slides.
        o.width = s.w * 30;
        o.height = s.h * 30;
        o.sprite_rect = {0, 0, o.width, o.height};
        o.target_count = s.mode;
        o.params[0] = s.stay;
        o.state = s.state;
        return i;
    }
    // The census and the registration, as a level start does them.
    void start() { census(), level::register_level_objects(); }
    void run(int frames)
    {
        for (int f = 0; f < frames; ++f) level::update_bridges();
    }
    // Plays of a bank sample in the record since it was cleared.
    static int plays(const char* file)
    {
        int n = 0;
        for (const std::string& l : record::lines())
            n += l.rfind("snd.play ", 0) == 0 && l.find(file) != std::string::npos;
        return n;
    }
    static int cells_held(uint32_t index)
    {
        int n = 0;
        // A bridge's extent is measured by how many grid cells hold its index.
        for (uint32_t v : level::object_grid) n += v == index;
        return n;
    }
};

TEST_F(BridgeTest, ASolidBridgeSlidesOutAPixelAFrameAndWaitsForACharacterInItsWay)
{
    test_support::start_test_audio({2, 31});
    level::episode_env.alt_sound_set = 0;
    const uint32_t b = add_bridge({10, 20, 4, 1});
    level::character& ch = place_character(0, 13, 19);  // lower half in the bridge's last cell
    start();
    EXPECT_EQ(cells_held(b), 0) << "retracted with no cell left out";
    // Retracted, the sprite's left edge is the full width, 4*30 = 120 px, so nothing is drawn.
    EXPECT_EQ(obj(b).sprite_rect.left, 120);

    obj(b).triggered = 1;
    run(1);
    EXPECT_EQ(obj(b).state, level::bridge_extending);
    // One pixel a frame: after one frame left is 119, and the first column, 10, is already
    // claimed.
    EXPECT_EQ(obj(b).sprite_rect.left, 119);
    EXPECT_EQ(level::object_at_cell(10, 20), b);
    run(29);
    EXPECT_EQ(obj(b).sprite_rect.left, 90);
    // After 30 frames one cell is out, and its end part covers the pixels of column 10, 300 to
    // 329.
    EXPECT_EQ(obj(b).part_rect.left, 300);
    EXPECT_EQ(obj(b).part_rect.right, 329);

    record::clear();
    run(200);  // reaches the character's column and waits at its boundary
    // Three cells are out (left 30), and column 13, where the character stands, is not claimed.
    EXPECT_EQ(obj(b).sprite_rect.left, 30);
    EXPECT_EQ(obj(b).state, level::bridge_extending);
    EXPECT_EQ(obj(b).flag_a, 1);
    EXPECT_EQ(level::crush_warning[0], 1);
    EXPECT_EQ(level::object_at_cell(13, 20), 0u);
    EXPECT_EQ(level::object_at_cell(12, 20), b);
    EXPECT_EQ(plays("w002.wav"), 1) << "the stop sounds once however long it waits";

    // The character is moved to column 3, out of the bridge's path.
    ch.cell_x = ch.prev_x = ch.hit_x = 3;
    ch.px_x = 90;
    record::clear();
    run(30);
    EXPECT_EQ(obj(b).sprite_rect.left, 0);
    EXPECT_EQ(obj(b).state, level::bridge_extending);
    // Reaching left 0 still reads as extending. The state changes to extended one frame later.
    run(1);
    EXPECT_EQ(obj(b).state, level::bridge_extended);
    EXPECT_EQ(plays("w002.wav"), 1) << "the arrival";
    EXPECT_EQ(cells_held(b), 4);
    EXPECT_EQ(level::object_at_cell(13, 20), b);
    // With all four cells out, the end part's right edge is the last pixel of column 13 (14*30-1 =
    // 419).
    EXPECT_EQ(obj(b).part_rect.right, 419);
    test_support::stop_test_audio();
}

TEST_F(BridgeTest, ATriggerDuringAMotionWaitsAndReversesTheBridgeOnceItRests)
{
    const uint32_t b = add_bridge({10, 20, 2, 1});
    start();
    obj(b).triggered = 1;
    run(10);
    obj(b).triggered = 1;  // fired again on the way out
    // Two cells take 60 frames, so 10 + 51 frames bring it to rest. The second trigger stays
    // pending until then.
    run(51);
    EXPECT_EQ(obj(b).state, level::bridge_extended);
    EXPECT_EQ(obj(b).triggered, 1);
    run(1);
    // The pending trigger is used up on the first frame at rest to start the retraction.
    EXPECT_EQ(obj(b).state, level::bridge_retracting);
    EXPECT_EQ(obj(b).triggered, 0);
    run(61);
    EXPECT_EQ(obj(b).state, level::bridge_retracted);
    EXPECT_EQ(cells_held(b), 0) << "fully in with no length left out";
}

TEST_F(BridgeTest, ASecondTriggerCallsOffAnExtensionBlockedFromItsStartUnlessHeld)
{
    for (int32_t hold : {0, 1}) {
        SCOPED_TRACE(hold);
        level::clear_level_tables();
        next_object = 1;
        const uint32_t b = add_bridge({10, 20, 3, 1});
        // params[2] decides whether a blocked extension survives a second trigger.
        obj(b).params[2] = hold;
        // The character stands in the bridge's first column, so it cannot move at all.
        place_character(0, 10, 19);
        start();
        obj(b).triggered = 1;
        run(5);
        EXPECT_EQ(obj(b).state, level::bridge_extending);
        EXPECT_EQ(obj(b).prev_state, level::bridge_retracted) << "it has not moved";
        obj(b).triggered = 1;
        run(1);
        EXPECT_EQ(obj(b).state, hold ? level::bridge_extending : level::bridge_retracted);
        EXPECT_EQ(obj(b).triggered, hold ? 1 : 0);
    }
}

TEST_F(BridgeTest, AHalfSpeedBridgeTakesSixtyFramesACell)
{
    const uint32_t b = add_bridge({10, 20, 2, 1});
    // toggle_a set gives half speed, two frames for each pixel.
    obj(b).toggle_a = 1;
    start();
    obj(b).triggered = 1;
    run(60);
    EXPECT_EQ(obj(b).sprite_rect.left, 30);
    run(60);
    EXPECT_EQ(obj(b).sprite_rect.left, 0);
    // Two cells take 120 frames, and the change to extended comes within two more.
    run(2);
    EXPECT_EQ(obj(b).state, level::bridge_extended);
}

TEST_F(BridgeTest, AVerticalBridgeComesDownFromTheCeilingAndRetractsUpwards)
{
    // A one-wide, three-tall bridge in direction 3 that starts extended, with one cell set to stay
    // out.
    const uint32_t b = add_bridge({10, 10, 1, 3, 3, level::bridge_solid, 1, level::bridge_extended});
    start();
    EXPECT_EQ(cells_held(b), 3);
    obj(b).triggered = 1;
    run(61);
    // After 61 frames the top edge is 60 px: two of the three cells have gone up.
    EXPECT_EQ(obj(b).sprite_rect.top, 60);
    run(1);
    EXPECT_EQ(obj(b).state, level::bridge_retracted);
    EXPECT_EQ(cells_held(b), 1) << "one cell stays out";
    EXPECT_EQ(level::object_at_cell(10, 10), b);
    // The cell that stays out is row 10, whose last pixel row is 11*30-1 = 329.
    EXPECT_EQ(obj(b).part_rect.bottom, 329);
}

TEST_F(BridgeTest, APushingBridgeShovesABlockAndClaimsTheCellItLeaves)
{
    const uint32_t block = add_block(13, 20);
    // A five-wide, two-tall pushing bridge whose path runs through the block's columns 13–14 on a
    // floor at row 22.
    const uint32_t b = add_bridge({10, 20, 5, 2, 1, level::bridge_pushing});
    for (int x = 0; x < level::level_width; ++x) level::set_terrain(x, 22, level::terrain_solid);
    start();
    // The block passes and the bridge in the level frame's order.
    auto frames = [&](int n) {
        for (int f = 0; f < n; ++f) {
            level::update_object_cells();
            level::update_bridges();
            level::update_moving_blocks();
        }
    };
    auto pending_x = [&] {
        int32_t x = 0;
        // The pending cell's column is kept in the first four bytes of the target array.
        std::memcpy(&x, obj(b).targets, sizeof x);
        return x;
    };
    obj(b).triggered = 1;
    frames(91);  // three cells out: the lead column is the block's
    EXPECT_EQ(obj(block).state, level::block_pushed);
    EXPECT_EQ(obj(block).vx, 1);
    frames(1);
    EXPECT_EQ(pending_x(), 13) << "entered while the block still holds it";
    // Waiting is capped at 40 frames, enough for the block to move out of the pending column.
    for (int f = 0; f < 40 && pending_x() != 0; ++f) frames(1);
    EXPECT_EQ(pending_x(), 0);
    EXPECT_EQ(level::object_at_cell(13, 20), b);
    EXPECT_EQ(level::object_at_cell(13, 21), b);
    frames(40);
    EXPECT_EQ(obj(b).state, level::bridge_extended);
    EXPECT_EQ(obj(block).cell_x, 15) << "pushed on by the last cell as well";
}

TEST_F(BridgeTest, APendingCellInColumnZeroIsNotKept)
{
    const uint32_t other = add_block(0, 20);
    const uint32_t b = add_bridge({0, 20, 2, 1, 1, level::bridge_pushing});
    start();
    // The claim covers columns 0–1 of row 20, both held by the other block.
    level::grid_place_object_area(b, 0, 20, 1, 20);
    EXPECT_EQ(level::object_at_cell(0, 20), other);
    EXPECT_EQ(level::object_at_cell(1, 20), other) << "the block's cell is kept";
    int32_t slots[4];
    std::memcpy(slots, obj(b).targets, sizeof slots);
    EXPECT_EQ(slots[0], 1) << "column 1 recorded";
    // Column 0 cannot be kept as a pending cell because the slot value 0 also means no pending
    // cell.
    EXPECT_EQ(slots[2], 0) << "column 0 reads as no pending cell";
}

TEST_F(BridgeTest, ACoverBridgeHidesAnExitWithoutStoppingForTheCharacterUnderIt)
{
    // A two-wide cover bridge over an exit, starting extended, with the character standing in its
    // cells.
    const uint32_t b = add_bridge({18, 28, 2, 1, 2, level::bridge_cover, 0, level::bridge_extended});
    add_static(level::kind_exit, 18, 27);
    place_character(0, 18, 28);
    start();
    EXPECT_FALSE(level::cells_uncovered(18, 28));
    EXPECT_FALSE(level::cells_uncovered(19, 28));
    // A cover bridge never writes the object grid; it only hides cells from cells_uncovered.
    EXPECT_EQ(cells_held(b), 0) << "never in the object grid";
    obj(b).triggered = 1;
    run(31);
    // Half way in, one of its two columns is uncovered.
    EXPECT_TRUE(level::cells_uncovered(18, 28));
    EXPECT_FALSE(level::cells_uncovered(19, 28));
    run(31);
    EXPECT_EQ(obj(b).state, level::bridge_retracted);
    EXPECT_TRUE(level::cells_uncovered(19, 28));
    obj(b).triggered = 1;
    run(62);
    EXPECT_EQ(obj(b).state, level::bridge_extended) << "a character under it does not stop it";
    EXPECT_FALSE(level::cells_uncovered(18, 28));
    // Closing over the character gives no crush warning.
    EXPECT_EQ(level::crush_warning[0], 0);
}

// A plate in a bridge's path is pressed once the bridge's moving end covers
// 26 px of its cell from the side the plate faces, and released when it
// covers 25 or less.
TEST_F(BridgeTest, APlateUnderABridgeFollowsTheBridgesMovingEnd)
{
    struct plate_case {
        const char* what;
        bridge_spec bridge;
        int plate_x, plate_y;
        int32_t side;
    };
    const plate_case cases[] = {
        {"out to the right over a side-4 plate", {18, 11, 4, 1, 1}, 20, 11, 4},
        {"out to the left over a side-5 plate", {18, 11, 4, 1, 2}, 19, 11, 5},
        {"down over a side-3 plate", {20, 9, 1, 4, 3}, 20, 11, 3},
        {"up over a side-6 plate", {20, 9, 1, 4, 4}, 20, 10, 6},
    };
    for (const plate_case& c : cases) {
        SCOPED_TRACE(c.what);
        level::clear_level_tables();
        next_object = 1;
        const uint32_t b = add_bridge(c.bridge);
        const uint32_t plate = add_static(level::kind_plate, c.plate_x, c.plate_y, c.side);
        obj(plate).state = obj(plate).prev_state = 1;
        start();
        // How far into the plate's cell the bridge's end reaches.
        auto covered = [&] {
            const level::pixel_rect& end = obj(b).part_rect;
            const level_object& p = obj(plate);
            switch (c.side) {
            // part_rect right and bottom are inclusive pixels, hence the +1 when measuring reach
            // from the plate's left or top edge.
            case 4: return end.right + 1 - p.px_x;
            case 5: return p.px_x + 30 - end.left;
            case 3: return end.bottom + 1 - p.px_y;
            default: return p.px_y + 30 - end.top;
            }
        };
        // The first reach at which the plate shows `state`, while the bridge
        // moves to `until`.
        auto reach_when = [&](int32_t state, int32_t until) {
            obj(b).triggered = 1;
            int reach = -1;
            // The run stops when the bridge reaches the wanted state, with a 300-frame cap.
            for (int f = 0; f < 300 && obj(b).state != until; ++f) {
                level::update_bridges();
                level::update_pressure_plates();
                if (reach < 0 && obj(plate).state == state) reach = covered();
            }
            return reach;
        };
        // Pressing needs a reach of 26 px on the way out, and release comes at a reach of 25 on
        // the way back.
        EXPECT_EQ(reach_when(2, level::bridge_extended), 26);
        EXPECT_EQ(reach_when(1, level::bridge_retracted), 25);
    }
}

TEST_F(BridgeTest, RectanglesReachingPastTheLevelAreClippedToTheGrid)
{
    struct rect_case {
        int x, y, w, h;
        int32_t dir;
    };
    const rect_case cases[] = {
        {60, 5, 10, 1, 1},    // past the right edge
        {-4, 5, 8, 1, 2},     // from left of the level
        {5, 33, 1, 8, 3},     // past the bottom
        {5, -5, 1, 8, 4},     // from above the level
        {50, 30, 40, 40, 1},  // far past two edges
    };
    for (const rect_case& c : cases) {
        // The trace value x*100+y tells the cases apart.
        SCOPED_TRACE(c.x * 100 + c.y);
        level::clear_level_tables();
        next_object = 1;
        const uint32_t b = add_bridge({c.x, c.y, c.w, c.h, c.dir, level::bridge_solid, 0, level::bridge_extended});
        start();
        obj(b).triggered = 1;
        // Each run lasts one full width and height of travel plus two frames, time enough for
        // either axis to arrive.
        run(c.w * 30 + c.h * 30 + 2);
        EXPECT_EQ(obj(b).state, level::bridge_retracted);
        EXPECT_EQ(cells_held(b), 0);
        obj(b).triggered = 1;
        run(c.w * 30 + c.h * 30 + 2);
        EXPECT_EQ(obj(b).state, level::bridge_extended);
        EXPECT_GT(cells_held(b), 0);
    }
    // Sizes no level could hold: nothing overflows and no walk is long.
    level::clear_level_tables();
    next_object = 1;
    const uint32_t huge = add_bridge({1, 1, 1, 1});
    // Width, position and params at the int limits check that the bridge passes neither overflow
    // nor walk a huge range.
    obj(huge).width = INT_MAX;
    obj(huge).px_x = INT_MAX - 10;
    obj(huge).params[0] = INT_MAX;
    obj(huge).params[1] = INT_MIN;
    start();
    obj(huge).triggered = 1;
    run(3);
    // Getting here without a crash or a hang is the whole check.
    SUCCEED();
}

}  // namespace
