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

// The best results' background: five columns of two episodes each, the
// totals below them.
canvas picture_best_results(int)
{
    canvas c = make_canvas(1920, 1080);
    vertical_gradient(c, {0, 0, 1920, 1080}, rgb(25, 35, 60), rgb(8, 10, 20));
    for (int col = 0; col < 5; ++col) {
        rect r{380 * col + 4, 78, 380 * col + 376, 836};
        fill_round_rect(c, r, 14, rgb(0, 0, 0, 110));
        line(c, {r.left + 12.0f, 464}, {r.right - 12.0f, 464}, 1, rgb(80, 140, 180, 160));
    }
    fill_round_rect(c, {4, 860, 1916, 1078}, 14, rgb(0, 0, 0, 110));
    return c;
}

// The frame behind a pop-up of the best results.
canvas picture_detail_frame(int)
{
    canvas c = make_canvas(510, 300);
    fill_round_rect(c, {0, 0, 510, 300}, 22, rgb(60, 60, 30, 235));
    fill_round_rect(c, {6, 6, 504, 294}, 18, rgb(15, 18, 28, 240));
    outline_rect(c, {18, 18, 492, 282}, rgb(240, 240, 120, 110), 1);
    return c;
}

}  // namespace mkdata
