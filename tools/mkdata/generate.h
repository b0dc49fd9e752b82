#pragma once
// Writing the generated data under an output folder.
#include <string>

namespace mkdata {

// OUT/data/sounds (samples and music) and OUT/data/graphic (font packs).
bool write_data(const std::string& out_dir);

// OUT/pictures/<name>.png for every picture of pack 1, made and checked.
bool write_loose_pictures(const std::string& out_dir);

}  // namespace mkdata
