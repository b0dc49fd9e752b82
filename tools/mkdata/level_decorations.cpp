// The decorations of the text form: their picture from pack 2, their strip,
// and how they turn or topple.
#include <cstdlib>

#include "tools/mkdata/decoration_looks.h"

namespace mkdata {

namespace {

// Accepts only plain decimal digits: no sign, no spaces. The length cap of 7 keeps atoi within int
// range; "0042" gives 42, which must then lie within lo..hi.
bool whole_number(const std::string& text, int lo, int hi, int* n)
{
    if (text.empty() || text.size() > 7) return false;
    for (size_t i = 0; i < text.size(); i++)
        if (text[i] < '0' || text[i] > '9') return false;
    *n = std::atoi(text.c_str());
    return *n >= lo && *n <= hi;
}

void set_look(level::level_object& o, int slot)
{
    // `slot` comes from decoration_look_index and is never negative here, because set_picture
    // rejects a negative slot first.
    const decoration_look& k = decoration_looks()[static_cast<size_t>(slot)];
    int32_t* a = o.anim;
    // deco_params[3] keeps the look's index as well as the copied sizes and sprite position.
    o.deco_params[3] = slot;
    o.width = k.width;
    o.height = k.height;
    o.sprite_x = k.sprite_x;
    o.sprite_y = k.sprite_y;
    // The sprite rectangle's right and bottom are origin plus size.
    o.sprite_rect = {k.sprite_x, k.sprite_y, k.sprite_x + k.width, k.sprite_y + k.height};
    a[level::anim_frame_count] = k.frames;
    a[level::anim_period] = k.period;
    a[level::anim_gap] = k.gap;
    // Animation runs only when the look has more than one frame.
    a[level::anim_run] = k.frames > 1 ? 1 : 0;
    // The look's centre goes into motion_a and motion_b, presumably the point a decoration turns
    // about.
    o.motion_a = k.centre_x;
    o.motion_b = k.centre_y;
}

// How a turning decoration turns, by its subtype.
const char* const turn_names[] = {"spin", "pendulum", "second", "minute", "hour"};

bool set_picture(level::level_object& o, const std::string& value, std::string* why)
{
    const int slot = decoration_look_index(value);
    if (slot < 0) {
        *why = "no decoration picture is called \"" + value + "\"";
        return false;
    }
    set_look(o, slot);
    return true;
}

bool set_turn(level::level_object& o, const std::string& value, std::string* why)
{
    // The position in turn_names becomes the subtype: "minute" gives 3.
    for (int s = 0; s < 5; s++)
        if (value == turn_names[s]) {
            o.subtype = s;
            // Shares deco_params[2] with topple, which writes 1001 there, so whichever of the two
            // comes later on the line wins.
            o.deco_params[2] = 1;
            return true;
        }
    *why = "a decoration turns as spin, pendulum, second, minute or hour";
    return false;
}

struct decoration_field {
    const char* name;
    bool (*set)(level::level_object& o, const std::string& value, std::string* why);
};

// Speed: thousandths of a radian a frame; a pendulum swings sin(angle) /
// (swing / 10) radians either way; period: ticks a picture stays.
const decoration_field fields[] = {
    {"picture", set_picture},
    {"turn", set_turn},
    {"topple",
     [](level::level_object& o, const std::string& value, std::string*) {
         // Only the literal "1" is accepted; anything else falls back to the generic message.
         if (value != "1") return false;
         o.deco_params[2] = 1001;
         return true;
     }},
    {"speed",
     [](level::level_object& o, const std::string& value, std::string*) {
         int n = 0;
         if (!whole_number(value, 1, 1000, &n)) return false;
         // Thousandths to a float: "250" gives 0.25.
         o.timer_reset = static_cast<float>(n) / 1000.0f;
         return true;
     }},
    {"swing",
     [](level::level_object& o, const std::string& value, std::string*) {
         int n = 0;
         if (!whole_number(value, 1, 1000, &n)) return false;
         o.params[0] = n;
         return true;
     }},
    {"period",
     [](level::level_object& o, const std::string& value, std::string*) {
         int n = 0;
         if (!whole_number(value, 1, 10000, &n)) return false;
         // Overrides the period the picture's look set, so this field must follow `picture` on the
         // line to take effect.
         o.anim[level::anim_period] = n;
         return true;
     }},
};

}  // namespace

// The generic reason is set first and stands for unknown names and for lambdas that leave `why`
// alone; set_picture and set_turn replace it with their own.
bool set_decoration_field(level::level_object& o, const std::string& name, const std::string& value, std::string* why)
{
    *why = "not a field of a decoration, or out of its range";
    for (const decoration_field& f : fields)
        if (name == f.name) return f.set(o, value, why);
    return false;
}

// Names in table order, for listing the words the text form accepts.
std::vector<std::string> decoration_field_names()
{
    std::vector<std::string> names;
    for (const decoration_field& f : fields) names.push_back(f.name);
    return names;
}

}  // namespace mkdata
