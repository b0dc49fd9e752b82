/*
 * Turns a key script into the list of key steps to replay. parse_key_script splits the text into
 * tokens, strips a *N repeat and hands each word to one_step. one_step tries an explicit KEYS:N
 * step first, then the fixed move table, then a fallN token. Any token not understood makes the
 * whole result empty, and key_script_frames adds up the frames of the parsed steps.
 */
#include "tools/mkdata/key_script.h"

#include <cctype>
#include <cstdlib>

#include "platform/system/system.h"

namespace mkdata {

namespace {

struct move_word {
    const char* word;
    std::vector<int> keys;
    int frames;
};

// Frames per move, from the character's move table.
const std::vector<move_word>& move_words()
{
    // Built once on first use. Lookup is by exact string, so "TA" never matches "TAB".
    static const std::vector<move_word> words = {
        {"R", {sys::vk_right}, 30},
        {"L", {sys::vk_left}, 30},
        {"R^", {sys::vk_right}, 58},
        {"L^", {sys::vk_left}, 58},
        {"R^^", {sys::vk_right, sys::vk_up}, 100},
        {"L^^", {sys::vk_left, sys::vk_up}, 100},
        {"Rv", {sys::vk_right}, 40},
        {"Lv", {sys::vk_left}, 40},
        {"Rvv", {sys::vk_right}, 69},
        {"Lvv", {sys::vk_left}, 69},
        {"Rvvv", {sys::vk_right}, 90},
        {"Lvvv", {sys::vk_left}, 90},
        {"U", {sys::vk_up}, 40},
        {"D", {sys::vk_down}, 50},
        {"U>", {sys::vk_up}, 100},
        {"U<", {sys::vk_up}, 100},
        {"TA", {sys::vk_return}, 140},
        {"TB", {sys::vk_return}, 200},
        {"TAB", {sys::vk_tab}, 1},
        {"C1", {'1'}, 1},
        {"C2", {'2'}, 1},
        {"C3", {'3'}, 1},
    };
    return words;
}

bool key_name(const std::string& name, int* key)
{
    static const struct {
        const char* name;
        int key;
    } names[] = {{"R", sys::vk_right}, {"L", sys::vk_left},   {"U", sys::vk_up},   {"D", sys::vk_down},
                 {"Enter", sys::vk_return}, {"Space", sys::vk_space}, {"Tab", sys::vk_tab}, {"1", '1'},
                 {"2", '2'},          {"3", '3'}};
    for (const auto& n : names)
        if (name == n.name) {
            *key = n.key;
            return true;
        }
    return false;
}

// A whole positive number, at most a million.
bool count_of(const std::string& text, int* n)
{
    // More than seven characters is refused before atoi, so the value read always fits in an int;
    // "0" and "1000001" then fail the range test.
    if (text.empty() || text.size() > 7) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    *n = std::atoi(text.c_str());
    return *n > 0 && *n <= 1000000;
}

bool raw_step(const std::string& token, key_step* step)
{
    // Called only when the token has a colon. "R+U:100" gives 100 frames with the keys R and U,
    // and "-:20" gives 20 frames with no keys.
    size_t colon = token.find(':');
    if (!count_of(token.substr(colon + 1), &step->frames)) return false;
    std::string keys = token.substr(0, colon);
    if (keys == "-") return true;
    size_t start = 0;
    while (true) {
        size_t plus = keys.find('+', start);
        int key = 0;
        // An empty name before, between or after the '+' signs, as in "R+", fails the lookup and
        // so the whole step.
        if (!key_name(keys.substr(start, plus == std::string::npos ? std::string::npos : plus - start), &key))
            return false;
        step->keys.push_back(key);
        if (plus == std::string::npos) return true;
        start = plus + 1;
    }
}

bool one_step(const std::string& token, key_step* step)
{
    // The colon test comes first, so a raw step never reaches the move table.
    if (token.find(':') != std::string::npos) return raw_step(token, step);
    for (const move_word& w : move_words())
        if (token == w.word) {
            step->keys = w.keys;
            step->frames = w.frames;
            return true;
        }
    int cells = 0;
    // rfind from position 0 tests only the prefix. "fall3" gives 6 × 3 + 47 = 65 frames with no
    // keys, and at most 35 cells are accepted.
    if (token.rfind("fall", 0) == 0 && count_of(token.substr(4), &cells) && cells < 36) {
        step->frames = 6 * cells + 47;
        return true;
    }
    return false;
}

}  // namespace

std::vector<key_step> parse_key_script(const std::string& text, std::string* error)
{
    std::vector<key_step> steps;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == ',')) i++;
        size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != ',') end++;
        if (end == i) break;
        std::string token = text.substr(i, end - i);
        i = end;

        int times = 1;
        std::string word = token;
        // The last '*' splits off the repeat, so "R*3" gives three 30-frame steps. A missing word,
        // as in "*3", or a count over 1000 leaves word empty, and the token fails below.
        size_t star = token.rfind('*');
        if (star != std::string::npos) {
            word = token.substr(0, star);
            if (!count_of(token.substr(star + 1), &times) || times > 1000) word.clear();
        }
        key_step step;
        if (word.empty() || !one_step(word, &step)) {
            // The message quotes the whole token, repeat included.
            if (error) *error = "key script: \"" + token + "\" is not a move";
            return {};
        }
        for (int k = 0; k < times; k++) steps.push_back(step);
    }
    return steps;
}

int key_script_frames(const std::vector<key_step>& steps)
{
    int total = 0;
    for (const key_step& s : steps) total += s.frames;
    return total;
}

}  // namespace mkdata
