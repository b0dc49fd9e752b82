/*
 * Storage for the per-frame loop loudness table, zero at program start.
 */
#include "frame/loop_loudness.h"

namespace frame {

int32_t loop_loudness[loop_loudness_count] = {};

}  // namespace frame
