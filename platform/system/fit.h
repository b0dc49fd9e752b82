#pragma once
// Where a back buffer of bw x bh lands in a window of ww x wh when it is
// scaled to fit with its aspect kept (black bars on two sides). The graphics
// seam presents through this rectangle and the window maps mouse positions
// back through it, so the two always agree.
namespace sys {

struct fit_rect {
    int x, y, width, height;
};

inline fit_rect fit_back_buffer(int ww, int wh, int bw, int bh)
{
    if (ww <= 0 || wh <= 0 || bw <= 0 || bh <= 0) return {0, 0, ww, wh};
    // Compare ww/wh with bw/bh without rounding.
    long long lhs = static_cast<long long>(ww) * bh;
    long long rhs = static_cast<long long>(wh) * bw;
    fit_rect r;
    if (lhs > rhs) {  // window wider: bars left and right
        r.height = wh;
        r.width = static_cast<int>(static_cast<long long>(wh) * bw / bh);
    } else {
        r.width = ww;
        r.height = static_cast<int>(static_cast<long long>(ww) * bh / bw);
    }
    r.x = (ww - r.width) / 2;
    r.y = (wh - r.height) / 2;
    return r;
}

}  // namespace sys
