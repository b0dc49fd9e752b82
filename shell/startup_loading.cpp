/*
 * Takes start-up from the first loading frame to the first menu. loading_state opens the texture
 * packs, loads and draws the loading picture, initialises the game data and loads the pixel
 * shaders. startup_loading_screen runs once per frame and uses startup_fade as its state: the
 * first call loads every main picture while draw_loading_progress presents progress frames, later
 * calls fade the loading picture out, and the last call swaps in black.vkg and makes the render
 * targets. Any failure sets quit_code for the message loop to act on.
 */
#include "shell/startup_loading.h"

#include <cstring>

#include "audio/music.h"
#include "audio/sound_bank.h"
#include "core/drawing_objects.h"
#include "core/episode_env.h"
#include "core/fonts.h"
#include "core/level_records.h"
#include "core/picture_drawing.h"
#include "core/screen_state.h"
#include "files/accounts.h"
#include "files/episode_scan.h"
#include "files/settings.h"
#include "files/texture_cache.h"
#include "files/texture_packs.h"
#include "frame/layer_compose.h"
#include "frame/level_graphics.h"
#include "frame/level_pictures.h"
#include "frame/level_start.h"
#include "frame/level_textures.h"
#include "frame/render_targets.h"
#include "screens/episode_select.h"
#include "screens/intro_video.h"
#include "screens/main_menu.h"
#include "shell/device.h"
#include "shell/frame_dispatch.h"
#include "shell/pixel_shaders.h"
#include "shell/program.h"
#include "shell/screenshot.h"

