// Character sheets: every animation strip of a character at the place the
// move tables address it, one figure per picture; the blank area that clears
// the character and tile targets stays transparent.
#include "tools/mkdata/art.h"
#include "tools/mkdata/pictures.h"

namespace mkdata {

namespace {

// One row of equal pictures of one move: x and y of the first, the count, the width plus gap as
// the step from picture to picture, the height, and the pose kind and facing drawn in each.
struct strip {
    int x, y, pictures, width, gap, height;
    pose_kind kind;
    bool left;
    bool reverse;        // phase runs backwards (arrivals, waking)
    int second_row_from;  // pictures from here on lie 62 lower (long moves); 0 none
    const char* what;
};

// Both the drawing and areas_animp walk this table in order. For example, "walk right" has 50
// pictures 34 wide with a gap of 2, so picture i starts at x 36 i and the last one ends at x 1798.
const strip strips[] = {
    {0, 0, 50, 34, 2, 60, pose_kind::walk, false, false, 0, "walk right"},
    {0, 62, 50, 34, 2, 60, pose_kind::walk, true, false, 0, "walk left"},
    {0, 124, 36, 30, 0, 60, pose_kind::teleport, false, false, 0, "teleport vanishing, exit"},
    {0, 186, 36, 30, 0, 60, pose_kind::teleport, false, true, 0, "teleport arrival"},
    {0, 248, 40, 30, 0, 60, pose_kind::jump, false, false, 0, "jump down one right"},
    {0, 310, 40, 30, 0, 60, pose_kind::jump, true, false, 0, "jump down one left"},
    {1200, 248, 28, 30, 0, 60, pose_kind::front, false, false, 0, "turn to the front from the right"},
    {1200, 310, 28, 30, 0, 60, pose_kind::front, true, false, 0, "turn to the front from the left"},
    {0, 372, 45, 30, 0, 60, pose_kind::fall, false, false, 0, "fall"},
    {0, 434, 47, 30, 0, 60, pose_kind::land, false, false, 0, "landing"},
    {0, 496, 34, 30, 0, 60, pose_kind::death, false, false, 0, "death by falling"},
    {1020, 496, 30, 30, 0, 60, pose_kind::front, false, false, 0, "fidget"},
    {0, 558, 68, 30, 0, 60, pose_kind::death, false, false, 0, "shot"},
    {0, 620, 68, 30, 0, 60, pose_kind::death, true, false, 0, "shot, landing"},
    {0, 682, 50, 38, 2, 60, pose_kind::push, false, false, 0, "push right"},
    {0, 744, 50, 38, 2, 60, pose_kind::push, true, false, 0, "push left"},
    {0, 806, 20, 30, 2, 60, pose_kind::strain, false, false, 0, "strain right"},
    {0, 868, 20, 30, 2, 60, pose_kind::strain, true, false, 0, "strain left"},
    {660, 806, 30, 30, 0, 60, pose_kind::sleep, false, false, 0, "falling asleep"},
    {1560, 806, 15, 30, 0, 60, pose_kind::sleep, false, true, 0, "waking up"},
    {0, 930, 58, 30, 2, 60, pose_kind::climb, false, false, 0, "climb one right"},
    {0, 992, 58, 30, 2, 60, pose_kind::climb, true, false, 0, "climb one left"},
    {0, 1054, 40, 30, 0, 60, pose_kind::rope, false, false, 0, "rope up"},
    {0, 1116, 50, 30, 0, 60, pose_kind::rope, false, true, 0, "rope down"},
    {0, 1178, 69, 34, 2, 60, pose_kind::jump, false, false, 55, "jump down two right"},
    {0, 1302, 69, 34, 2, 60, pose_kind::jump, true, false, 55, "jump down two left"},
    {510, 1240, 40, 30, 0, 60, pose_kind::death, false, false, 0, "death by deadly object"},
    {0, 1426, 100, 36, 2, 60, pose_kind::climb, false, false, 50, "climb two right"},
    {0, 1550, 100, 36, 2, 60, pose_kind::climb, true, false, 50, "climb two left"},
    {0, 1674, 90, 42, 2, 60, pose_kind::jump, false, false, 45, "jump down three right"},
    {0, 1798, 90, 42, 2, 60, pose_kind::jump, true, false, 45, "jump down three left"},
    {1050, 124, 11, 90, 0, 124, pose_kind::crushed, false, false, 0, "crushed"},
    {1500, 372, 18, 30, 0, 60, pose_kind::strain, false, false, 0, "pull a lever to the right"},
    {1500, 434, 18, 30, 0, 60, pose_kind::strain, true, false, 0, "pull a lever to the left"},
};

// Places picture i of a strip, moving the pictures from second_row_from onward to a row 62 lower
// that starts again at the strip's x. For "jump down two right", picture 60 gets k 5 and y 1240,
// so its rect is {180, 1240, 214, 1300}.
rect picture_rect(const strip& s, int i)
{
    int k = i, y = s.y;
    // A second_row_from of 0 works as "no second row", so a strip can never wrap at its very first
    // picture.
    if (s.second_row_from && i >= s.second_row_from) {
        k = i - s.second_row_from;
        y += 62;
    }
    int left = s.x + (s.width + s.gap) * k;
    return {left, y, left + s.width, y + s.height};
}

// A single picture with its own rect and a fixed pose, unlike the evenly spaced strips.
struct still {
    rect r;
    pose p;
    const char* what;
};

// Four 30 x 60 idle pictures side by side on the top row, from x 1800 to 1920.
const still stills[] = {
    {{1800, 0, 1830, 60}, {pose_kind::stand, 0, false}, "idle facing right"},
    {{1830, 0, 1860, 60}, {pose_kind::front, 0, false}, "idle facing the front"},
    {{1860, 0, 1890, 60}, {pose_kind::stand, 0, true}, "idle facing left"},
    {{1890, 0, 1920, 60}, {pose_kind::rope, 0.25f, false}, "idle on the rope"},
};

// Draws every strip and then every still on a 2048 x 1920 canvas in one body colour, chosen by
// which.
canvas character_sheet(int which)
{
    canvas c = make_canvas(2048, 1920);
    colour body = character_colour(which);
    for (const strip& s : strips)
        for (int i = 0; i < s.pictures; ++i) {
            // The phase runs evenly from 0 at the first picture to 1 at the last. With 50
            // pictures, picture 49 gets 49 / 49 = 1. A single picture gets 0, which also avoids
            // dividing by zero.
            float t = s.pictures > 1 ? static_cast<float>(i) / (s.pictures - 1) : 0.0f;
            // Reversed strips run from 1 down to 0, so an arrival plays the vanishing backwards.
            if (s.reverse) t = 1 - t;
            rect r = picture_rect(s, i);
            // Crushed pictures are 90 wide with the figure in the middle third;
            // the figure alone is drawn so the margins keep what lies there.
            rect box = s.kind == pose_kind::crushed ? rect{r.left + 30, r.top, r.right - 30, r.bottom} : r;
            // The rope is drawn before the figure, so the figure covers it. The clip keeps the
            // line inside its own picture.
            if (s.kind == pose_kind::rope) {
                clip_scope clip(c, r);
                line(c, {r.left + 15.0f, static_cast<float>(r.top)}, {r.left + 15.0f, static_cast<float>(r.bottom)}, 2,
                     rgb(160, 130, 80));
            }
            draw_character(c, box, body, {s.kind, t, s.left});
        }
    for (const still& s : stills) {
        if (s.p.kind == pose_kind::rope) {
            clip_scope clip(c, s.r);
            line(c, {s.r.left + 15.0f, static_cast<float>(s.r.top)}, {s.r.left + 15.0f, static_cast<float>(s.r.bottom)}, 2,
                 rgb(160, 130, 80));
        }
        draw_character(c, s.r, body, s.p);
    }
    return c;
}

}  // namespace

// Lists the same strips and stills in the same order as character_sheet draws them, then adds the
// blank area. The int parameter is not used.
std::vector<area> areas_animp(int)
{
    std::vector<area> a;
    for (const strip& s : strips)
        for (int i = 0; i < s.pictures; ++i) a.push_back({picture_rect(s, i), s.what});
    for (const still& s : stills) a.push_back({s.r, s.what});
    // A 46 x 60 area at x 2000 that character_sheet never draws into, so it stays transparent.
    a.push_back({{2000, 62, 2046, 122}, "blank area (character and tile targets)", true});
    return a;
}

// The four sheets differ only in the colour index, 0 to 3, passed to character_colour.
canvas picture_character_red(int) { return character_sheet(0); }
canvas picture_character_blue(int) { return character_sheet(1); }
canvas picture_character_green(int) { return character_sheet(2); }
canvas picture_character_special(int) { return character_sheet(3); }

}  // namespace mkdata
