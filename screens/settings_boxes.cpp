/*
 * Small modal boxes run by the settings screen. open_message_box records the kind, and each frame
 * the settings screen calls the matching box function. That function goes through run_box, which
 * draws the panel, the text, the frame and the buttons and reports which button was clicked. The
 * confirmations act only on OK; every box closes through close_box, which sets both latches so the
 * closing press does not reach the screen underneath.
 */
#include "screens/settings_boxes.h"

#include <cstdio>

#include "audio/bank_samples.h"
#include "audio/sound_bank.h"
#include "core/drawing_helpers.h"
#include "core/drawing_objects.h"
#include "core/fonts.h"
#include "core/picture_drawing.h"
#include "core/program_state.h"
#include "core/screen_state.h"
#include "core/text_drawing.h"
#include "files/settings.h"
#include "platform/gfx/gfx.h"
#include "platform/system/system.h"
#include "screens/screen_conventions.h"

namespace screens {

message_box_state message_box;
message_button message_buttons[3];

namespace {

// The initial services: a display mode change reports refusal and the precise timer reports that
// it did not start.
uint8_t refuse_mode(int32_t) { return 0; }
uint8_t no_precise_timer(uint8_t) { return 0; }
const uint8_t flag_clear = 0;
const uint8_t flag_set = 1;

constexpr uint32_t title_colour = 0xFFC8C850;
constexpr uint32_t warning_colour = 0xFFFF3232;
constexpr uint32_t button_lit = 0xFFC8C850;
constexpr uint32_t button_dark = 0xFF96961E;

struct box_line {
    int32_t y;
    uint32_t colour;
    const char* english;
    const char* czech;
};

const box_line bmp_lines[] = {
    {450, title_colour, "Do you really want set pictures type to BMP?",
     "Skute\xE8n\xEC chcete nastavit typ obr\xE1zk\xF9 na form\xE1t BMP?"},
    {500, warning_colour, "Warning! Pictures in BMP format is uncompressed",
     "Varov\xE1n\xED! Obr\xE1zky v BMP form\xE1tu jsou nekomprimovan\xE9"},
    {520, warning_colour, "and they occupy so much more disk space as JPG.",
     "a zab\xEDraj\xED tak na disku mnohem v\xED" "ce m\xEDsta jak JPG."},
};

const box_line timer_lines[] = {
    {450, title_colour, "Do you really want set secondary version of timer?",
     "Skute\xE8n\xEC chcete nastavit sekund\xE1rn\xED verzi timeru?"},
    {490, warning_colour, "This setting is useful only if you have", "Toto nastaven\xED se hod\xED pouze pokud m\xE1te"},
    {510, warning_colour, "problems with performance (slowness)", "probl\xE9m se stabilitou plynulosti (rychlosti)"},
    {530, warning_colour, "of the game on older PCs.", "chodu hry na star\x9A\xED" "ch po\xE8\xEDta\xE8\xED" "ch."},
};

const box_line no_timer_lines[] = {
    {450, title_colour, "Unable to start the primary timer!", "Nezda\xF8ilo se spu\x9At\xECn\xED prim\xE1rn\xEDho timeru!"},
    {470, title_colour, "On this computer is not available", "Na tomto po\xE8\xEDta\xE8i nen\xED k dispozici hardware"},
    {490, title_colour, "hardware for hi-res primary timer feature.", "pro funkci hi-res prim\xE1rn\xEDho timeru."},
};

const box_line timer_kept_lines[] = {
    {460, title_colour, "This option can not be switched off on the Windows XP!",
     "Tato volba se ned\xE1 na syst\xE9mu Windows XP vypnout!"},
};

const box_line mode_refused_lines[] = {
    {460, title_colour, "This display mode can not be set!", "Tento re\x9Eim zobrazen\xED nelze nastavit!"},
    {490, title_colour, "The game stays in the previous mode.", "Hra z\xF9st\xE1v\xE1 v p\xF8" "edchoz\xEDm re\x9Eimu."},
};

// language 1 picks the Czech text of each line, any other value the English.
template <size_t N>
void draw_lines(const box_line (&lines)[N])
{
    for (const box_line& l : lines) {
        snprintf(shell::text_buffer, sizeof shell::text_buffer, "%s", files::language == 1 ? l.czech : l.english);
        shell::draw_text_small(0, l.y, 1, l.colour);
    }
}

void close_box()
{
    message_box.active = 0;
    key_latch = 1;
    mouse_latch = 1;
}

// The panel, the lines, the frame and the buttons, the labels and the
// pointer; then Esc or a click on a button. The result: the button clicked
// (0 OK, 1 Cancel), -1 for none.
template <size_t N>
int32_t run_box(const box_line (&lines)[N])
{
    // The panel is a 620 x 200 area of the cover picture placed at (650, 440), the same area as
    // the frame drawn around it below.
    const gfx::rect panel{0, 0, 620, 200};
    shell::draw_picture(cover_picture, &panel, 650, 440, 0xFFFFFFFF);
    // The small font is released and created again at size 20 on every frame of the box.
    gfx::font_release(shell::small_font);
    shell::small_font = gfx::font_create("ZELFONT_04", 20, 0, 400, gfx::font_antialiased);
    draw_lines(lines);

    // The sprite batch is paused while the rectangles are drawn and resumed for the labels, so the
    // caller's main_sprite is open again on return.
    gfx::sprite_end(shell::main_sprite);
    shell::draw_rect(650, 440, 1270, 640, button_lit, 0);
    const int count = setup_message_buttons(message_box.kind);
    // All three hover flags are cleared, so a flag left from a box with more buttons never counts.
    for (uint8_t& h : message_box.button_hovered) h = 0;
    for (int i = 0; i < count; ++i) {
        const message_button& b = message_buttons[i];
        // The test is strict, so a pointer exactly on a button's edge does not count as inside.
        bool inside = b.left < shell::mouse_x && shell::mouse_x < b.right && b.top < shell::mouse_y && shell::mouse_y < b.bottom;
        message_box.button_hovered[i] = inside ? 1 : 0;
        shell::draw_rect(b.left, b.top, b.right, b.bottom, inside ? button_lit : button_dark, 1);
    }
    gfx::sprite_begin(shell::main_sprite, gfx::sprite_alpha_blend);
    for (int i = 0; i < count; ++i) {
        snprintf(shell::text_buffer, sizeof shell::text_buffer, "%s", message_buttons[i].label);
        // y 576 puts the labels inside the buttons, which span 570 to 600.
        shell::draw_text_small(message_buttons[i].text_x, 576, 0, 0xFF000000);
    }
    shell::draw_pointer(0xFFFFFFFF);

    // Esc closes the box with no action and returns -1, so the caller does nothing further.
    if (sys::key_down(sys::vk_escape) && !key_latch) {
        close_box();
        return -1;
    }
    // The click is not latched here: the caller's close_box sets mouse_latch after it handles the
    // button.
    if (!shell::mouse_left_down || mouse_latch) return -1;
    for (int i = 0; i < count; ++i)
        if (message_box.button_hovered[i]) {
            audio::play_sound_at_volume(audio::sample_accept, files::sound_volume / 2);
            return i;
        }
    return -1;  // a click on the box itself does nothing
}

}  // namespace

shell_services shell_calls{refuse_mode, no_precise_timer, &flag_clear, &flag_set};

void open_message_box(int32_t kind, int32_t sub_kind)
{
    message_box.kind = kind;
    message_box.sub_kind = sub_kind;
    message_box.active = 1;
}

int setup_message_buttons(int32_t kind)
{
    // The information box has a single OK centred at 900 to 1020. The other boxes have OK at 740
    // to 860 and Cancel at 1060 to 1180, all between 570 and 600.
    const bool one = kind == box_information;
    const int count = one ? 1 : 2;
    const int32_t lefts[2] = {one ? 900 : 740, 1060};
    const int32_t rights[2] = {one ? 1020 : 860, 1180};
    for (int i = 0; i < count; ++i) {
        message_button& b = message_buttons[i];
        b.left = lefts[i];
        b.right = rights[i];
        b.top = 570;
        b.bottom = 600;
        snprintf(b.label, sizeof b.label, "%s", i == 0 ? "OK" : files::language == 0 ? "Cancel" : "Zru\x9Ait");
        int32_t width = gfx::font_measure(shell::small_font, shell::to_wide_text(b.label), -1).right;
        // Centres the label: a label 40 units wide in the 120-unit OK button of the information
        // box starts at 900 + 40 = 940.
        b.text_x = b.left + (b.right - b.left - width) / 2;
    }
    return count;
}

void confirm_bmp_screenshots()
{
    int32_t button = run_box(bmp_lines);
    // -1 leaves the box open for the next frame; OK and Cancel both close it.
    if (button < 0) return;
    if (button == 0) {
        // OK stores the choice and saves the settings at once.
        files::screenshot_bmp = 1;
        files::save_settings();
    }
    close_box();
}

void confirm_secondary_timer()
{
    int32_t button = run_box(timer_lines);
    if (button < 0) return;
    if (button == 0) {
        // The millisecond timer from the next frame on; not kept in the settings file.
        shell_calls.init_precise_timer(0);
        files::save_settings();
    }
    close_box();
}

void timer_info_box()
{
    int32_t button;
    // Any sub_kind other than the two checked here, info_no_precise_timer among them, shows the
    // text about the precise timer.
    if (message_box.sub_kind == info_timer_kept)
        button = run_box(timer_kept_lines);
    else if (message_box.sub_kind == info_mode_refused)
        button = run_box(mode_refused_lines);
    else
        button = run_box(no_timer_lines);
    // The box has only OK, so any button closes it.
    if (button >= 0) close_box();
}

}  // namespace screens
