/*
 * Holds the state of the panels that lie over a level. show_level_message restarts the single
 * message record, so a new message replaces whatever message was showing.
 */
#include "core/level_panels.h"

namespace frame {

uint8_t menu_open = 0;
int32_t menu_alpha = 0;
int32_t menu_fade_step = 0;
int32_t menu_hover = 0;
uint8_t volume_panel_open = 0;
int32_t volume_panel_alpha = 0;
int32_t volume_panel_fade_step = 0;
uint8_t music_drag = 0;
uint8_t sound_drag = 0;
uint8_t show_steps = 0;
uint8_t show_best = 0;
uint8_t show_time = 0;
// The duration field starts at 255, and the other fields start at zero.
message_record level_message = {0, {}, 0, 0, 255, 0, 0};

void show_level_message(int32_t id, int32_t duration)
{
    level_message.shown = 1;
    level_message.id = id;
    // The alpha starts at zero with a positive step, so the message fades in from nothing.
    level_message.alpha = 0;
    level_message.frames = 0;
    level_message.fade_step = 10;
    level_message.duration = duration;
}

uint8_t help_available = 0;
uint8_t help_open = 0;
uint8_t help_zoomed = 0;
int32_t help_alpha = 0;
int32_t help_fade_step = 0;
int32_t help_frames = 0;
int32_t help_autoclose = 0;

}  // namespace frame
