// mkdata [--loose] [--update-pair] OUT_DIR: writes the game's sample data
// under OUT_DIR/data; with --loose also every picture of pack 1 and every
// sample level's layers as PNG files under OUT_DIR/pictures, for looking at;
// with --update-pair also a sample update for the data update at start.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/mkdata/generate.h"
#include "tools/mkdata/level_compiler.h"

int main(int argc, char** argv)
{
    bool loose = false, update_pair = false;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--loose") == 0)
            loose = true;
        else if (std::strcmp(argv[i], "--update-pair") == 0)
            update_pair = true;
        else if (out.empty() && argv[i][0] != '-')
            out = argv[i];
        else {
            out.clear();
            break;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: mkdata [--loose] [--update-pair] OUT_DIR\n");
        return 2;
    }
    // Each step names what went wrong; the last line says where it stopped.
    const char* failed = nullptr;
    if (!mkdata::write_data(out))
        failed = "the game's data files";
    else if (!mkdata::write_sample_episodes(out))
        failed = "the sample episodes";
    else if (loose && !mkdata::write_loose_pictures(out))
        failed = "the loose pictures";
    else if (loose && !mkdata::write_loose_level_layers(mkdata::episode_text_files(), out))
        failed = "the loose level layers";
    else if (update_pair && !mkdata::write_sample_update(out))
        failed = "the sample update";
    if (failed) {
        std::fprintf(stderr, "mkdata: stopped: %s could not be made in %s\n", failed, out.c_str());
        return 1;
    }
    return 0;
}
