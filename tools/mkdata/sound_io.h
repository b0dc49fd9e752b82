#pragma once
// Sound files written into memory through libsndfile.
#include <cstdint>
#include <vector>

namespace mkdata {

// format is a libsndfile SF_FORMAT_* value; mono samples in -1..1.
std::vector<uint8_t> encode_sound(int format, int rate, const std::vector<float>& samples, double vbr_quality = -1);

// Sets the stream serial number of every Ogg page and recomputes the page
// checksums; false when the bytes are not a well-formed page sequence.
bool set_ogg_serial(std::vector<uint8_t>* ogg, uint32_t serial);

}  // namespace mkdata
