/*
 * Two screens that each show one full-screen picture. The picture is loaded once, on the frame the
 * state is entered, and then drawn with the pointer every frame. The display test also prints
 * eight lines of advice in the chosen language. Each screen first frees the mouse latch once the
 * buttons are up, then leaves through take_plain_back: the picture help returns to the main menu
 * and the display test to the settings.
 */
#include "screens/picture_screens.h"

#include <cstdio>

#include "core/drawing_objects.h"
#include "core/fonts.h"
#include "core/picture_drawing.h"
#include "core/program_state.h"
#include "core/screen_state.h"
#include "core/text_drawing.h"
#include "files/settings.h"
#include "files/texture_cache.h"
#include "platform/gfx/gfx.h"
#include "screens/screen_conventions.h"

namespace screens {

namespace {

constexpr uint32_t grey = 0xFF808080;
constexpr uint32_t blue = 0xFF557BB9;

struct advice_line {
    int32_t y;
    const char* english;
    const char* czech;
};

// The first four lines sit near the top in small grey type; the rest lie lower in larger blue
// type. Language 1 picks the Czech text, any other value the English.
const advice_line advice[8] = {
    {8, "The gray frame shows the active game window (16:9).",
     "\x8A" "ed\xFD r\xE1me\xE8" "ek zobrazuje aktivn\xED okno hry (16:9)."},
    {32, "If you have display with side proportions 16:10 or 4:3,",
     "Pokud m\xE1te monitor s pom\xECrem stran 16:10 nebo 4:3,"},
    {56, "the black gaps over and under this frame is OK!",
     "tak \xE8" "ern\xE9 mezery nad a pod r\xE1me\xE8kem jsou v po\xF8\xE1" "dku!"},
    {80, "If you have display wider than 16:9, conversely gaps at the sides is OK.",
     "Pokud m\xE1te monitor \x9Air\x9A\xED jak 16:9, tak naopak mezery po stran\xE1" "ch jsou OK."},
    {810, "Looks circle as a circle and square as a square? If the shapes are deformed",
     "Vypad\xE1 kole\xE8ko jako kole\xE8ko a \xE8tverec jako \xE8tverec? Pokud jsou obrazce"},
    {850, "(ellipse and rectangle), try different screen resolutions setting or",
     "deformovan\xE9 (elipsa a obd\xE9ln\xEDk), zkuste nastavit jin\xE9 rozli\x9A" "en\xED obrazovky nebo"},
    {890, "set the correct aspect ratio in video driver or in your PC display settings.",
     "nastavte korektn\xED pom\xECr stran v ovlada\xE8i grafick\xE9 karty nebo monitoru va\x9A" "eho PC."},
    {1010, "Press ESC or click the right mouse button to return to game setting.",
     "Stiskn\xECte ESC nebo nebo prav\xE9 tla\xE8\xEDtko my\x9Ai pro n\xE1vrat na obrazovku nastaven\xED hry."},
};

// The picture, whatever the screen draws over it, then the pointer.
template <typename Draw>
void picture_frame(Draw draw_texts)
{
    // Opens and closes main_sprite itself, so the callback draws inside the batch. The white
    // colour draws the picture untinted.
    gfx::sprite_begin(shell::main_sprite, gfx::sprite_alpha_blend);
    shell::draw_picture(screen_background, nullptr, 0, 0, 0xFFFFFFFF);
    draw_texts();
    shell::draw_pointer(0xFFFFFFFF);
    gfx::sprite_end(shell::main_sprite);
}

void draw_advice()
{
    for (int i = 0; i < 8; ++i) {
        const advice_line& a = advice[i];
        shell::create_main_font(i < 4 ? 25 : 40);
        // draw_text prints text_buffer, so each line is copied there first; snprintf cuts it to
        // the buffer's size.
        snprintf(shell::text_buffer, sizeof shell::text_buffer, "%s", files::language == 1 ? a.czech : a.english);
        shell::draw_text(0, a.y, shell::align_centre, i < 4 ? grey : blue, 0);
    }
}

}  // namespace

void picture_help_screen()
{
    release_mouse_latch();
    if (shell::state_entered) {
        shell::state_entered = 0;
        // Language 0 loads the English picture and any other value the Czech one.
        files::load_texture(&screen_background, files::language == 0 ? "data\\graphic\\mh_en.vkg" : "data\\graphic\\mh_cz.vkg",
                            -1);
    }
    picture_frame([] {});
    // The check comes after drawing, so the frame in which the screen is left is still shown.
    if (take_plain_back()) shell::change_state(shell::state_main_menu);
}

void display_test_screen()
{
    release_mouse_latch();
    if (shell::state_entered) {
        shell::state_entered = 0;
        files::load_texture(&screen_background, "data\\graphic\\testscrn.vkg", -1);
    }
    picture_frame(draw_advice);
    if (take_plain_back()) shell::change_state(shell::state_settings);
}

}  // namespace screens
