/*
 * Keeps the installation's data version as one encoded number field at offset 0 of version.vkd.
 * Reading gives 0 when the file is missing or holds less than a whole field. Writing encodes the
 * number and replaces the file through sys::write_file_atomic, logging a failure.
 */
#include "files/version_file.h"

#include "files/codec.h"
#include "files/user_fields.h"
#include "platform/system/system.h"

namespace files {

const char version_path[] = "data\\opdata\\version.vkd";

uint32_t read_data_version()
{
    int fd = sys::file_open(version_path, sys::open_read);
    uint32_t version = 0;
    if (fd >= 0) {
        if (!read_number_at(fd, 0, &version)) version = 0;
        sys::file_close(fd);
    }
    return version;
}

void write_data_version(uint32_t version)
{
    uint8_t payload[codec_payload_size];
    char field[codec_field_size];
    number_to_payload(version, payload);
    encode_field(payload, field);
    // The new file holds exactly one field; a failed write is logged through log_save_failure.
    if (!sys::write_file_atomic(version_path, field, sizeof field)) log_save_failure(version_path);
}

}  // namespace files
