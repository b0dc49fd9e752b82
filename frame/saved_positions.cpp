/*
 * Turns the level in play into one save image and back, and stores that image through the
 * slot-file functions under episode, level_index, login name and position. gather_image and
 * apply_image copy the characters, terrain, objects, level_state and a globals block between the
 * level and one static image. apply_image then rebuilds the wall layer, the help transform, the
 * loop sounds, the feature flags and the zoom effects from the restored values. Saving and loading
 * both book the play so far into the statistics first. read_record fills that same image, so a
 * load must read and then apply, with no gather in between.
 */
#include "frame/saved_positions.h"

#include <cstring>

#include "audio/loop_sounds.h"
#include "core/current_level.h"
#include "core/display.h"
#include "core/drawing_objects.h"
#include "core/environment.h"
#include "core/level_panels.h"
#include "core/level_phase.h"
#include "core/level_records.h"
#include "core/screen_state.h"
#include "core/weather_state.h"
#include "core/zoom_effects.h"
#include "files/accounts.h"
#include "files/background_images.h"
#include "files/saved_positions.h"
#include "files/settings.h"
#include "files/statistics.h"
#include "frame/level_frame.h"
#include "frame/level_pictures.h"
#include "frame/object_drawing.h"
#include "level/block_reactions.h"
#include "level/controller_state.h"
#include "level/level_census.h"
#include "level/level_setup.h"
#include "platform/gfx/gfx.h"

