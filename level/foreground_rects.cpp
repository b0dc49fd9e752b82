// The level's foreground rectangles from the episode's rect4.vkd.
#include <cstdio>
#include <cstring>

#include "core/current_level.h"
#include "core/error_log.h"
#include "files/episode_scan.h"
#include "level/level_setup.h"
#include "platform/system/system.h"

namespace level {

foreground_rects layer4_rect;

bool load_layer4_rects(int32_t episode)
{
    char path[80];
    files::episode_file_path(episode, "rect4.vkd", path, sizeof path);
    foreground_rects record{};
    // Records are fixed-size and indexed by level: level 3 starts at 3 × sizeof record.
    const int64_t offset = static_cast<int64_t>(level_index) * static_cast<int64_t>(sizeof record);
    int fd = sys::file_open(path, sys::open_read);
    // The record counts as whole only when the file opened, the index is not negative, the seek
    // lands on the offset and a full record is read.
    bool whole = fd >= 0 && level_index >= 0 && sys::file_seek(fd, offset, sys::seek_set) == offset &&
                 sys::file_read(fd, &record, sizeof record) == static_cast<int>(sizeof record);
    if (fd >= 0) sys::file_close(fd);
    const char* fault = !whole ? "record missing or short"
                        : (record.num_of_rects < 0 || record.num_of_rects > max_foreground_rects)
                            ? "rectangle count out of range"
                            : nullptr;
    // On any fault the error is logged and layer4_rect is zeroed, so the level has no foreground
    // rectangles, and false is returned.
    if (fault) {
        char text[200];
        snprintf(text, sizeof text, "Foreground file \"%s\", level %d refused: %s", path,
                 static_cast<int>(level_index), fault);
        shell::log_error(1, text);
        std::memset(&layer4_rect, 0, sizeof layer4_rect);
        return false;
    }
    // The record is copied only after both checks, so a short or out-of-range record never reaches
    // layer4_rect.
    layer4_rect = record;
    return true;
}

}  // namespace level
