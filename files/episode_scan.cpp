#include "files/episode_scan.h"

namespace files {

int32_t music_track_count = 5;

}  // namespace files
