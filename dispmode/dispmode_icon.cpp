#include "dispmode/dispmode_icon.h"

namespace dispmode {

void draw_dispmode_icon(uint8_t rgba[icon_size * icon_size * 4])
{
    icon::clear(rgba);
    const icon::rgb bezel{52, 58, 70}, stand{96, 104, 118}, arrow{250, 250, 250};
    // Bezel, then the screen as a vertical blue gradient.
    icon::fill(rgba, 1, 3, 30, 23, bezel);
    for (int y = 5; y <= 21; y++) {
        uint8_t shade = static_cast<uint8_t>(200 - (y - 5) * 6);
        icon::fill(rgba, 3, y, 28, y, icon::rgb{30, static_cast<uint8_t>(shade / 2 + 40), shade});
    }
    // Neck and foot of the stand.
    icon::fill(rgba, 13, 24, 18, 26, stand);
    icon::fill(rgba, 7, 27, 24, 29, stand);
    // A double arrow from corner to corner of the screen: the size changes.
    for (int i = 0; i <= 12; i++) icon::dot(rgba, 9 + i, 7 + i, arrow), icon::dot(rgba, 10 + i, 7 + i, arrow);
    for (int i = 0; i < 4; i++) {
        icon::fill(rgba, 8, 6 + i, 8 + 4 - i, 6 + i, arrow);
        icon::fill(rgba, 23 - 4 + i, 20 - i, 23, 20 - i, arrow);
    }
}

}  // namespace dispmode
