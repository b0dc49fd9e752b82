#pragma once
// The picture shown for the one frame before a level loads.

namespace screens {

void draw_wait_sign();

}  // namespace screens