namespace shell {

// 255 doubles as the marker that the main pictures are not loaded yet; init_startup_loading puts
// it back.
int32_t startup_fade = 255;
files::texture_slot progress_frames_picture;

namespace {

constexpr uint32_t opaque_white = 0xFFFFFFFF;
// Each frame after loading lowers the brightness by 10: 245, 235, ... 5, then -5 ends the fade, so
// 25 faded frames are drawn.
constexpr int32_t fade_step = 10;

struct progress_frame {
    int32_t step;
    gfx::rect source;
};
// Step 0 takes the sixth cell at x 1000; steps 20 to 100 take the first five cells in order.
const progress_frame progress_frames[] = {
    {0, {1000, 0, 1200, 200}}, {20, {0, 0, 200, 200}},   {40, {200, 0, 400, 200}},
    {60, {400, 0, 600, 200}},  {80, {600, 0, 800, 200}}, {100, {800, 0, 1000, 200}},
};

}  // namespace

void init_startup_loading()
{
    startup_fade = 255;
    screens::video_open = 0;
    for (files::texture_slot* slot : {&cover_picture, &blank_picture, &progress_frames_picture, &screens::screen_background,
                                      &screens::cursor_picture, &screens::anim_atlas})
        *slot = files::texture_slot{};
    // The level pictures, render targets and level graphics modules then reset their own state the
    // same way.
    frame::init_level_pictures();
    frame::init_render_targets();
    frame::init_level_graphics();
}

bool progress_frame_rect(int32_t step, gfx::rect* out)
{
    // A linear search over the six entries; only steps 0, 20, 40, 60, 80 and 100 match.
    for (const progress_frame& f : progress_frames)
        if (f.step == step) {
            *out = f.source;
            return true;
        }
    return false;
}

float progress_frame_scale(uint8_t brightness)
{
    float dark = static_cast<float>(255 - brightness);
    // dark runs from 0 to 255, and 97537.5 is 1.5 times 255 squared, so the scale is 1 minus two
    // thirds of (dark / 255) squared. Example: brightness 128 gives dark 127 and a scale of about
    // 0.835.
    return (97537.5f - dark * dark) / 97537.5f;
}

void draw_loading_progress(int32_t step, uint8_t brightness)
{
    // One colour, derived from the brightness, tints both the loading picture and the progress
    // frame.
    uint32_t colour = tint(255, brightness);
    // Unlike loading_state, this draws a complete frame: clear, scene, both sprites and present.
    gfx::clear(0x00000000);
    gfx::begin_scene();
    gfx::sprite_begin(main_sprite, gfx::sprite_alpha_blend);
    draw_picture(cover_picture, nullptr, 0, 0, colour);
    gfx::sprite_end(main_sprite);

    // progress_sprite carries a scale of its own, so this draw calls the seam
    // itself. The transform scales about the origin, so the position is
    // divided by the scale to keep the frame's centre on the design point.
    float f = progress_frame_scale(brightness);
    gfx::rect source;
    gfx::sprite_begin(progress_sprite, gfx::sprite_alpha_blend);
    gfx::sprite_set_transform(progress_sprite, gfx::matrix_scaling(display_scale * f, display_scale * f));
    // An unknown step still draws the loading picture, but no progress frame.
    if (progress_frame_rect(step, &source))
        gfx::sprite_draw(progress_sprite, progress_frames_picture.texture, &source, 100, 100, 959.0f / f,
                         (607.0f + letterbox_offset) / f, colour);
    gfx::sprite_end(progress_sprite);
    gfx::end_scene();
    gfx::present();
}

void init_game_data()
{
    create_fonts();
    std::memset(level::crack_grid, 0, sizeof level::crack_grid);
    screens::init_menu_layout();
    audio::init_audio();
    // The episode environment is cleared before the accounts start, so the episode scan and
    // load_episode_samples begin with no current episode and no samples.
    level::episode_env.current_episode = 0;
    level::episode_env.episode_sample_count = 0;
    files::start_accounts();
    // The end of the episode scan: the episode of the cached level is made
    // ready (its record, dusk overlay and ambient samples), so its first
    // level start only resets it; the selection's buttons are laid out.
    frame::load_episode_samples(files::startup_episode());
    screens::init_episode_select();
    frame::alloc_animation_slots();
    audio::scan_music_files();
    files::logged_in = 0;
    screens::video_open = 0;
    // The menu starts fully covered, with its pictures still to be prepared.
    screens::menu_cover_alpha = 255;
    screens::menu_pictures_pending = 1;
}

void loading_state()
{
    load_private_fonts();
    // A pack failure is quit code 7, and nothing else is loaded.
    if (!files::open_texture_packs()) {
        quit_code = 7;
        return;
    }
    // The bitwise | makes all three loads run even when one fails; any non-zero result becomes
    // quit code 1.
    if (files::load_texture(&cover_picture, "data\\graphic\\loading.vkg", -1) |
        files::load_texture(&blank_picture, "data\\graphic\\blank.vkg", -1) |
        files::load_texture(&progress_frames_picture, "data\\graphic\\loadingp.vkg", -1)) {
        quit_code = 1;
        return;
    }
    // The blank picture is cleared and the loading picture drawn before the long data and shader
    // initialisation.
    frame::clear_screen_texture(&blank_picture);
    gfx::sprite_begin(main_sprite, gfx::sprite_alpha_blend);
    draw_picture(cover_picture, nullptr, 0, 0, opaque_white);
    gfx::sprite_end(main_sprite);
    init_game_data();
    if (!load_pixel_shaders()) {
        quit_code = 2;
        return;
    }
    // A shader failure is quit code 2; success moves on to the next start-up state.
    change_state(state_loading_finish);
}

int32_t load_game_graphics(int32_t key)
{
    // A key below 1 is treated as 1. The sky set is key / 10 + 1, so keys 1 to 9 pick set 1 and
    // key 25 picks set 3.
    if (key < 1) key = 1;
    frame::load_sky_textures(key / 10 + 1);
    // Each load's result is added to failed, and loading goes on after a failure.
    int32_t failed = frame::load_menu_pictures();
    failed += files::load_texture(&screens::anim_atlas, "data\\graphic\\anim.vkg", -1);
    draw_loading_progress(20, 255);
    failed += files::load_texture(&frame::anim2_atlas, "data\\graphic\\anim2.vkg", -1);
    failed += files::load_texture(&frame::anim3_atlas, "data\\graphic\\anim3.vkg", -1);
    draw_loading_progress(40, 255);
    failed += files::load_texture(&frame::character_pictures[0], "data\\graphic\\animp_r.vkg", -1);
    failed += files::load_texture(&frame::character_pictures[1], "data\\graphic\\animp_b.vkg", -1);
    draw_loading_progress(60, 255);
    failed += files::load_texture(&frame::character_pictures[2], "data\\graphic\\animp_g.vkg", -1);
    draw_loading_progress(80, 255);
    failed += files::load_texture(&frame::special_character_picture, "data\\graphic\\animp_s.vkg", -1);
    return failed;
}

uint8_t load_main_textures()
{
    draw_loading_progress(0, 255);
    int failed = files::load_texture(&screens::screen_background, "data\\graphic\\mainscr_cz.vkg", -1);
    failed += files::load_texture(&screens::cursor_picture, "data\\graphic\\cursor.vkg", -1);
    failed += files::load_texture(&frame::help_picture, "data\\graphic\\help.vkg", -1);
    failed += load_game_graphics(files::cached_level_key);
    // Screenshot numbers are probed during loading, while progress frame 80 is on screen.
    init_screenshot_numbers();
    failed += files::load_texture(&frame::wall_layer_picture, "data\\graphic\\blank.vkg", -1);
    draw_loading_progress(100, 255);
    // Any failure returns 0, but only after every load has been tried.
    return failed == 0 ? 1 : 0;
}

void startup_loading_screen()
{
    // Only the first call, at 255, loads the pictures. It runs before the first subtraction, so
    // the fade starts at 245.
    if (startup_fade == 255 && !load_main_textures()) {
        quit_code = 3;
        return;
    }
    startup_fade -= fade_step;
    if (startup_fade > 0) {
        draw_loading_progress(100, static_cast<uint8_t>(startup_fade));
        return;
    }
    // Once the fade reaches 0 or below, the progress frames are freed and the cover slot is loaded
    // again with black.vkg.
    files::release_texture_slot(&progress_frames_picture);
    files::load_texture(&cover_picture, "data\\graphic\\black.vkg", -1);
    files::load_default_user();

    // The render targets are made in order, each failure with its own quit code (4, 5, 6, then 8);
    // the scene and sampler targets take display_width.
    if (frame::create_character_target() < 0) {
        quit_code = 4;
        return;
    }
    if (frame::create_tile_target() < 0) {
        quit_code = 5;
        return;
    }
    if (frame::create_scene_target(display_width) < 0) {
        quit_code = 6;
        return;
    }
    if (frame::create_sampler_target(display_width) < 0) {
        quit_code = quit_sampler_target;
        return;
    }
    // skip_intro chooses between going straight to the main menu and playing the intro.
    change_state(files::skip_intro ? state_main_menu : state_intro_start);
}

}  // namespace shell
