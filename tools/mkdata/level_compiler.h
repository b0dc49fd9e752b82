#pragma once
// The level compiler: an episode's readable text form (episode.txt and
// level_00.txt .. level_09.txt, described at the top of episode.txt) made
// into the files of its folder data/episodes/ep_NNNN. It refuses what the
// game could not load, with a message that names the file and line.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/level_records.h"

namespace mkdata {

// One file of the text form: its name ("ep_0001/level_03.txt", its folder as
// the list or the author names it) and text.
struct source_file {
    std::string name;
    std::string text;
};

// Every file of the text form under tools/mkdata/episodes, built in.
const std::vector<source_file>& episode_text_files();

constexpr int absent_start = 10000;  // start x of an absent character

// One level as its text gives it.
struct level_source {
    uint8_t terrain[level::grid_cells] = {};  // terrain_kind, cell x * 36 + y
    int32_t starts[level::character_count][2] = {{absent_start, 0}, {absent_start, 0}, {absent_start, 0}};
    level::level_object objects[level::max_objects] = {};  // record 0 stays empty
    int object_count = 0;                                  // records 1 .. object_count in use
    std::string title[2];                                  // 0 English, 1 Czech (UTF-8)
    std::vector<std::string> hints[2];
    std::string keys;        // the key script that solves the level
    std::string wrong_keys;  // a script that must not solve it (may be empty)
};

// Reads one level's text. False with "file:line: why" in *error.
bool parse_level_text(const source_file& file, level_source* out, std::string* error);

// The episode's settings from its episode.txt.
struct episode_source {
    int number = 0;       // folder ep_NNNN
    int environment = 0;  // the built-in environment record it uses (1..8)
    // The folder whose level_NN.txt files it compiles; empty: its own.
    std::string level_folder;
};
bool parse_episode_text(const source_file& file, episode_source* out, std::string* error);

// A compiled episode: file names in the folder and their bytes.
using episode_files = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// The folder of the list whose level files the episode in `folder` takes
// where it has none of its own: its own, or the one its `levels` line names,
// beside it ("texts/ep_0001" for "texts/ep_0017").
std::string level_folder_of(const std::string& folder, const episode_source& episode);

// The episode in folder `folder` of the list ("ep_0001") and its ten levels,
// each from the episode's own level file or else from its level_folder_of;
// *texts joins the level files' texts. False with the reason in *error.
bool read_episode_text(const std::vector<source_file>& files, const std::string& folder, episode_source* episode,
                       std::vector<level_source>* levels, std::string* texts, std::string* error);

// Compiles the episode whose files lie in folder `folder` of the list
// ("ep_0001"). False with the reason in *error.
bool compile_episode(const std::vector<source_file>& files, const std::string& folder, episode_source* episode,
                     episode_files* out, std::string* error);

// Compiles every built-in episode into OUT/data/episodes.
bool write_sample_episodes(const std::string& out_dir);
// Every level's five layers of the episodes in the list as plain PNG files
// under OUT/pictures (ep_0002_level_03_layer1.png ...), for looking at.
// False, with the reason on stderr, when it cannot.
bool write_loose_level_layers(const std::vector<source_file>& files, const std::string& out_dir);
// Whether the built-in episode in FOLDER ("ep_0001") shows layer 1 itself as
// the level's background; false when its episode text cannot be read.
bool episode_shows_layer1(const std::string& folder, bool* direct);

// --- pieces of the compiler, each in its own file ---

// The five layer pictures of a level drawn from its terrain and objects, as
// PNG files (level_layers.cpp). With `direct` the game shows layer 1 itself
// as the level's background, so it is drawn whole and opaque with every wall,
// ladder, rope and door on it; layer 2 keeps only what changes in play (the
// crumbling and second-layer cells and the moving bridges).
std::vector<std::vector<uint8_t>> level_layer_pngs(const level_source& level, bool direct);
// Layer 1 of the level with a plaque that says it came with an update, for
// the sample update pair.
std::vector<uint8_t> updated_layer1_png(const level_source& level, bool direct);

// The episode's own pictures for gdata2.vkd: name and PNG file
// (episode_pictures.cpp).
std::vector<std::pair<std::string, std::vector<uint8_t>>> episode_picture_pngs(int episode, const std::string& name_en,
                                                                                const std::string& name_cz, bool own_sky);

// The machines' fields and pictures (level_machines.cpp). Where their
// pictures lie in the in-level atlas (anim.vkg):
struct atlas_spot {
    int x, y;
};
constexpr atlas_spot lift_look{1, 1}, crane_look{63, 1}, lever_look{63, 65}, plate_look{157, 65},
    gate_look{641, 241}, deadly_look{219, 1}, laser_look{255, 1};
constexpr int magnet_look_y = 157, conveyor_look_y = 125;
void set_machine_look(level::level_object& o);

// A field=number of an object line: the kinds that take it (0 ends the
// list), its range and what it sets; `fits` tests the value further against
// the object, `misfit` says why it does not fit. A field naming another
// object by its index is joined to it once every object is read: that
// object must be of kind `link` (link_any: of any kind, link_own_kind: of
// the naming object's own kind), and once every link is joined `refuses`
// says why the named object `to` cannot take it from `from` (nullptr: it
// can), as ", which ...". A field is given once on its line unless it
// takes a list (`list`).
constexpr int32_t link_none = -1, link_any = 0, link_own_kind = -2;
struct object_field {
    const char* name;
    int32_t kinds[6];
    int lo, hi;
    void (*set)(level::level_object& o, int value) = nullptr;
    int32_t link = link_none;
    void (*join)(level::level_object& o, int index) = nullptr;
    bool (*fits)(const level::level_object& o, int value) = nullptr;
    const char* misfit = nullptr;
    bool list = false;
    const char* (*refuses)(const level::level_object& from, int from_index, const level::level_object& to) = nullptr;
};
// The fields of the machines and of everything that fires a target list
// (level_machines.cpp), and of the shooters and the Nim terminal
// (level_shooters.cpp).
std::span<const object_field> machine_fields();
std::span<const object_field> shot_fields();

// A new shooter fires to the right; the Nim terminal draws from its picture
// (level_shooters.cpp).
void set_shot_defaults(level::level_object& o);
// Whether lever `lever` is one of the terminal's five buttons
// (level_shooters.cpp).
bool terminal_button(const level::level_object& terminal, int lever);

// Every word the text form takes, from the compiler's own tables: the words
// that start a line of episode.txt or of a level, and the fields of the
// objects and decorations (without the '=').
struct text_form_words {
    std::vector<std::string> lines;
    std::vector<std::string> fields;
};
text_form_words text_form_keywords();

// UTF-8 to the game's code page 1250; false when a character has no place
// there.
bool utf8_to_cp1250(const std::string& utf8, std::string* out);
// The game's code page 1250 to UTF-8: the first `size` bytes of `text`, or
// up to its NUL (the episode names of the record, the game's own texts).
std::string utf8_of_cp1250(const char* text, size_t size);

}  // namespace mkdata
