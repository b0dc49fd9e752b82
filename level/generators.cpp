// Block generators: switched on and off by firing, cycling their selected
// material when fired in reverse, and giving a block that passes their
// output its material and picture.
#include "audio/sound_bank.h"
#include "level/level_census.h"
#include "level/block_reactions.h"
#include "level/object_links.h"
#include "level/sound_events.h"
#include "platform/system/system.h"

namespace level {

namespace {

// The material each selection produces.
constexpr int32_t option_material[generator_options] = {10, 2, 3, 8, 9, 6, 7, 4, 5, 14};
// Options the cycle runs over; the last one can only be a level's first
// selection.
constexpr int cycled_options = 9;

constexpr int enable_byte = 10;  // targets[10 + option]: the option is offered

int32_t r(int32_t n) { return sys::crt_rand() % n; }

int32_t wrap_option(int32_t option)
{
    if (option > cycled_options - 1) return 0;
    if (option < 0) return cycled_options - 1;
    return option;
}

struct look {
    int32_t x, y;
};

// The block's picture by its new material and the generator's variant bytes;
// may turn material 9 into 12 or 13 and 10 into 11, and start the rolling
// animations.
void choose_picture(level_object& b, const uint8_t* variant)
{
    int32_t* a = b.anim;
    auto animate = [&](int32_t frame, int32_t frames, int32_t ticks) {
        a[anim_run] = 1;
        a[anim_frame] = frame;
        a[anim_frame_count] = frames;
        a[anim_period] = ticks;
        a[anim_gap] = 2;
    };
    switch (b.subtype) {
    case 2: {
        static const int32_t xs[4] = {1, 1179, 1117, 1241};
        if (variant[1] < 4) {
            b.sprite_x = xs[variant[1]];
            b.sprite_y = variant[1] == 0 ? 976 : 838;
        }
        break;
    }
    case 3:
        b.sprite_x = 931;
        b.sprite_y = variant[2] * 62 + 466;
        a[anim_gap] = 2;
        break;
    case 4:
        b.sprite_x = 1;
        b.sprite_y = variant[7] != 0 ? variant[7] * 62 + 1195 : 838;
        animate(r(18), 18, 6);
        break;
    case 5:
    case 14:
        b.sprite_x = r(15) * 62 + 931;
        b.sprite_y = variant[8] * 62 + 32;
        break;
    case 6:
        b.sprite_x = 1;
        b.sprite_y = 776;
        a[anim_gap] = 2;
        break;
    case 7:
        b.sprite_x = 1861;
        b.sprite_y = 776;
        break;
    case 8: {
        b.sprite_x = r(15) * 62 + 1;
        static const int32_t ys[3] = {218, 156, 714};
        if (variant[3] < 3) b.sprite_y = ys[variant[3]];
        break;
    }
    case 9:
        if (variant[4] == 0) {
            b.sprite_x = r(15) * 62 + 1;
            b.sprite_y = 528;
        } else if (variant[4] == 1) {
            b.subtype = 12;
            b.sprite_x = 1;
            b.sprite_y = 900;
            animate(r(30), 30, 7);
        } else if (variant[4] == 2) {
            b.subtype = 13;
            b.sprite_x = r(10) * 62 + 1;
            b.sprite_y = 1753;
        }
        break;
    case 10: {
        b.sprite_x = r(15) * 62 + 1;
        switch (variant[0]) {
        case 1: b.sprite_y = 94; break;
        case 2: b.sprite_y = 590; break;
        case 3: b.sprite_y = 652; break;
        case 4:
            b.sprite_y = r(2) * 124 + 280;
            b.subtype = 11;
            break;
        case 5:
            b.sprite_y = r(2) * 124 + 342;
            b.subtype = 11;
            break;
        case 6: b.sprite_y = 1195; break;
        case 7: b.sprite_y = 1629; break;
        default: b.sprite_y = 32; break;
        }
        break;
    }
    default: break;
    }
}

}  // namespace

void update_generators()
{
    for (int i = first_static_object; i < first_decoration_object && i < max_objects; ++i) {
        level_object& g = level_objects[i];
        if (g.kind != kind_generator) continue;
        if (g.triggered) {
            g.triggered = 0;
            g.on = g.on ? 0 : 1;
        }
        if (g.reverse) {
            g.reverse = 0;
            // A reverse firing of a generator that is off is dropped.
            if (!g.on) continue;
            next_enabled_option(&g.params[0], 1, static_cast<uint32_t>(i));
        }
        if (g.on)
            raise_loudness(&loop_loudness[loud_77], audio::distance_volume(g.cell_x + 1, g.cell_y + 1, 20.0f) / 4);
    }
}

void next_enabled_option(int32_t* index, int step, uint32_t generator)
{
    const level_object* g = linked_object(static_cast<int32_t>(generator), kind_generator);
    if (!g || step == 0) return;
    step = step > 0 ? 1 : -1;
    // An unknown selection starts the search at the first option.
    const bool known = *index >= 0 && *index < generator_options;
    int32_t option = known ? wrap_option(*index + step) : (step > 0 ? 0 : cycled_options - 1);
    for (int tries = 0; tries < cycled_options; ++tries, option = wrap_option(option + step)) {
        if (option == *index) continue;
        if (g->targets[enable_byte + option] == 1) {
            *index = option;
            return;
        }
    }
}

void set_generated_block_kind(uint32_t generator, uint32_t block)
{
    const level_object* g = linked_object(static_cast<int32_t>(generator), kind_generator);
    level_object* b = linked_object(static_cast<int32_t>(block), kind_block);
    if (!g || !b || !g->on) return;
    // A selection outside the table converts nothing.
    if (g->params[0] < 0 || g->params[0] >= generator_options) return;
    b->subtype = option_material[g->params[0]];
    b->anim[anim_run] = 0;
    b->anim[anim_frame] = 0;
    b->anim[anim_gap] = 0;
    choose_picture(*b, g->targets);
    const int32_t left = b->sprite_x + b->anim[anim_frame] * (60 + b->anim[anim_gap]);
    set_rect(&b->sprite_rect, left, b->sprite_y, left + 60, b->sprite_y + 60);
    recount_blocks();
}

}  // namespace level
