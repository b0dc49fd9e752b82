/*
 * Builds the three texts of the game data (a book chapter, a scrolling story and episode 1's help
 * for its ten levels) in English or Czech, each as lines ended by CR LF. Language 1 chooses Czech
 * and any other value English. The book and help texts hold their Czech letters as code page 1250
 * bytes already, while the story is written in UTF-8 and converted line by line as it is built.
 * text_files pairs each stored path with its language code and the function that builds its text.
 */
#include "tools/mkdata/book_texts.h"

#include "tools/mkdata/level_compiler.h"

namespace mkdata {

namespace {

// Czech letters in code page 1250.
#define CZ_a "\xE1"
#define CZ_e "\xE9"
#define CZ_ee "\xEC"
#define CZ_i "\xED"
#define CZ_r "\xF8"
#define CZ_s "\x9A"
#define CZ_y "\xFD"
#define CZ_u "\xF9"

// The lines are broken by hand: a page holds about 44 characters of the book
// font between its margin and the fold.
const char* const english_book[] = {
    "#Episode 1",
    "The valley lay quiet under the morning mist.",
    "Three friends set out to find the way",
    "home, each with a skill of their own:",
    "the red one climbs, the blue one pushes",
    "and the green one is never hurt by a fall.",
    "",
    "<I>001",
    "", "", "", "", "", "", "",
    "Every level is a puzzle. Bring all three",
    "to the exit, and collect every gem on",
    "the way.",
    "##",
};

// The bytes are given directly in code page 1250 because book_text appends these lines
// unconverted; a UTF-8 literal here would be stored as its UTF-8 bytes.
const char* const czech_book[] = {
    "#Epizoda 1",
    "\xDA" "dol" CZ_i " le" "\x9E" "elo tich" CZ_e " pod rann" CZ_i " mlhou.",
    "T" CZ_r "i p" CZ_r CZ_a "tel" CZ_e " se vydali hledat cestu dom" CZ_u ".",
    "",
    "<I>001",
    "", "", "", "", "", "", "",
    "Ka" "\x9E" "d" CZ_y " level je h" "\xE1" "danka. Dove" "\xEF" "te v" CZ_s "echny",
    "k v" CZ_y "chodu a seberte cestou v" CZ_s "echny",
    "drahokamy.",
    "##",
};

// Exactly ten titles, read as titles[level] for level 0..9 by help_text, so both arrays must keep
// the length of its loop.
const char* const english_titles[10] = {"First Steps", "The Ladder", "Push On",   "Falling Stones", "Three Together",
                                        "Keys and Doors", "The Lift", "Deep Water", "Crumbling Ground", "Home"};
const char* const czech_titles[10] = {"Prvn" CZ_i " kroky", "\x8E" "eb" CZ_r CZ_i "k", "Tla" "\xE8" "it",
                                      "Pad" "\xE1" "j" CZ_i "c" CZ_i " kameny", "T" CZ_r "i spolu",
                                      "Kl" CZ_i "\xE8" "e a dve" CZ_r "e", "V" CZ_y "tah", "Hlubok" CZ_a " voda",
                                      "Drol" CZ_i "c" CZ_i " se zem" CZ_ee, "Domov"};

// The story of the scrolling text. '^' marks a heading; the first line is
// one anyway, since the stored file's first byte becomes '^'.
const char* const english_story[] = {
    "The story of the valley",
    "",
    "Long ago the valley of Lumarindale was a busy place:",
    "lifts rose along the cliffs, bridges crossed the gorges",
    "and the river turned a hundred wheels.",
    "",
    "Then the fog came, and the people left one by one.",
    "Only three friends stayed behind.",
    "",
    "^The three friends",
    "",
    "The red one climbs where nobody else can.",
    "The blue one pushes blocks that would stop a horse.",
    "The green one falls from any height unhurt.",
    "",
    "Alone none of them can reach the way home.",
    "Together they can open every door of the valley.",
    "",
    "^How to play",
    "",
    "Collect every gem of a level and bring all three",
    "to the exit. Tab chooses who moves, F1 shows help,",
    "F5 to F8 keep a position and F9 to F12 bring it back.",
    "",
    "^Sample data",
    "",
    "The pictures, sounds, music and levels of this",
    "installation were made by its generator.",
    "",
    "Good luck!",
};

// Unlike czech_book this is plain UTF-8: scroll_text passes every story line through
// utf8_to_cp1250 before storing it.
const char* const czech_story[] = {
    "Příběh údolí",
    "",
    "Kdysi bývalo údolí Lumarindale rušným místem:",
    "po útesech stoupaly výtahy, přes rokle vedly mosty",
    "a řeka poháněla stovku kol.",
    "",
    "Pak přišla mlha a lidé jeden po druhém odešli.",
    "Zůstali jen tři přátelé.",
    "",
    "^Tři přátelé",
    "",
    "Červený vyšplhá tam, kam nikdo jiný.",
    "Modrý odtlačí kameny, které by zastavily koně.",
    "Zelený spadne z jakékoli výšky bez úhony.",
    "",
    "Sám se žádný z nich domů nedostane.",
    "Společně otevřou každé dveře údolí.",
    "",
    "^Jak hrát",
    "",
    "Seberte v levelu všechny drahokamy a doveďte všechny tři",
    "k východu. Tab vybírá postavu, F1 ukáže nápovědu,",
    "F5 až F8 uloží pozici a F9 až F12 ji vrátí.",
    "",
    "^Ukázková data",
    "",
    "Obrázky, zvuky, hudbu a levely této instalace",
    "vytvořil jejich generátor.",
    "",
    "Hodně štěstí!",
};

// Appends CR LF after every entry, the last one too, so an empty entry becomes a blank line and
// the closing "##" still ends with CR LF.
template <size_t N>
std::string lines_of(const char* const (&lines)[N])
{
    std::string text;
    for (const char* l : lines) text += std::string(l) + "\r\n";
    return text;
}

}  // namespace

// Any language other than 1, including out-of-range values, gives the English book.
std::string book_text(int language) { return language == 1 ? lines_of(czech_book) : lines_of(english_book); }

// The result is "^", then each converted line with CR LF, then a bare "#" with no line end after
// it; so "The story of the valley" is stored as "^The story of the valley\r\n" and the first line
// reads as a heading.
std::string scroll_text(int language)
{
    // The story is written in UTF-8 here; the file holds code page 1250.
    auto stored_lines = [](const auto& lines) {
        std::string text = "^";  // the key start's place
        for (const char* line : lines) {
            std::string stored;
            utf8_to_cp1250(line, &stored);
            text += stored + "\r\n";
        }
        return text + "#";
    };
    return language == 1 ? stored_lines(czech_story) : stored_lines(english_story);
}

// Each level gives a header line and two hint lines; for level 3 in English the header is
// "#03Falling Stones". The "#0" prefix plus one digit holds only while the loop stays below 10.
std::string help_text(int language)
{
    std::string text = "/";  // the key start's place
    const char* const* titles = language == 1 ? czech_titles : english_titles;
    for (int level = 0; level < 10; ++level) {
        text += "#0" + std::to_string(level) + titles[level] + "\r\n";
        text += language == 1 ? "Dove" "\xEF" "te v" CZ_s "echny k v" CZ_y "chodu.\r\n" : "Bring everyone to the exit.\r\n";
        text += language == 1 ? "Tab vyb" CZ_i "r" CZ_a " postavu.\r\n" : "Tab chooses the character.\r\n";
    }
    return text;
}

// The list is built once, on the first call, and lives for the rest of the program, so the
// returned reference stays valid. Each text's English and Czech files share one builder and differ
// in the language code.
const std::vector<text_file>& text_files()
{
    static const std::vector<text_file> list = {
        {"data\\opdata\\stdpqy.vkd", 0, book_text},
        {"data\\opdata\\stdpqx.vkd", 1, book_text},
        {"data\\opdata\\stdqqy.vkd", 0, scroll_text},
        {"data\\opdata\\stdqqx.vkd", 1, scroll_text},
        {"data\\episodes\\ep_0001\\hne.vkd", 0, help_text},
        {"data\\episodes\\ep_0001\\hnc.vkd", 1, help_text},
    };
    return list;
}

}  // namespace mkdata
