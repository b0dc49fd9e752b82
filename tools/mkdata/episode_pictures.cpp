// The episode's own pictures (gdata2.vkd): the level background, its skies
// and animated backdrop, the dusk overlay, the banner of the episode
// selection, the results background and the book's opening page.
#include <cmath>
#include <cstdio>

#include "tools/mkdata/art.h"
#include "tools/mkdata/level_compiler.h"
#include "tools/mkdata/pictures.h"
#include "tools/mkdata/scenery.h"
#include "tools/mkdata/text.h"
#include "tools/mkdata/text_room.h"

namespace mkdata {

namespace {

constexpr int width = 1920, height = 1080;

canvas night_sky()
{
    canvas c = make_canvas(width, height);
    vertical_gradient(c, {0, 0, width, height}, rgb(5, 8, 30), rgb(30, 40, 90));
    for (int k = 0; k < 400; ++k) {
        float x = static_cast<float>((k * 7919) % width), y = static_cast<float>((k * 104729) % 700);
        fill_ellipse(c, {x, y}, 1.2f, 1.2f, rgb(255, 255, 230, static_cast<uint8_t>(120 + (k * 37) % 136)));
    }
    return c;
}

canvas evening_sky()
{
    canvas c = make_canvas(width, height);
    vertical_gradient(c, {0, 0, width, height / 2}, rgb(90, 60, 130), rgb(250, 140, 70));
    vertical_gradient(c, {0, height / 2, width, height}, rgb(250, 140, 70), rgb(120, 60, 50));
    return c;
}

// 21 frames of 43 x 323 at (1 + 45 i, 1): a waterfall whose streaks move down.
canvas waterfall()
{
    canvas c = make_canvas(1 + 21 * 45, 325);
    for (int f = 0; f < 21; ++f) {
        rect r{1 + 45 * f, 1, 44 + 45 * f, 324};
        clip_scope clip(c, r);
        vertical_gradient(c, r, rgb(150, 200, 240, 200), rgb(90, 150, 220, 230));
        for (int k = 0; k < 12; ++k) {
            float x = r.left + 4.0f + (k * 11) % 36;
            float y = r.top + std::fmod(k * 53.0f + f * 323.0f / 21, 323.0f);
            line(c, {x, y}, {x, y + 30}, 2, rgb(235, 245, 255, 220));
        }
    }
    return c;
}

canvas dusk_overlay()
{
    canvas c = make_canvas(width, height);
    vertical_gradient(c, {0, 0, width, height}, rgb(255, 120, 40, 90), rgb(120, 40, 80, 60));
    return c;
}

// The hills in front of the level's sky; an episode that draws no sky of its
// own gets one painted in, or the screen above the hills would stay black.
canvas background(bool own_sky)
{
    canvas c = make_canvas(width, height);
    if (own_sky)
        draw_landscape(c, 0.3f);
    else
        draw_hills(c, 0.3f);
    return c;
}

canvas titled_landscape(const std::string& line1, const std::string& line2, float shift)
{
    canvas c = make_canvas(width, height);
    draw_landscape(c, shift);
    draw_panel(c, {360, 360, 1560, 720}, rgb(70, 90, 140));
    draw_text_in(c, {400, 400, 1520, 520}, line1, face::serif, 90, rgb(255, 245, 220), rgb(0, 0, 0, 180));
    draw_text_in(c, {400, 540, 1520, 680}, line2, face::sans_bold, 70, rgb(255, 230, 150), rgb(0, 0, 0, 180));
    return c;
}

// A colour of its own for each episode's banner, dark enough that the
// panel's gradient stays gentle under the caption and the level buttons.
colour banner_colour(int episode)
{
    static const colour colours[] = {rgb(60, 110, 80), rgb(110, 90, 50), rgb(55, 85, 110), rgb(30, 90, 95),
                                     rgb(105, 70, 55), rgb(100, 95, 45), rgb(85, 70, 105), rgb(50, 70, 100)};
    return colours[((episode - 1) % 8 + 8) % 8];
}

// The banner (0, 0)-(1885, 205) and the ten level buttons in y 214..304,
// button i at x 27 + 185 i, 160 wide. The game writes the caption into the
// banner's top band and sets the level buttons (the unlocked ones half
// transparent) into the band below, so both stay plain; the banner's own
// art, a small landscape with the episode's number, keeps to the corner
// right of the caption.
canvas selection_banner(int episode)
{
    canvas c = make_canvas(width, 310);
    const colour base = banner_colour(episode);
    draw_panel(c, {0, 0, 1885, 205}, base);
    const rect art = text_room::banner_art;
    fill_round_rect(c, art, 14, shade(base, 0.45f));
    {
        const rect scene{art.left + 4, art.top + 4, art.right - 4, art.bottom - 4};
        clip_scope clip(c, scene);
        vertical_gradient(c, scene, rgb(120, 170, 220), rgb(230, 210, 170));
        fill_ellipse(c, {scene.left + 60.0f + 37 * (episode % 9), scene.top + 22.0f}, 11, 11, rgb(255, 240, 190));
        std::vector<point> hills;
        for (int x = scene.left; x <= scene.right; x += 8)
            hills.push_back({float(x), scene.top + 38 + 8 * std::sin(x * 0.02f + episode)});
        hills.push_back({float(scene.right), float(scene.bottom)});
        hills.push_back({float(scene.left), float(scene.bottom)});
        fill_polygon(c, hills, shade(base, 0.9f));
    }
    char number[32];
    std::snprintf(number, sizeof number, "%d", episode);
    const point badge{art.right - 36.0f, (art.top + art.bottom) * 0.5f};
    fill_ellipse(c, badge, 27, 27, shade(base, 0.5f));
    outline_ellipse(c, badge, 27, 27, 2, rgb(255, 240, 200, 200));
    draw_text_in(c, {art.right - 62, art.top + 6, art.right - 10, art.bottom - 6}, number, face::serif, 40, rgb(255, 240, 200),
                 rgb(0, 0, 0, 160));
    for (int i = 0; i < 10; ++i) {
        rect r{27 + 185 * i, 214, 187 + 185 * i, 304};
        draw_panel(c, r, rgb(90, 90, 140));
        std::snprintf(number, sizeof number, "%d", i + 1);
        draw_text_in(c, {r.left + 20, r.top + 12, r.right - 20, r.bottom - 12}, number, face::sans_bold, 56, rgb(255, 255, 255),
                     rgb(0, 0, 0, 160));
    }
    return c;
}

}  // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> episode_picture_pngs(int episode, const std::string& name_en,
                                                                                const std::string& name_cz, bool own_sky)
{
    char en[96], cz[96];
    std::snprintf(en, sizeof en, "Episode %d", episode);
    std::snprintf(cz, sizeof cz, "Epizoda %d", episode);
    canvas sky = make_canvas(width, height);
    draw_sky(sky, {0, 0, width, height}, true);
    canvas results = make_canvas(width, height);
    draw_landscape(results, 0.6f);
    draw_results_panel(results);

    std::vector<std::pair<std::string, canvas>> pictures;
    pictures.emplace_back("bkg.vkg", background(own_sky));
    pictures.emplace_back("sky.vkg", std::move(sky));
    pictures.emplace_back("skb.vkg", evening_sky());
    pictures.emplace_back("skn.vkg", night_sky());
    pictures.emplace_back("bka.vkg", waterfall());
    pictures.emplace_back("ovr.vkg", dusk_overlay());
    pictures.emplace_back("epp.vkg", selection_banner(episode));
    pictures.emplace_back("bks.vkg", std::move(results));
    pictures.emplace_back("bkb_en.vkg", titled_landscape(en, name_en, 0.1f));
    pictures.emplace_back("bkb_cz.vkg", titled_landscape(cz, name_cz, 0.1f));

    std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
    for (auto& [name, c] : pictures) out.emplace_back(name, encode_png(c));
    return out;
}

}  // namespace mkdata
