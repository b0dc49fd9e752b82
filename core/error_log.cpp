/*
 * Writes timestamped or plain lines to the error log, opening and closing the file on each call so
 * no handle is held between writes. The wrappers build the texts for missing or undecodable
 * pictures, and a shared flag lets the shutdown add a separator only after a run that logged
 * something.
 */
#include "core/error_log.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/system/system.h"

namespace shell {

const char error_log_path[] = "ERROR_LOG.dta";
uint8_t error_log_used = 0;

void log_error(uint8_t dated, const char* text)
{
    // Set before the file is opened, so a log that cannot be opened still counts as used and still
    // gets the separator.
    error_log_used = 1;
    std::string line;
    if (dated) {
        sys::local_time_fields t = sys::local_time_now();
        char stamp[64];
        // The year is printed as its last two digits by subtracting 2000.
        snprintf(stamp, sizeof stamp, "%.2d.%.2d.%.2d/%.2d:%.2d:%.2d - ", t.day, t.month, t.year - 2000, t.hour,
                 t.minute, t.second);
        line = stamp;
    }
    line += text;
    line += "\r\n";
    int fd = sys::file_open(error_log_path, sys::open_write | sys::open_create | sys::open_append);
    if (fd < 0) return;
    sys::file_write(fd, line.data(), static_cast<uint32_t>(line.size()));
    sys::file_close(fd);
}

void log_missing_texture(const char* name)
{
    std::string text = "Textura \"";
    text += name;
    text += "\" nenalezena v pack/gdata souboru!";
    log_error(1, text.c_str());
}

void log_undecodable_picture(const char* name)
{
    std::string text = "Picture \"";
    text += name;
    text += "\" cannot be decoded";
    log_error(1, text.c_str());
}

void log_separator_if_used()
{
    // An undated line of 95 dashes.
    if (error_log_used) log_error(0, std::string(95, '-').c_str());
}

}  // namespace shell
