// Reading the text form of a level and of an episode.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>

#include "platform/system/system.h"
#include "tools/mkdata/decoration_looks.h"
#include "tools/mkdata/key_script.h"
#include "tools/mkdata/level_compiler.h"

namespace mkdata {

namespace {

// The map takes one text row per grid row and one character per grid column; the error texts below
// name these sizes as 36 and 64.
constexpr int map_rows = level::level_height;
constexpr int map_columns = level::level_width;
constexpr int max_hints = 10;
// help_text_fault measures the code page 1250 bytes, so every character counts as one here, even
// one that takes several bytes in UTF-8.
constexpr int max_help_row = 51;  // characters of a help row the game keeps

// Terrain kinds by their map character.
int terrain_of(char c)
{
    // Any character not listed gives -1, which parse_level_text reports as an unknown map
    // character at that row.
    switch (c) {
    case '.': return level::terrain_empty;
    case '#': return level::terrain_solid;
    case '%': return level::terrain_crumble_under;
    case '=': return level::terrain_crumble_over;
    case 'H': return level::terrain_ladder;
    case 'x': return level::terrain_block_barrier;
    case '|': return level::terrain_rope;
    case '&': return level::terrain_solid2;
    case '~': return level::terrain_water;
    default: return -1;
    }
}

// The words that start a line of a level other than an object's.
enum line_word { line_map, line_title, line_hint, line_keys, line_wrong, line_character, line_words };
// Indexed by line_word, so the order must match the enum; line_words is the count, not a word.
const char* const line_word_names[line_words] = {"map", "title", "hint", "keys", "wrong", "character"};

// Gives the line_word index of a line's first word, or -1 when the line is an object's line.
int line_word_of(const std::string& word)
{
    for (int k = 0; k < line_words; k++)
        if (word == line_word_names[k]) return k;
    return -1;
}

// The lines of episode.txt.
enum episode_word { episode_number, episode_environment, episode_levels, episode_words };
// Indexed by episode_word; parse_episode_text compares the first word against single entries, and
// text_form_keywords lists them all.
const char* const episode_word_names[episode_words] = {"episode", "environment", "levels"};

// The object ranges of the table, in the order the file stores them.
enum object_group { group_block, group_machine, group_static, group_decoration };
// The enum order is the order objects must appear in a level; parse_level_text rejects a line
// whose group is lower than the last one seen. These names are indexed by that group for the
// message.
const char* const group_names[] = {"a block", "a machine", "a static object", "a decoration"};

// One row per object word: the kind it creates, its group and its footprint in cells.
struct object_kind {
    const char* word;
    int32_t kind;
    object_group group;
    // Used both for the off-grid check of the whole footprint and, times cell_px, for the object's
    // pixel width and height.
    int cells_w, cells_h;    // footprint
    // fill_object copies this into passive.
    bool drawn_in_layers;    // pictured in the level's layers, not from the atlas
};

// Looked up by word in parse_level_text and by kind in word_of. The decoration row's kind only
// marks the line: the real kind is read from the line's second word.
const object_kind object_kinds[] = {
    {"block", level::kind_block, group_block, 2, 2, false},
    {"u_catcher", level::kind_u_catcher, group_machine, 4, 3, true},
    {"frame", level::kind_frame, group_machine, 4, 3, true},
    {"collectible", level::kind_collectible, group_static, 1, 1, false},
    {"help", level::kind_help, group_static, 1, 1, false},
    {"teleport_a", level::kind_teleport_a, group_static, 3, 3, true},
    {"teleport_b", level::kind_teleport_b, group_static, 3, 3, true},
    {"exit", level::kind_exit, group_static, 2, 3, true},
    {"toggle_wall", level::kind_toggle_wall, group_static, 2, 2, false},
    {"output", level::kind_plant, group_static, 2, 2, false},
    {"generator", level::kind_generator, group_static, 3, 3, false},
    {"lift", level::kind_lift, group_machine, 2, 4, false},
    {"bridge", level::kind_bridge, group_machine, 1, 1, false},
    {"conveyor", level::kind_conveyor, group_machine, 1, 1, false},
    {"crane", level::kind_crane, group_machine, 2, 2, false},
    {"magnet", level::kind_magnet, group_machine, 2, 2, false},
    {"logic_gate", level::kind_logic_gate, group_machine, 1, 1, false},
    {"emitter", level::kind_sound_emitter, group_machine, 1, 1, false},
    {"lever", level::kind_lever, group_static, 1, 1, false},
    {"plate", level::kind_plate, group_static, 1, 1, false},
    {"laser", level::kind_laser, group_static, 2, 2, false},
    {"one_way_gate", level::kind_one_way_gate, group_static, 1, 2, false},
    {"deadly", level::kind_deadly, group_static, 1, 1, false},
    {"shooter", level::kind_shooter, group_static, 1, 1, true},
    {"target", level::kind_target, group_static, 1, 1, true},
    {"nim", level::kind_nim_terminal, group_decoration, 5, 6, false},
    {"light", level::kind_light, group_machine, 1, 1, false},
    {"decoration", level::kind_first_decoration, group_decoration, 1, 1, false},
};

// A decoration's kind: decimal or 0x hexadecimal, from the first decoration
// kind on; the Nim terminal has a line of its own.
bool decoration_kind_of(const std::string& text, int32_t* kind)
{
    // Three to five characters allow forms such as "200" or "0xc8" and reject anything longer
    // before conversion.
    if (text.size() < 3 || text.size() > 5) return false;
    char* end = nullptr;
    // Base 16 only when the text starts with "0x", which strtol accepts as a prefix in base 16;
    // "0xc8" gives 200.
    const long k = std::strtol(text.c_str(), &end, text.rfind("0x", 0) == 0 ? 16 : 10);
    // end must reach the terminator, so trailing characters fail. The range check also rejects a
    // signed text, and the Nim terminal is refused because it has its own "nim" line.
    if (*end != '\0' || k < level::kind_first_decoration || k > 0x1ff || k == level::kind_nim_terminal) return false;
    *kind = static_cast<int32_t>(k);
    return true;
}


// A block's picture in anim2.vkg by its material, as a generator's first
// variant gives it, and the animation of the rolling ones.
struct material_look {
    // Top-left corner in the atlas, then the animation's gap, picture count and ticks per picture;
    // frames 0 means a still picture.
    int32_t x, y, gap, frames, period;
};

// Materials not listed, among them 0, 1, 10 and 15, take the default look, and 5 and 14 share one.
material_look look_of(int32_t material)
{
    switch (material) {
    case 2: return {1, 976, 0, 0, 0};
    case 3: return {931, 466, 2, 0, 0};
    case 4: return {1, 838, 2, 18, 6};
    case 5:
    case 14: return {931, 32, 0, 0, 0};
    case 6: return {1, 776, 2, 0, 0};
    case 7: return {1861, 776, 0, 0, 0};
    case 8: return {1, 218, 0, 0, 0};
    case 9: return {1, 528, 0, 0, 0};
    case 11: return {1, 280, 0, 0, 0};
    case 12: return {1, 900, 2, 30, 7};
    case 13: return {1, 1753, 0, 0, 0};
    default: return {1, 32, 0, 0, 0};
    }
}

// Overwrites the window fill_object set: each material picture is 60 px square. Material 4 gives
// the window {1, 838, 61, 898}, 18 pictures every 6 ticks, and anim_run 1; a still material gets
// anim_run 0.
void set_material(level::level_object& o, int material)
{
    const material_look l = look_of(material);
    o.subtype = material;
    o.sprite_x = l.x;
    o.sprite_y = l.y;
    o.sprite_rect = {l.x, l.y, l.x + 60, l.y + 60};
    o.anim[level::anim_gap] = l.gap;
    o.anim[level::anim_frame_count] = l.frames;
    o.anim[level::anim_period] = l.period;
    o.anim[level::anim_run] = l.frames > 0 ? 1 : 0;
}

// The fields of the other kinds. A toggle wall's output is where it gives
// back a block it takes in; that output's generator sets the block's
// material (option, and the options firing in reverse cycles through).
constexpr int32_t teleport_a = level::kind_teleport_a, teleport_b = level::kind_teleport_b,
                  toggle_wall = level::kind_toggle_wall, plant = level::kind_plant, generator = level::kind_generator;

// The join for single links: the named object's index goes into targets[0].
void join_first(level::level_object& o, int index) { o.targets[0] = static_cast<uint8_t>(index); }

// Positional entries of object_field: name, kinds, lo, hi, set, link, join, fits, misfit, list,
// refuses. With a link, the value is an object index checked only after the whole file is read.
// partner's link_own_kind makes a teleport name one of its own kind. offer is a list field:
// offer=3 sets targets[13], and it may be given several times.
const object_field plain_fields[] = {
    {"partner", {teleport_a, teleport_b}, 0, 0, nullptr, link_own_kind, join_first},
    {"material", {level::kind_block}, 0, 15, set_material},
    {"machine", {level::kind_u_catcher}, 0, 0, nullptr, level::kind_frame, join_first},
    {"output", {toggle_wall}, 0, 0, nullptr, plant, join_first},
    {"generator", {plant}, 0, 0, nullptr, generator, join_first},
    {"vertical", {toggle_wall}, 0, 1, [](level::level_object& o, int v) { o.subtype = v; }},
    {"on", {toggle_wall, generator}, 0, 1, [](level::level_object& o, int v) { o.on = static_cast<uint8_t>(v); }},
    {"option", {generator}, 0, 9, [](level::level_object& o, int v) { o.params[0] = v; }},
    {"offer", {generator}, 0, 8, [](level::level_object& o, int v) { o.targets[10 + v] = 1; }, link_none, nullptr,
     nullptr, nullptr, true},
};

// f.kinds is read up to its first 0 entry, which ends the list, so kind 0 never matches.
bool takes(const object_field& f, int32_t kind)
{
    for (int32_t k : f.kinds) {
        if (k == 0) return false;
        if (k == kind) return true;
    }
    return false;
}

// The order of the tables matters: field_of takes the first entry that has both the name and the
// kind.
std::array<std::span<const object_field>, 3> field_tables() { return {plain_fields, machine_fields(), shot_fields()}; }

// The field NAME of an object of KIND; nullptr when it has none.
const object_field* field_of(int32_t kind, const std::string& name)
{
    // The same name can belong to several entries for different kinds, e.g. "on" or "mode"; the
    // object's kind picks the entry.
    for (std::span<const object_field> table : field_tables())
        for (const object_field& f : table)
            if (name == f.name && takes(f, kind)) return &f;
    return nullptr;
}

// The fields an object of KIND takes, for a message.
std::string fields_of(int32_t kind)
{
    // Each name is added as " name," and skipped when already present, because names such as "on"
    // occur in several entries.
    std::string names;
    for (std::span<const object_field> table : field_tables())
        for (const object_field& f : table)
            if (takes(f, kind) && names.find(std::string(" ") + f.name + ",") == std::string::npos)
                names += std::string(" ") + f.name + ",";
    if (names.empty()) return "it has no fields";
    // Drops the last comma: a conveyor gives "its fields are width, left, on".
    names.pop_back();
    return "its fields are" + names;
}

// The word of an object's line, for a message.
std::string word_of(int32_t kind)
{
    // Open and fast shooters are written as shooter lines with open=1 or fast=1, so they share its
    // word.
    if (kind == level::kind_shooter_open || kind == level::kind_fast_shooter) kind = level::kind_shooter;
    for (const object_kind& k : object_kinds)
        if (k.kind == kind) return k.word;
    // Decoration kinds have no row of their own.
    return "decoration";
}

// Pictures of the objects drawn from the in-level atlas (anim.vkg).
constexpr int collectible_sprite_x = 1100, collectible_sprite_y = 1100;  // 8 frames, 30 x 30, gap 2
// One still picture: fill_object gives the help sign 1 picture and anim_run 0.
constexpr int help_sprite_x = 1380, help_sprite_y = 1100;

// Carries the file, its lines and the caller's error text through one parse.
struct line_reader {
    const source_file& file;
    std::vector<std::string> lines;
    std::string* error;

