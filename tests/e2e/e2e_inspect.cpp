// Prints what the game wrote, decoded, for the end-to-end test to check with
// plain text tools.
//   e2e_inspect accounts FOLDER
//       one line per account: NAME POSITION PROGRESS
//   e2e_inspect stats FOLDER EPISODE ACCOUNT LEVEL
//       the level's twelve statistics fields, one line, in file order
//   e2e_inspect slot FOLDER EPISODE LEVEL
//       one line per whole record of the level's slot file: NAME POSITION
//       STEPS X Y, the active character's cell
//   e2e_inspect picture FILE [PNG]
//       WIDTH HEIGHT COLOURS of a screenshot (JPEG or BMP, read by a decoder
//       other than the game's), COLOURS counted on a 4-bit-per-channel grid;
//       PNG, when given, receives the picture for a look
//   e2e_inspect watch-intro FOLDER SECONDS PNG | grab PNG | differ A B |
//               loop-intro FOLDER TIMES
//       the screen of the virtual X server (e2e_screen.h)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <bitset>
#include <iterator>
#include <string>
#include <vector>

#include <stb_image.h>
#include <stb_image_write.h>

#include "files/accounts.h"
#include "files/codec.h"
#include "files/saved_positions.h"
#include "files/statistics.h"
#include "tests/e2e/e2e_screen.h"

namespace {

std::vector<char> read_all(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The field at `offset`, false when the file ends before it.
bool field_at(const std::vector<char>& bytes, size_t offset, uint8_t out[files::codec_payload_size])
{
    if (offset + files::codec_field_size > bytes.size()) return false;
    files::decode_field(bytes.data() + offset, out);
    return true;
}

bool number_at(const std::vector<char>& bytes, size_t offset, uint32_t* out)
{
    uint8_t payload[files::codec_payload_size];
    if (!field_at(bytes, offset, payload)) return false;
    *out = files::payload_to_number(payload);
    return true;
}

int dump_accounts(const std::string& folder)
{
    std::vector<char> bytes = read_all(folder + "/data/opdata/udata.vkd");
    if (bytes.empty()) {
        fprintf(stderr, "no accounts file\n");
        return 1;
    }
    for (size_t offset = files::accounts_header_size;; offset += files::account_record_size) {
        uint8_t name[files::codec_payload_size];
        uint32_t position = 0, progress = 0;
        if (!field_at(bytes, offset, name)) break;
        if (!number_at(bytes, offset + files::campaign_position_field, &position) ||
            !number_at(bytes, offset + files::account_progress_field, &progress)) {
            fprintf(stderr, "account record cut short at %zu\n", offset);
            return 1;
        }
        std::string text(reinterpret_cast<const char*>(name), sizeof name);
        text.erase(text.find_last_not_of(' ') + 1);
        printf("%s %u %u\n", text.c_str(), position, progress);
    }
    return 0;
}

int dump_stats(const std::string& folder, int episode, int account, int level)
{
    char name[64];
    snprintf(name, sizeof name, "/data/episodes/ep_%.4d/udata.vkd", episode);
    std::vector<char> bytes = read_all(folder + name);
    size_t record = (static_cast<size_t>(account) * files::levels_per_episode + static_cast<size_t>(level)) *
                    files::stats_record_size;
    for (int f = 0; f < files::stats_fields_per_record; f++) {
        uint32_t v = 0;
        if (!number_at(bytes, record + static_cast<size_t>(f) * files::codec_field_size, &v)) {
            fprintf(stderr, "statistics record missing\n");
            return 1;
        }
        printf(f ? " %u" : "%u", v);
    }
    printf("\n");
    return 0;
}

int dump_slot(const std::string& folder, int episode, int level)
{
    std::string path = files::save_slot_path(episode, level);
    for (char& c : path)
        if (c == '\\') c = '/';
    std::vector<char> bytes = read_all(folder + "/" + path);
    static files::save_image image;
    for (size_t at = 0; at + files::save_record_size <= bytes.size(); at += files::save_record_size) {
        uint8_t name[files::codec_payload_size];
        field_at(bytes, at, name);
        uint32_t position;
        std::memcpy(&position, bytes.data() + at + files::save_position_at, sizeof position);
        files::decode_save_record(reinterpret_cast<const uint8_t*>(bytes.data() + at), files::save_record_size, &image);
        std::string text(reinterpret_cast<const char*>(name), sizeof name);
        text.erase(text.find_last_not_of(' ') + 1);
        const int32_t c = image.globals.active_character;
        const level::character& ch = image.characters[c >= 0 && c < level::character_count ? c : 0];
        printf("%s %u %d %d %d\n", text.c_str(), position, image.globals.step_count, ch.cell_x, ch.cell_y);
    }
    return 0;
}

int inspect_picture(const char* path, const char* png)
{
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(path, &w, &h, &channels, 3);
    if (!pixels) {
        fprintf(stderr, "%s: %s\n", path, stbi_failure_reason());
        return 1;
    }
    std::bitset<4096> seen;
    for (size_t i = 0; i < static_cast<size_t>(w) * static_cast<size_t>(h); i++) {
        const unsigned char* p = pixels + 3 * i;
        seen.set(static_cast<size_t>((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | p[2] >> 4));
    }
    printf("%d %d %zu\n", w, h, seen.count());
    int ok = !png || stbi_write_png(png, w, h, 3, pixels, w * 3) ? 0 : 1;
    stbi_image_free(pixels);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string what = argc > 1 ? argv[1] : "";
    if (what == "accounts" && argc == 3) return dump_accounts(argv[2]);
    if (what == "stats" && argc == 6) return dump_stats(argv[2], atoi(argv[3]), atoi(argv[4]), atoi(argv[5]));
    if (what == "slot" && argc == 5) return dump_slot(argv[2], atoi(argv[3]), atoi(argv[4]));
    if (what == "picture" && (argc == 3 || argc == 4)) return inspect_picture(argv[2], argc == 4 ? argv[3] : nullptr);
    if (what == "watch-intro" && argc == 5) return watch_intro(argv[2], atoi(argv[3]), argv[4]);
    if (what == "grab" && argc == 3) return grab(argv[2]);
    if (what == "differ" && argc == 4) return differ(argv[2], argv[3]);
    if (what == "loop-intro" && argc == 4) return loop_intro(argv[2], atoi(argv[3]));
    fprintf(stderr,
            "usage: e2e_inspect accounts FOLDER | stats FOLDER EPISODE ACCOUNT LEVEL | slot FOLDER EPISODE LEVEL |\n"
            "       picture FILE [PNG] | watch-intro FOLDER SECONDS PNG | grab PNG | differ A B |\n"
            "       loop-intro FOLDER TIMES\n");
    return 2;
}
