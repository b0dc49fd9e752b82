/*
 * Holds each move's data (states for both sides, frame count, cell change, pixel track and
 * animation strip) and turns it into a character's state. start_move sets the state, sets the
 * cells through set_move_cells and fills the per-frame track. The track is built from the sparse
 * integer tables, one-pixel straight steps, fall steps, exit steps or the float rope tables. It
 * then sets the animation unless keep_animation is given. step_track then applies one track entry
 * per frame to the pixel position. start_event_animation and set_still_picture set pictures
 * outside moves.
 */
#include "level/character_moves.h"

#include <array>
#include <cstring>
#include <initializer_list>

#include "level/controller_state.h"

namespace level {

namespace {

// One frame that moves: its index in the table and its pixel offset.
struct sparse_step {
    int step;
    int32_t dx, dy;
};

template <int N>
constexpr std::array<track_step, N> expand(std::initializer_list<sparse_step> steps)
{
    std::array<track_step, N> table{};
    for (const sparse_step& s : steps) table[s.step] = {s.dx, s.dy};
    return table;
}

// Only the steps that move are listed; all others are (0, 0).
constexpr auto climb_one = expand<climb_one_steps>({
    {1, 1, 0},   {5, 2, 0},   {6, 1, 0},   {7, 1, 0},   {8, 1, 0},   {9, 1, 0},   {10, 2, 0},  {11, 1, 0},
    {12, 1, 0},  {13, 1, 0},  {18, 0, -1}, {19, 2, -2}, {20, 1, -1}, {21, 0, -2}, {22, 1, -2}, {23, 0, -2},
    {24, 0, -3}, {25, 0, -1}, {26, 0, -2}, {27, 0, -2}, {28, 0, -1}, {29, 0, -1}, {30, 1, -1}, {31, 1, -2},
    {32, 1, -1}, {33, 1, 0},  {34, 2, -1}, {35, 1, -2}, {36, 1, 0},  {37, 1, -1}, {38, 1, 0},  {40, -1, 1},
    {41, 0, 1},  {43, -1, -1}, {44, -1, -1}, {46, -1, 0}, {48, 0, -1}, {49, 1, 0}, {50, 1, 0}, {51, 1, -1},
    {52, 1, 0},  {53, 1, 0},  {55, 1, 0},  {56, 1, 0},  {57, 1, 0},  {58, 1, 0},
});

constexpr auto climb_two = expand<climb_two_steps>({
    {24, 10, -1}, {25, 0, -1}, {26, 0, -1}, {27, 0, -1}, {28, 0, -1}, {29, 0, -1}, {30, 0, -2},
    {31, 0, -1},  {32, 0, -1}, {33, 0, -1}, {34, 0, -1}, {35, 0, -1}, {36, 0, -1}, {37, 0, -1},
    {38, 0, -1},  {39, 0, -4}, {45, 8, -8}, {64, 0, -8}, {68, -2, 0}, {69, -2, -6}, {79, 10, -12},
    {90, 0, 1},   {94, 5, -7}, {99, 1, 0},
});

constexpr auto jump_one = expand<jump_one_steps>({
    {1, 1, 0},  {4, 2, 0},  {5, 1, 0},  {6, 1, 0},  {7, 1, 1},  {9, 2, 0},  {10, 2, 0}, {12, 1, 0},
    {13, 1, 0}, {14, 1, 0}, {15, 2, 1}, {16, 1, 1}, {17, 1, 2}, {18, 1, 2}, {19, 2, 3}, {20, 1, 3},
    {21, 1, 3}, {22, 1, 3}, {23, 1, 3}, {24, 1, 3}, {25, 3, 2}, {26, 1, 2}, {27, 1, 1},
});

constexpr auto jump_two = expand<jump_two_steps>({
    {9, 10, 0}, {19, 0, 4}, {24, 8, 22}, {31, 3, 0}, {34, 3, 5}, {39, 1, 7}, {42, 3, 5},
    {44, 0, 6}, {45, 0, 2}, {46, 0, 5},  {47, 0, 2}, {48, 0, 2}, {59, 5, 0}, {68, -3, 0},
});

constexpr auto jump_three = expand<jump_three_steps>({
    {19, 8, 8}, {28, 5, 8}, {33, 1, 0}, {36, 0, 8}, {44, 6, 6}, {47, 0, 2}, {49, 0, 2}, {50, 0, 1},
    {51, 0, 2}, {52, 0, 3}, {53, 0, 2}, {54, 0, 2}, {55, 0, 2}, {56, 0, 2}, {57, 0, 2}, {58, 0, 2},
    {59, 0, 3}, {60, 0, 2}, {61, 0, 3}, {62, 0, 3}, {63, 0, 4}, {64, 0, 4}, {65, 0, 4}, {66, 0, 5},
    {67, 0, 5}, {68, 1, 6}, {69, 9, -1},
});

// The tables in the order the game keeps them, with 13 zero pairs after the
// climb-one table and one after the jump-two table.
struct motion_data {
    track_step climb_one[climb_one_steps];
    track_step gap_1[13];
    track_step climb_two[climb_two_steps];
    track_step jump_one[jump_one_steps];
    track_step jump_two[jump_two_steps];
    track_step gap_2[1];
    track_step jump_three[jump_three_steps];
};

// The gap entries stay zero from the value-initialised struct.
constexpr motion_data make_motion_data()
{
    motion_data d{};
    for (int i = 0; i < climb_one_steps; ++i) d.climb_one[i] = climb_one[i];
    for (int i = 0; i < climb_two_steps; ++i) d.climb_two[i] = climb_two[i];
    for (int i = 0; i < jump_one_steps; ++i) d.jump_one[i] = jump_one[i];
    for (int i = 0; i < jump_two_steps; ++i) d.jump_two[i] = jump_two[i];
    for (int i = 0; i < jump_three_steps; ++i) d.jump_three[i] = jump_three[i];
    return d;
}

// The exported *_table references below alias this one object.
constexpr motion_data motion_tables = make_motion_data();

// How start_move fills a move's per-frame track.
enum class track_kind { none, table, straight, rope_up, rope_down, fall, exit_walk };
// Which cell set_move_cells records as the hit cell.
enum class hit_cell { destination, start_above, beside_below };

struct move_row {
    int32_t state_right, state_left;
    // Fall moves take their length from fall_frames_per_cell instead.
    int32_t frames;
    int dest_dx, dest_dy;  // dest_dx is multiplied by the direction
    hit_cell hit;
    track_kind track;
    const track_step* table;
    // The strip fields and all the fields after them go to set_animation in its own parameter
    // order. The left or right strip row and draw offset are picked by direction.
    int32_t strip_x, strip_y_right, strip_y_left;
    int32_t pictures;
    int32_t width, height;
    int32_t draw_dx_right, draw_dx_left, draw_dy;
    int32_t ticks_per_picture, first_tick;
    int32_t picture_start;
    int32_t gap;
    uint8_t once;
};

constexpr hit_cell dest = hit_cell::destination;

// Indexed by the move value, so the rows must stay in the order of the move enum.
const move_row moves[static_cast<int>(move::count)] = {
    // walk
    {state_walk_right, state_walk_left, 30, 1, 0, dest, track_kind::straight, nullptr, 0, 0, 62, 50, 34, 60, -2, -2, 0,
     1, 0, 35, 2, 0},
    // climb one
    {state_climb_one_right, state_climb_one_left, 58, 1, -1, dest, track_kind::table, motion_tables.climb_one, 0, 930,
     992, 58, 30, 60, 0, 0, 0, 1, 0, -1, 2, 0},
    // climb two: hit in the start column, one row up
    {state_climb_two_right, state_climb_two_left, 100, 1, -2, hit_cell::start_above, track_kind::table,
     motion_tables.climb_two, 0, 1426, 1550, 100, 36, 60, -3, -3, 0, 1, 0, -1, 2, 0},
    // jump down one
    {state_jump_one_right, state_jump_one_left, 40, 1, 1, dest, track_kind::table, motion_tables.jump_one, 0, 248, 310,
     40, 30, 60, 0, 0, 0, 1, 0, -1, 0, 0},
    // jump down two: hit beside, one row down
    {state_jump_two_right, state_jump_two_left, 69, 1, 2, hit_cell::beside_below, track_kind::table,
     motion_tables.jump_two, 0, 1178, 1302, 69, 34, 60, -2, -2, 0, 1, 0, -1, 2, 0},
    // jump down three
    {state_jump_three_right, state_jump_three_left, 90, 1, 3, hit_cell::beside_below, track_kind::table,
     motion_tables.jump_three, 0, 1674, 1798, 90, 42, 60, -6, -6, 0, 1, 0, -1, 2, 0},
    // push: the right-hand picture is drawn 8 pixels further left
    {state_push_right, state_push_left, 30, 1, 0, dest, track_kind::straight, nullptr, 0, 682, 744, 50, 38, 60, -8, 0,
     0, 1, 0, 36, 2, 0},
    // strain
    {state_strain_right, state_strain_left, 0, 0, 0, dest, track_kind::none, nullptr, 0, 806, 868, 20, 30, 60, 0, 0, 0,
     2, 0, -1, 2, 0},
    // rope up
    {state_rope_up, state_rope_up, 40, 0, -1, dest, track_kind::rope_up, nullptr, 0, 1054, 1054, 40, 30, 60, 0, 0, 0, 1,
     0, -1, 0, 0},
    // rope down
    {state_rope_down, state_rope_down, 50, 0, 1, dest, track_kind::rope_down, nullptr, 0, 1116, 1116, 50, 30, 60, 0, 0,
     0, 1, 0, -1, 0, 0},
    // teleport A
    {state_teleport_a, state_teleport_a, 140, 0, 0, dest, track_kind::none, nullptr, 0, 124, 124, 36, 30, 60, 0, 0, 0,
     2, 1, -1, 0, 1},
    // teleport B
    {state_teleport_b, state_teleport_b, 200, 0, 0, dest, track_kind::none, nullptr, 0, 1740, 1740, 36, 40, 60, -5, -5,
     0, 3, 2, -1, 0, 1},
    // fall, one cell (frames from fall_frames_per_cell)
    {state_falling, state_falling, 6, 0, 1, dest, track_kind::fall, nullptr, 0, 372, 372, 45, 30, 60, 0, 0, 0, 1, 0, -1,
     0, 0},
    // landing
    {state_landing, state_landing, 47, 0, 0, dest, track_kind::none, nullptr, 0, 434, 434, 47, 30, 60, 0, 0, 0, 1, 0,
     -1, 0, 0},
    // exit animation
    {state_exit, state_exit, 100, 0, 0, dest, track_kind::exit_walk, nullptr, 0, 124, 124, 36, 30, 60, 0, 0, 0, 4, 1,
     -1, 0, 1},
    // death by a deadly object
    {state_deadly_object, state_deadly_object, 0, 0, 0, dest, track_kind::none, nullptr, 510, 1240, 1240, 40, 30, 60, 0,
     0, 0, 3, 2, -1, 0, 1},
    // crushed
    {state_crushed_on_arrival, state_crushed_on_arrival, 0, 0, 0, dest, track_kind::none, nullptr, 1050, 124, 124, 11,
     90, 124, -30, -30, -30, 4, 0, -1, 0, 1},
    // death by falling
    {state_long_fall, state_long_fall, 0, 0, 0, dest, track_kind::none, nullptr, 0, 496, 496, 34, 30, 60, 0, 0, 0, 1, 0,
     -1, 0, 1},
};

// Indexes moves directly with the enum value; start_move and set_move_cells check m < move::count
// first.
const move_row& row_of(move m) { return moves[static_cast<int>(m)]; }

void set_animation(character& ch, int32_t strip_x, int32_t strip_y, int32_t pictures, int32_t width, int32_t height,
                   int32_t draw_dx, int32_t draw_dy, int32_t ticks, int32_t first_tick, int32_t picture_start,
                   int32_t gap, uint8_t once)
{
    // The first picture's source rectangle starts at x 0 and strip_y, with the move's width and
    // height.
    ch.anim_on = 1;
    ch.anim_strip_x = strip_x;
    ch.anim_strip_y = strip_y;
    ch.anim_picture_count = pictures;
    ch.anim_picture = picture_start;
    ch.anim_tick = first_tick;
    ch.anim_ticks_per_picture = ticks;
    ch.anim_width = width;
    ch.anim_height = height;
    ch.draw_dx = draw_dx;
    ch.draw_dy = draw_dy;
    ch.anim_once = once;
    ch.anim_gap = gap;
    set_rect(&ch.anim_rect, 0, strip_y, width, strip_y + height);
}

}  // namespace

// References into motion_tables, so other files read the same tables.
const track_step (&climb_one_table)[climb_one_steps] = motion_tables.climb_one;
const track_step (&climb_two_table)[climb_two_steps] = motion_tables.climb_two;
const track_step (&jump_one_table)[jump_one_steps] = motion_tables.jump_one;
const track_step (&jump_two_table)[jump_two_steps] = motion_tables.jump_two;
const track_step (&jump_three_table)[jump_three_steps] = motion_tables.jump_three;

// One vertical pixel offset per rope-up frame. step_track adds them up in float and truncates the
// result to whole pixels.
const float rope_up_table[rope_up_steps] = {
    -0.25f, -0.15f, -0.25f, -0.50f, -0.75f, -0.10f, -0.05f, -1.30f, -0.30f, -1.20f, -1.20f, -1.10f, -1.00f, -0.95f,
    -1.65f, -0.75f, -1.55f, -0.75f, -0.55f, -0.95f, -0.25f, -0.05f, -0.25f, -0.25f, 0.50f,  -0.65f, 0.10f,  -0.95f,
    -0.95f, -0.10f, -0.20f, -1.15f, -0.85f, -0.85f, -2.00f, -0.85f, -1.75f, -1.75f, -0.75f, -0.75f,
};

const float rope_down_table[rope_down_steps] = {
    0.00f, 0.50f, 0.10f, 0.20f, 0.50f, -0.40f, 0.60f, 0.00f, 0.00f, 0.40f, 2.50f, 2.00f, 1.00f,
    0.80f, 0.80f, 0.80f, 1.00f, 0.80f, 0.80f,  1.00f, 0.60f, 0.60f, 0.60f, 0.20f, 0.00f, 0.00f,
    0.00f, 0.00f, 0.00f, 0.00f, 0.60f, -0.20f, 0.40f, 0.20f, 0.20f, 0.70f, 1.60f, 1.70f, 1.80f,
    1.00f, 0.80f, 0.80f, 0.80f, 0.80f, 0.80f,  0.60f, 0.60f, 0.60f, 0.60f, 0.60f,
};

// Any direction below zero picks the left state, and zero or above picks the right one. Rope,
// fall, teleport and death rows give the same state for both.
int32_t move_state(move m, int dir) { return dir < 0 ? row_of(m).state_left : row_of(m).state_right; }

// The fall row's own frame count is not used.
int32_t move_frames(move m) { return m == move::fall ? fall_frames_per_cell : row_of(m).frames; }

void set_move_cells(character& ch, move m, int dir)
{
    if (m >= move::count) return;
    const move_row& s = row_of(m);
    // For example, a climb-two to the right from (5, 10) gives the cell (6, 8), prev (5, 10) and
    // hit (5, 9). A jump-three to the left from (5, 10) gives the cell (4, 13) and hit (4, 11).
    const int sign = dir < 0 ? -1 : 1;
    const int x = ch.cell_x, y = ch.cell_y;
    ch.prev_x = x;
    ch.prev_y = y;
    ch.cell_x = x + sign * s.dest_dx;
    ch.cell_y = y + s.dest_dy;
    switch (s.hit) {
    case hit_cell::destination:
        ch.hit_x = ch.cell_x;
        ch.hit_y = ch.cell_y;
        break;
    case hit_cell::start_above:
        ch.hit_x = x;
        ch.hit_y = y - 1;
        break;
    case hit_cell::beside_below:
        ch.hit_x = x + sign;
        ch.hit_y = y + 1;
        break;
    }
}

void start_move(int c, move m, int dir, bool keep_animation)
{
    if (c < 0 || c >= character_count || m >= move::count) return;
    character& ch = characters[c];
    const move_row& s = row_of(m);
    const int sign = dir < 0 ? -1 : 1;
    const int32_t frames = move_frames(m);

    ch.state = move_state(m, dir);
    ch.frames_left = frames;
    ch.track_index = 0;
    ch.use_float_track = 0;
    // Only the integer track is cleared here; the float track is cleared only for rope moves.
    std::memset(ch.track, 0, sizeof ch.track);

    set_move_cells(ch, m, dir);

    switch (s.track) {
    case track_kind::none: break;
    case track_kind::table:
        for (int i = 0; i < frames; ++i) {
            // The sign mirrors each sideways step for a move to the left, while vertical steps
            // stay the same.
            ch.track[i][0] = sign * s.table[i].dx;
            ch.track[i][1] = s.table[i].dy;
        }
        break;
    case track_kind::straight:
        for (int i = 0; i < frames; ++i) ch.track[i][0] = sign;
        break;
    case track_kind::fall:
        for (int i = 0; i < frames && i < track_length; ++i) ch.track[i][1] = fall_px_per_frame;
        break;
    case track_kind::exit_walk:
        // Twelve one-pixel steps, at frames 5, 13, and so on up to 93.
        for (int i = 5; i <= 93; i += 8) ch.track[i][0] = sign;
        break;
    case track_kind::rope_up:
    case track_kind::rope_down: {
        const float* table = s.track == track_kind::rope_up ? rope_up_table : rope_down_table;
        // Only the vertical float offsets are set. The float position starts from the current
        // pixel position, which the caller must already have placed.
        std::memset(ch.track_f, 0, sizeof ch.track_f);
        for (int i = 0; i < frames; ++i) ch.track_f[i][1] = table[i];
        ch.use_float_track = 1;
        ch.fpx_x = static_cast<float>(ch.px_x);
        ch.fpx_y = static_cast<float>(ch.px_y);
        break;
    }
    }

    // With keep_animation set the current pictures keep playing over the new move.
    if (keep_animation) return;
    const int32_t strip_y = dir < 0 ? s.strip_y_left : s.strip_y_right;
    const int32_t draw_dx = dir < 0 ? s.draw_dx_left : s.draw_dx_right;
    set_animation(ch, s.strip_x, strip_y, s.pictures, s.width, s.height, draw_dx, s.draw_dy, s.ticks_per_picture,
                  s.first_tick, s.picture_start, s.gap, s.once);
}

void start_event_animation(int c, event_animation a)
{
    if (c < 0 || c >= character_count) return;
    character& ch = characters[c];
    switch (a) {
    case event_animation::teleport_a_arrival: set_animation(ch, 0, 186, 36, 30, 60, 0, 0, 2, 1, -1, 0, 1); break;
    case event_animation::teleport_a_vanishing: set_animation(ch, 0, 124, 36, 30, 60, 0, 0, 2, 1, -1, 0, 1); break;
    case event_animation::teleport_b_arrival: set_animation(ch, 0, 1740, 36, 40, 60, -5, 0, 3, 2, -1, 0, 1); break;
    case event_animation::turn_front_from_right: set_animation(ch, 1200, 248, 28, 30, 60, 0, 0, 2, 1, -1, 0, 1); break;
    case event_animation::turn_front_from_left: set_animation(ch, 1200, 310, 28, 30, 60, 0, 0, 2, 1, -1, 0, 1); break;
    case event_animation::fidget: set_animation(ch, 1020, 496, 30, 30, 60, 0, 0, 2, 1, -1, 0, 1); break;
    case event_animation::falling_asleep: set_animation(ch, 660, 806, 30, 30, 60, 0, 0, 2, 1, -1, 0, 1); break;
    case event_animation::waking_up: {
        // Wakes from about where the sleeping animation got to.
        const int32_t start = 13 - ch.anim_picture / 2;
        set_animation(ch, 1560, 806, 15, 30, 60, 0, 0, 2, 1, start, 0, 1);
        break;
    }
    }
}

void set_still_picture(int c, int32_t state)
{
    if (c < 0 || c >= character_count) return;
    character& ch = characters[c];
    int32_t left;
    switch (state) {
    case state_idle_front: left = 1830; break;
    case state_idle_right: left = 1800; break;
    case state_idle_left: left = 1860; break;
    case state_idle_rope: left = 1890; break;
    // Any other state leaves the current picture as it is.
    default: return;
    }
    ch.anim_on = 0;
    set_rect(&ch.anim_rect, left, 0, left + 30, 60);
    ch.draw_dx = 0;
    ch.draw_dy = 0;
}

void step_track(character& ch)
{
    int i = ch.track_index;
    // An index outside the track is read as entry 0.
    if (i < 0 || i >= track_length) i = 0;
    if (ch.use_float_track) {
        ch.fpx_x += ch.track_f[i][0];
        ch.fpx_y += ch.track_f[i][1];
        // The casts truncate the float position toward zero.
        ch.px_x = static_cast<int32_t>(ch.fpx_x);
        ch.px_y = static_cast<int32_t>(ch.fpx_y);
    } else {
        ch.px_x += ch.track[i][0];
        ch.px_y += ch.track[i][1];
    }
    ch.track_index = i + 1;
    // After the last entry both tables are wiped and the index starts over, so any later frames
    // add nothing.
    if (ch.track_index >= track_length) {
        std::memset(ch.track, 0, sizeof ch.track);
        std::memset(ch.track_f, 0, sizeof ch.track_f);
        ch.track_index = 0;
    }
}

}  // namespace level
