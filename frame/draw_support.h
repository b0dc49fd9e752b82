#pragma once
// What the object drawing passes share: the level tint, the standard
// animation advance and bank samples at a pitch. Pictures are drawn with
// shell::draw_picture (core/picture_drawing.h).
#include <cstdint>

#include "core/level_records.h"
#include "files/texture_cache.h"

namespace frame {

// The anim elements by their names (level_records.h).
using enum level::anim_element;

// Alpha 255, grey scene_alpha: the level fades through black.
uint32_t scene_tint();
// The same grey with an alpha of its own (cut into 0..255).
uint32_t tint_with_alpha(int32_t alpha);

// The object's strip rectangle for its current frame.
void set_strip_rect(level::level_object& o);
enum class advance_result { none, tick, frame, wrapped };
// The standard advance: tick, frame, wrap, and the rectangle after a change.
advance_result advance_object(level::level_object& o);

// Index ranges of level_objects, cut to the table.
int32_t range_start(int32_t first);
int32_t range_end(int32_t end);

// A value cut toward zero into an i32, as the game's float-to-int casts do;
// values beyond the range (stored state can hold any float) stop at its ends
// and a NaN gives 0.
int32_t cut_to_int(double v);

// A bank sample at a pitch of its own with sound_volume.
void play_bank_at(int32_t slot, int32_t frequency);
// The normal or the underwater slot, by the episode.
int32_t water_slot(int32_t normal, int32_t underwater);

}  // namespace frame
