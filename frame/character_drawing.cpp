// The character pass: drawing order, the animation advance, the fall out of
// the bottom of the level and the picture of each character.
#include "audio/bank_samples.h"
#include "audio/sound_bank.h"
#include "core/episode_env.h"
#include "core/level_phase.h"
#include "core/picture_drawing.h"
#include "core/screen_state.h"
#include "files/settings.h"
#include "frame/character_sounds.h"
#include "frame/draw_support.h"
#include "frame/level_pictures.h"
#include "frame/object_drawing.h"
#include "frame/render_targets.h"
#include "level/character_loss.h"

namespace frame {

namespace {

using level::character;

constexpr int32_t level_bottom = 1020;  // a picture whose top passes this is cut

bool valid_character(int32_t c) { return c >= 0 && c < level::character_count; }

void set_draw_order()
{
    // The last character drawn is on top. The active character is normally drawn last. While it
    // teleports (teleport_a) it is drawn first. Active 0 teleporting and active 2 otherwise keep
    // 0, 1, 2.
    int32_t* order = character_draw_order;
    order[0] = 0, order[1] = 1, order[2] = 2;
    const int32_t a = level::active_character;
    if (!valid_character(a)) return;
    if (level::characters[a].state == level::state_teleport_a) {
        // Drawn first, under the others, while it teleports.
        if (a == 1) order[0] = 1, order[1] = 0, order[2] = 2;
        if (a == 2) order[0] = 2, order[1] = 0, order[2] = 1;
    } else {
        if (a == 0) order[0] = 1, order[1] = 2, order[2] = 0;
        if (a == 1) order[0] = 0, order[1] = 2, order[2] = 1;
    }
}

void advance_animation(character& ch, bool active)
{
    if (!ch.anim_on) return;
    // The picture advances each time the tick reaches anim_ticks_per_picture.
    ch.anim_tick += 1;
    if (ch.anim_tick == ch.anim_ticks_per_picture) {
        ch.anim_tick = 0;
        ch.anim_picture += 1;
        if (ch.anim_picture == ch.anim_picture_count) {
            // A shot character's death goes from row 558 to row 620.
            if (ch.die_on_landing && ch.anim_strip_y == 558) {
                // A shot character goes on to the second row of its death.
                ch.anim_strip_y = 620;
                ch.anim_rect.top = 620;
                ch.anim_rect.bottom = 680;
                ch.anim_picture = 0;
            } else if (!ch.anim_once) {
                ch.anim_picture = 0;
                if (active) {
                    // Looping restarts the active character on its strip's first row, undoing the
                    // second-row shift below.
                    ch.anim_rect.top = ch.anim_strip_y;
                    ch.anim_rect.bottom = ch.anim_strip_y + ch.anim_height;
                }
            } else if (ch.state == level::state_crushed_on_arrival) {
                ch.present = 0;
            } else {
                // A play-once animation holds its last picture.
                ch.anim_picture -= 1;
            }
            // A falling character is forced to picture 15 whatever was chosen above.
            if (ch.state == level::state_falling) ch.anim_picture = 15;
        }
    }
    int32_t picture = ch.anim_picture;
    if (active) {
        // The long moves go on in a second row of their strip.
        int32_t row_start = -1;
        switch (ch.state) {
        case level::state_jump_two_right:
        case level::state_jump_two_left: row_start = picture > 54 ? 55 : -1; break;
        case level::state_jump_three_right:
        case level::state_jump_three_left: row_start = picture > 44 ? 45 : -1; break;
        case level::state_climb_two_right:
        case level::state_climb_two_left: row_start = picture >= 50 ? 50 : -1; break;
        default: break;
        }
        if (row_start >= 0) {
            // For example, a two-block jump at picture 60 shows picture 5 of the row 62 below its
            // strip.
            picture -= row_start;
            ch.anim_rect.top = ch.anim_strip_y + 62;
            ch.anim_rect.bottom = ch.anim_rect.top + ch.anim_height;
        }
    }
    // For example, strip_x 0, gap 2, width 60 and picture 5 give left 310.
    ch.anim_rect.left = ch.anim_strip_x + (ch.anim_gap + ch.anim_width) * picture;
    ch.anim_rect.right = ch.anim_rect.left + ch.anim_width;
}

// The part of the picture still inside the level; a character wholly below
// it is lost.
level::pixel_rect cut_at_level_bottom(int c, character& ch)
{
    level::pixel_rect r = ch.anim_rect;
    const int32_t top = ch.px_y + ch.draw_dy;
    if (top <= level_bottom) return r;
    // For example, a top at 1050 takes 30 off the bottom.
    r.bottom -= top - level_bottom;
    if (r.bottom >= r.top) return r;
    r.bottom = r.top;
    // fall_count 1000 keeps the long-fall sample from playing again. A dead character never plays
    // it.
    if (ch.fall_count < 10) {
        if (!ch.dead) play_bank_at(audio::sample_long_fall, 22050);
        ch.fall_count = 1000;
    }
    level::count_character_loss(c);
    ch.present = 0;
    return r;
}

const files::texture_slot* picture_of(int c, const character& ch)
{
    // A fall-proof character or one in water shares the special picture.
    if (ch.fall_proof || ch.in_water) return &frame::special_character_picture;
    return valid_character(c) ? &frame::character_pictures[c] : nullptr;
}

void draw_teleport_b(int c, const character& ch)
{
    // A 30 x 60 column of the character's picture is faded by tp_alpha at its place, without the
    // draw offsets. The anim_atlas frame goes on top.
    shell::draw_picture(frame::character_pictures[c], {1830, 0, 1860, 60}, ch.px_x, ch.px_y,
                        tint_with_alpha(ch.tp_alpha));
    shell::draw_picture(screens::anim_atlas, ch.anim_rect, ch.px_x + ch.draw_dx, ch.px_y + ch.draw_dy, scene_tint());
}

// Layer 3 where it lies in front of the character, over its silhouette;
// not in the dark, where layer 3 is not seen.
void draw_occlusion(int c, const character& ch, float x, float y, uint32_t colour)
{
    if (ch.state == level::state_crushed_on_arrival) return;
    if (level::light_object != 0 && level::level_dark) return;
    const level::pixel_rect& a = ch.anim_rect;
    render_character_occlusion(c, ch.px_x + ch.draw_dx, ch.px_y + ch.draw_dy, {a.left, a.top, a.right, a.bottom});
    shell::draw_picture(character_target, nullptr, x, y, colour);
}

void draw_character(int c)
{
    character& ch = level::characters[c];
    // Checked each frame from the previous place, only while prev_y is below 34.
    ch.in_water = ch.prev_y < 34 && level::terrain_at(ch.prev_x, ch.prev_y) == level::terrain_water;
    const bool active = c == level::active_character;
    // An inactive character is drawn only while present or waiting.
    if (!active && !ch.present && !ch.waiting) return;
    advance_animation(ch, active);
    if (active && ch.state == level::state_teleport_b) {
        draw_teleport_b(c, ch);
    } else {
        float x, y;
        if (ch.use_float_track) {
            x = ch.fpx_x + static_cast<float>(ch.draw_dx);
            y = ch.fpx_y + static_cast<float>(ch.draw_dy);
        } else {
            x = static_cast<float>(ch.px_x + ch.draw_dx);
            y = static_cast<float>(ch.px_y + ch.draw_dy);
        }
        const level::pixel_rect source = cut_at_level_bottom(c, ch);
        // The active character is tinted by the size of the blink value plus 55.
        const int32_t blink = switch_blink_value < 0 ? -switch_blink_value : switch_blink_value;
        const uint32_t colour = active ? tint_with_alpha(blink + 55) : scene_tint();
        if (const files::texture_slot* picture = picture_of(c, ch)) shell::draw_picture(*picture, source, x, y, colour);
        draw_occlusion(c, ch, x, y, colour);
    }
    // Step sounds only come from the active character. Death sounds come from each character
    // drawn.
    if (active) play_step_sounds(ch);
    play_death_sounds(ch);
}

}  // namespace

void draw_characters()
{
    set_draw_order();
    // Normal steps by default. An active fall-proof character has its own pair. Underwater
    // overrides both.
    step_samples[0] = audio::sample_step, step_samples[1] = audio::sample_step_alt;
    const int32_t a = level::active_character;
    if (valid_character(a) && level::characters[a].fall_proof)
        step_samples[0] = audio::sample_step_fall_proof, step_samples[1] = audio::sample_step_fall_proof_alt;
    if (level::episode_env.underwater) step_samples[0] = step_samples[1] = audio::sample_step_underwater;
    for (int32_t c : character_draw_order) draw_character(c);
}

}  // namespace frame
