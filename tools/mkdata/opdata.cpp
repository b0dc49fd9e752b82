// The files of data\opdata: key stream, settings and pixel shaders.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "files/key_stream.h"
#include "files/masked_text.h"
#include "files/settings.h"
#include "files/shader_file.h"
#include "tools/mkdata/book_texts.h"
#include "tools/mkdata/game_files.h"
#include "tools/mkdata/sample_key.h"
#include "tools/mkdata/xorshift.h"
#include "tools/psasm/psasm.h"

namespace mkdata {

// The order of these names sets the order of the records in the shader file, and the order in
// which shader_file draws their mask bytes from one random stream.
const char* const sample_shader_files[sample_shader_count] = {
    "shader0_day_night.txt",
    "shader1_day_night_lights.txt",
    "shader2_waves.txt",
};

// Backslashes in the game's path become forward slashes before joining, so a path such as
// "data\opdata\x" under OUT_DIR "out" gives out/data/opdata/x.
std::filesystem::path data_file(const std::string& out_dir, const char* game_path)
{
    std::string relative = game_path;
    for (char& c : relative)
        if (c == '\\') c = '/';
    return std::filesystem::path(out_dir) / relative;
}

// The top byte of each random draw fills the whole file before the table and the start values
// overwrite it at their offsets. Both are also copied into the files:: globals key_table and
// level_key_starts, so later code in this process that reads those globals sees the keys this file
// holds.
std::vector<uint8_t> key_file()
{
    // Filler around the tables is random too, so the tables do not stand out.
    xorshift32 random{0x4B455953u};
    std::vector<uint8_t> bytes(files::key_file_min_size);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random.next() >> 24);
    const std::array<uint8_t, files::key_table_size> table = sample_key_table();
    const std::array<uint8_t, files::level_key_start_count> starts = sample_level_key_starts();
    std::copy(table.begin(), table.end(), bytes.begin() + files::key_file_table_offset);
    std::copy(starts.begin(), starts.end(), bytes.begin() + files::key_file_starts_offset);
    std::copy(table.begin(), table.end(), files::key_table);
    std::copy(starts.begin(), starts.end(), files::level_key_starts);
    return bytes;
}

// This changes the global settings as a side effect: they are reset, then given full sound volume
// and a skipped intro. The record's bytes are then copied raw, sizeof r of them.
std::vector<uint8_t> settings_file()
{
    files::reset_settings();
    files::sound_volume = 255;
    files::skip_intro = 1;
    files::settings_record r = files::settings_to_record();
    const auto* p = reinterpret_cast<const uint8_t*>(&r);
    return std::vector<uint8_t>(p, p + sizeof r);
}

// error must not be null. The first file that cannot be read, assembled or stored stops the loop
// and returns an empty vector.
std::vector<uint8_t> shader_file(std::string* error)
{
    xorshift32 random{0x53484144u};
    std::vector<std::vector<uint8_t>> records;
    for (const char* name : sample_shader_files) {
        std::string path = std::string(MKDATA_SHADER_DIR) + "/" + name;
        std::ifstream f(path);
        std::string text{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        psasm::assembly a = psasm::assemble(text);
        // If the stream never opened, the text is empty and the assembler's own result is ignored
        // in favour of "cannot read".
        if (!f.is_open() || !a.ok) {
            *error = path + ": " + (f.is_open() ? a.error : "cannot read");
            return {};
        }
        records.push_back(files::make_shader_record(a.tokens, static_cast<uint8_t>(random.next() >> 24)));
        if (records.back().empty()) {
            *error = path + ": not storable as a shader record";
            return {};
        }
    }
    return files::make_shader_file(records);
}

// index must lie within text_files(). The seed depends only on index, so each text's mask byte
// stays the same whatever order the texts are written in.
std::vector<uint8_t> masked_text_file(size_t index)
{
    const text_file& t = text_files()[index];
    xorshift32 random{0x54585400u + static_cast<uint32_t>(index)};
    return files::make_masked_text(t.make(t.language), static_cast<uint8_t>(random.next() >> 24));
}

}  // namespace mkdata
