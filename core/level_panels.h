#pragma once
// The panels that lie over a running level: the pause or death menu, the one
// level message and the help panel.
#include <cstdint>

namespace frame {

// The pause menu, drawn as the death menu while a character is dead.
extern uint8_t menu_open;
extern int32_t menu_alpha;
extern int32_t menu_fade_step;  // +10 opening, -10 closing
extern int32_t menu_hover;      // 1 continue, 2 restart, 3 quit, 0 none

// The volume panel.
extern uint8_t volume_panel_open;
extern int32_t volume_panel_alpha;
extern int32_t volume_panel_fade_step;
extern uint8_t music_drag;
extern uint8_t sound_drag;

// The HUD switches (F2, F3, F4), copied from their settings at level start.
extern uint8_t show_steps;
extern uint8_t show_best;
extern uint8_t show_time;

// Message ids the mechanics start. The function keys' ids follow, 5 to
// last_message_id: saved, loaded, slot already used, slot empty and
// position not saved, four slots each.
constexpr int32_t message_completed = 1;
constexpr int32_t message_collect_first = 2;
constexpr int32_t last_message_id = 24;

struct message_record {
    uint8_t shown;
    uint8_t reserved_01[3];
    int32_t alpha;
    int32_t frames;    // since the start
    int32_t duration;  // frame count at which it starts to fade
    int32_t fade_step;
    int32_t id;
};
static_assert(sizeof(message_record) == 24);

extern message_record level_message;

// Starts message id fading in, to stay for duration frames.
void show_level_message(int32_t id, int32_t duration);

extern uint8_t help_available;  // the level's help object was picked up
extern uint8_t help_open;
extern uint8_t help_zoomed;
extern int32_t help_alpha;
extern int32_t help_fade_step;
extern int32_t help_frames;
extern int32_t help_autoclose;  // frame count at which it closes itself, 0 never

}  // namespace frame
