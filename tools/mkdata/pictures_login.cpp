// The login screen's background: a dimmed landscape under a dark panel that
// the screen's texts are drawn on.
#include "tools/mkdata/art.h"
#include "tools/mkdata/pictures.h"
#include "tools/mkdata/scenery.h"

namespace mkdata {

canvas picture_login_screen(int)
{
    canvas c = make_canvas(1920, 1080);
    draw_landscape(c, 0.35f);
    fill_rect(c, {0, 0, 1920, 1080}, rgb(0, 0, 0, 110));
    fill_round_rect(c, {360, 150, 1560, 820}, 40, rgb(10, 16, 30, 200));
    outline_rect(c, {370, 160, 1550, 810}, rgb(200, 200, 20, 120), 2);
    // The box for the typed name.
    fill_round_rect(c, {560, 385, 1360, 505}, 20, rgb(0, 0, 0, 150));
    return c;
}

}  // namespace mkdata
