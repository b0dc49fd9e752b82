// The login screen's background: a dimmed landscape under a dark panel that
// the screen's texts are drawn on.
#include "tools/mkdata/art.h"
#include "tools/mkdata/pictures.h"
#include "tools/mkdata/scenery.h"
#include "tools/mkdata/text_room.h"

namespace mkdata {

canvas picture_login_screen(int)
{
    const rect room = text_room::login_panel;
    canvas c = make_canvas(1920, 1080);
    draw_landscape(c, 0.35f);
    fill_rect(c, {0, 0, 1920, 1080}, rgb(0, 0, 0, 110));
    // Nearly opaque, so that no tree or cloud shows through behind a text.
    fill_round_rect(c, {room.left - 14, room.top - 14, room.right + 14, room.bottom + 14}, 24, rgb(10, 16, 30, 250));
    outline_rect(c, {room.left - 4, room.top - 4, room.right + 4, room.bottom + 4}, rgb(200, 200, 20, 120), 2);
    return c;
}

}  // namespace mkdata
