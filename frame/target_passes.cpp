// The off-screen passes that draw into a render target in the middle of a
// frame: each saves the current target, draws, and puts it back. A target has
// no letterbox and coordinates of its own, so these draws call the graphics
// seam directly rather than shell::draw_picture.
#include "core/drawing_helpers.h"
#include "core/drawing_objects.h"
#include "core/episode_env.h"
#include "core/level_records.h"
#include "core/screen_state.h"
#include "files/texture_cache.h"
#include "frame/level_pictures.h"
#include "frame/level_textures.h"
#include "frame/render_targets.h"

namespace frame {

namespace {

// Tint passed to every draw in these passes: all four channels at full, so each picture goes down
// with its own colours and alpha.
constexpr uint32_t white = 0xFFFFFFFF;
constexpr int32_t kind_pulser_right = 0x116;
constexpr int32_t kind_pulser_left = 0x117;

// Ends main_sprite's batch before switching, so its pending draws land on the frame's target and
// not the off-screen one. The saved target and target_surface stay held until end_target_pass
// releases them, so every call must be paired with one.
void begin_target_pass(gfx::texture* target)
{
    gfx::sprite_end(shell::main_sprite);
    saved_render_target = gfx::get_render_target();
    target_surface = gfx::texture_surface(target);
    gfx::set_render_target(target_surface);
}

// Back to the frame's target and main_sprite's batch.
void end_target_pass()
{
    // The frame's target is set back before both surfaces are released. Nulling the shared
    // pointers leaves them empty for the next pass.
    gfx::set_render_target(saved_render_target);
    gfx::surface_release(target_surface);
    gfx::surface_release(saved_render_target);
    target_surface = nullptr;
    saved_render_target = nullptr;
    gfx::sprite_begin(shell::main_sprite, gfx::sprite_alpha_blend);
    // Day-and-night's alpha-max blend is set again after the batch reopens, so main_sprite
    // continues with the state it had before the pass.
    if (level::episode_env.day_night_on) shell::set_alpha_max_blend();
}

// Characters out of range get false. A fall-proof or in-water character is drawn from the special
// picture instead of its own.
bool draws_special_picture(int32_t c)
{
    if (c < 0 || c >= level::character_count) return false;
    return level::characters[c].fall_proof || level::characters[c].in_water;
}

}  // namespace

// Unlike begin_target_pass, this neither ends nor reopens main_sprite's batch, because it draws
// with main_sprite itself. The caller gets the frame's target back with the batch closed.
void refresh_sampler_target(int32_t episode)
{
    saved_render_target = gfx::get_render_target();
    sampler_surface = gfx::texture_surface(sampler_target);
    gfx::set_render_target(sampler_surface);

    // Flag 0 draws without blending, so layer5 overwrites whatever the sampler target held, colour
    // and alpha alike.
    gfx::sprite_begin(shell::main_sprite, 0);
    gfx::sprite_draw(shell::main_sprite, frame::layer5_picture.texture, nullptr, 0, 0, 0, 0, white);
    gfx::sprite_end(shell::main_sprite);

    // Colour kept; the target's alpha multiplied by the drawn masks' alpha.
    gfx::sprite_begin(shell::main_sprite, gfx::sprite_alpha_blend);
    gfx::set_render_state(gfx::rs_separate_alpha_blend_enable, 1);
    gfx::set_render_state(gfx::rs_src_blend, gfx::blend_zero);
    gfx::set_render_state(gfx::rs_dest_blend, gfx::blend_one);
    gfx::set_render_state(gfx::rs_src_blend_alpha, gfx::blend_zero);
    gfx::set_render_state(gfx::rs_dest_blend_alpha, gfx::blend_src_alpha);
    gfx::set_render_state(gfx::rs_blend_op_alpha, gfx::blend_op_add);
    // Only episode 5 draws masks. In any other episode the target stays a plain copy of layer5.
    if (episode == 5) {
        for (int32_t i = level::first_decoration_object; i < level::object_count; i++) {
            if (i < 0 || i >= level::max_objects) continue;
            const level::level_object& o = level::level_objects[i];
            if (o.kind != kind_pulser_right && o.kind != kind_pulser_left) continue;
            double f = o.anim[3];
            // Right-hand pulsers move right and left-hand ones move left as anim[3] grows, with
            // different offsets. With motion_a 500 and anim[3] 54, the right one lands at x 500 +
            // 10 - 115 = 395 and the left one at 500 - 10 - 105 = 385.
            double x = o.kind == kind_pulser_right ? o.motion_a + f / 5.4 - 115 : o.motion_a - f / 5.4 - 105;
            // y follows the time spent since the timer was reset: with timer_reset 300 and timer
            // 100, y = 300 - 100 - 122 = 78.
            float y = o.timer_reset - o.timer - 122;
            gfx::sprite_draw(shell::main_sprite, frame::mask_picture.texture, nullptr, 0, 0, static_cast<float>(x), y,
                             white);
        }
    }
    gfx::sprite_end(shell::main_sprite);

    // Same restore and release order as end_target_pass, but main_sprite is not reopened.
    gfx::set_render_target(saved_render_target);
    gfx::surface_release(sampler_surface);
    gfx::surface_release(saved_render_target);
    sampler_surface = nullptr;
    saved_render_target = nullptr;
}

void render_character_occlusion(int32_t c, int32_t x, int32_t y, const gfx::rect& frame_rect)
{
    // The 46 x 60 area of layer3 at the character: x 100, y 200 gives {100, 200, 146, 260}.
    occlusion_rect = {x, y, x + 46, y + 60};
    begin_target_pass(character_target);
    gfx::sprite* s = shell::render_target_sprite;
    bool special = draws_special_picture(c);

    gfx::sprite_begin(s, 0);
    // Drawn with blending off (flag 0), so this blank overwrites the last pass's contents before
    // the character goes in.
    gfx::texture* blank_source = special ? frame::special_character_picture.texture : frame::character_pictures[0].texture;
    gfx::sprite_draw(s, blank_source, &character_blank_rect, 0, 0, 0, 0, white);
    gfx::sprite_end(s);

    gfx::sprite_begin(s, gfx::sprite_alpha_blend);
    // The character is written weighted by its own alpha, with nothing kept from the blank
    // underneath.
    gfx::set_render_state(gfx::rs_src_blend, gfx::blend_src_alpha);
    gfx::set_render_state(gfx::rs_dest_blend, gfx::blend_zero);
    // An out-of-range index draws no character, so the target keeps only the blank.
    if (c >= 0 && c < level::character_count) {
        gfx::texture* picture = special ? frame::special_character_picture.texture : frame::character_pictures[c].texture;
        gfx::sprite_draw(s, picture, &frame_rect, 0, 0, 0, 0, white);
    }
    gfx::sprite_end(s);

    gfx::sprite_begin(s, gfx::sprite_alpha_blend);
    // Layer3 is drawn with the destination's alpha as its source factor, so it shows through only
    // where the character pass left alpha.
    gfx::set_render_state(gfx::rs_src_blend, gfx::blend_dest_alpha);
    gfx::sprite_draw(s, frame::layer3_picture.texture, &occlusion_rect, 0, 0, 0, 0, white);
    gfx::sprite_end(s);

    end_target_pass();
}

void render_crack_tile(int32_t n, const gfx::rect& cell_rect)
{
    // Column n of a strip of 30-pixel cracks: n 2 gives {60, 930, 90, 960}.
    crack_rect = {30 * n, 930, 30 * n + 30, 960};
    begin_target_pass(tile_target);
    gfx::sprite* s = shell::render_target_sprite;

    gfx::sprite_begin(s, 0);
    // Blank drawn unblended to wipe the last tile from the target.
    gfx::sprite_draw(s, frame::character_pictures[0].texture, &tile_blank_rect, 0, 0, 0, 0, white);
    gfx::sprite_end(s);

    gfx::sprite_begin(s, gfx::sprite_alpha_blend);
    // The wall cell is drawn at the target's origin, whatever its place in the level.
    gfx::sprite_draw(s, frame::wall_layer_picture.texture, &cell_rect, 0, 0, 0, 0, white);
    gfx::sprite_end(s);

    // Where the crack mask is opaque the tile is erased.
    gfx::sprite_begin(s, gfx::sprite_alpha_blend);
    gfx::set_render_state(gfx::rs_src_blend, gfx::blend_zero);
    gfx::sprite_draw(s, screens::anim_atlas.texture, &crack_rect, 0, 0, 0, 0, white);
    gfx::sprite_end(s);

    end_target_pass();
}

}  // namespace frame
