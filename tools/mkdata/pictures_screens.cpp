// The backgrounds and pictures of the screens reached from the main menu:
// the episode selection, the best results and their pop-up frame, the
// scrolling text, the picture help, the display test and the settings.
#include <cstdio>

#include "tools/mkdata/art.h"
#include "tools/mkdata/pictures.h"
#include "tools/mkdata/scenery.h"

namespace mkdata {

// The episode selection's background: the screen's texts and the banners are
// drawn over it; four faint trays show where the rows go.
canvas picture_episode_select(int)
{
    canvas c = make_canvas(1920, 1080);
    draw_landscape(c, 0.8f);
    fill_rect(c, {0, 0, 1920, 1080}, rgb(5, 10, 25, 170));
    for (int k = 0; k < 4; ++k) fill_round_rect(c, {14, 74 + 240 * k, 1910, 291 + 240 * k}, 22, rgb(0, 0, 0, 90));
    return c;
}

}  // namespace mkdata
