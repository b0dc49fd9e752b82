#pragma once
// The small modal boxes of the settings screen: the confirmation of BMP
// screenshots, the confirmation of the secondary frame timer and the
// information box. While one is open the settings screen runs it every frame
// instead of its own controls; it closes on Esc or a click on a button, and
// it survives leaving the screen.
#include <cstdint>

namespace screens {

constexpr int32_t box_bmp_screenshots = 7;
constexpr int32_t box_secondary_timer = 8;
constexpr int32_t box_information = 100;
// Kinds of the information box.
constexpr int32_t info_timer_kept = 'e';     // the secondary timer cannot be switched off here
constexpr int32_t info_no_precise_timer = 'f';  // the precise timer cannot be started
constexpr int32_t info_mode_refused = 'm';      // the display mode could not be set

struct message_box_state {
    uint8_t active;
    int32_t kind;
    int32_t sub_kind;
    uint8_t button_hovered[3];
};

struct message_button {
    int32_t left, top, right, bottom;
    char label[16];
    int32_t text_x;
};

extern message_box_state message_box;
extern message_button message_buttons[3];

// What the settings screen and its boxes ask of the shell, which lies above
// them: the shell fills these at start-up.
struct shell_services {
    // Resets the device to row `row` of the resolution table; 1 when the
    // mode took effect (the settings are saved), 0 when it was refused and
    // the previous mode is back.
    uint8_t (*change_display_mode)(int32_t row);
    // 1: switch to the precise timer (1 when it started), 0: to the
    // millisecond timer.
    uint8_t (*init_precise_timer)(uint8_t enable);
    const uint8_t* use_secondary_timer;
    const uint8_t* not_xp;  // clear on a system where the secondary timer must stay
};
extern shell_services shell_calls;

// Opens a box of the kind (and information kind).
void open_message_box(int32_t kind, int32_t sub_kind = 0);
// Lays the buttons out for the kind; returns how many it has.
int setup_message_buttons(int32_t kind);
// One frame of each box, inside the settings screen's open main_sprite.
void confirm_bmp_screenshots();
void confirm_secondary_timer();
void timer_info_box();

}  // namespace screens
