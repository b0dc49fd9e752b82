#include "files/level_stats.h"

namespace files {

uint32_t deaths_per_level[10];

}  // namespace files
