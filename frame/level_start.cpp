// load_level in its fixed order, and the episode's samples.
#include "frame/level_start.h"

#include <cstdio>
#include <cstring>

#include "audio/music.h"
#include "audio/sound_bank.h"
#include "core/current_level.h"
#include "core/episode_env.h"
#include "core/level_panels.h"
#include "core/level_phase.h"
#include "core/level_records.h"
#include "core/screen_state.h"
#include "core/zoom_effects.h"
#include "files/accounts.h"
#include "files/episode_scan.h"
#include "files/help_text.h"
#include "files/level_files.h"
#include "files/level_state_file.h"
#include "files/settings.h"
#include "files/statistics.h"
#include "files/texture_cache.h"
#include "frame/level_frame.h"
#include "frame/level_graphics.h"
#include "frame/level_menus.h"
#include "frame/object_drawing.h"
#include "level/block_reactions.h"
#include "level/controller_state.h"
#include "level/level_census.h"
#include "level/level_setup.h"
#include "level/object_links.h"
#include "platform/sound/sound.h"

namespace frame {

// The level start works on the level's tables throughout.
using namespace level;

namespace {

// shader_count is a u16; the environment pass checks an index against the
// table it actually holds.
constexpr int shader_index_limit = 0x10000;

// The menus and the book load their pictures again when next entered.
void release_screen_pictures()
{
    // Only slots that hold a loaded texture are released; empty ones are skipped.
    for (files::texture_slot* slot :
         {&screens::menu_items_picture, &screens::book_picture, &screens::menu_sky_picture, &screens::river_picture,
          &screens::menu_creatures_picture, &screens::book_picture_2, &screens::intro_picture})
        if (slot->loaded) files::release_texture_slot(slot);
    // The two flags make the book and the menus load their pictures again the next time they are
    // entered.
    screens::book_picture_reload = 1;
    screens::menu_pictures_pending = 1;
}

// Clears everything one attempt leaves behind: the fade-in (alpha 0, rising by 5), the death
// state, the used save slots, the pending character request and the first-frame mark.
void reset_attempt()
{
    frame::scene_alpha = 0;
    frame::scene_fade_step = 5;
    level_load_pending = 0;
    character_dead = 0;
    frame::frames_since_death = 0;
    frame::level_phase = frame::phase_playing;
    std::memset(frame::save_slot_used, 0, sizeof frame::save_slot_used);
    character_request = 0;
    reaction_sync_frame = -1;
    reaction_sync_taken = 0;
    frame::first_frame_done = 0;
}

// Returns false when no character is active.
bool read_characters()
{
    // Stays -1 until an active character is found, so a failed read also leaves no active
    // character.
    active_character = -1;
    if (!files::load_character_starts(selected_episode, level_index)) return false;
    chars_present = 0;
    // chars_present counts every present character. The first active one in index order wins: if
    // characters 1 and 2 are both active, active_character is 1.
    for (int c = 0; c < character_count; ++c) {
        if (characters[c].present) ++chars_present;
        if (active_character < 0 && characters[c].active) active_character = c;
    }
    return active_character >= 0;
}

// Zeroes the step and time counters and their booked copies, and copies the panel switches from
// the settings. It also clears projectiles, crumble timers and cracks, so nothing from the
// previous attempt carries over.
void reset_counters_and_panels()
{
    frame::step_count = 0;
    frame::level_clock_us = 0;
    frame::time_ms = 0;
    files::booked_steps = 0;
    files::booked_time_ms = 0;
    frame::show_steps = files::setting_show_steps;
    frame::show_best = files::setting_show_best;
    frame::show_time = files::setting_show_time;
    frame::switch_blink_value = 200;
    frame::switch_blink_count = 0;
    frame::help_available = 0;
    frame::help_zoomed = 0;
    frame::help_open = 0;
    frame::reset_level_menus();
    light_fade_step = 0;
    std::memset(projectiles, 0, sizeof projectiles);
    for (crumble_entry& e : crumble_list) e.timer = 0;
    std::memset(crack_grid, 0, sizeof crack_grid);
}

void queue_episode_music()
{
    // Each episode's track is its index plus 4: episode 0 plays track 4, episode 3 plays track 7.
    const int32_t track = selected_episode + 4;
    // When the track is already playing, only a fade below the ceiling is turned back upward.
    // Otherwise the current track fades out (step -0.5) and the new one waits in music_pending.
    if (audio::music_current == track) {
        // A track that was fading out fades back in.
        if (audio::music_fade_level < static_cast<float>(files::music_fade_ceiling)) audio::music_fade_step = 0.5f;
    } else {
        audio::music_fade_step = -0.5f;
        audio::music_pending = track;
    }
}

void book_launch()
{
    // The episode's best-figure tables are read only when another episode's tables are held.
    if (files::stats_episode != selected_episode) files::load_episode_stats(selected_episode);
    // Best figures and the launch booking need a login and an index inside the per-episode tables;
    // otherwise both best values read 0.
    if (files::logged_in && level_index >= 0 && level_index < files::levels_per_episode) {
        frame::best_steps = static_cast<int32_t>(files::best_steps_per_level[level_index]);
        frame::best_time = files::best_time_per_level[level_index];
        files::book_level_launch(selected_episode, level_index);
    } else {
        frame::best_steps = 0;
        frame::best_time = 0;
    }
}

}  // namespace

void load_episode_samples(int32_t episode)
{
    // The sky is made fully opaque on every level start, whether the episode changed or not.
    episode_env.sky_alpha = 255;
    // Same episode: the samples and environment record stay loaded, and only the running state
    // restarts.
    if (episode == episode_env.current_episode) {
        reset_episode_running_state();
        return;
    }
    // The count is clamped so freeing never goes past the sample table's max_episode_samples
    // entries.
    int32_t loaded = episode_env.episode_sample_count;
    if (loaded > max_episode_samples) loaded = max_episode_samples;
    for (int32_t i = 0; i < loaded; ++i) {
        snd::sample_free(episode_env.episode_samples[i]);
        episode_env.episode_samples[i] = 0;
    }
    episode_env.episode_sample_count = 0;
    // On failure current_episode is left unchanged and no samples are held, so the next call for
    // this episode tries the load again.
    if (!files::load_episode_env(episode, shader_index_limit)) return;
    episode_env.current_episode = episode;
    // Sample i comes from the episode's aw<i>.wav; a count of 2 loads aw0.wav and aw1.wav.
    for (int32_t i = 0; i < episode_env.episode_sample_count; ++i) {
        char name[24];
        snprintf(name, sizeof name, "aw%d.wav", static_cast<int>(i));
        char path[80];
        files::episode_file_path(episode, name, path, sizeof path);
        episode_env.episode_samples[i] = snd::sample_load(path, 2, false);
    }
}

// The order matters: terrain before characters and objects, objects before linking and
// registering, graphics before toggle walls are applied to the terrain. Each return of 1 comes
// from a refused file or from having no active character.
int32_t load_level()
{
    // Menu and book pictures are released first, before the level's graphics are loaded.
    release_screen_pictures();
    frame::menu_hover = 0;
    character_pair_mode = 0;

    // level_episode is fixed here; the help text and the saved state are later read with it.
    level_episode = selected_episode;
    load_episode_samples(selected_episode);
    frame::reset_zoom_effects();

    // The per-attempt state is reset before any level file is read.
    reset_attempt();

    // A refused file leaves the tables of the level before: never play it.
    if (!files::load_level_terrain(selected_episode, level_index)) return 1;
    if (!read_characters()) return 1;
    if (!files::load_level_objects(selected_episode, level_index)) return 1;
    // These passes run after the object file is read and in this order: scan the objects, check
    // their links, register them in the grids, then set up linked-state objects and teleport
    // animations.
    scan_level_objects();
    check_object_links();
    register_level_objects();
    init_linked_state_objects();
    init_teleport_animations();
    files::load_level_help(level_episode, level_index);
    scan_level_features();

    // The progress picture shows 25 % after the level files and 100 % after the state load.
    // draw_loading_frame draws nothing unless the wait sign is shown.
    draw_loading_frame(25);
    // A layer that cannot be used (missing, or of the wrong size) has been
    // logged and is left out of the picture; the level still plays.
    load_level_graphics(selected_episode);

    reset_counters_and_panels();
    queue_episode_music();

    audio::level_sounds_active = 1;
    level_alt_sound_set = episode_env.alt_sound_set;
    frame::anim_clock = 0;
    // Toggle walls are written into the terrain only after the terrain, the objects and the
    // graphics are all in place.
    apply_toggle_walls_to_terrain();
    attempt_already_counted = 1;

    book_launch();

    // A restart skips reloading the animation textures and the saved level state.
    if (frame::restart_flag) {
        // The running weather and day phase carry on into the restart.
        frame::restart_flag = 0;
    } else {
        load_animx_textures();
        files::load_level_state(level_episode, level_index);
        draw_loading_frame(100);
    }

    // Animation phases are randomised after the restart branch, so they change on every attempt.
    randomise_animation_phases();
    // This is assigned last, so each character's fall_proof follows the episode record whatever
    // the level files set.
    for (character& ch : characters) ch.fall_proof = episode_env.all_fall_proof;
    return 0;
}

}  // namespace frame
