#include "satchel/satchel_icon.h"

namespace satchel {
void draw_satchel_icon(uint8_t rgba[icon_size * icon_size * 4])
{
    icon::clear(rgba);
    const icon::rgb seam{74, 44, 20}, leather{150, 96, 46}, flap{118, 72, 32}, buckle{232, 184, 48};
    // The handle: a ring above the bag, its inside left clear.
    for (int y = 2; y <= 12; y++)
        for (int x = 9; x <= 22; x++) {
            int dx = 2 * x - 31, dy = 2 * y - 20;  // twice the offset from the ring's centre
            int d = dx * dx + dy * dy;
            if (d >= 8 * 8 && d <= 13 * 13) icon::dot(rgba, x, y, seam);
        }
    // Body with a darker seam around it, then the flap over its top half.
    icon::rounded_box(rgba, 2, 10, 29, 29, 4, seam);
    icon::rounded_box(rgba, 3, 11, 28, 28, 3, leather);
    icon::rounded_box(rgba, 3, 11, 28, 19, 3, flap);
    for (int x = 4; x <= 27; x++) icon::dot(rgba, x, 20, seam);
    // The buckle on the flap's edge.
    icon::rounded_box(rgba, 13, 17, 18, 23, 1, buckle);
    icon::rounded_box(rgba, 15, 19, 16, 21, 0, flap);
}

}  // namespace satchel
