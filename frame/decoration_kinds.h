#pragma once
// The decoration families that draw more than their strip: the Nim
// terminal, the clocks, the machine that runs in the light, the scrolling
// strips, the walkers and the decorations that move with their machines.
// Each draws one decoration and advances its clocks.
#include "core/level_records.h"

namespace frame {

void draw_nim_terminal(level::level_object& o);
void draw_analogue_clock(level::level_object& o);
void draw_digital_clock(level::level_object& o);
void draw_light_machine(level::level_object& o);
void draw_scrolling_strip(level::level_object& o);
void draw_walker(level::level_object& o);
void draw_machine_linked(level::level_object& o);

}  // namespace frame
