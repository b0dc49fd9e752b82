/*
 * Writes the whole sample data set to disk from the other mkdata generators. write_data makes the
 * screenshots folder, then writes sounds, fonts and the game's own files in that order, stopping
 * at the first failure. write_loose_pictures writes pack 1's pictures as separate PNG files. Every
 * file goes through write_file, which makes its folders and reports any failure on stderr, so
 * callers only pass the false on.
 */
#include "tools/mkdata/generate.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "files/intro_video_file.h"
#include "files/key_stream.h"
#include "files/settings.h"
#include "files/shader_file.h"
#include "files/texture_packs.h"
#include "tools/mkdata/book_texts.h"
#include "tools/mkdata/fonts.h"
#include "tools/mkdata/game_files.h"
#include "tools/mkdata/pictures.h"
#include "tools/mkdata/sounds.h"

namespace mkdata {

namespace fs = std::filesystem;

bool write_file(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    // A failure to make the folders is not reported here: the open then fails, and the check after
    // close catches it.
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    f.close();
    // Checked after close, so an error while flushing also counts as a failure.
    if (!f) {
        std::fprintf(stderr, "mkdata: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

namespace {

bool read_file(const fs::path& path, std::vector<uint8_t>* bytes)
{
    std::ifstream f(path, std::ios::binary);
    // Only a failed open gives false; otherwise the whole file is read into *bytes.
    if (!f) return false;
    bytes->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

bool write_sounds(const fs::path& sounds)
{
    for (int slot = 0; slot < sample_count; ++slot) {
        std::vector<uint8_t> wav = wav_file(synthesise_sample(slot));
        char name[16];
        // Slots get three digits, so slot 7 is w007.wav; music tracks get two, so track 7 is
        // q07.vkm.
        std::snprintf(name, sizeof name, "w%03d.wav", slot);
        if (wav.empty()) {
            std::fprintf(stderr, "mkdata: cannot encode %s\n", name);
            return false;
        }
        if (!write_file(sounds / name, wav)) return false;
    }
    for (int track = 0; track < music_track_count; ++track) {
        std::vector<uint8_t> ogg = music_ogg(track);
        char name[16];
        std::snprintf(name, sizeof name, "q%02d.vkm", track);
        // mark_music_bytes changes the encoded bytes in place before they are written.
        if (ogg.empty() || !mark_music_bytes(&ogg)) {
            std::fprintf(stderr, "mkdata: cannot encode %s\n", name);
            return false;
        }
        if (!write_file(sounds / name, ogg)) return false;
    }
    return true;
}

bool write_fonts(const fs::path& graphic)
{
    for (const font_pack& p : font_packs) {
        std::vector<uint8_t> ttf;
        if (!read_file(face_path(p.source), &ttf)) {
            std::fprintf(stderr, "mkdata: cannot read %s\n", face_path(p.source));
            return false;
        }
        // A malformed font makes with_average_width return empty, and rename_font returns empty
        // for that input too. The one check below therefore covers both steps.
        std::vector<uint8_t> renamed = rename_font(with_average_width(ttf, p.average_width_percent), p.face_name);
        if (renamed.empty()) {
            std::fprintf(stderr, "mkdata: cannot rename %s\n", face_path(p.source));
            return false;
        }
        if (!write_file(graphic / p.file, renamed)) return false;
    }
    return true;
}

// The key file comes first: the masked files are made with its stream. The
// episode folders come from the level compiler.
bool write_game_files(const std::string& out)
{
    if (!write_file(data_file(out, files::key_file_path), key_file()) ||
        !write_file(data_file(out, files::settings_path), settings_file()))
        return false;
    std::string error;
    std::vector<uint8_t> shaders = shader_file(&error);
    if (shaders.empty()) {
        std::fprintf(stderr, "mkdata: %s\n", error.c_str());
        return false;
    }
    if (!write_file(data_file(out, files::shader_file_path), shaders)) return false;
    for (int pack = 1; pack <= files::pack_count; ++pack) {
        char path[32];
        // Each texture pack is named by a game path with backslashes, which data_file maps under
        // the output folder.
        std::snprintf(path, sizeof path, "data\\graphic\\pack%d.vkd", pack);
        std::vector<uint8_t> bytes;
        if (!texture_pack_file(pack, &bytes) || !write_file(data_file(out, path), bytes)) return false;
    }
    std::vector<uint8_t> intro = intro_video_file();
    if (intro.empty() || !write_file(data_file(out, files::intro_video_path), intro)) return false;
    // Entries made as help_text are left out; every other text file is written masked under its
    // own game path.
    for (size_t i = 0; i < text_files().size(); ++i)
        if (text_files()[i].make != help_text && !write_file(data_file(out, text_files()[i].path), masked_text_file(i)))
            return false;
    return true;
}

}  // namespace

bool write_data(const std::string& out_dir)
{
    fs::path data = fs::path(out_dir) / "data";
    // An installed game comes with an empty screenshots folder: the game
    // saves screenshots only into a folder that is there.
    std::error_code ec;
    fs::create_directories(fs::path(out_dir) / "screenshots", ec);
    if (ec) {
        std::fprintf(stderr, "mkdata: cannot make %s/screenshots: %s\n", out_dir.c_str(), ec.message().c_str());
        return false;
    }
    // The && chain stops at the first step that fails and leaves the files already written in
    // place.
    return write_sounds(data / "sounds") && write_fonts(data / "graphic") && write_game_files(out_dir);
}

bool write_loose_pictures(const std::string& out_dir)
{
    std::vector<std::vector<uint8_t>> pngs;
    // picture_pngs fills pngs in list order, so pngs[i] belongs to list[i].
    if (!picture_pngs(pack1_pictures(), &pngs)) return false;
    const std::vector<picture_spec>& list = pack1_pictures();
    for (size_t i = 0; i < list.size(); ++i) {
        // Only the extension changes: "a.x" becomes "a.png", and a name without an extension gets
        // ".png" added.
        std::string name = fs::path(list[i].name).replace_extension(".png").string();
        if (!write_file(fs::path(out_dir) / "pictures" / name, pngs[i])) return false;
    }
    return true;
}

}  // namespace mkdata
