#pragma once
// Writing the generated data under an output folder.
#include <string>

namespace mkdata {

// OUT/data: sounds (samples and music), graphic (font and texture packs),
// opdata (key stream, settings, shaders) and episode 1's record.
bool write_data(const std::string& out_dir);

// OUT/pictures/<name>.png for every picture of pack 1, made and checked.
bool write_loose_pictures(const std::string& out_dir);

}  // namespace mkdata
