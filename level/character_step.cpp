// One frame of a present character: teleports, the motion track, moves cut
// short when the ground goes, and what a character finds where it rests.
#include "audio/bank_samples.h"
#include "core/episode_env.h"
#include "core/level_panels.h"
#include "core/level_phase.h"
#include "core/random_numbers.h"
#include "core/zoom_effects.h"
#include "level/character_controller.h"
#include "level/character_loss.h"
#include "level/controller_parts.h"
#include "level/controller_state.h"
#include "level/movement_queries.h"

namespace level::controller {

namespace {

// Sets the upper cell, hit cell and pixel position to (x, y) in one go; prev_x and prev_y are left
// as they were, unlike return_to_rest.
void place_at(character& ch, int x, int y)
{
    ch.px_x = x * cell_px;
    ch.px_y = y * cell_px;
    ch.cell_x = x;
    ch.cell_y = y;
    ch.hit_x = x;
    ch.hit_y = y;
}

// The cell a teleport sends a character to: one in from its partner's
// corner. False when the character stands at no teleport of that kind or
// the teleport has no partner.
bool teleport_destination(const character& ch, int32_t kind, int* x, int* y)
{
    // The gate is looked for one cell up and left of the character's pixel cell, and the arrival
    // is one cell down and right of the partner, so the character keeps the same offset from both
    // gates: a partner at (10, 4) sends it to (11, 5).
    const level_object* gate = object_ref(find_object(kind, ch.px_x / cell_px - 1, ch.px_y / cell_px - 1));
    if (!gate) return false;
    const level_object* partner = object_ref(gate->targets[0]);
    if (!partner) return false;
    *x = partner->cell_x + 1;
    *y = partner->cell_y + 1;
    return true;
}

bool object_in_own_cells(const character& ch)
{
    // True when either the upper or the lower cell of the character holds an object index.
    return object_at_cell(ch.cell_x, ch.cell_y) != 0 || object_at_cell(ch.cell_x, ch.cell_y + 1) != 0;
}

// False when the character vanished: its cells are taken at the end.
bool teleport_a_frame(int c)
{
    character& ch = characters[c];
    // At frames_left 70 the destination is recorded in tp_to_x/tp_to_y even when the character
    // cannot be placed there. It moves only when both cells are free and uncovered; the arrival
    // animation starts either way.
    if (ch.frames_left == 70) {
        int x, y;
        if (teleport_destination(ch, kind_teleport_a, &x, &y)) {
            ch.tp_to_x = x;
            ch.tp_to_y = y;
            if (character_cells_free(x, y) && cells_uncovered(x, y)) place_at(ch, x, y);
        }
        start_event_animation(c, event_animation::teleport_a_arrival);
    } else if (ch.frames_left == 1) {
        // On the last frame an object now in the character's cells makes it vanish and wait. Pair
        // mode goes back to 0, and an active character hands control to the next one.
        if (object_in_own_cells(ch)) {
            ch.present = 0;
            character_pair_mode = 0;
            ch.waiting = 1;
            play_effect(effect_slot(audio::sample_teleport_wait, audio::sample_teleport_wait_underwater));
            if (c == active_character) {
                character_request = next_character_request;
                switch_character(c);
            }
            // False makes character_frame skip the rest of this frame for the vanished character.
            return false;
        }
        ch.state = state_idle_front;
        shell::reset_idle_timer(c);
    }
    return true;
}

void teleport_b_frame(int c)
{
    character& ch = characters[c];
    // The picture fades out by 4 a frame while frames_left is 111 or more, stopping between 1 and
    // 4, and fades in by 5 a frame below 50, stopping at 254 at most.
    if (ch.frames_left >= 111 && ch.tp_alpha >= 5) ch.tp_alpha -= 4;
    if (ch.frames_left < 50 && ch.tp_alpha < 250) ch.tp_alpha += 5;
    if (ch.frames_left == 90) {
        // Whatever occupies the destination does not stop teleport B.
        int x, y;
        if (teleport_destination(ch, kind_teleport_b, &x, &y) && character_cells_inside(x, y) &&
            cells_uncovered(x, y))
            place_at(ch, x, y);
        start_event_animation(c, event_animation::teleport_b_arrival);
    } else if (ch.frames_left == 1) {
        // Arrival cells still holding an object on the last frame crush the character and count
        // its loss; otherwise it simply stands idle facing the front.
        if (!object_in_own_cells(ch)) {
            ch.state = state_idle_front;
            return;
        }
        start_move(c, move::crushed, 1);
        play_effect(effect_slot(audio::sample_body_thud, audio::sample_body_thud_underwater));
        count_character_loss(c);
    }
}

// A shot or crushed body settles onto the cell below its picture.
void sink_body(character& ch)
{
    // Only a shot or crushed body that is not falling and is off the grid sinks, 1 px a frame; a
    // body 7 px above a row boundary needs 7 frames. When it reaches the boundary, cell_y, prev_y
    // and hit_y move to the new row.
    if ((ch.state != state_crushed_by_block && ch.state != state_shot) || ch.body_falling || ch.px_y % cell_px == 0)
        return;
    ch.px_y += 1;
    if (ch.px_y % cell_px == 0) ch.cell_y = ch.prev_y = ch.hit_y = ch.px_y / cell_px;
}

// Frames left below which a move whose destination gave way ends early.
int cut_short_limit(int32_t state)
{
    // cut_short calls this after frames_left has been decremented, so a walk can be cut only in
    // its last 14 frames. The default 0 never lets a move be cut, because frames_left is never
    // negative.
    switch (state) {
    case state_walk_right:
    case state_walk_left: return 15;
    case state_climb_one_right:
    case state_climb_one_left: return 58;
    case state_climb_two_right:
    case state_climb_two_left: return 65;
    case state_jump_one_right:
    case state_jump_one_left: return 13;
    case state_jump_two_right:
    case state_jump_two_left:
    case state_jump_three_right:
    case state_jump_three_left: return 21;
    case state_landing: return 44;
    default: return 0;
    }
}

void return_to_rest(character& ch, int x, int y)
{
    ch.cell_x = ch.prev_x = ch.hit_x = x;
    ch.cell_y = ch.prev_y = ch.hit_y = y;
    ch.px_x = x * cell_px;
    ch.px_y = y * cell_px;
}

void cut_short(int c)
{
    character& ch = characters[c];
    if (!character_alive(ch)) return;
    const int32_t state = ch.state;
    const int32_t left = ch.frames_left;
    if (left >= cut_short_limit(state)) return;
    const bool climb_two = state == state_climb_two_right || state == state_climb_two_left;
    // A two-cell climb still in its first part (more than 41 frames left) is also stopped when its
    // own cell is no longer clear.
    const bool blocked = climb_two && left > 41 && !clear_or_falling_block_at(ch.cell_x, ch.cell_y);
    // Apart from that, a move is cut only when the cell just under the character's feet lets it
    // fall.
    if (!falls_into_cell(ch.cell_x, ch.cell_y + 2, state, c) && !blocked) return;

    ch.px_x = ch.cell_x * cell_px;
    ch.px_y = ch.cell_y * cell_px;
    // An early two-cell climb goes back to its old column one row down, then falls from there or
    // stands idle.
    if (climb_two && left > 41) {
        return_to_rest(ch, ch.prev_x, ch.cell_y + 1);
        if (falls_into_cell(ch.cell_x, ch.cell_y + 2, state, c))
            fall_from_here(c, 1, 0);
        else
            go_idle(c);
        return;
    }
    // An early one-cell climb goes back to its starting cell. Only when the cut comes at 57, the
    // first frame allowed by the limit 58, does step_count drop by one.
    if ((state == state_climb_one_right || state == state_climb_one_left) && left > 34) {
        if (left == 57) frame::step_count -= 1;
        return_to_rest(ch, ch.prev_x, ch.prev_y);
        go_idle(c);
        return;
    }
    // A jump cut on its first allowed frame falls with a larger starting count, unless the
    // character is fall-proof or the episode is underwater: jump_two cut at 20 calls
    // fall_from_here with 3.
    int32_t count = 1;
    if (!ch.fall_proof && !episode_env.underwater) {
        if ((state == state_jump_one_right || state == state_jump_one_left) && left == 12) count = 2;
        if ((state == state_jump_two_right || state == state_jump_two_left) && left == 20) count = 3;
        if ((state == state_jump_three_right || state == state_jump_three_left) && left == 20) count = 4;
    }
    // Only a walk passes a sideways direction to the fall; every other move falls straight down.
    const int slide = state == state_walk_right ? 1 : state == state_walk_left ? -1 : 0;
    fall_from_here(c, count, slide);
}

// At a fixed frame of each move the cells are brought up to the current cell: prev always, hit
// only for jumps and climbs. From then on the cell the move started from is no longer held.
void leave_old_cell(character& ch)
{
    const int32_t left = ch.frames_left;
    auto leave = [&ch](bool with_hit) {
        ch.prev_x = ch.cell_x;
        ch.prev_y = ch.cell_y;
        if (with_hit) {
            ch.hit_x = ch.cell_x;
            ch.hit_y = ch.cell_y;
        }
    };
    switch (ch.state) {
    case state_walk_right:
    case state_push_right:
    case state_walk_left:
    case state_push_left:
        if (left == 15) leave(false);
        break;
    case state_climb_one_right:
    case state_climb_one_left:
        if (left == 35) leave(false);
        break;
    case state_jump_one_right:
    case state_jump_one_left:
        if (left == 17) leave(true);
        break;
    case state_jump_two_right:
    case state_jump_two_left:
        if (left == 27) leave(true);
        break;
    case state_jump_three_right:
    case state_jump_three_left:
    case state_climb_two_right:
    case state_climb_two_left:
        if (left == 30) leave(true);
        // At 70 frames left, a two-cell climb moves its held cell one row up.
        if ((ch.state == state_climb_two_right || ch.state == state_climb_two_left) && left == 70) ch.prev_y -= 1;
        break;
    default: break;
    }
}

// A pick-up of the kind in the character's lower cell, taken out of the
// level; 0 when there is none.
uint32_t take_pickup(const character& ch, int32_t kind)
{
    const int x = ch.cell_x, y = ch.cell_y + 1;
    const uint32_t i = find_object_in_level(kind, x, y);
    if (i == 0) return 0;
    // The static grid is cleared only where it still points at this object, and kind 0 takes the
    // object out of the level.
    if (static_object_at_cell(x, y) == i) set_static_object_at_cell(x, y, 0);
    level_objects[i].kind = 0;
    return i;
}

void at_rest(int c)
{
    character& ch = characters[c];
    const bool alive = character_alive(ch);
    // Taking a help pick-up opens the help panel unzoomed and fully transparent, fading in by 6,
    // closing on its own after 600 frames.
    if (alive && take_pickup(ch, kind_help)) {
        frame::help_available = 1;
        frame::help_open = 1;
        frame::help_zoomed = 0;
        frame::help_alpha = 0;
        frame::help_frames = 0;
        frame::help_fade_step = 6;
        frame::help_autoclose = 600;
        play_effect(audio::sample_help_open);
    }
    // Collectibles are not taken while falling; all_collected is set when the count reaches
    // collectibles_total exactly.
    if (alive && ch.state != state_falling && take_pickup(ch, kind_collectible)) {
        collectibles_taken += 1;
        if (collectibles_taken == collectibles_total) all_collected = 1;
        frame::zoom_effect_spawn(static_cast<float>(ch.cell_x), static_cast<float>(ch.cell_y + 1));
        play_effect(audio::sample_success);
    }
    // An exit found in the row above, in the character's column or one column to the left, counts
    // the character as at the exit. exit_left is 1 for the own column and 0 for the left one.
    if (ch.state != state_falling && ch.state != state_landing && ch.state != state_long_fall && !character_dead &&
        ch.cell_y > 0 && cells_uncovered(ch.cell_x, ch.cell_y)) {
        if (find_object(kind_exit, ch.cell_x, ch.cell_y - 1)) {
            chars_at_exit += 1;
            ch.exit_left = 1;
        } else if (ch.cell_x > 0 && find_object(kind_exit, ch.cell_x - 1, ch.cell_y - 1)) {
            chars_at_exit += 1;
            ch.exit_left = 0;
        }
    }
    // A deadly object in the upper cell kills the character unless it is still falling.
    if (character_alive(ch) && ch.state != state_falling && ch.state != state_long_fall &&
        find_object(kind_deadly, ch.cell_x, ch.cell_y)) {
        start_move(c, move::death_deadly_object, 1);
        play_effect(audio::sample_deadly_object);
        count_character_loss(c);
    }
    // A lift rider's rows follow the lift.
    ch.prev_x = ch.hit_x = ch.cell_x;
    if (ch.riding == 0) ch.prev_y = ch.hit_y = ch.cell_y;
}

}  // namespace

// Teleports run before the track step, and frames_left is decremented before cut_short and
// leave_old_cell, so their frame numbers count the frames still to come. at_rest runs on every
// frame that frames_left is 0, not only on the frame the move ends.
void character_frame(int c)
{
    character& ch = characters[c];
    if (!ch.present) return;
    if (ch.state == state_teleport_a && !teleport_a_frame(c)) return;
    if (ch.state == state_teleport_b) teleport_b_frame(c);
    sink_body(ch);
    step_track(ch);
    if (ch.frames_left > 0) ch.frames_left -= 1;
    cut_short(c);
    leave_old_cell(ch);
    if (ch.frames_left == 0) at_rest(c);
}

}  // namespace level::controller
