// The in-level frame in its fixed order: latches, the load gate, the
// updaters, the event sounds, the drawing, and last the keys and clocks.
#include "frame/level_frame.h"

#include "audio/bank_samples.h"
#include "audio/sound_bank.h"
#include "core/current_level.h"
#include "core/drawing_objects.h"
#include "core/episode_env.h"
#include "core/level_records.h"
#include "core/picture_drawing.h"
#include "core/program_state.h"
#include "core/screen_state.h"
#include "core/wall_clock.h"
#include "core/zoom_effects.h"
#include "frame/decoration_drawing.h"
#include "frame/environment_passes.h"
#include "frame/front_drawing.h"
#include "frame/help_panel.h"
#include "frame/hud.h"
#include "frame/level_frame_parts.h"
#include "frame/level_menus.h"
#include "frame/level_start.h"
#include "frame/object_drawing.h"
#include "level/block_reactions.h"
#include "level/blocks.h"
#include "level/bridges.h"
#include "level/character_controller.h"
#include "level/crumbling.h"
#include "level/lifts.h"
#include "level/machines.h"
#include "level/shooters.h"
#include "level/signals.h"
#include "level/sound_events.h"
#include "platform/gfx/gfx.h"
#include "platform/system/system.h"

namespace frame {

// level_frame runs these passes in this order every frame, and the order decides what covers what.
// level_frame ends main_sprite after the HUD and menus, relying on the passes to leave it begun.
const level_pass level_passes[] = {
    {"environment", draw_environment},
    {"level batch", begin_level_batch},
    {"backdrop", draw_backdrop},
    {"wall tiles", draw_wall_tiles},
    {"decorations", draw_decorations},
    {"rotating decorations", draw_rotating_decorations},
    {"objects and characters", draw_object_passes},
    {"front", draw_front_passes},
    {"darkness", draw_darkness},
    {"scene", resolve_scene},
    {"dusk", draw_dusk_overlay},
};
// The count comes from the array size, so adding a pass needs no other change.
const int level_pass_count = static_cast<int>(sizeof level_passes / sizeof level_passes[0]);

uint8_t restart_flag = 0;
int32_t frames_since_death = 0;
int32_t fkey_request = 0;
uint8_t save_slot_used[4] = {};
int32_t anim_clock = 0;
uint8_t ctrl_pair_latch = 0;
uint8_t pair_key_latch = 0;

namespace {

bool any_key_down(std::initializer_list<int> keys)
{
    for (int vk : keys)
        if (sys::key_down(vk)) return true;
    return false;
}

void release_latches()
{
    // The mouse latch drops as soon as both buttons are up.
    if (screens::mouse_latch && !shell::mouse_left_down && !shell::mouse_right_down) screens::mouse_latch = 0;
    if (!screens::key_latch) return;
    // The key latch holds while any of F1 to F12 or the listed keys is down, so a press that
    // already acted is not read again on the next frame.
    for (int f = 0; f < 12; ++f)
        if (sys::key_down(sys::vk_f1 + f)) return;
    if (!any_key_down({sys::vk_escape, 'U', sys::vk_return, sys::vk_back, 'I'})) screens::key_latch = 0;
}

// False when the level could not be loaded; the frame ends then.
bool load_gate()
{
    if (!level::level_load_pending) return true;
    const bool shown = shell::loading_shown;
    // While the wait sign shows, the open scene is ended and presented so the loading strip can
    // draw its own frames. The scene is begun again once the load is done.
    if (shown) {
        gfx::end_scene();
        gfx::present();
        draw_loading_frame(0);
    }
    // A nonzero result is a failed load. Both latches are set so the key or click that led here
    // does not act again in the menu.
    if (load_level() != 0) {
        screens::key_latch = 1;
        screens::mouse_latch = 1;
        // Entered, not just selected: the menu initialises itself only when
        // told it was entered.
        shell::change_state(shell::state_main_menu);
        // The screen is cleared, and the scene is begun again only if it was ended above, so the
        // scene is left as it was on entry.
        gfx::clear(0x00000000);
        if (shown) gfx::begin_scene();
        return false;
    }
    if (shown) {
        draw_loading_frame(100);
        gfx::clear(0x00000000);
        gfx::begin_scene();
    }
    return true;
}

// The mechanics in their fixed order, each gated by its presence flag.
void run_updaters()
{
    using namespace level;
    // A flag can change on the way: a block removed by one pass is gone for
    // the next.
    if (level_has_kind[has_block]) remove_offscreen_blocks();
    if (level_has_kind[has_block]) pair_reactions();
    if (level_has_kind[has_crane]) update_cranes();
    if (level_has_kind[has_magnet]) update_magnets();
    if (block_passes_due()) update_object_cells();
    if (level_has_kind[has_conveyor]) update_conveyors();
    if (level_has_kind[has_block]) {
        update_falling_blocks();
        // Rising starts only while buoyant blocks remain, after this frame's falls.
        if (buoyant_blocks_left) start_rising_objects();
    }
    // Crumbling runs every frame, with no presence flag.
    crumble_under_characters();
    crumble_tick();
    if (level_has_kind[has_lever]) update_levers();
    if (level_has_kind[has_plate]) update_pressure_plates();
    if (has_logic_gates) update_logic_gates();
    if (has_sound_emitters) update_sound_emitters();
    if (level_has_kind[has_bridge]) update_bridges();
    if (level_has_kind[has_lift]) update_lifts();
    // Rising is stopped under each kind that is present and could be above a block, after those
    // kinds have moved this frame.
    if (buoyant_blocks_left) {
        if (level_has_kind[has_lift]) stop_rising_under_lift();
        if (level_has_kind[has_crane]) stop_rising_under_crane();
        if (level_has_kind[has_bridge]) stop_rising_under_bridge();
    }
    if (level_has_kind[has_shooter] || level_has_kind[has_fast_shooter]) update_shooters_and_projectiles();
    // Characters are always updated, after the shooters and before the moving blocks.
    update_characters();
    if (block_passes_due()) update_moving_blocks();
    if (level_has_kind[has_laser] || level_has_kind[has_one_way_gate]) update_lasers_and_gates();
    if (level_has_kind[has_deadly]) update_deadly_objects();
    if (level_has_kind[has_generator]) update_generators();
    if (level_has_kind[has_toggle_wall]) update_toggle_walls();
    if (zoom_effects_running) zoom_effects_step();
}

void play_event_sounds()
{
    static constexpr int32_t normal[3] = {audio::sample_vanish, audio::sample_pair_reaction, audio::sample_crumble};
    static constexpr int32_t underwater[3] = {audio::sample_vanish_underwater, audio::sample_pair_reaction_underwater,
                                              audio::sample_crumble_underwater};
    // Each event slot maps to a sample by index, with a separate set under water. A slot whose
    // volume is 0 or less this frame stays silent.
    const int32_t* slots = level::episode_env.underwater ? underwater : normal;
    for (int e = 0; e < level::sound_event_count; ++e)
        if (level::sound_event_volumes[e] > 0) audio::play_sound_at_volume(slots[e], level::sound_event_volumes[e]);
}

void update_level()
{
    // The counter runs from the frame after the death; the death menu opens when it reaches
    // death_menu_frame.
    if (level::character_dead) frames_since_death += 1;
    shell::update_clock();
    // Loudness is cleared before the updaters, so the sounds played after them carry only this
    // frame's events.
    level::clear_frame_loudness();
    run_updaters();
    play_event_sounds();
}

// The wait sign of the menus fades out over the level as it fades in.
void fade_out_wait_sign()
{
    if (!shell::loading_shown) return;
    // From scene alpha 128 on, the sign is gone and its flag is cleared. Below that, its alpha
    // falls twice as fast as the scene rises: scene alpha 40 gives sign alpha 175.
    if (scene_alpha >= 128) {
        shell::loading_shown = 0;
        return;
    }
    const uint32_t colour = shell::tint(255 - 2 * scene_alpha, 255);
    const gfx::rect pieces[2] = {{930, 1380, 1350, 1470}, {1080, 599, 1170, 689}};
    const int32_t at[2][2] = {{750, 495}, {915, 600}};
    // The sign is drawn in a batch of its own, because main_sprite was ended before this step.
    gfx::sprite_begin(shell::main_sprite, gfx::sprite_alpha_blend);
    for (int i = 0; i < 2; ++i) shell::draw_picture(screens::anim_atlas, &pieces[i], at[i][0], at[i][1], colour);
    gfx::sprite_end(shell::main_sprite);
}

}  // namespace

void level_frame()
{
    release_latches();
    // After a failed load nothing else runs this frame.
    if (!load_gate()) return;
    update_level();
    for (int i = 0; i < level_pass_count; ++i) level_passes[i].draw();
    // The HUD is drawn after all level passes, so it lies on top of the resolved scene.
    draw_zoom_effects();
    draw_character_indicator();
    // The fade step comes before the panel is drawn, so the panel appears at this frame's alpha.
    help_panel_fade();
    draw_hud_texts();
    draw_level_menus();
    // main_sprite, left begun by the passes, is ended here so the wait sign and the help panel can
    // open batches of their own.
    gfx::sprite_end(shell::main_sprite);
    fade_out_wait_sign();
    draw_help_panel_step();
    // Keys and clocks come last, so their changes take effect from the next frame.
    level_keys_and_clocks();
}

}  // namespace frame
