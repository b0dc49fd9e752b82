// Characters that are ready for their next move: falls and landings, the
// moves the keys start, going idle, and riders on a lift.
#include <cstring>

#include "audio/bank_samples.h"
#include "audio/loop_sounds.h"
#include "core/episode_env.h"
#include "core/level_panels.h"
#include "core/level_phase.h"
#include "core/random_numbers.h"
#include "level/character_loss.h"
#include "level/blocks.h"
#include "level/controller_parts.h"
#include "level/controller_state.h"
#include "level/level_setup.h"
#include "level/movement_queries.h"
#include "platform/system/system.h"

namespace level::controller {

namespace {

// Whether the block would move one cell in dir, starting the move when
// commit is set; a character pushes a chain of heavy blocks along.
bool block_push_answer(uint32_t block, int dir, bool commit) { return push_block_plain(block, dir, commit, true, false, false); }

// Zeroes both the integer and the float per-frame offset tables, so step_track adds nothing more
// to a character whose move has ended.
void clear_track(character& ch)
{
    std::memset(ch.track, 0, sizeof ch.track);
    std::memset(ch.track_f, 0, sizeof ch.track_f);
}

// The effect is chosen from the character's state. Fall-proof characters use their own slot. Falls
// shorter than three cells, and every landing underwater, use the soft slot; longer falls use the
// hard one. A non-zero level_alt_sound_set swaps in the other set of slots. The playback rate is a
// base plus a random share from crt_rand, so the hard landing plays around 22050 and the others
// around 23050.
void play_landing_sound(const character& ch)
{
    const bool alt = level_alt_sound_set != 0;
    const bool water = episode_env.underwater != 0;
    const int32_t spread = sys::crt_rand() / 8;
    int32_t base = 23050;
    int32_t slot;
    if (ch.fall_proof) {
        slot = alt ? 130 : 129;
    } else if (ch.fall_count < 3 || water) {
        slot = water ? 143 : alt ? 54 : 7;
    } else {
        slot = alt ? 80 : 24;
        base = 22050;
    }
    play_effect_at(slot, base + spread);
}

// A fall that ends before fall_count reaches 4 gives a landing, unless die_on_landing is set. For
// example, a count of 3 lands and 4 kills. Because continue_fall holds fall-proof and underwater
// characters at 3, only die_on_landing kills them.
void land(int c)
{
    character& ch = characters[c];
    if (ch.fall_count < 4 && !ch.die_on_landing) {
        start_move(c, move::landing, 1);
        play_landing_sound(ch);
        return;
    }
    start_move(c, move::death_falling, 1);
    count_character_loss(c);
}

// The cell never goes past the last row: at y = level_height - 1 it stays put, while prev and hit
// still follow the cell.
void one_row_down(character& ch)
{
    ch.prev_x = ch.cell_x;
    ch.prev_y = ch.cell_y;
    if (ch.cell_y + 1 < level_height) ch.cell_y += 1;
    ch.hit_x = ch.cell_x;
    ch.hit_y = ch.cell_y;
}

void continue_fall(int c)
{
    character& ch = characters[c];
    // Clears only the sideways part of the track, ending any slide that fall_from_here set up. The
    // downward steps that start_move wrote are reused for every later cell.
    for (int i = 0; i < fall_frames_per_cell && i < track_length; ++i) ch.track[i][0] = 0;
    ch.fall_count += 1;
    // Once the count steps from 3 to 4 it is put back to 3, so such characters never reach the
    // fatal count however far they fall.
    if ((ch.fall_proof || episode_env.underwater) && ch.fall_count == 4) ch.fall_count = 3;
    // Plays once per fall, on the frame the count first reaches the fatal 4.
    if (ch.fall_count == 4) play_effect_at(audio::sample_fatal_fall, 22050);
    if (ch.fall_count == 10) play_effect(audio::sample_long_fall);
    // Each new cell restarts the track from index 0 for a full fall_frames_per_cell frames.
    ch.frames_left = fall_frames_per_cell;
    ch.track_index = 0;
    one_row_down(ch);
}

// A dead body drops cell by cell, keeping its death state and picture.
void drop_body(int c)
{
    character& ch = characters[c];
    // A body is only moved on from an exact row boundary. A body that sits between two columns
    // also needs the next column's cell below to let it fall.
    const bool x_aligned = ch.px_x % cell_px == 0;
    const bool y_aligned = ch.px_y % cell_px == 0;
    if (!y_aligned) return;
    if (!x_aligned && !falls_into_cell(ch.cell_x + 1, ch.cell_y + 2, ch.state, c)) return;
    // No fall move is started for a body, so the downward track is rebuilt here on each cell and
    // the death state and picture stay as they are.
    clear_track(ch);
    for (int i = 0; i < fall_frames_per_cell && i < track_length; ++i) ch.track[i][1] = fall_px_per_frame;
    ch.frames_left = fall_frames_per_cell;
    ch.track_index = 0;
    one_row_down(ch);
    ch.body_falling = 1;
}

// Asks whether the cell holds the character in the state the move would leave it in. The row given
// is two below the cell for a level walk, one less for each row climbed and one more for each row
// dropped.
bool supports(int x, int y, move m, int dir) { return cell_supports_character(x, y, move_state(m, dir)); }

// The moves to one side, in the order they are tried.
bool try_side_moves(int c, int dir, bool up)
{
    const character& ch = characters[c];
    const int x = ch.cell_x, y = ch.cell_y, nx = x + dir;

    // The first move that fits wins, so a walk beats a climb and a shorter drop beats a longer
    // one.
    if (column_passable(nx, y, dir, move_walk) && supports(nx, y + 2, move::walk, dir)) {
        begin_move(c, move::walk, dir);
        return true;
    }
    if (column_passable(nx, y - 1, dir, move_climb) && supports(nx, y + 1, move::climb_one, dir)) {
        begin_move(c, move::climb_one, dir);
        return true;
    }
    // Climbing two rows needs up held and a walkable cell above the character.
    if (up && cell_walkable(x, y - 1) && column_passable(nx, y - 2, dir, move_climb) &&
        supports(nx, y, move::climb_two, dir)) {
        begin_move(c, move::climb_two, dir);
        return true;
    }
    // Each deeper drop also needs every cell on the way down walkable in the next column.
    if (may_step_down(nx, y) && column_passable(nx, y + 1, dir, move_jump) &&
        supports(nx, y + 3, move::jump_down_one, dir)) {
        begin_move(c, move::jump_down_one, dir);
        return true;
    }
    if (may_step_down(nx, y) && cell_walkable(nx, y + 1) && column_passable(nx, y + 2, dir, move_jump) &&
        supports(nx, y + 4, move::jump_down_two, dir)) {
        begin_move(c, move::jump_down_two, dir);
        return true;
    }
    if (may_step_down(nx, y) && cell_walkable(nx, y + 1) && cell_walkable(nx, y + 2) &&
        column_passable(nx, y + 3, dir, move_jump) && supports(nx, y + 5, move::jump_down_three, dir)) {
        begin_move(c, move::jump_down_three, dir);
        return true;
    }
    // Only when no walk, climb or drop fits is a block ahead tried.
    if (gate_blocks(nx, y, dir)) return false;
    const uint32_t block = find_pushable_block(nx, y, dir, false);
    if (block == 0 || !u_shape_allows(x, y + 2, move_state(move::push, dir))) return false;
    // The committing call starts the block moving; when it succeeds the character pushes alongside
    // it.
    if (block_push_answer(block, dir, true)) {
        begin_move(c, move::push, dir, block);
        return true;
    }
    // A block that would not move, or ground that is ladder terrain, gives a strain in place
    // instead.
    if (!block_push_answer(block, dir, false) || terrain_at(x, y + 2) == terrain_ladder) {
        begin_move(c, move::strain, dir);
        return true;
    }
    return false;
}

// Off the top of a rope onto the ground beside it: a climb over two cells.
bool try_rope_top(int c, int dir)
{
    const character& ch = characters[c];
    const int x = ch.cell_x, y = ch.cell_y, nx = x + dir;
    // Going right needs x below level_width - 2; for example, with a width of 20, x = 18 is
    // refused. Going left needs x above 0.
    if (dir > 0 ? x >= level_width - 2 : x <= 0) return false;
    if (!rope_top_free(x, y) || !column_passable(nx, y - 2, dir, move_climb)) return false;
    // The destination may be rope rather than ground that holds the character.
    if (!supports(nx, y, move::climb_two, dir) && terrain_at(nx, y) != terrain_rope) return false;
    begin_move(c, move::climb_two, dir);
    return true;
}

bool try_teleport(int c, int32_t kind, has_kind_index has, move m)
{
    const character& ch = characters[c];
    // The cached per-level flag is checked first. The object lookup is given the cell one left of
    // and one up from the character.
    if (!level_has_kind[has] || find_object_in_level(kind, ch.cell_x - 1, ch.cell_y - 1) == 0) return false;
    if (!cells_uncovered(ch.cell_x, ch.cell_y)) return false;
    // Teleports use direction 1 because their rows have the same state for both sides.
    begin_move(c, m, 1);
    return true;
}

bool try_moves(int c)
{
    const character& ch = characters[c];
    // Order of preference: teleports (Enter or Space, only while no menu is open), right, left,
    // rope up, off the rope top to the right and then to the left, rope down. Right wins when both
    // sides are held.
    const bool right = right_held(), left = left_held(), up = up_held(), down = down_held();
    if (!frame::menu_open && enter_or_space_held()) {
        if (try_teleport(c, kind_teleport_a, has_teleport_a, move::teleport_a)) return true;
        if (try_teleport(c, kind_teleport_b, has_teleport_b, move::teleport_b)) return true;
    }
    if (right && try_side_moves(c, 1, up)) return true;
    if (left && try_side_moves(c, -1, up)) return true;
    if (up && rope_climb_possible(ch.cell_x, ch.cell_y, -1)) {
        begin_move(c, move::rope_up, 1);
        return true;
    }
    if (up && try_rope_top(c, 1)) return true;
    if (up && try_rope_top(c, -1)) return true;
    if (down && rope_climb_possible(ch.cell_x, ch.cell_y, 1)) {
        begin_move(c, move::rope_down, 1);
        return true;
    }
    return false;
}

bool is_rope_move(move m) { return m == move::rope_up || m == move::rope_down; }

}  // namespace

void begin_move(int c, move m, int dir, uint32_t pushed_block)
{
    character& ch = characters[c];
    const int x = ch.cell_x, y = ch.cell_y;
    // Asking again for the state the character is already in keeps it moving without restarting
    // the animation. The track already filled in is replayed from index 0.
    if (ch.state == move_state(m, dir)) {
        // The same move again: position, track and animation carry on.
        if (m == move::strain) {
            // A strain does not move. With frames_left at 0 it is decided afresh on the next
            // frame.
            ch.prev_x = ch.hit_x = x;
            ch.prev_y = ch.hit_y = y;
            ch.frames_left = 0;
            return;
        }
        if (is_rope_move(m)) {
            // The rope tables do not add up to a whole cell.
            ch.px_x = x * cell_px;
            ch.px_y = y * cell_px;
            ch.fpx_x = static_cast<float>(ch.px_x);
            ch.fpx_y = static_cast<float>(ch.px_y);
            ch.use_float_track = 1;
        }
        set_move_cells(ch, m, dir);
        ch.frames_left = move_frames(m);
        ch.track_index = 0;
        frame::step_count += 1;
        return;
    }
    // A new move starts from the exact cell position, so its track ends exactly on the
    // destination.
    ch.px_x = x * cell_px;
    ch.px_y = y * cell_px;
    start_move(c, m, dir);
    ch.asleep = 0;
    ch.idle_timer = 0;
    ch.post_move_timer = 0;
    // Straining is not counted as a step.
    if (m != move::strain) frame::step_count += 1;
    if (m == move::teleport_a || m == move::teleport_b) {
        // Remembers where the teleport began.
        ch.tp_from_x = x;
        ch.tp_from_y = y;
        if (m == move::teleport_a) {
            play_effect(effect_slot(audio::sample_teleport_a, audio::sample_teleport_a_underwater));
        } else {
            play_effect(audio::sample_teleport_b);
            ch.tp_alpha = 255;
        }
    }
    if (m == move::push) {
        if (const level_object* block = object_ref(pushed_block)) audio::start_push_sound(*block);
    }
}

void go_idle(int c)
{
    character& ch = characters[c];
    // The < test relies on the right-facing states being numbered below state_walk_left.
    switch (ch.state) {
    case state_walk_right:
    case state_climb_one_right:
    case state_climb_two_right:
    case state_jump_one_right:
    case state_jump_two_right:
    case state_push_right:
    case state_strain_right:
    case state_jump_three_left:
    case state_walk_left:
    case state_climb_one_left:
    case state_climb_two_left:
    case state_jump_one_left:
    case state_jump_two_left:
    case state_push_left:
    case state_strain_left:
    case state_jump_three_right: {
        // A jump down three cells lands facing the other way.
        const bool right =
            ch.state < state_walk_left ? ch.state != state_jump_three_right : ch.state == state_jump_three_left;
        ch.state = right ? state_idle_right : state_idle_left;
        ch.frames_left = 1;
        // After a side move the post-move timer starts at 120. After a landing or a rope move it
        // starts at 0.
        ch.post_move_timer = 120;
        ch.idle_timer = 0;
        set_still_picture(c, ch.state);
        break;
    }
    case state_landing:
        ch.state = state_idle_front;
        ch.frames_left = 1;
        ch.post_move_timer = 0;
        // After a landing the character faces front and the shell's idle timer starts over.
        shell::reset_idle_timer(c);
        set_still_picture(c, ch.state);
        break;
    case state_rope_up:
    case state_rope_down:
        ch.state = state_idle_rope;
        ch.px_x = ch.cell_x * cell_px;
        ch.px_y = ch.cell_y * cell_px;
        ch.fpx_x = static_cast<float>(ch.px_x);
        ch.fpx_y = static_cast<float>(ch.px_y);
        ch.frames_left = 1;
        ch.post_move_timer = 0;
        ch.idle_timer = 0;
        set_still_picture(c, ch.state);
        break;
    // Any other state keeps its state and picture, and only its track is cleared.
    default: break;
    }
    clear_track(ch);
}

void start_fall(int c)
{
    character& ch = characters[c];
    const int y = ch.cell_y;
    // Snaps to the cell grid before the fall track begins.
    ch.px_x = ch.cell_x * cell_px;
    ch.px_y = y * cell_px;
    start_move(c, move::fall, 1);
    // On the bottom row the character stays in its row rather than moving below the level.
    if (y + 1 >= level_height) ch.cell_y = ch.hit_y = y;
    // Counts the first cell of the fall; land reads the count when the fall stops.
    ch.fall_count = 1;
    ch.post_move_timer = 0;
    ch.idle_timer = 0;
    ch.asleep = 0;
}

void fall_from_here(int c, int32_t fall_count, int slide_dir)
{
    character& ch = characters[c];
    const int y = ch.cell_y;
    start_move(c, move::fall, 1);
    if (y + 1 >= level_height) ch.cell_y = ch.hit_y = y;
    ch.fall_count = fall_count;
    // With n frames per cell the character starts n-1 pixels back. Each of the n-1 frames still to
    // run adds one pixel in slide_dir, so it ends on the cell.
    if (slide_dir != 0) {
        // Starts short of the cell on the side it comes from and ends on it.
        for (int i = 0; i < fall_frames_per_cell && i < track_length; ++i) ch.track[i][0] = slide_dir;
        ch.px_x = ch.cell_x * cell_px - slide_dir * (fall_frames_per_cell - 1);
    }
    // One frame of the fall is treated as already done: the position, index and frames left all
    // move on by one.
    ch.px_y += fall_px_per_frame;
    ch.track_index = 1;
    ch.frames_left = fall_frames_per_cell - 1;
}

void ground_step(int c)
{
    character& ch = characters[c];
    // Runs only once the previous move has used up its frames. Riders are handled by
    // lift_rider_step, and a fall_count of 1000 also skips this.
    if (!ch.present || ch.frames_left != 0 || ch.riding != 0 || ch.fall_count == 1000) return;
    ch.use_float_track = 0;
    terrain_block_flag = 0;
    // The row tested is two below the cell, as in supports.
    const bool falls = falls_into_cell(ch.cell_x, ch.cell_y + 2, ch.state, c);
    const bool alive = character_alive(ch);
    if (!falls) {
        if (!alive) return;
        if (ch.state == state_falling) {
            land(c);
            return;
        }
        // Only the active character, and only during play, takes keys. Every other character
        // settles into idle.
        if (frame::level_phase == frame::phase_playing && c == active_character && try_moves(c)) return;
        go_idle(c);
        return;
    }
    if (ch.state == state_falling) {
        continue_fall(c);
        return;
    }
    if (alive)
        start_fall(c);
    else
        drop_body(c);
}

void lift_rider_step(int c)
{
    character& ch = characters[c];
    if (!ch.present || ch.frames_left != 0 || !character_alive(ch) || ch.riding == 0) return;
    // A lift moves its rider by pixels, so the cell is taken from the pixel position.
    const int x = ch.px_x / cell_px, y = ch.px_y / cell_px;
    const level_object* lift = object_ref(static_cast<uint32_t>(ch.riding));
    if (c == active_character && lift) {
        int dir = 0;
        // Stepping off to the right is allowed only from the lift's own column, and off to the
        // left only from the column after it.
        if (right_held() && x == lift->cell_x && no_bridge_at(x + 1, y))
            dir = 1;
        else if (left_held() && x == lift->cell_x + 1 && no_bridge_at(x - 1, y))
            dir = -1;
        if (dir != 0) {
            // The walk starts from the cell the rider stands in now.
            ch.cell_x = x;
            ch.cell_y = y;
            begin_move(c, move::walk, dir);
            return;
        }
    }
    // A rider that is not walking off just has its side move turned into facing still. No picture
    // is set here.
    switch (ch.state) {
    case state_walk_right:
    case state_climb_one_right:
    case state_climb_two_right:
    case state_push_right:
    case state_strain_right: ch.state = state_idle_right; break;
    case state_walk_left:
    case state_climb_one_left:
    case state_climb_two_left:
    case state_push_left:
    case state_strain_left: ch.state = state_idle_left; break;
    default: break;
    }
    clear_track(ch);
}

}  // namespace level::controller