    // The line number in the message is one-based. The error pointer may be null, and the result
    // is always false, so a caller can return r.fail(...) directly.
    bool fail(size_t index, const std::string& why)
    {
        if (error) *error = file.name + ":" + std::to_string(index + 1) + ": " + why;
        return false;
    }
};

// getline drops each '\n', and the '\r' of a CRLF line is removed. A final line without a newline
// is kept; a newline at the end adds no empty line.
std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Splits on any whitespace; parse_level_text reads w[0] only after blank lines are skipped, so a
// line reaching it has at least one word.
std::vector<std::string> words_of(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// The text after the first n words of a line.
std::string rest_after(const std::string& line, int n)
{
    // Skips n words with their leading spaces, then trims both ends; rest_after("title en  Two
    // words ", 2) gives "Two words", keeping the inner spacing.
    size_t i = 0;
    for (int k = 0; k < n; k++) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) i++;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) i++;
    }
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) i++;
    size_t end = line.size();
    while (end > i && std::isspace(static_cast<unsigned char>(line[end - 1]))) end--;
    return line.substr(i, end - i);
}

bool number_of(const std::string& text, int* n)
{
    // At most 9 characters, so atoi cannot overflow an int. Only a leading '-' with digits after
    // it is allowed: "-12" passes, while "-", "+5" and "1-" fail.
    if (text.empty() || text.size() > 9) return false;
    for (size_t i = 0; i < text.size(); i++)
        if (!std::isdigit(static_cast<unsigned char>(text[i])) && !(i == 0 && text[i] == '-' && text.size() > 1))
            return false;
    *n = std::atoi(text.c_str());
    return true;
}

