/*
 * Owns the global sprite and line handles. create_drawing_objects makes them once the device
 * exists, and drawing_objects_lost and drawing_objects_reset pass a device loss or reset to every
 * sprite in notify_order and then to the line. The creation order and the notify order differ;
 * each is fixed by its own table.
 */
#include "core/drawing_objects.h"

namespace shell {

gfx::sprite* main_sprite = nullptr;
gfx::sprite* post_sprite = nullptr;
gfx::sprite* help_sprite = nullptr;
gfx::sprite* card_sprite = nullptr;
gfx::sprite* render_target_sprite = nullptr;
gfx::sprite* menu_sprite = nullptr;
gfx::sprite* video_sprite = nullptr;
gfx::sprite* progress_sprite = nullptr;
gfx::sprite* rotor_sprite = nullptr;
gfx::sprite* spare_sprite = nullptr;
gfx::line* line_drawer = nullptr;

namespace {

struct sprite_slot {
    gfx::sprite** sprite;
    const char* code_text;
};

// Each sprite slot is paired with the code text that create_drawing_objects returns if making that
// sprite fails.
const sprite_slot creation_order[] = {
    {&main_sprite, "0xF0010000"},   {&post_sprite, "0xF0020000"},          {&help_sprite, "0xF0030000"},
    {&card_sprite, "0xF0040000"},   {&render_target_sprite, "0xF0050000"}, {&menu_sprite, "0xF0060000"},
    {&video_sprite, "0xF0070000"},  {&progress_sprite, "0xF0080000"},      {&rotor_sprite, "0xF0090000"},
    {&spare_sprite, "0xF0100000"},
};

// The order in which a device loss and a reset reach them.
gfx::sprite** const notify_order[] = {
    &main_sprite, &rotor_sprite,         &spare_sprite, &post_sprite,  &help_sprite,
    &card_sprite, &render_target_sprite, &menu_sprite,  &video_sprite, &progress_sprite,
};

}  // namespace

const char* create_drawing_objects()
{
    for (const sprite_slot& s : creation_order) {
        *s.sprite = gfx::sprite_create();
        // Creation stops at the first failure. Sprites already made are kept, and later slots are
        // left as they were.
        if (!*s.sprite) return s.code_text;
    }
    line_drawer = gfx::line_create();
    // The line has its own code text, distinct from every sprite's, so a caller can tell which
    // object failed.
    if (!line_drawer) return "0xF1000000";
    gfx::line_set_antialias(line_drawer, true);
    gfx::line_set_width(line_drawer, 1.0f);
    return nullptr;
}

void drawing_objects_lost()
{
    // Every handle is used without a null check, so run this and drawing_objects_reset only after
    // create_drawing_objects has returned null.
    for (gfx::sprite** s : notify_order) gfx::sprite_on_lost(*s);
    gfx::line_on_lost(line_drawer);
}

void drawing_objects_reset()
{
    for (gfx::sprite** s : notify_order) gfx::sprite_on_reset(*s);
    gfx::line_on_reset(line_drawer);
}

}  // namespace shell
