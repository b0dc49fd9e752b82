#pragma once
// Recognisable game art at the sizes the atlases ask for: figures, blocks,
// collectibles, doors, levers, ladders, panels and labelled placeholder frames.
#include <string>

#include "tools/mkdata/canvas.h"
#include "tools/mkdata/text.h"

namespace mkdata {

enum class pose_kind { stand, front, walk, climb, jump, push, strain, pull, fall, land, rope, sleep, teleport, death, crushed };

struct pose {
    pose_kind kind = pose_kind::stand;
    float phase = 0;  // 0..1 through the move
    bool facing_left = false;
};

// The three characters and the special (fall-proof, in water) look.
colour character_colour(int which);  // 0 red, 1 blue, 2 green, 3 special

void draw_character(canvas& c, rect box, colour body, pose p);

enum class block_style { stone, crate, metal, ice, bomb };
void draw_block(canvas& c, rect r, colour base, block_style style);
void draw_gem(canvas& c, rect r, colour base);
void draw_door(canvas& c, rect r, colour base, float open);  // open 0..1
void draw_lever(canvas& c, rect r, float angle);            // -1 left .. 1 right
void draw_ladder(canvas& c, rect r, colour wood);
void draw_panel(canvas& c, rect r, colour base);
void draw_labelled_frame(canvas& c, rect r, const std::string& label, colour col);

}  // namespace mkdata
