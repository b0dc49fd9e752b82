// The README's "How to play" section: a new player follows it word for word,
// so every label it quotes must be one the game shows (the sample main menu,
// the login screen), and it must name the keys the game takes in a level.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/mkdata/level_compiler.h"
#include "tools/mkdata/pictures.h"
#include "screens/login_texts.h"

namespace {

std::string how_to_play_section()
{
    std::ifstream in(README_PATH);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    const size_t start = text.find("## How to play");
    if (start == std::string::npos) return {};
    const size_t end = text.find("\n## ", start + 1);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Every text the game shows that the section may quote.
std::vector<std::string> game_labels()
{
    std::vector<std::string> labels;
    for (const auto& item : mkdata::main_menu_texts) {
        labels.push_back(item.en);
        labels.push_back(item.cz);
    }
    namespace lt = screens::login_texts;
    for (const lt::pair* p : {&lt::prompt, &lt::default_box, &lt::create_question, &lt::create_yes,
                              &lt::create_no, &lt::create_exit}) {
        labels.push_back(mkdata::utf8_of_cp1250(p->en, std::strlen(p->en)));
        labels.push_back(mkdata::utf8_of_cp1250(p->cz, std::strlen(p->cz)));
    }
    return labels;
}

TEST(ReadmeHowToPlay, QuotesOnlyTheGamesOwnLabels)
{
    const std::string section = how_to_play_section();
    ASSERT_FALSE(section.empty()) << "README.md has no \"## How to play\" section";
    const std::vector<std::string> labels = game_labels();
    int quoted = 0;
    for (size_t open = section.find('"'); open != std::string::npos; open = section.find('"', open + 1)) {
        const size_t close = section.find('"', open + 1);
        ASSERT_NE(close, std::string::npos) << "an unclosed quote in the section";
        // A quote may wrap onto the next line of the README.
        std::string quote;
        for (char c : section.substr(open + 1, close - open - 1)) {
            if (c == '\n') c = ' ';
            if (c == ' ' && !quote.empty() && quote.back() == ' ') continue;
            quote += c;
        }
        bool found = false;
        for (const std::string& label : labels) found = found || label == quote;
        EXPECT_TRUE(found) << "README quotes \"" << quote << "\", which the game does not show";
        ++quoted;
        open = close;
    }
    EXPECT_GE(quoted, 4);
}

TEST(ReadmeHowToPlay, NamesTheKeysOfALevel)
{
    const std::string section = how_to_play_section();
    for (const char* key : {"arrows", "Tab", "Enter", "Space", "Ctrl", "F1", "F2", "F5", "F8", "F9", "F12", "| U |",
                            "Esc", "Backspace", "right button", "Pause", "Alt+F4"})
        EXPECT_NE(section.find(key), std::string::npos) << "README's How to play does not name " << key;
}

}  // namespace
