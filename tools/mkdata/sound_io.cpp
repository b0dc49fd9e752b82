/*
 * Encodes sound into memory through libsndfile's virtual I/O, without temporary files. memory_file
 * holds the growing byte vector and a cursor, and the five mem_* callbacks read, write, seek and
 * report through it. encode_sound opens libsndfile on such a file, writes mono floats and returns
 * the bytes after the close. set_ogg_serial rewrites each Ogg page's serial number and checksum
 * afterwards, using ogg_crc. wav_file converts 16-bit samples to floats and encodes them as 16-bit
 * PCM WAV.
 */
#include "tools/mkdata/sound_io.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

#include "tools/mkdata/sounds.h"

namespace mkdata {

namespace {

struct memory_file {
    std::vector<uint8_t> bytes;
    sf_count_t pos = 0;
};

sf_count_t mem_length(void* u) { return static_cast<sf_count_t>(static_cast<memory_file*>(u)->bytes.size()); }

sf_count_t mem_seek(sf_count_t offset, int whence, void* u)
{
    auto* m = static_cast<memory_file*>(u);
    // SEEK_END is the fallback: any whence that is neither SEEK_SET nor SEEK_CUR counts from the
    // end.
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->pos : static_cast<sf_count_t>(m->bytes.size());
    // A target before the start fails and leaves the cursor unchanged. A target past the end is
    // allowed: reads there return 0, and a write fills the gap with zeros.
    if (base + offset < 0) return -1;
    m->pos = base + offset;
    return m->pos;
}

sf_count_t mem_read(void* ptr, sf_count_t count, void* u)
{
    auto* m = static_cast<memory_file*>(u);
    // Reads are clamped to the bytes left. Example: size 100, position 90, count 20 gives 10
    // bytes.
    sf_count_t avail = std::max<sf_count_t>(0, static_cast<sf_count_t>(m->bytes.size()) - m->pos);
    count = std::min(count, avail);
    if (count > 0) std::memcpy(ptr, m->bytes.data() + m->pos, static_cast<size_t>(count));
    m->pos += count;
    return count;
}

sf_count_t mem_write(const void* ptr, sf_count_t count, void* u)
{
    auto* m = static_cast<memory_file*>(u);
    size_t end = static_cast<size_t>(m->pos + count);
    if (m->bytes.size() < end) m->bytes.resize(end);
    std::memcpy(m->bytes.data() + m->pos, ptr, static_cast<size_t>(count));
    m->pos += count;
    return count;
}

sf_count_t mem_tell(void* u) { return static_cast<memory_file*>(u)->pos; }

uint32_t ogg_crc(const uint8_t* data, size_t size)
{
    // The table is filled on first use. table[1] is never zero once filled, so it marks whether
    // the table is ready; table[0] is always zero.
    static uint32_t table[256];
    if (!table[1])
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            // An unreflected CRC-32 with polynomial 0x04C11DB7 that starts from zero, the checksum
            // Ogg pages carry.
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            table[i] = r;
        }
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
    return crc;
}

}  // namespace

std::vector<uint8_t> encode_sound(int format, int rate, const std::vector<float>& samples, double vbr_quality)
{
    memory_file file;
    SF_VIRTUAL_IO io{mem_length, mem_seek, mem_read, mem_write, mem_tell};
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    // The memory_file must outlive sf, because the callbacks write into it until sf_close.
    SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!sf) return {};
    // A negative quality, as in the default, leaves the format's own setting.
    if (vbr_quality >= 0) sf_command(sf, SFC_SET_VBR_ENCODING_QUALITY, &vbr_quality, sizeof vbr_quality);
    sf_count_t written = sf_write_float(sf, samples.data(), static_cast<sf_count_t>(samples.size()));
    bool ok = written == static_cast<sf_count_t>(samples.size());
    // The bytes are only complete after sf_close, so a failed close also counts as failure and
    // yields an empty result.
    if (sf_close(sf) != 0) ok = false;
    if (!ok) return {};
    return file.bytes;
}

bool set_ogg_serial(std::vector<uint8_t>* ogg, uint32_t serial)
{
    std::vector<uint8_t>& b = *ogg;
    size_t pos = 0;
    while (pos < b.size()) {
        // Each page starts with the "OggS" pattern and a 27-byte header; byte 26 counts the
        // segment sizes that follow it.
        if (b.size() - pos < 27 || std::memcmp(&b[pos], "OggS", 4) != 0) return false;
        size_t segments = b[pos + 26];
        if (b.size() - pos < 27 + segments) return false;
        size_t body = 0;
        // The page body is the sum of the segment sizes. Example: 3 segments of 255, 255 and 10
        // give a body of 520 and a page of 550.
        for (size_t i = 0; i < segments; ++i) body += b[pos + 27 + i];
        size_t page = 27 + segments + body;
        if (b.size() - pos < page) return false;
        for (int i = 0; i < 4; ++i) b[pos + 14 + i] = static_cast<uint8_t>(serial >> (8 * i));
        // The checksum is computed with its own field zeroed, then stored little-endian. Pages
        // rewritten before a malformed page stay changed when false is returned.
        std::memset(&b[pos + 22], 0, 4);
        uint32_t crc = ogg_crc(&b[pos], page);
        for (int i = 0; i < 4; ++i) b[pos + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
        pos += page;
    }
    return true;
}

std::vector<uint8_t> wav_file(const std::vector<int16_t>& samples)
{
    std::vector<float> f(samples.size());
    // Dividing by 32768 maps -32768 to exactly -1.
    for (size_t i = 0; i < samples.size(); ++i) f[i] = samples[i] / 32768.0f;
    return encode_sound(SF_FORMAT_WAV | SF_FORMAT_PCM_16, sample_rate, f);
}

}  // namespace mkdata
