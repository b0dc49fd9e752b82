/*
 * Reads a whole masked text file into memory and unmasks it there, and builds the masked bytes
 * that reader expects. The file is closed before unmasking, so only the read itself holds it open.
 */
#include "files/masked_text.h"

#include <cstdio>

#include "core/error_log.h"
#include "files/key_stream.h"
#include "platform/system/system.h"

namespace files {

bool read_masked_text(const char* path, char first_char, std::vector<uint8_t>* out)
{
    out->clear();
    int fd = sys::file_open(path, sys::open_read);
    if (fd < 0) return false;
    int64_t size = sys::file_seek(fd, 0, sys::seek_end);
    // A failed seek gives a negative size, which fails here like an empty file; the upper bound
    // keeps the size within the uint32_t read length below.
    bool ok = size > 0 && size <= max_masked_text_size && sys::file_seek(fd, 0, sys::seek_set) == 0;
    if (ok) {
        out->resize(static_cast<size_t>(size));
        ok = sys::file_read(fd, out->data(), static_cast<uint32_t>(size)) == static_cast<int>(size);
    }
    sys::file_close(fd);
    if (ok) ok = unscramble_buffer(out->data(), out->size(), first_char);
    if (!ok) {
        // Only an oversize file gets a log line; a missing, empty, short or unmaskable file fails
        // without one.
        if (size > max_masked_text_size) {
            char line[300];
            snprintf(line, sizeof line, "Text file too large: %s", path);
            shell::log_error(1, line);
        }
        // Emptied on every failure, so a partly read or partly unmasked buffer never reaches the
        // caller.
        out->clear();
    }
    return ok;
}

std::vector<uint8_t> make_masked_text(const std::string& text, uint8_t key_start)
{
    std::vector<uint8_t> blob(text.begin(), text.end());
    if (!blob.empty()) scramble_buffer(blob.data(), blob.size(), key_start);
    return blob;
}

}  // namespace files
