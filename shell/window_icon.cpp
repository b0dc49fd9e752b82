#include "shell/window_icon.h"

namespace shell {

namespace {

// A figure two heads tall: head, body and legs, standing on row `feet`.
void figure(uint8_t* rgba, int left, int feet, icon::rgb body)
{
    const icon::rgb skin{236, 196, 160}, dark{30, 30, 40};
    icon::fill(rgba, left + 1, feet - 11, left + 4, feet - 8, skin);
    icon::dot(rgba, left + 2, feet - 10, dark);
    icon::dot(rgba, left + 3, feet - 10, dark);
    icon::fill(rgba, left, feet - 7, left + 5, feet - 3, body);
    icon::fill(rgba, left + 1, feet - 2, left + 1, feet, dark);
    icon::fill(rgba, left + 4, feet - 2, left + 4, feet, dark);
}

}  // namespace

void draw_window_icon(uint8_t rgba[icon::bytes])
{
    icon::clear(rgba);
    // The night sky, lighter towards the horizon.
    icon::rounded_box(rgba, 0, 0, 31, 31, 5, icon::rgb{16, 24, 52});
    for (int y = 12; y <= 22; y++)
        icon::fill(rgba, 1, y, 30, y, icon::rgb{16, static_cast<uint8_t>(24 + (y - 12) * 3),
                                                static_cast<uint8_t>(52 + (y - 12) * 5)});
    // The stone block they stand on, with its joints.
    const icon::rgb stone{150, 140, 128}, joint{96, 88, 80};
    icon::rounded_box(rgba, 1, 23, 30, 31, 4, stone);
    icon::fill(rgba, 1, 27, 30, 27, joint);
    icon::fill(rgba, 10, 23, 10, 26, joint);
    icon::fill(rgba, 21, 23, 21, 26, joint);
    icon::fill(rgba, 15, 28, 15, 30, joint);
    // The three characters.
    figure(rgba, 3, 22, icon::rgb{214, 52, 52});
    figure(rgba, 13, 22, icon::rgb{60, 110, 226});
    figure(rgba, 23, 22, icon::rgb{58, 176, 72});
    // The gem: a small golden diamond over the middle one.
    const icon::rgb gold{250, 204, 60}, shine{255, 244, 200};
    for (int dy = -3; dy <= 3; dy++) {
        int half = 3 - (dy < 0 ? -dy : dy);
        icon::fill(rgba, 16 - half, 5 + dy, 16 + half, 5 + dy, gold);
    }
    icon::dot(rgba, 15, 4, shine);
}

}  // namespace shell
