#pragma once
// The decorations' pictures: one texture each in pack 2 (animx_NNNN.vkg, the
// number being the decoration's picture slot), with the strip or the turning
// centre a decoration drawn from it starts with.
#include <string>
#include <vector>

#include "core/level_records.h"
#include "tools/mkdata/pictures.h"

namespace mkdata {

struct decoration_look {
    const char* name;           // as a level's text names it: picture=NAME
    int texture_w, texture_h;   // the whole texture
    int width, height;          // one picture of the strip (the object's size)
    int sprite_x, sprite_y;     // the strip's first picture
    int frames, period, gap;    // the strip: pictures, ticks per picture, gap
    float centre_x, centre_y;   // where a turning decoration turns about
    const char* holds;
    canvas (*make)(int);
};

// Slot i of pack 2 is look i.
const std::vector<decoration_look>& decoration_looks();
int decoration_look_index(const std::string& name);  // -1 when there is none
const std::vector<picture_spec>& pack2_pictures();

// Sets a decoration's picture and a field=value of the text form; false with
// the reason when the object has no such field or the value is off its range.
bool set_decoration_field(level::level_object& o, const std::string& name, const std::string& value, std::string* why);
// The names of those fields.
std::vector<std::string> decoration_field_names();

}  // namespace mkdata