namespace frame {

namespace {

// One image at a time; too large for the stack.
files::save_image image;

// Guards the per-level arrays that load_position indexes with level_index.
bool level_in_range() { return level::level_index >= 0 && level::level_index < files::levels_per_episode; }

void gather_globals(files::level_globals_block& g)
{
    // Zeroes the block first, so padding and any field not set below go into the record as zero
    // rather than as the previous image's bytes.
    std::memset(&g, 0, sizeof g);
    std::memcpy(g.object_grid, level::object_grid, sizeof g.object_grid);
    std::memcpy(g.static_object_grid, level::static_object_grid, sizeof g.static_object_grid);
    std::memcpy(g.uncovered_cells, level::uncovered_cells, sizeof g.uncovered_cells);
    g.level_index = level::level_index;
    g.level_episode = level::level_episode;
    g.level_load_pending = level::level_load_pending;
    g.level_phase = level_phase;
    g.character_request = level::character_request;
    g.active_character = level::active_character;
    g.first_machine_object = level::first_machine_object;
    g.first_static_object = level::first_static_object;
    g.first_decoration_object = level::first_decoration_object;
    g.object_count = level::object_count;
    g.switch_blink_value = switch_blink_value;
    g.switch_blink_count = switch_blink_count;
    g.help_available = help_available;
    g.help_open = help_open;
    g.help_zoomed = help_zoomed;
    g.help_alpha = help_alpha;
    g.help_fade_step = help_fade_step;
    g.help_frames = help_frames;
    g.help_autoclose = help_autoclose;
    g.menu_open = menu_open;
    g.menu_alpha = menu_alpha;
    g.menu_fade_step = menu_fade_step;
    g.level_message = level_message;
    g.scene_alpha = scene_alpha;
    g.scene_fade_step = scene_fade_step;
    std::memcpy(g.projectiles, level::projectiles, sizeof g.projectiles);
    std::memcpy(g.crumble_list, level::crumble_list, sizeof g.crumble_list);
    std::memcpy(g.crack_grid, level::crack_grid, sizeof g.crack_grid);
    g.reaction_sync_frame = level::reaction_sync_frame;
    g.reaction_sync_taken = level::reaction_sync_taken;
    g.first_frame_done = first_frame_done;
    g.chars_present = level::chars_present;
    g.chars_at_exit = level::chars_at_exit;
    std::memcpy(g.level_has_kind, level::level_has_kind, sizeof g.level_has_kind);
    g.level_dark = level::level_dark;
    g.light_object = level::light_object;
    g.light_fade_step = level::light_fade_step;
    g.collectibles_total = level::collectibles_total;
    g.collectibles_taken = level::collectibles_taken;
    g.all_collected = level::all_collected;
    std::memcpy(g.save_slot_used, save_slot_used, sizeof g.save_slot_used);
    g.fkey_request = fkey_request;
    g.level_alt_sound_set = level::level_alt_sound_set;
    g.character_dead = level::character_dead;
    g.frames_since_death = frames_since_death;
    g.step_count = step_count;
    g.best_steps = best_steps;
    g.booked_steps = files::booked_steps;
    g.previous_best_steps = previous_best_steps;
    g.time_ms = time_ms;
    g.best_time = best_time;
    g.booked_time_ms = files::booked_time_ms;
    g.previous_best_time = previous_best_time;
    g.level_clock_us = level_clock_us;
    g.show_steps = show_steps;
    g.show_best = show_best;
    g.show_time = show_time;
    // The stamp goes into the record, but apply_globals does not restore it, so
    // files::install_stamp keeps this installation's value.
    g.install_stamp = files::install_stamp;
    g.day_phase = day_phase;
    g.day_rate = day_rate;
}

// Mirrors gather_globals field by field; a field added to the block needs a line in both, or it is
// saved but never restored, or the reverse.
void apply_globals(const files::level_globals_block& g)
{
    std::memcpy(level::object_grid, g.object_grid, sizeof g.object_grid);
    std::memcpy(level::static_object_grid, g.static_object_grid, sizeof g.static_object_grid);
    std::memcpy(level::uncovered_cells, g.uncovered_cells, sizeof g.uncovered_cells);
    level::level_index = g.level_index;
    level::level_episode = g.level_episode;
    level::level_load_pending = g.level_load_pending;
    level_phase = g.level_phase;
    level::character_request = g.character_request;
    level::active_character = g.active_character;
    level::first_machine_object = g.first_machine_object;
    level::first_static_object = g.first_static_object;
    level::first_decoration_object = g.first_decoration_object;
    level::object_count = g.object_count;
    switch_blink_value = g.switch_blink_value;
    switch_blink_count = g.switch_blink_count;
    help_available = g.help_available;
    help_open = g.help_open;
    help_zoomed = g.help_zoomed;
    help_alpha = g.help_alpha;
    help_fade_step = g.help_fade_step;
    help_frames = g.help_frames;
    help_autoclose = g.help_autoclose;
    menu_open = g.menu_open;
    menu_alpha = g.menu_alpha;
    menu_fade_step = g.menu_fade_step;
    level_message = g.level_message;
    scene_alpha = g.scene_alpha;
    scene_fade_step = g.scene_fade_step;
    std::memcpy(level::projectiles, g.projectiles, sizeof g.projectiles);
    std::memcpy(level::crumble_list, g.crumble_list, sizeof g.crumble_list);
    std::memcpy(level::crack_grid, g.crack_grid, sizeof g.crack_grid);
    level::reaction_sync_frame = g.reaction_sync_frame;
    level::reaction_sync_taken = g.reaction_sync_taken;
    first_frame_done = g.first_frame_done;
    level::chars_present = g.chars_present;
    level::chars_at_exit = g.chars_at_exit;
    std::memcpy(level::level_has_kind, g.level_has_kind, sizeof g.level_has_kind);
    level::level_dark = g.level_dark;
    level::light_object = g.light_object;
    level::light_fade_step = g.light_fade_step;
    level::collectibles_total = g.collectibles_total;
    level::collectibles_taken = g.collectibles_taken;
    level::all_collected = g.all_collected;
    std::memcpy(save_slot_used, g.save_slot_used, sizeof g.save_slot_used);
    fkey_request = g.fkey_request;
    level::level_alt_sound_set = g.level_alt_sound_set;
    level::character_dead = g.character_dead;
    frames_since_death = g.frames_since_death;
    step_count = g.step_count;
    best_steps = g.best_steps;
    files::booked_steps = g.booked_steps;
    previous_best_steps = g.previous_best_steps;
    time_ms = g.time_ms;
    best_time = g.best_time;
    files::booked_time_ms = g.booked_time_ms;
    previous_best_time = g.previous_best_time;
    level_clock_us = g.level_clock_us;
    show_steps = g.show_steps;
    show_best = g.show_best;
    show_time = g.show_time;
    day_phase = g.day_phase;
    day_rate = g.day_rate;
}

void gather_image()
{
    std::memcpy(image.characters, level::characters, sizeof image.characters);
    gather_globals(image.globals);
    std::memcpy(image.terrain, level::terrain, sizeof image.terrain);
    std::memcpy(image.objects, level::level_objects, sizeof image.objects);
    // Record 0 holds no object; it carries the two play settings.
    image.objects[0].params[0] = files::push_needs_ctrl;
    image.objects[0].params[1] = level::character_pair_mode;
    image.level_state = level_state;
}

// The image becomes the level in play, and what is made from the level is
// made again from it.
void apply_image()
{
    std::memcpy(level::characters, image.characters, sizeof image.characters);
    apply_globals(image.globals);
    std::memcpy(level::terrain, image.terrain, sizeof image.terrain);
    std::memcpy(level::level_objects, image.objects, sizeof image.objects);
    level_state = image.level_state;
    // The two play settings come back from record 0, narrowed to uint8_t.
    files::push_needs_ctrl = static_cast<uint8_t>(image.objects[0].params[0]);
    level::character_pair_mode = static_cast<uint8_t>(image.objects[0].params[1]);

    // The wall layer again, without the cracks of the play since; the level
    // background is kept.
    files::load_background_textures(&screens::screen_background, &wall_layer_picture, true, level::level_episode,
                                     level::level_index);
    // The help sprite's scale follows its fade: help_alpha 255 at display scale 1.5 gives 1.5, and
    // help_alpha 0 gives 0.
    const float help_scale = static_cast<float>(help_alpha) / 255.0f * shell::display_scale;
    gfx::sprite_set_transform(shell::help_sprite, gfx::matrix_scaling(help_scale, help_scale));
    audio::restore_push_sound();
    const float strength = level_state.rain_strength;
    // The rain loop's volume rises with the square of the strength and fades with the scene:
    // volume 100, strength 0.5 and factor 1 give 25, and scene_alpha 127 cuts that to 12 after
    // truncation.
    const int32_t rain =
        static_cast<int32_t>(files::sound_volume * strength * strength * level_state.rain_volume_factor);
    audio::set_loop_sample(static_cast<int32_t>(scene_alpha / 255.0f * rain), level_state.rain_loop_sample);
    // The feature flags and the zoom effects derive from the restored objects, so they must run
    // after the copies above.
    level::scan_level_features();
    reset_zoom_effects();
}

// The record at the offset of the episode's slot file into the image, when it
// is fit for the level in play.
bool read_record(int32_t episode, int64_t offset)
{
    // A record of another episode is not read at all; only slot_read::taken counts as fit, and any
    // other result gives false.
    if (episode != level::level_episode) return false;
    return files::read_slot_record(episode, level::level_index, offset, files::install_stamp, &image) ==
           files::slot_read::taken;
}

// What was played since the last booking goes into the statistics; the
// baselines move up to now.
void book_attempt(int32_t episode)
{
    // The call gets the full current counts; the baselines move only after it.
    files::update_level_stats(episode, level::level_index, static_cast<uint32_t>(step_count), time_ms, false, false);
    files::booked_steps = static_cast<uint32_t>(step_count);
    files::booked_time_ms = time_ms;
}

}  // namespace

int64_t find_save_record(int32_t episode, int32_t position, bool load)
{
    const int64_t offset =
        files::find_slot_record(episode, level::level_index, files::login_name, static_cast<uint32_t>(position));
    // Without load only the slot file is searched; the image and the level are left untouched.
    if (offset < 0 || !load) return offset;
    if (!read_record(episode, offset)) return -1;
    apply_image();
    return offset;
}

bool save_position(int32_t episode, int32_t position)
{
    // Booking comes before gathering, so the booked_steps and booked_time_ms stored in the image
    // equal its step_count and time_ms, which load_position relies on.
    book_attempt(episode);
    gather_image();
    // The write's result is returned as it is; the booking has already happened even when the
    // write fails.
    return files::write_slot_record(episode, level::level_index, files::login_name,
                                    static_cast<uint32_t>(position), image);
}

bool load_position(int32_t episode, int32_t position)
{
    // Nothing changes, the statistics included, unless the record is usable.
    const int64_t offset = find_save_record(episode, position, false);
    // read_record fills only the shared image, so a failure here leaves the level, the counters
    // and the statistics as they were.
    if (offset < 0 || !read_record(episode, offset)) return false;

    // Each load counts as one more launch in launches_to_first_completion, except the first one
    // after a level start that set attempt_already_counted, which only clears the flag.
    if (level_in_range() && files::first_completion_steps[level::level_index] == 0) {
        // The level start has just counted this launch.
        if (level::attempt_already_counted)
            level::attempt_already_counted = 0;
        else
            files::launches_to_first_completion[level::level_index] += 1;
    }
    // Books the play being left behind before apply_image replaces step_count and time_ms with the
    // saved ones.
    book_attempt(episode);

    // apply_image would bring back the best values and HUD switches from the time of saving, so
    // they are copied here and put back after it.
    const int32_t kept_best_steps = best_steps;
    const uint32_t kept_best_time = best_time;
    const uint8_t kept_switches[3] = {show_steps, show_best, show_time};
    // The image still holds the record from read_record, because nothing gathers between the two
    // calls.
    apply_image();
    best_steps = kept_best_steps;
    best_time = kept_best_time;
    show_steps = kept_switches[0];
    show_best = kept_switches[1];
    show_time = kept_switches[2];

    // The loaded counts were booked when the position was saved.
    files::booked_steps = static_cast<uint32_t>(step_count);
    files::booked_time_ms = time_ms;
    return true;
}

}  // namespace frame
