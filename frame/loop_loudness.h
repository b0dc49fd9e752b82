#pragma once
// The loudest distance volume of each looping sound in this frame: raised by
// the object updaters and the decoration pass, zeroed at the start of every
// level frame, turned into loop volumes by the object passes.
#include <cstdint>

namespace frame {

enum loop_loudness_index : int {
    loud_19,
    loud_37,
    loud_83,
    loud_72,
    loud_117,
    loud_53,
    loud_36b,
    loud_51,
    loud_124,
    loud_77,
    loop_loudness_count
};

extern int32_t loop_loudness[loop_loudness_count];

}  // namespace frame