// True for an empty line, a line of whitespace only, or one whose first non-space character is
// ';'.
bool blank_or_comment(const std::string& line)
{
    for (char c : line) {
        if (c == ';') return true;
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// The result indexes title and hints: en 0, cz 1.
int language_of(const std::string& word) { return word == "en" ? 0 : word == "cz" ? 1 : -1; }

// A text for the help file: in code page 1250, short enough for its row,
// and free of the section marker.
bool help_text_fault(const std::string& text, std::string* why)
{
    // The checks below run on the converted bytes, so length and the '#' test see the text as the
    // help file will hold it.
    std::string cp;
    if (!utf8_to_cp1250(text, &cp)) {
        *why = "a character that code page 1250 does not have";
        return true;
    }
    if (cp.find('#') != std::string::npos) {
        *why = "'#' would end the level's help section";
        return true;
    }
    if (cp.size() > max_help_row) {
        *why = "longer than " + std::to_string(max_help_row) + " characters";
        return true;
    }
    return false;
}

// True when the cell lies in the grid.
bool inside(int x, int y) { return x >= 0 && x < map_columns && y >= 0 && y < map_rows; }

// Sets the fields every kind shares, then per-kind defaults. The order matters: each later step
// overwrites what an earlier one set for its kinds.
void fill_object(level::level_object& o, const object_kind& k, int x, int y)
{
    // Decorations are the only group that is not interactive, and statics the only one marked
    // static.
    o.interactive = k.group == group_decoration ? 0 : 1;
    o.is_static = k.group == group_static ? 1 : 0;
    o.kind = k.kind;
    o.cell_x = o.cell2_x = x;
    o.cell_y = o.cell2_y = y;
    o.px_x = x * level::cell_px;
    o.px_y = y * level::cell_px;
    o.width = k.cells_w * level::cell_px;
    o.height = k.cells_h * level::cell_px;
    // A block starts in state 1; every other kind starts at 0 until its own defaults below.
    o.state = k.kind == level::kind_block ? 1 : 0;
    // set_machine_look later also sets passive for logic gates and sound emitters.
    o.passive = k.drawn_in_layers ? 1 : 0;
    if (k.kind == level::kind_collectible || k.kind == level::kind_help) {
        bool gem = k.kind == level::kind_collectible;
        o.sprite_x = gem ? collectible_sprite_x : help_sprite_x;
        o.sprite_y = gem ? collectible_sprite_y : help_sprite_y;
        o.anim[2] = 5;             // ticks per picture
        o.anim[5] = gem ? 8 : 1;   // pictures
        o.anim[6] = gem ? 1 : 0;   // running
        o.anim[7] = 2;             // gap
    }
    // The window takes the footprint's size from the sprite corner; for kinds whose corner was not
    // set above, set_material and set_machine_look replace it.
    o.sprite_rect = {o.sprite_x, o.sprite_y, o.sprite_x + o.width, o.sprite_y + o.height};
    // A block starts as material 0; a material field later on its line sets it again.
    if (k.kind == level::kind_block) set_material(o, 0);
    set_machine_look(o);
    set_shot_defaults(o);
    // Runs after set_machine_look and set_shot_defaults, so nothing overwrites these output
    // values.
    if (k.kind == level::kind_plant) {
        // An output: the portal look, opaque, and its opening of 12 frames.
        o.subtype = 2;
        o.deco_params[0] = 255;
        o.anim[level::anim_period] = 3;
        o.anim[level::anim_frame_count] = 12;
    }
}

// A link to another object by its index, checked once every object is read.
struct pending_link {
    // Zero-based line of the field, for the error message.
    size_t line;
    // Index of the object that holds the field.
    int object;
    // The index the field gave; it may name an object read later in the file.
    int target;
    // A link_own_kind field has this already resolved to the holder's kind.
    int32_t kind;  // the kind the target must have, or link_any
    // Gives the join that stores the link and the refuses check that runs after all joins.
    const object_field* field;
};

}  // namespace

// Objects are numbered from 1 by ++object_count, so index 0 in a target list means an empty slot.
// Links are checked only after every line is read, because a field may name an object further
// down.
bool parse_level_text(const source_file& file, level_source* out, std::string* error)
{
    line_reader r{file, split_lines(file.text), error};
    *out = level_source{};
    bool have_map = false;
    bool have_character = false;
    // Starts at the lowest group, so the first object may be of any group.
    object_group last_group = group_block;
    std::vector<pending_link> links;

    for (size_t i = 0; i < r.lines.size(); i++) {
        const std::string& line = r.lines[i];
        if (blank_or_comment(line)) continue;
        std::vector<std::string> w = words_of(line);
        // Blank and comment lines were skipped, so w has at least one word.
        const std::string& key = w[0];
        const int word = line_word_of(key);

        if (word == line_map) {
            if (have_map) return r.fail(i, "a second map");
            // Rows i+1 to i+map_rows must all exist.
            if (i + map_rows >= r.lines.size()) return r.fail(i, "the map needs 36 rows of 64 characters after it");
            for (int y = 0; y < map_rows; y++) {
                const std::string& row = r.lines[i + 1 + y];
                if (row.size() != map_columns)
                    return r.fail(i + 1 + y, "a map row has " + std::to_string(row.size()) + " characters, not 64");
                for (int x = 0; x < map_columns; x++) {
                    int t = terrain_of(row[x]);
                    if (t < 0) return r.fail(i + 1 + y, std::string("unknown map character '") + row[x] + "'");
                    // Stored column by column: cell x 2, y 5 goes to index 2 * map_rows + 5.
                    out->terrain[x * map_rows + y] = static_cast<uint8_t>(t);
                }
            }
            have_map = true;
            // With the loop's own i++, this moves past the last map row.
            i += map_rows;
        } else if (word == line_title || word == line_hint) {
            // A missing or unknown language gives -1.
            int lang = w.size() > 1 ? language_of(w[1]) : -1;
            if (lang < 0) return r.fail(i, key + " needs a language, en or cz, then its text");
            // The text is everything after the language word, so it may contain spaces.
            std::string text = rest_after(line, 2);
            std::string why;
            // Titles and hints alike must fit the help file's rules.
            if (help_text_fault(text, &why)) return r.fail(i, key + ": " + why);
            if (word == line_title) {
                if (!out->title[lang].empty()) return r.fail(i, "a second title in " + w[1]);
                if (text.empty()) return r.fail(i, "an empty title");
                out->title[lang] = text;
            } else {
                // At most max_hints hints in each language.
                if (out->hints[lang].size() == max_hints) return r.fail(i, "more than 10 hints in " + w[1]);
                out->hints[lang].push_back(text);
            }
        } else if (word == line_keys || word == line_wrong) {
            std::string script = rest_after(line, 1);
            std::string why;
            // The script is only checked here; its raw text is kept, not the parsed result. An
            // empty parse with no reason given is reported as an empty script.
            if (parse_key_script(script, &why).empty()) return r.fail(i, why.empty() ? "an empty key script" : why);
            std::string& keys = word == line_keys ? out->keys : out->wrong_keys;
            // Several keys lines, or several wrong lines, are joined in file order with one space
            // between them.
            if (!keys.empty()) keys += ' ';
            keys += script;
        } else if (word == line_character) {
            int c = 0, x = 0, y = 0;
            if (w.size() != 4 || !number_of(w[1], &c) || !number_of(w[2], &x) || !number_of(w[3], &y))
                return r.fail(i, "character needs its number (1-3) and the cell x y of its upper half");
            if (c < 1 || c > level::character_count) return r.fail(i, "characters are numbered 1 to 3");
            // absent_start marks a character not placed yet, so each number may start only once.
            if (out->starts[c - 1][0] != absent_start) return r.fail(i, "character " + w[1] + " starts twice");
            // The character is two cells tall, so both the given cell and the one below must lie
            // in the grid.
            if (!inside(x, y) || !inside(x, y + 1)) return r.fail(i, "the character is off the grid");
            // Start positions are stored in pixels, not cells.
            out->starts[c - 1][0] = x * level::cell_px;
            out->starts[c - 1][1] = y * level::cell_px;
            have_character = true;
        } else {
            const object_kind* kind = nullptr;
            for (const object_kind& k : object_kinds)
                if (key == k.word) kind = &k;
            if (!kind) return r.fail(i, "unknown word \"" + key + "\"");
            int32_t decoration_kind = 0;
            // Dropping the kind word leaves x and y at w[1] and w[2], and fields from w[3], as on
            // every other object line.
            if (kind->kind == level::kind_first_decoration) {
                if (w.size() < 2 || !decoration_kind_of(w[1], &decoration_kind))
                    return r.fail(i, "decoration needs its kind (0xc8 to 0x1ff, not the Nim terminal 0x130) before its cell");
                w.erase(w.begin() + 1);
            }
            int x = 0, y = 0;
            if (w.size() < 3 || !number_of(w[1], &x) || !number_of(w[2], &y))
                return r.fail(i, key + " needs its cell x y");
            // Checked before the increment, so object_count stays below max_objects.
            if (out->object_count == level::max_objects - 1) return r.fail(i, "more than 255 objects");
            if (kind->group < last_group)
                return r.fail(i, std::string(group_names[kind->group]) + " after " + group_names[last_group] +
                                     ": objects go blocks, machines, statics, decorations");
            last_group = kind->group;
            // Both the top-left and bottom-right cells of the footprint must lie in the grid.
            if (!inside(x, y) || !inside(x + kind->cells_w - 1, y + kind->cells_h - 1))
                return r.fail(i, key + " at " + w[1] + " " + w[2] + " is off the grid");
            int index = ++out->object_count;
            level::level_object& o = out->objects[index];
            fill_object(o, *kind, x, y);
            // Every field but a list is given once on its line.
            std::vector<std::string> given;
            auto given_before = [&given](const std::string& name) {
                if (std::find(given.begin(), given.end(), name) != given.end()) return true;
                given.push_back(name);
                return false;
            };
            auto second_time = [&key](const std::string& field, const std::string& name) {
                return "\"" + field + "\" gives " + name + " a second time: " + key + " takes one " + name;
            };
            // Decorations take text values through set_decoration_field instead of the numeric
            // field tables.
            if (decoration_kind != 0) {
                o.kind = decoration_kind;
                // -1 marks "no picture yet"; the picture field replaces it, and the check after
                // the loop needs it.
                o.deco_params[3] = -1;
                for (size_t f = 3; f < w.size(); f++) {
                    const size_t eq = w[f].find('=');
                    std::string why = "\"" + w[f] + "\" is not a field=value";
                    if (eq == std::string::npos) return r.fail(i, why);
                    const std::string name = w[f].substr(0, eq);
                    if (given_before(name)) return r.fail(i, second_time(w[f], name));
                    if (!set_decoration_field(o, name, w[f].substr(eq + 1), &why)) return r.fail(i, why);
                }
                if (o.deco_params[3] < 0) return r.fail(i, "decoration needs picture=NAME");
                // Checks the cell of the picture's last pixel, using the size the decoration's
                // fields leave.
                if (!inside((o.px_x + o.width - 1) / level::cell_px, (o.px_y + o.height - 1) / level::cell_px))
                    return r.fail(i, "the decoration's picture reaches off the grid");
                // The generic field loop below is not run for a decoration.
                continue;
            }
            for (size_t f = 3; f < w.size(); f++) {
                size_t eq = w[f].find('=');
                // Without '=' this takes the whole word; the next check then rejects it.
                std::string name = w[f].substr(0, eq);
                int value = 0;
                if (eq == std::string::npos || !number_of(w[f].substr(eq + 1), &value))
                    return r.fail(i, "\"" + w[f] + "\" is not a field=number");
                // Uses the current kind, which earlier fields on the same line can change: after
                // open=1 the object is an open shooter, so fast is no longer its field, and a
                // shooter cannot be both.
                const object_field* field = field_of(o.kind, name);
                const std::string quoted = "\"" + w[f] + "\"";
                if (!field) return r.fail(i, quoted + " is not a field of " + key + ": " + fields_of(o.kind));
                // List fields such as target and offer may repeat; every other field may be given
                // once.
                if (!field->list && given_before(name)) return r.fail(i, second_time(w[f], name));
                // A link's value is an object index, checked against the objects after all lines
                // are read.
                if (field->link == link_none && (value < field->lo || value > field->hi))
                    return r.fail(i, quoted + " is out of range: " + name + " takes " + std::to_string(field->lo) +
                                         " to " + std::to_string(field->hi));
                // fits runs before set, so a refused value changes nothing. For target it refuses
                // a 21st entry, because set counts each target before any join.
                if (field->fits && !field->fits(o, value)) return r.fail(i, quoted + " is refused: " + field->misfit);
                if (field->set) field->set(o, value);
                // The holder's kind is read after set, so a field that changes the kind counts
                // with the new one.
                if (field->link != link_none)
                    links.push_back({i, index, value, field->link == link_own_kind ? o.kind : field->link, field});
            }
        }
    }
    size_t last = r.lines.empty() ? 0 : r.lines.size() - 1;
    if (!have_map) return r.fail(last, "the level has no map");
    if (!have_character) return r.fail(last, "the level has no character");
    for (const pending_link& l : links) {
        // Only indices 1 to object_count name an object.
        const bool named = l.target >= 1 && l.target <= out->object_count;
        if (!named || (l.kind != link_any && out->objects[l.target].kind != l.kind))
            return r.fail(l.line, std::string(l.field->name) + "=" + std::to_string(l.target) +
                                      " names no object of the kind it needs");
        // Joins run in file order, so target slots fill in the order the fields name them.
        l.field->join(out->objects[l.object], l.target);
    }
    // What a link may name can depend on the other links (a gate's sources).
    for (const pending_link& l : links) {
        const level::level_object& to = out->objects[l.target];
        // Gets the holder, its index and the named object; a field without refuses accepts any
        // object that passed the first pass.
        const char* why = l.field->refuses ? l.field->refuses(out->objects[l.object], l.object, to) : nullptr;
        if (why)
            return r.fail(l.line, std::string(l.field->name) + "=" + std::to_string(l.target) + " names the " +
                                      word_of(to.kind) + " at " + std::to_string(to.cell_x) + " " +
                                      std::to_string(to.cell_y) + why);
    }
    // A title is required in both en and cz; hints are optional.
    for (int lang = 0; lang < 2; lang++)
        if (out->title[lang].empty()) return r.fail(last, std::string("the level has no title in ") + (lang ? "cz" : "en"));
    // The wrong key script is optional, the keys script is not.
    if (out->keys.empty()) return r.fail(last, "the level has no key script");
    return true;
}

// Each meaningful line has two words; a later line repeating a word replaces the earlier value.
bool parse_episode_text(const source_file& file, episode_source* out, std::string* error)
{
    line_reader r{file, split_lines(file.text), error};
    *out = episode_source{};
    for (size_t i = 0; i < r.lines.size(); i++) {
        if (blank_or_comment(r.lines[i])) continue;
        std::vector<std::string> w = words_of(r.lines[i]);
        int n = 0;
        if (w.size() == 2 && w[0] == episode_word_names[episode_levels]) {
            // A folder name with '/', '\' or '.' is refused, so it stays one plain name.
            if (w[1].find_first_of("/\\.") != std::string::npos) return r.fail(i, "expected \"levels\" and a folder name");
            out->level_folder = w[1];
            continue;
        }
        if (w.size() != 2 || !number_of(w[1], &n)) return r.fail(i, "expected a word and a number");
        if (w[0] == episode_word_names[episode_number] && n >= 1 && n <= 9999)
            out->number = n;
        else if (w[0] == episode_word_names[episode_environment] && n >= 1 && n <= 8)
            out->environment = n;
        else
            return r.fail(i, "expected \"episode 1..9999\", \"environment 1..8\" or \"levels FOLDER\"");
    }
    size_t last = r.lines.empty() ? 0 : r.lines.size() - 1;
    // Zero means not given, because out was cleared; the levels folder is optional.
    if (out->number == 0 || out->environment == 0) return r.fail(last, "the episode needs its number and environment");
    return true;
}

text_form_words text_form_keywords()
{
    text_form_words words;
    // Episode words come first, then level words, object words, and all field names; a field name
    // found in several tables appears more than once.
    words.lines.assign(std::begin(episode_word_names), std::end(episode_word_names));
    words.lines.insert(words.lines.end(), std::begin(line_word_names), std::end(line_word_names));
    for (const object_kind& k : object_kinds) words.lines.push_back(k.word);
    for (std::span<const object_field> table : field_tables())
        for (const object_field& f : table) words.fields.push_back(f.name);
    for (const std::string& name : decoration_field_names()) words.fields.push_back(name);
    return words;
}

bool utf8_to_cp1250(const std::string& utf8, std::string* out)
{
    out->clear();
    // Reads UTF-8 sequences of one to three bytes; four-byte lead bytes and stray continuation
    // bytes fall to the failing branch.
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        uint32_t cp = 0;
        int extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else {
            return false;
        }
        // All continuation bytes must lie inside the string.
        if (extra > 0 && i + extra >= utf8.size()) return false;
        for (int k = 1; k <= extra; k++) {
            unsigned char n = static_cast<unsigned char>(utf8[i + k]);
            if ((n & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
            cp = (cp << 6) | (n & 0x3F);
        }
        i += 1 + extra;
        if (cp < 0x80) {
            // Control characters, tab among them, are refused; other ASCII passes unchanged.
            if (cp < 0x20) return false;
            out->push_back(static_cast<char>(cp));
            continue;
        }
        int byte = -1;
        // Searches the upper half of the code page for the byte that maps to cp, taking the lowest
        // match.
        for (int b = 0x80; b < 0x100 && byte < 0; b++)
            if (sys::cp1250_to_unicode(static_cast<uint8_t>(b)) == cp) byte = b;
        if (byte < 0) return false;
        out->push_back(static_cast<char>(byte));
    }
    // On failure out keeps the bytes converted before the bad character.
    return true;
}

}  // namespace mkdata
