// The book's pictures: the two open-book spreads, an episode's intro page,
// the results background and the one illustration of pack 3.
#include "tools/mkdata/art.h"
#include "tools/mkdata/pictures.h"
#include "tools/mkdata/scenery.h"
#include "tools/mkdata/text_room.h"

namespace mkdata {

namespace {

const colour paper = rgb(236, 222, 190);
const colour ink = rgb(70, 45, 25);

// An open book filling the screen; the text lines start at x 400 and 1030,
// y 108 to 870, page numbers at y 890. The fold lies between the two pages'
// room, where no line may reach.
canvas book_spread(bool odd)
{
    const rect left = text_room::book_left_page, right = text_room::book_right_page;
    canvas c = make_canvas(1920, 1080);
    vertical_gradient(c, {0, 0, 1920, 1080}, rgb(60, 35, 20), rgb(35, 20, 10));
    fill_round_rect(c, {330, 60, 1630, 960}, 30, rgb(110, 60, 30));
    fill_rect(c, {left.left - 4, left.top - 4, right.right + 4, left.bottom + 4}, paper);
    horizontal_gradient(c, {left.right, left.top - 4, 960, left.bottom + 4}, paper, shade(paper, 0.75f));
    horizontal_gradient(c, {960, right.top - 4, right.left, right.bottom + 4}, shade(paper, 0.75f), paper);
    // The odd spreads show the page edges on the other side.
    int edge = odd ? 1600 : 360;
    for (int k = 0; k < 4; ++k) line(c, {float(edge), float(90 + 6 * k)}, {float(edge), float(930 - 6 * k)}, 1, shade(paper, 0.8f));
    return c;
}

}  // namespace

canvas picture_book_even(int) { return book_spread(false); }
canvas picture_book_odd(int) { return book_spread(true); }

canvas picture_book_intro(int language)
{
    canvas c = make_canvas(1920, 1080);
    vertical_gradient(c, {0, 0, 1920, 1080}, rgb(30, 40, 80), rgb(10, 10, 30));
    fill_round_rect(c, {360, 200, 1560, 880}, 40, paper);
    draw_text_in(c, {400, 260, 1520, 420}, language == 1 ? "Epizoda 1" : "Episode 1", face::serif, 120, ink);
    draw_text_in(c, {400, 480, 1520, 620}, language == 1 ? "Za\xC4\x8D\xC3\xA1tek cesty" : "The journey begins",
                 face::serif, 80, ink);
    draw_text_in(c, {400, 700, 1520, 800}, language == 1 ? "Kl\xC3\xA1vesa nebo kliknut\xC3\xAD" : "Any key or click",
                 face::sans, 40, shade(ink, 1.5f));
    return c;
}

void draw_results_panel(canvas& c)
{
    const rect room = text_room::results_panel;
    fill_round_rect(c, {room.left - 14, room.top - 14, room.right + 14, room.bottom + 14}, 24, rgb(12, 26, 40, 250));
    // Between the level's title and the completion, and above the statistics.
    line(c, {200, 308}, {1720, 308}, 3, rgb(80, 140, 180));
    line(c, {room.left + 20.0f, 680}, {room.right - 20.0f, 680}, 2, rgb(80, 140, 180));
}

canvas picture_results_background(int)
{
    canvas c = make_canvas(1920, 1080);
    vertical_gradient(c, {0, 0, 1920, 1080}, rgb(20, 50, 70), rgb(5, 15, 25));
    draw_results_panel(c);
    return c;
}

canvas picture_book_illustration(int)
{
    canvas c = make_canvas(400, 300);
    fill_rect(c, {0, 0, 400, 300}, rgb(190, 170, 130));
    vertical_gradient(c, {10, 10, 390, 200}, rgb(120, 170, 220), rgb(200, 220, 240));
    fill_rect(c, {10, 200, 390, 290}, rgb(90, 130, 60));
    draw_character(c, {170, 110, 230, 230}, character_colour(0), {pose_kind::front, 0, false});
    outline_rect(c, {0, 0, 400, 300}, ink, 4);
    return c;
}

const std::vector<picture_spec>& pack3_pictures()
{
    static const std::vector<picture_spec> list = {
        {"001.vkg", 400, 300, -1, "book illustration 1 (\"<I>001\")", {{{0, 0, 400, 300}, "picture"}},
         picture_book_illustration},
    };
    return list;
}

}  // namespace mkdata
