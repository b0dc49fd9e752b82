#pragma once
// Saved positions: the quick saves and loads of F5..F12. A position is the
// whole image of the level in play, stored under the user's name and the
// position 0..3 in the level's slot file (files/saved_positions.h). Saving
// and loading first book the steps and time played so far.
#include <cstdint>

namespace frame {

// The offset of the current user's record of the position in the slot file
// of level_index, or -1. With load, the record is checked and, when it is
// fit for this level and written by this installation, becomes the level in
// play (then the graphics, sounds and feature flags are rebuilt from it);
// otherwise -1 and nothing changes.
int64_t find_save_record(int32_t episode, int32_t position, bool load);

// Books the attempt so far, then saves the level in play as the user's
// position. False (logged) when nothing could be written; the slot file then
// holds what it held.
bool save_position(int32_t episode, int32_t position);

// The user's position back into play, with the best values and the HUD
// switches kept as they are. False when the slot file holds no usable
// record of it (none, another installation's, or a damaged one): then
// nothing changes, not even the statistics.
bool load_position(int32_t episode, int32_t position);

}  // namespace frame
