#pragma once
// The steps of the level frame, shared between its files.
namespace frame {

// Last step of the frame: the keys, the fades and phase changes, the clocks,
// the Ctrl and Q toggles, the animation clock and the ambient sounds.
void level_keys_and_clocks();

}  // namespace frame
