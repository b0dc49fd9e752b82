#pragma once
// Landscape pieces shared by the full-screen pictures.
#include "tools/mkdata/canvas.h"

namespace mkdata {

// Sky gradient with clouds over the rectangle; with wrap set the clouds wrap
// around its left and right edges so that the picture tiles sideways.
void draw_sky(canvas& c, rect r, bool wrap);

// Rolling hills, trees and grass from y 430 down, over a transparent or
// already drawn sky; shift moves the hills sideways.
void draw_hills(canvas& c, float shift);

// Sky and hills: a whole landscape.
void draw_landscape(canvas& c, float shift);

}  // namespace mkdata
