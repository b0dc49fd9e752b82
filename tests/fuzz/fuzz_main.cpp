// reader_fuzz: one libFuzzer program for every reader of stored data.
//
//   reader_fuzz --target=NAME --data=SAMPLE [libFuzzer flags] CORPUS...
//   reader_fuzz --target=NAME --data=SAMPLE --seeds=FOLDER
//
// SAMPLE is the folder tools/mkdata wrote (the one holding data/); its key
// file is the key the masked inputs are read with. The second form writes
// the target's seeds into FOLDER and ends. tests/fuzz/fuzz_readers.sh runs
// every target.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/error_log.h"
#include "files/key_stream.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_record.h"
#include "platform/record/record_log.h"
#include "platform/sound/sound_record.h"
#include "platform/system/system.h"
#include "platform/system/system_record.h"
#include "tests/fuzz/fuzz_targets.h"

namespace fuzz {

namespace {

struct target {
    // Shown in the usage message and matched against --target=.
    const char* name;
    // Called once per fuzz input with the input's bytes.
    void (*run)(const uint8_t* data, size_t size);
    // Used only with --seeds=, to make the corpus.
    seed_list (*seeds)();
};

// clang-format off
const target targets[] = {
    {"key_file",         key_file,         [] { return sample_blocks("data/opdata/source.vkd"); }},
    {"settings",         settings,         [] { return sample_blocks("data/opdata/setting.vkd"); }},
    {"accounts",         accounts,         accounts_seeds},
    {"default_user",     default_user,     default_user_seeds},
    {"statistics",       statistics,       statistics_seeds},
    {"version_file",     version_file,     version_seeds},
    {"help_text",        help_text,        [] { return sample_blocks("data/episodes/ep_0001/hne.vkd"); }},
    {"book_text",        book_text,        [] { return sample_blocks("data/opdata/stdpqy.vkd"); }},
    {"music_marker",     music_marker,     [] { return sample_blocks("data/sounds/q00.vkm"); }},
    {"shader_file",      shader_file,      [] { return sample_blocks("data/opdata/sdata.vkd"); }},
    {"shader_bytecode",  shader_bytecode,  shader_bytecode_seeds},
    {"terrain",          terrain,          [] { return sample_blocks("data/episodes/ep_0001/sdata.vkd", 2304); }},
    {"level_objects",    level_objects,    [] { return sample_blocks("data/episodes/ep_0001/odata.vkd", 62464); }},
    {"character_starts", character_starts, [] { return sample_blocks("data/episodes/ep_0001/adata.vkd"); }},
    {"episode_record",   episode_record,   [] { return sample_blocks("data/episodes/ep_0001/edata.vkd"); }},
    {"foreground_rects", foreground_rects, [] { return sample_blocks("data/episodes/ep_0001/rect4.vkd"); }},
    {"layer_directory",  layer_directory,  layer_directory_seeds},
    {"level_state",      level_state,      level_state_seeds},
    {"saved_positions",  saved_positions,  saved_positions_seeds},
    {"texture_pack",     texture_pack,     texture_pack_seeds},
    {"pack_picture",     pack_picture,     pack_picture_seeds},
    {"episode_pictures", episode_pictures, episode_pictures_seeds},
    {"level_update",     level_update,     level_update_seeds},
    {"pack_update",      pack_update,      pack_update_seeds},
    {"intro_video",      intro_video,      intro_video_seeds},
};
// clang-format on

const target* chosen = nullptr;
// Made absolute before the run changes into its work folder.
std::string sample_root;
// Stays empty until enter_work_folder succeeds, so the exit hook does nothing before then.
std::filesystem::path work_folder;

void remove_work_folder()
{
    if (work_folder.empty()) return;
    std::error_code ignored;
    // The current folder is inside work_folder, so the run leaves it before removing the tree.
    std::filesystem::current_path("/", ignored);
    std::filesystem::remove_all(work_folder, ignored);
}

[[noreturn]] void usage(const char* why)
{
    fprintf(stderr, "reader_fuzz: %s\nusage: reader_fuzz --target=NAME --data=SAMPLE [--seeds=FOLDER] ...\ntargets:", why);
    for (const target& t : targets) fprintf(stderr, " %s", t.name);
    fprintf(stderr, "\n");
    // Exit code 2 separates argument errors from findings, which abort.
    exit(2);
}

void write_seeds(const char* folder)
{
    std::filesystem::create_directories(folder);
    const seed_list seeds = chosen->seeds();
    // No seeds usually means the sample folder lacks the file the target reads.
    if (seeds.empty()) usage("no seeds: is --data the folder mkdata wrote?");
    for (size_t i = 0; i < seeds.size(); ++i) {
        char name[32];
        // Seeds are named seed-000, seed-001 and so on, so they keep the order of the list.
        snprintf(name, sizeof name, "/seed-%03zu", i);
        std::ofstream(std::string(folder) + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(seeds[i].data()), static_cast<std::streamsize>(seeds[i].size()));
    }
}

// A folder of the run's own with the data folder's subfolders and the
// sample's key stream; the game's paths are relative to it.
void enter_work_folder()
{
    // mkdtemp replaces the six X's in place and makes the folder, giving each run its own.
    std::string pattern = (std::filesystem::temp_directory_path() / "reader_fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) usage("cannot make a temporary folder");
    work_folder = pattern;
    std::filesystem::current_path(work_folder);
    // Registered only once work_folder is set, so the cleanup knows what to remove.
    atexit(remove_work_folder);
    for (const char* d : {"data/opdata", "data/graphic", "data/sounds", "data/episodes/ep_0001"})
        std::filesystem::create_directories(d);
    // The key file must be in the work folder before load_key_stream, because the game's paths are
    // relative to it.
    put_file("data\\opdata\\source.vkd", sample_file("data/opdata/source.vkd"));
    if (!files::load_key_stream()) usage("the sample data has no key file");
    // The recorders and logs start empty, so nothing from earlier setup is counted in the first
    // input.
    record::clear();
    gfx::record_gfx::reset();
    snd::record_sound::reset();
    sys::record_window::reset();
    // A fake clock keeps the timing of frames the same from run to run.
    sys::use_fake_clock(true);
    // A 1920x1080 device is made with no window.
    gfx::device_create(nullptr, {1920, 1080, 0});
}

}  // namespace

void put_file(const char* path, const uint8_t* data, size_t size)
{
    char native[512];
    sys::native_path(path, native, sizeof native);
    // O_TRUNC removes whatever a longer earlier input left, so the file holds exactly this input.
    int fd = open(native, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail("cannot write an input file");
    size_t done = 0;
    // write may take fewer bytes than asked, so the loop keeps going until all size bytes are out.
    // Zero or an error ends the run.
    while (done < size) {
        ssize_t n = write(fd, data + done, size - done);
        if (n <= 0) fail("cannot write an input file");
        done += static_cast<size_t>(n);
    }
    close(fd);
}

void put_file(const char* path, const bytes& data) { put_file(path, data.data(), data.size()); }

bytes get_file(const char* path)
{
    char native[512];
    sys::native_path(path, native, sizeof native);
    std::ifstream in(native, std::ios::binary);
    // A missing file leaves the stream failed and the result empty.
    return bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void fail(const char* what)
{
    // The target's name goes into the message, so a finding says which reader broke its promise.
    fprintf(stderr, "reader_fuzz %s: %s\n", chosen ? chosen->name : "?", what);
    abort();
}

bytes sample_file(const char* path)
{
    std::ifstream in(sample_root + "/" + path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

seed_list sample_blocks(const char* path, size_t block)
{
    const bytes whole = sample_file(path);
    if (whole.empty()) return {};
    // A block of 0, or a file no larger than one block, gives the whole file as a single seed.
    if (block == 0 || whole.size() <= block) return {whole};
    seed_list out;
    // Only whole blocks are taken. A 5000-byte file cut by 2304 gives two seeds and drops the last
    // 392 bytes.
    for (size_t at = 0; at + block <= whole.size(); at += block) out.emplace_back(whole.begin() + at, whole.begin() + at + block);
    return out;
}

}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    using namespace fuzz;
    const char* seeds_folder = nullptr;
    // Our flags start with "--" and are taken out before libFuzzer reads the rest.
    int kept = 0;
    for (int i = 0; i < *argc; ++i) {
        const char* a = (*argv)[i];
        // The 9, 7 and 8 below are the lengths of "--target=", "--data=" and "--seeds=", so a + n
        // is the value after the equals sign.
        if (std::strncmp(a, "--target=", 9) == 0) {
            for (const target& t : targets)
                if (std::strcmp(t.name, a + 9) == 0) chosen = &t;
            if (!chosen) usage("unknown target");
        } else if (std::strncmp(a, "--data=", 7) == 0) {
            sample_root = a + 7;
        } else if (std::strncmp(a, "--seeds=", 8) == 0) {
            seeds_folder = a + 8;
        } else {
            (*argv)[kept++] = (*argv)[i];
        }
    }
    *argc = kept;
    if (!chosen) usage("no target");
    if (sample_root.empty()) usage("no sample data");
    // Both paths are made absolute before enter_work_folder changes the current folder, or
    // relative ones would point into the temporary folder.
    sample_root = std::filesystem::absolute(sample_root).string();
    // Seeds are made by the game's own writers too, in the work folder.
    const std::string seeds_to = seeds_folder ? std::filesystem::absolute(seeds_folder).string() : "";
    enter_work_folder();
    if (seeds_folder) {
        write_seeds(seeds_to.c_str());
        // Seed mode ends here, and the atexit hook removes the work folder.
        exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // chosen is never null here, because initialization exits without a target.
    fuzz::chosen->run(data, size);
    // Nothing of one input may carry over into the next: the call logs and
    // the error log would otherwise grow without end.
    record::clear();
    unlink(shell::error_log_path);
    return 0;
}
