#pragma once
// The error log "ERROR_LOG.dta" in the current directory: one line per
// picture missing from the packs or that cannot be decoded, per font that cannot be made, and a
// separator at exit after a run that logged anything.
#include <cstdint>

namespace shell {

extern const char error_log_path[];
// Set by every log write; the shutdown then appends the separator.
extern uint8_t error_log_used;

// Appends the text and CR LF; with `dated` set the line starts with the
// local date and time ("dd.mm.yy/hh:mm:ss - "). The text is never used as a
// format. A log that cannot be opened loses the line quietly.
void log_error(uint8_t dated, const char* text);
void log_missing_texture(const char* name);
// A picture that was found but cannot be decoded (damaged or no picture).
void log_undecodable_picture(const char* name);
// The separator line, written at exit when anything was logged.
void log_separator_if_used();

}  // namespace shell
