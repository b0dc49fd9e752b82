#pragma once
// The bank slots that the game plays one-shot, by what they sound. Slot n
// holds data\sounds\wNNN.wav; where an underwater episode plays another
// slot, its name ends in _underwater. (The looping sounds are named by their
// controllers, audio/loop_sounds.h.)
#include <cstdint>

namespace audio {

// Screens and panels.
constexpr int32_t sample_mode_hover = 0;  // the mouse enters a display mode of the settings
constexpr int32_t sample_accept = 1;  // an accepted click or page change, at half volume
constexpr int32_t sample_click = 8;   // an in-level menu item, a key typed at the login
constexpr int32_t sample_page = 21;   // the book turns a page
constexpr int32_t sample_death_menu = 23;
constexpr int32_t sample_help_open = 25;  // also a help object picked up
constexpr int32_t sample_position_saved = 26, sample_position_loaded = 27;
constexpr int32_t sample_refused = 28;  // a quick save or load refused
constexpr int32_t sample_screenshot_failed = sample_refused;
constexpr int32_t sample_success = 34;  // a collectible taken, a login or account made
constexpr int32_t sample_unavailable = 35;
constexpr int32_t sample_help_close = 44;
constexpr int32_t sample_screenshot = 106;
constexpr int32_t sample_settings_box = 106;  // a box of the settings opens
constexpr int32_t sample_hover = 118;
constexpr int32_t sample_menu_bird = 121;
constexpr int32_t sample_river_splash = 122;

// The characters.
constexpr int32_t sample_body_thud = 6, sample_body_thud_underwater = 163;
constexpr int32_t sample_step = 7, sample_step_alt = 54;  // the normal and the alternative sound set
constexpr int32_t sample_step_fall_proof = 129, sample_step_fall_proof_alt = 130;
constexpr int32_t sample_step_underwater = 143;
constexpr int32_t sample_teleport_a = 9, sample_teleport_a_underwater = 161;
constexpr int32_t sample_teleport_wait = 11, sample_teleport_wait_underwater = 162;  // vanishes to wait
constexpr int32_t sample_teleport_b = 64;
constexpr int32_t sample_long_fall = 20;   // ten cells down, or out of the level
constexpr int32_t sample_fatal_fall = 69;  // the fall has become deadly
constexpr int32_t sample_level_completed = 33;
constexpr int32_t sample_deadly_object = 45;
constexpr int32_t sample_ladder_step = 70, sample_ladder_step_alt = 71, sample_ladder_step_underwater = 172;
constexpr int32_t sample_shot_cry = 98, sample_shot_cry_underwater = 144;

// The blocks and what they pass through.
constexpr int32_t sample_block_landing = 3, sample_block_landing_underwater = 137;
constexpr int32_t sample_heavy_landing = 63;  // silent under water
constexpr int32_t sample_soft_landing = 43, sample_soft_landing_underwater = 138;
constexpr int32_t sample_explosion = 68, sample_explosion_underwater = 139;
constexpr int32_t sample_vanish = 17, sample_vanish_underwater = 141;
constexpr int32_t sample_pair_reaction = 48, sample_pair_reaction_underwater = 142;
constexpr int32_t sample_crumble = 38, sample_crumble_underwater = 140;
constexpr int32_t sample_float_stop = 56, sample_float_stop_underwater = 176;
constexpr int32_t sample_heavy_float_stop = 133;
constexpr int32_t sample_machine_intake = 29, sample_machine_intake_underwater = 164;  // into a catcher, out of its frame
constexpr int32_t sample_catcher_closes = 30, sample_catcher_closes_underwater = 165;
constexpr int32_t sample_catcher_busy = 32, sample_catcher_busy_underwater = 166;
constexpr int32_t sample_toggle_wall_intake = 96, sample_toggle_wall_intake_underwater = 173;

// The shooters and their shots.
constexpr int32_t sample_shot = 49, sample_shot_underwater = 167;
constexpr int32_t sample_shot_hit = 50, sample_shot_hit_underwater = 168;
constexpr int32_t sample_fast_shot = 75, sample_fast_shot_hit = 76;  // the same under water
// A character hit by a shot: one of three cries.
constexpr int32_t sample_shot_deaths[3] = {47, 66, 67};
constexpr int32_t sample_shot_deaths_underwater[3] = {169, 170, 171};

// The decorations.
constexpr int32_t sample_wall_flicker = 114;
constexpr int32_t sample_topple = 125, sample_topple_underwater = 174;
constexpr int32_t sample_pendulum_tick = 127, sample_pendulum_tock = 126;
constexpr int32_t sample_nim_thinking = 107;    // the terminal halfway through its thinking
constexpr int32_t sample_nim_turn = 108;        // a new game, or the player's turn again
constexpr int32_t sample_nim_refused = 109;     // a lever the game does not take now
constexpr int32_t sample_nim_thinks = 110;      // the terminal starts its move
constexpr int32_t sample_nim_lost = 111;        // the player took the last pebble
constexpr int32_t sample_nim_won = 112;
constexpr int32_t sample_dripping = 18, sample_dripping_alt = 79;
constexpr int32_t sample_lamp_flicker = 91;
constexpr int32_t sample_bubbles = 42, sample_bubbles_underwater = 177;
constexpr int32_t sample_machine_knock = 102;

// The level's light.
constexpr int32_t sample_light_back = 99;
constexpr int32_t sample_light_out = 100;

}  // namespace audio
