#pragma once
// A fresh temporary folder that the test runs in (the game's paths are
// relative to the current directory); removed, and the old directory
// restored, at the end.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test_support {

class temp_folder {
public:
    temp_folder()
    {
        old_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "tessmor-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back(0);
        path_ = mkdtemp(buffer.data());
        std::filesystem::current_path(path_);
    }
    ~temp_folder()
    {
        std::filesystem::current_path(old_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    temp_folder(const temp_folder&) = delete;
    temp_folder& operator=(const temp_folder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path old_, path_;
};

// Writes a file under the current directory (slashes), making its folders.
inline void write_file(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The key stream the tests use, without a period shorter than the stream,
// so a wrap at the wrong place shows: k 0 -> 11, 1 -> 48, 255 -> 230,
// 256 -> 82, 1023 -> 187.
inline uint8_t test_key(int k) { return static_cast<uint8_t>((37 * k + 11 + 71 * (k >> 8)) & 0xFF); }

// A key file with test_key at its stream positions and level start i = 3 i.
inline void write_key_file(size_t size = 5924)
{
    std::vector<uint8_t> bytes(size, 0xEE);
    for (int k = 0; k < 1024 && 4800u + k < size; k++) bytes[4800u + k] = test_key(k);
    for (int i = 0; i < 100 && 5824u + i < size; i++) bytes[5824u + i] = static_cast<uint8_t>(3 * i);
    write_file("data/opdata/source.vkd", bytes);
}

}  // namespace test_support
