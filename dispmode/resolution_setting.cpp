#include "dispmode/resolution_setting.h"

#include <cstdio>

#include "core/resolution_list.h"
#include "files/settings.h"
#include "platform/system/system.h"

namespace dispmode {

const char sibling_settings_path[] = "data\\rooms\\setting.rzd";

uint8_t selected_resolution = 255;
int32_t resolution_entry_count = 0;
uint8_t stored_resolution = 255;
bool resolution_chosen = false;

namespace {

constexpr int64_t resolution_offset = offsetof(files::settings_record, resolution_index);
static_assert(game_entry_count == files::resolution_rows);

// Opens this game's file, else the sibling's; the entry count goes to *count
// (0 when neither opens).
int open_settings(int flags, int32_t* count)
{
    int fd = sys::file_open(files::settings_path, flags);
    *count = game_entry_count;
    if (fd < 0) {
        fd = sys::file_open(sibling_settings_path, flags);
        *count = fd < 0 ? 0 : sibling_entry_count;
    }
    return fd;
}

}  // namespace

int32_t read_resolution_setting()
{
    selected_resolution = 255;
    stored_resolution = 255;
    resolution_chosen = false;
    int32_t count = 0;
    int fd = open_settings(sys::open_read, &count);
    if (fd < 0) return 0;
    uint8_t byte = 255;
    if (sys::file_seek(fd, resolution_offset, sys::seek_set) == resolution_offset) sys::file_read(fd, &byte, 1);
    sys::file_close(fd);
    stored_resolution = byte;
    // The desktop size (254) and automatic (255) are not in the list.
    selected_resolution = byte < count ? byte : 0;
    return count;
}

void write_resolution_setting()
{
    if (resolution_entry_count == 0) return;
    int32_t count = 0;
    int fd = open_settings(sys::open_write, &count);
    if (fd < 0) return;
    // Only the game found at the start, only a listed row, and a special
    // stored value only when the player replaced it.
    bool replace = resolution_chosen || stored_resolution < count;
    if (count == resolution_entry_count && selected_resolution < count && replace &&
        sys::file_seek(fd, resolution_offset, sys::seek_set) == resolution_offset)
        sys::file_write(fd, &selected_resolution, 1);
    sys::file_close(fd);
}

void choose_resolution(int position)
{
    selected_resolution = position >= 0 && position < 255 ? static_cast<uint8_t>(position) : 255;
    resolution_chosen = true;
}

void resolution_text(int position, char* out, size_t size)
{
    if (size == 0) return;
    out[0] = 0;
    if (position < 0 || position >= files::resolution_rows) return;
    const files::display_mode_size& m = files::resolution_sizes[position];
    snprintf(out, size, "%ux%u", static_cast<unsigned>(m.width), static_cast<unsigned>(m.height));
}

const char* game_name(int32_t entry_count)
{
    if (entry_count == game_entry_count) return "Tessmor Lumarindale";
    if (entry_count == sibling_entry_count) return "Tessmor X";
    return "";
}

}  // namespace dispmode
