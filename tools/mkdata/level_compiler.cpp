// Compiling an episode's text form into the files of its folder, through the
// game's own writers.
#include "tools/mkdata/level_compiler.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "core/episode_env.h"
#include "files/help_text.h"
#include "files/key_stream.h"
#include "files/layer_pictures.h"
#include "files/level_files.h"
#include "files/texture_packs.h"
#include "platform/system/system.h"
#include "tools/mkdata/generate.h"
#include "tools/mkdata/sample_key.h"
#include "tools/mkdata/sounds.h"

namespace mkdata {

namespace fs = std::filesystem;

namespace {

constexpr int level_count = files::levels_per_episode_file;
// Byte size of one level's record in rect4.vkd; compile_episode writes level_count such records,
// all zero.
constexpr int rect4_record_size = 1608;

// Linear scan by exact name that returns the first match, or nullptr when no file of the list has
// that name.
const source_file* find_file(const std::vector<source_file>& files, const std::string& name)
{
    for (const source_file& f : files)
        if (f.name == name) return &f;
    return nullptr;
}

// The masks of the written files come from the sample key stream, the same
// stream the key file holds.
void use_sample_key()
{
    // The tables must be in place before any files:: writer runs, because the writers mask with
    // the global key_table and level_key_starts.
    std::array<uint8_t, 1024> table = sample_key_table();
    std::array<uint8_t, 100> starts = sample_level_key_starts();
    // The memcpy calls below copy exactly these sizes, so both globals must keep the sizes of the
    // sample tables.
    static_assert(sizeof files::key_table == 1024 && sizeof files::level_key_starts == 100);
    std::memcpy(files::key_table, table.data(), table.size());
    std::memcpy(files::level_key_starts, starts.data(), starts.size());
}

// Concatenates one level's block onto a growing file; the level blocks go in level order 0, 1, 2
// and so on.
void append(std::vector<uint8_t>* file, const std::vector<uint8_t>& block) { file->insert(file->end(), block.begin(), block.end()); }

// A help text file in the game's own format, titles and hints in code page 1250.
std::vector<uint8_t> help_file(const std::vector<level_source>& levels, int lang, uint8_t start)
{
    // One section for each level, indexed by level number. `lang` picks the title and hint set: 0
    // for English and 1 for Czech, as level_source declares.
    std::vector<files::help_section> sections;
    for (int l = 0; l < level_count; l++) {
        const level_source& s = levels[static_cast<size_t>(l)];
        files::help_section section{l, {}, {}};
        utf8_to_cp1250(s.title[lang], &section.title);
        for (const std::string& hint : s.hints[lang]) {
            section.hints.emplace_back();
            utf8_to_cp1250(hint, &section.hints.back());
        }
        sections.push_back(std::move(section));
    }
    // `start` differs between the two help files written by compile_episode (0x21 and 0x42), so
    // the same text is masked differently in each.
    return files::make_help_file(sections, start);
}

// Takes the PNG by value and scrambles that copy in place from mask position `start`, so a
// moved-in buffer is masked without a second copy.
std::vector<uint8_t> masked_png(std::vector<uint8_t> png, uint8_t start)
{
    files::scramble_png(png.data(), png.size(), start);
    return png;
}

// The layer file of a level set, its pictures drawn directly or not as the
// episode's setting says: drawing and compressing the layers take the time,
// one thread a level. Episodes that share a level set (the same texts) and
// the setting share the file made for the first of them.
std::vector<uint8_t> layer_file(const std::vector<level_source>& levels, const std::string& texts, bool direct)
{
    // A cache of one file, kept across calls. It is keyed on the joined level texts and the direct
    // setting, and the last call's result replaces it.
    static std::string made_from;
    static bool made_direct = false;
    static std::vector<uint8_t> made;
    // An empty result is never reused, so a failed build is attempted again on the next call.
    if (!made.empty() && made_from == texts && made_direct == direct) return made;
    std::array<files::level_layer_blobs, files::layer_levels> layers;
    {
        std::vector<std::thread> workers;
        // Each worker writes only its own layers[l] entry, and `levels` is only read, so the
        // threads share no written state.
        for (int l = 0; l < level_count; l++)
            workers.emplace_back([&, l] {
                std::vector<std::vector<uint8_t>> pngs = level_layer_pngs(levels[static_cast<size_t>(l)], direct);
                for (int k = 0; k < files::layers_per_level; k++)
                    layers[static_cast<size_t>(l)][static_cast<size_t>(k)] =
                        masked_png(std::move(pngs[static_cast<size_t>(k)]), static_cast<uint8_t>(17 + 29 * (l * 5 + k)));
            });
        // All workers must finish before `layers` is read by make_layer_file.
        for (std::thread& t : workers) t.join();
    }
    // Only the leading characters are given; any further header bytes are zero from aggregate
    // initialisation.
    const uint8_t layer_header[files::layer_file_header_size] = {'V', 'K', '_', 'L', 'A', 'Y', 'E', 'R', 'S', '1'};
    made = files::make_layer_file(layer_header, 0x5A, layers);
    made_from = texts;
    made_direct = direct;
    return made;
}

}  // namespace

// Reads up to `size` bytes, stopping early at a NUL, so a fixed record field without a terminator
// still ends at its size.
std::string utf8_of_cp1250(const char* text, size_t size)
{
    std::string out;
    for (size_t i = 0; i < size && text[i]; i++) {
        // The code page maps each byte to a single BMP code point, so at most three UTF-8 bytes
        // are needed and the four-byte form never arises.
        char16_t u = sys::cp1250_to_unicode(static_cast<uint8_t>(text[i]));
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

std::string level_folder_of(const std::string& folder, const episode_source& episode)
{
    // With no `levels` line, the episode takes its level files from its own folder.
    if (episode.level_folder.empty()) return folder;
    const size_t slash = folder.find_last_of('/');
    // Replaces the last path component: "texts/ep_0017" with level_folder "ep_0001" gives
    // "texts/ep_0001", and a bare "ep_0017" gives "ep_0001".
    return slash == std::string::npos ? episode.level_folder : folder.substr(0, slash + 1) + episode.level_folder;
}

bool read_episode_text(const std::vector<source_file>& files, const std::string& folder, episode_source* episode,
                       std::vector<level_source>* levels, std::string* texts, std::string* error)
{
    const source_file* head = find_file(files, folder + "/episode.txt");
    if (!head) {
        *error = folder + "/episode.txt: missing";
        return false;
    }
    // parse_episode_text fills *error itself, so its message is passed on unchanged.
    if (!parse_episode_text(*head, episode, error)) return false;

    // An episode may share another one's level set; a level file of its own
    // takes that level's place.
    const std::string level_folder = level_folder_of(folder, *episode);
    // Every level starts from the defaults, with characters absent and no objects, before its text
    // is parsed.
    levels->assign(level_count, level_source{});
    texts->clear();
    for (int l = 0; l < level_count; l++) {
        char name[32];
        // Zero-padded names: level 3 becomes "/level_03.txt".
        std::snprintf(name, sizeof name, "/level_%02d.txt", l);
        const source_file* f = find_file(files, folder + name);
        // The episode's own file wins; the shared folder is only looked in when the own file is
        // missing.
        if (!f) f = find_file(files, level_folder + name);
        if (!f) {
            *error = level_folder + name + ": missing";
            return false;
        }
        // Each text is followed by a NUL, so the join of different level files cannot coincide by
        // concatenation. layer_file uses this join as its cache key.
        if (!parse_level_text(*f, &(*levels)[static_cast<size_t>(l)], error)) return false;
        *texts += f->text;
        *texts += '\0';
    }
    return true;
}

bool compile_episode(const std::vector<source_file>& files, const std::string& folder, episode_source* episode,
                     episode_files* out, std::string* error)
{
    // Cleared first, so earlier contents never mix with this episode's files.
    out->clear();
    std::vector<level_source> levels;
    std::string level_texts;
    if (!read_episode_text(files, folder, episode, &levels, &level_texts, error)) return false;

    // Must precede every files:: writer below, because their masks come from the tables it
    // installs.
    use_sample_key();
    std::vector<uint8_t> sdata, odata, adata;
    for (int l = 0; l < level_count; l++) {
        const level_source& s = levels[static_cast<size_t>(l)];
        append(&sdata, files::make_terrain_block(s.terrain, l));
        append(&odata, files::make_object_block(s.objects));
        append(&adata, files::make_character_start_block(s.starts));
    }

    // The built-in environment, as account creation sets it.
    std::memset(&level::episode_env, 0, sizeof level::episode_env);
    // set_episode fills the zeroed record from the built-in environment, and then the episode
    // number from episode.txt replaces whatever that left in current_episode.
    level::set_episode(episode->environment);
    level::episode_env.current_episode = episode->number;
    // The episode file is written from the global record just built, so it has to come after the
    // two steps above.
    std::vector<uint8_t> edata = files::make_episode_file(level::episode_env);

    // layer_pictures_direct has just been set by set_episode, and the joined texts let episodes
    // that share a level set and this setting reuse one layer file.
    std::vector<uint8_t> gdata1 = layer_file(levels, level_texts, level::episode_env.layer_pictures_direct != 0);

    std::vector<files::pack_picture> pictures;
    // The names are passed with their full array size, so a name filling the whole field without a
    // NUL still converts.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> pngs = episode_picture_pngs(
        episode->number, utf8_of_cp1250(level::episode_env.episode_name_en, sizeof level::episode_env.episode_name_en),
        utf8_of_cp1250(level::episode_env.episode_name_cz, sizeof level::episode_env.episode_name_cz),
        !level::episode_env.day_night_on && level::episode_env.sky_mode != 1 && level::episode_env.sky_mode != 2);
    // The last argument is true only when day-night is off and sky_mode is neither 1 nor 2.
    for (size_t i = 0; i < pngs.size(); i++)
        pictures.push_back({pngs[i].first, 0, 1, 0, masked_png(std::move(pngs[i].second), static_cast<uint8_t>(200 + 7 * i))});
    std::vector<uint8_t> gdata2 = files::make_episode_image_file(pictures);

    // The writers' empty result is treated as a failed picture.
    for (const auto* blob : {&gdata1, &gdata2})
        if (blob->empty()) {
            *error = folder + ": a picture could not be made";
            return false;
        }

    // No level has a foreground layer yet: every record holds no rectangle.
    std::vector<uint8_t> rect4(static_cast<size_t>(level_count) * rect4_record_size, 0);

    // The entries are written in the order they are pushed, and the names become the file names in
    // the episode folder.
    out->push_back({"sdata.vkd", std::move(sdata)});
    out->push_back({"odata.vkd", std::move(odata)});
    out->push_back({"adata.vkd", std::move(adata)});
    out->push_back({"edata.vkd", std::move(edata)});
    out->push_back({"gdata1.vkd", std::move(gdata1)});
    out->push_back({"gdata2.vkd", std::move(gdata2)});
    out->push_back({"rect4.vkd", std::move(rect4)});
    out->push_back({"hne.vkd", help_file(levels, 0, 0x21)});
    out->push_back({"hnc.vkd", help_file(levels, 1, 0x42)});
    // The ambient samples the record counts (aw0.wav ...).
    for (int i = 0; i < level::episode_env.episode_sample_count && i < level::max_episode_samples; i++) {
        // i runs below both the record's count and max_episode_samples, so a larger count in the
        // record cannot go past the last built-in sample; the files are named aw0.wav, aw1.wav and
        // so on.
        std::vector<uint8_t> wav = wav_file(ambient_sample(episode->environment, i));
        if (wav.empty()) {
            *error = folder + ": an ambient sample could not be made";
            return false;
        }
        out->push_back({"aw" + std::to_string(i) + ".wav", std::move(wav)});
    }
    return true;
}

namespace {

// The folders of the episodes in the list, from their episode.txt files.
std::vector<std::string> episode_folders(const std::vector<source_file>& files)
{
    std::vector<std::string> folders;
    for (const source_file& f : files) {
        // The text before the first '/'. A name without '/' gives the whole name, which then fails
        // the match below.
        std::string folder = f.name.substr(0, f.name.find('/'));
        // Only a direct child named episode.txt marks a folder, so "a/b/episode.txt" adds nothing.
        if (f.name == folder + "/episode.txt") folders.push_back(folder);
    }
    return folders;
}

// Whether the game shows the episode's layer 1 itself as the background.
bool shows_layer1(const episode_source& episode)
{
    // Overwrites the global record that compile_episode also uses, leaving it with this episode's
    // environment and current_episode zero.
    std::memset(&level::episode_env, 0, sizeof level::episode_env);
    level::set_episode(episode.environment);
    return level::episode_env.layer_pictures_direct != 0;
}

}  // namespace

bool episode_shows_layer1(const std::string& folder, bool* direct)
{
    // On failure *direct is left unchanged and the parse message is dropped.
    episode_source episode;
    std::string error;
    const source_file* head = find_file(episode_text_files(), folder + "/episode.txt");
    if (!head || !parse_episode_text(*head, &episode, &error)) return false;
    *direct = shows_layer1(episode);
    return true;
}

bool write_loose_level_layers(const std::vector<source_file>& files, const std::string& out_dir)
{
    for (const std::string& folder : episode_folders(files)) {
        episode_source episode;
        std::vector<level_source> levels;
        std::string texts, error;
        // Level files are resolved exactly as when compiling, including the shared level folder.
        if (!read_episode_text(files, folder, &episode, &levels, &texts, &error)) {
            std::fprintf(stderr, "mkdata: %s\n", error.c_str());
            return false;
        }
        const bool direct = shows_layer1(episode);
        // Drawing and compressing take the time: one thread a level.
        std::array<std::vector<std::vector<uint8_t>>, level_count> pngs;
        {
            // One thread per level, each writing only pngs[l]; all are joined before any file is
            // written.
            std::vector<std::thread> workers;
            for (size_t l = 0; l < pngs.size(); l++)
                workers.emplace_back([&, l] { pngs[l] = level_layer_pngs(levels[l], direct); });
            for (std::thread& t : workers) t.join();
        }
        for (int l = 0; l < level_count; l++)
            for (size_t k = 0; k < pngs[static_cast<size_t>(l)].size(); k++) {
                char file[64];
                // Layers are numbered from 1 in the file name: k = 0 gives
                // "ep_0002_level_03_layer1.png".
                std::snprintf(file, sizeof file, "%s_level_%02d_layer%d.png", folder.c_str(), l, static_cast<int>(k + 1));
                // These PNGs are written unmasked, unlike the compiled layer file, and the first
                // write failure stops the run.
                if (!write_file(fs::path(out_dir) / "pictures" / file, pngs[static_cast<size_t>(l)][k])) return false;
            }
    }
    return true;
}

bool write_sample_episodes(const std::string& out_dir)
{
    for (const std::string& folder : episode_folders(episode_text_files())) {
        episode_source episode;
        episode_files compiled;
        std::string error;
        // episode_text_files() hands back the same built-in list on each call.
        if (!compile_episode(episode_text_files(), folder, &episode, &compiled, &error)) {
            // The texts were read from the source tree: name them there.
            std::fprintf(stderr, "mkdata: tools/mkdata/episodes/%s\n", error.c_str());
            return false;
        }
        char name[16];
        // The folder is named from the number in episode.txt, not from the source folder; "%.4d"
        // pads 17 to "ep_0017".
        std::snprintf(name, sizeof name, "ep_%.4d", episode.number);
        fs::path dir = fs::path(out_dir) / "data" / "episodes" / name;
        // Every file of the compiled list goes into the one episode folder, and the first failed
        // write ends the run.
        for (const auto& [file, bytes] : compiled)
            if (!write_file(dir / file, bytes)) return false;
    }
    return true;
}

}  // namespace mkdata
