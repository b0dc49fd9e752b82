// The main menu's moving pictures: sky, birds, river, splash, the zoom copy
// of a hovered item, the click ripple and the black cover.
#include "audio/bank_samples.h"
#include "audio/sound_bank.h"
#include "core/display.h"
#include "core/drawing_objects.h"
#include "core/picture_drawing.h"
#include "core/program_state.h"
#include "core/screen_state.h"
#include "platform/gfx/gfx.h"
#include "platform/system/system.h"
#include "screens/main_menu.h"
#include "screens/menu_parts.h"
#include "screens/screen_conventions.h"

namespace screens {

namespace {

// The creature sheet holds 18 frames per row (frame % 18 picks the column, frame / 18 the row), so
// the 84 frames fill four rows and 12 cells of a fifth; frame 83 sits at column 11, row 4.
constexpr int32_t creature_frames = 84;
constexpr int32_t creature_w = 27, creature_h = 42;
constexpr int32_t river_cell_w = 196, river_cell_h = 202;

// Gives the creature a random frame, an x from base_x to base_x + 1000 and a y from 10 to 270.
void respawn_creature(menu_creature* c, int32_t base_x)
{
    c->frame = sys::crt_rand() % creature_frames;
    c->x = base_x + sys::crt_rand() % 1001;
    c->y = 10 + sys::crt_rand() % 261;
}

// The sky picture is drawn twice, 1920 apart, so the drift of 0.1 per frame never shows an edge;
// once the offset passes 1920 it starts again from 0.
void draw_sky(uint32_t colour)
{
    if (menu_sky_x > 1920) menu_sky_x = 0;
    menu_sky_x += 0.1f;
    shell::draw_picture(menu_sky_picture, nullptr, menu_sky_x, 0, colour);
    shell::draw_picture(menu_sky_picture, nullptr, menu_sky_x - 1920, 0, colour);
}

// Creature 0 flies right and, past x 1920, returns 1000 to 2000 units left of the screen. Creature
// 1 flies left and, once fully off the left edge, returns on the right, nearer while the menu is
// closing (2920 rather than 3420). Both advance one frame per call.
void draw_creatures(uint32_t colour, bool closing)
{
    for (int32_t c = 0; c < 2; c++) {
        menu_creature& k = menu_creatures[c];
        k.frame = (k.frame + 1) % creature_frames;
        if (c == 0) {
            k.x += 1;
            if (k.x > 1920) {
                k.frame = sys::crt_rand() % creature_frames;
                k.x = -1000 - sys::crt_rand() % 1001;
                k.y = 10 + sys::crt_rand() % 261;
            }
        } else {
            k.x -= 1;
            if (k.x < -creature_w) respawn_creature(&k, closing ? 2920 : 3420);
        }
        // Creature 1 uses the sheet 210 units lower: frame 20 of creature 1 gives left 27 * 2 = 54
        // and top 42 * 1 + 210 = 252.
        int32_t left = creature_w * (k.frame % 18), top = creature_h * (k.frame / 18) + 210 * c;
        gfx::rect source{left, top, left + creature_w, top + creature_h};
        shell::draw_picture(menu_creatures_picture, &source, static_cast<float>(k.x), static_cast<float>(k.y), colour);
    }
}

// Cross-fades two river cells: a is drawn opaque and b over it with an alpha that rises 15 per
// frame. Brightness is passed in rather than a colour because each cell needs its own alpha.
void draw_river(int32_t brightness)
{
    river_cells& r = river_frames;
    gfx::rect a{r.a_x, r.a_y, r.a_x + river_cell_w, r.a_y + river_cell_h};
    gfx::rect b{r.b_x, r.b_y, r.b_x + river_cell_w, r.b_y + river_cell_h};
    shell::draw_picture(river_picture, &a, 179, 878, shell::tint(255, brightness));
    shell::draw_picture(river_picture, &b, 179, 878, shell::tint(r.blend, brightness));
    r.blend += 15;
    // The blend is drawn at 0, 15, ..., 255, 18 frames in all; the next step reaches 270 and moves
    // the cells on.
    if (r.blend <= 255) return;
    // Both cells move on through the 5 x 2 sheet, b one cell ahead of a.
    r.blend = 0;
    for (int32_t* cell : {&r.a_x, &r.b_x}) {
        int32_t* y = cell == &r.a_x ? &r.a_y : &r.b_y;
        *cell += 200;
        // x steps by 200 from 2; once past 1002 it returns to 2 and y moves down 210, wrapping
        // from 212 back to 2.
        if (*cell > 1002) {
            *cell = 2;
            *y += 210;
            if (*y > 212) *y = 2;
        }
    }
}

// frame -1 means no splash. Frames 0 to 13 are drawn and 14 to 20 draw nothing. After 20 the
// splash ends, and only then can try_river_splash start another.
void draw_splash(uint32_t colour, bool sounds)
{
    splash_state& s = river_splash;
    if (s.frame < 0) return;
    // One splash frame per 8 menu frames.
    if (s.tick >= 7) {
        s.frame += 1;
        s.tick = 0;
        // The sound plays once, when frame 7 begins.
        if (s.frame == 7 && sounds) audio::play_sound(audio::sample_river_splash);
    } else {
        s.tick += 1;
    }
    if (s.frame > 20) {
        s.frame = -1;
        return;
    }
    if (s.frame > 13) return;
    // Each splash frame is a 20 x 10 cell 22 units to the right of the previous one, on the sheet
    // row chosen when the splash started.
    gfx::rect source{22 * s.frame, s.sheet_row, 22 * s.frame + 20, s.sheet_row + 10};
    shell::draw_picture(menu_creatures_picture, &source, static_cast<float>(s.x), static_cast<float>(s.y), colour);
}

}  // namespace

// Creature 0 starts 500 to 1000 units left of the screen and creature 1 at 2720 to 3220, so both
// fly in from off screen. River cell b starts one cell ahead of a.
void reset_menu_scenery()
{
    river_frames = {2, 2, 202, 2, 0};
    menu_creatures[0].frame = sys::crt_rand() % creature_frames;
    menu_creatures[0].x = -500 - sys::crt_rand() % 501;
    menu_creatures[0].y = 10 + sys::crt_rand() % 261;
    menu_creatures[1].frame = sys::crt_rand() % creature_frames;
    menu_creatures[1].x = 2720 + sys::crt_rand() % 501;
    menu_creatures[1].y = 10 + sys::crt_rand() % 261;
    creature_cooldown = 0;
    river_splash.frame = -1;
    river_splash.tick = 0;
}

// The sky and creatures are drawn before the background, which is drawn over them; the river and
// splash follow on top.
void draw_menu_scene(int32_t brightness, bool closing, bool sounds)
{
    uint32_t colour = shell::tint(255, brightness);
    draw_sky(colour);
    draw_creatures(colour, closing);
    shell::draw_picture(screen_background, nullptr, 0, 0, colour);
    draw_river(brightness);
    draw_splash(colour, sounds);
}

void draw_menu_zoom()
{
    if (menu_zoom_alpha <= 0) return;
    // Keeps the copy no brighter than the menu while it fades in.
    if (menu_zoom_alpha > menu_brightness) menu_zoom_alpha = menu_brightness;
    // menu_sprite carries a scale of its own, so this draw calls the seam itself.
    gfx::sprite_begin(shell::menu_sprite, gfx::sprite_alpha_blend);
    gfx::sprite_set_transform(shell::menu_sprite,
                              gfx::matrix_scaling(shell::display_scale, shell::display_scale * menu_zoom_scale));
    int32_t i = menu_zoom_item;
    int32_t row_top = menu_item_strip.y + menu_item_strip.row_height * i;
    gfx::rect source{0, menu_item_strip.row_height * i, 800, menu_item_strip.row_height * (i + 1)};
    // In the sprite's unscaled units: after scaling, the copy grows 35 units
    // above the row as much as below it.
    float y = (static_cast<float>(row_top) + shell::letterbox_offset + 35.0f) / menu_zoom_scale - 35.0f;
    gfx::sprite_draw(shell::menu_sprite, menu_items_picture.texture, &source, 0, 0,
                     static_cast<float>(menu_item_strip.x), y, shell::tint(menu_zoom_alpha, 255));
    gfx::sprite_end(shell::menu_sprite);
    // The copy fades by 4 per frame, and its growth slows by 0.001 each frame.
    menu_zoom_alpha -= 4;
    if (menu_zoom_alpha < 0) menu_zoom_alpha = 0;
    menu_zoom_scale += menu_zoom_growth;
    menu_zoom_growth -= 0.001f;
}

// Ripple frames start at x 50, just right of the pointer in cursor.vkg. The 60-unit frame is
// centred on the cursor by the offset of 30.
void start_click_ripple() { click_ripple = {50, 0, shell::cursor_x - 30, shell::cursor_y - 30}; }

// The cover is drawn last, over the ripple and the pointer. From 255 it falls by 5 per frame and
// is gone after 51 frames.
void draw_menu_overlays()
{
    ripple_state& r = click_ripple;
    if (r.size > 0) {
        r.tick += 1;
        // The ripple moves one 60-unit frame every second call: from 50 through 650 it shows 11
        // frames, then 710 turns it off.
        if (r.tick == 2) {
            r.tick = 0;
            r.size += 60;
        }
        if (r.size > 650) {
            r.size = -10;
        } else {
            // The cursor position carries the letterbox already.
            gfx::rect source{r.size, 0, r.size + 60, 60};
            shell::draw_picture(cursor_picture, &source, static_cast<float>(r.x),
                                static_cast<float>(r.y) - shell::letterbox_offset, shell::tint(menu_brightness, 255));
        }
    }
    shell::draw_pointer(shell::tint(menu_brightness, 255));
    if (menu_cover_alpha > 0) {
        shell::draw_picture(cover_picture, nullptr, 0, 0, shell::tint(menu_cover_alpha, 255));
        menu_cover_alpha -= 5;
    }
}

// The edges are built up row by row from 905 to y. For y 1020, l ends at 271 (200 at row 930, nine
// even rows down to 191, fifty rows up to 241, plus 30) and r at 245 + 55 = 300.
bool river_bounds(int32_t y, int32_t* left, int32_t* right)
{
    if (y < 905 || y > 1079) return false;
    int32_t l = 225, r = 245;
    for (int32_t row = 905; row <= y; row++) {
        if (row > 965) r += 1;
        if (row == 930)
            l = 200;
        else if (row >= 931 && row <= 949 && row % 2 == 0)
            l -= 1;
        else if (row >= 971 && row <= 1059)
            l += 1;
        if (row == 1020) l += 30;
    }
    *left = l;
    *right = r;
    return true;
}

void try_river_splash()
{
    // A held button restarts nothing while a splash is running.
    if (river_splash.frame >= 0 || !shell::mouse_left_down) return;
    int32_t left, right;
    if (!river_bounds(shell::mouse_y, &left, &right)) return;
    // Only points strictly between the edges count as water.
    if (shell::mouse_x <= left || shell::mouse_x >= right) return;
    river_splash.frame = 0;
    river_splash.y = shell::mouse_y - 10;
    // The left half of the water uses sheet row 420 and a smaller x offset; the right half uses
    // row 440.
    if (shell::mouse_x < (left + right) / 2) {
        river_splash.x = shell::mouse_x - 5;
        river_splash.sheet_row = 420;
    } else {
        river_splash.x = shell::mouse_x - 12;
        river_splash.sheet_row = 440;
    }
}

}  // namespace screens
