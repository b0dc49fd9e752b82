/*
 * Holds the login screen's fixed texts as English and Czech pairs, picked by files::language
 * through pair::of. The three texts containing %s are passed to text_with_name, which fills in the
 * current user name; the rest are copied unchanged.
 */
#pragma once
// The login screen's texts (code page 1250), English and Czech.

namespace screens::login_texts {

struct pair {
    const char* en;
    const char* cz;
    // Language 1 gives Czech; any other value gives English.
    const char* of(int language) const { return language == 1 ? cz : en; }
};

// The quoted key names are part of the texts.
inline constexpr pair corrupt_1{"User accounts file is corrupted!", "Soubor \xFA\xE8t\xF9 u\x9Eivatel\xF9 je po\x9Akozen!"};
inline constexpr pair corrupt_2{"To fix this problem, reinstall the game.",
                                "Probl\xE9m vy\xF8" "e\x9A\xEDte novou instalac\xED hry."};
inline constexpr pair prompt{"Insert (or create) your username (i.e. password)",
                             "Zadej (nebo vytvo\xF8) svoje u\x9Eivatelsk\xE9 jm\xE9no (tj. heslo)"};
inline constexpr pair current_user{"Currently logged on username is %s",
                                   "Aktu\xE1ln\xEC p\xF8ihl\xE1\x9A" "en\xFD u\x9Eivatel je %s"};
inline constexpr pair default_box{"Load as default at the start of the game",
                                  "Defaultn\xEC nahr\xE1vat p\xF8i spu\x9At\xECn\xED hry"};
// The minimum stated here matches min_name in the login screen.
inline constexpr pair too_short{"Username is too short! Insert min 5 characters.",
                                "Jm\xE9no je p\xF8\xEDli\x9A kr\xE1tk\xE9! Zadej minim\xE1ln\xEC 5 znak\xF9."};
inline constexpr pair create_question{"Create new account?", "Vytvo\xF8it nov\xFD \xFA\xE8" "et?"};
// answer_create_prompt accepts either Y or A whichever language is shown. Backspace cancels the
// prompt, and Esc is taken by take_leave.
inline constexpr pair create_yes{"Yes - Press key \"Y\"", "Ano - Stiskni kl\xE1vesu \"A\""};
inline constexpr pair create_no{"No - Press key \"Backspace\"", "Ne - Stiskni kl\xE1vesu \"Backspace\""};
inline constexpr pair create_exit{"Exit - Press key \"Esc\"", "Odchod - Stiskni kl\xE1vesu \"Esc\""};
inline constexpr pair loaded{"User data successfully loaded!",
                             "U\x9Eivatelsk\xE1 data \xFAsp\xEC\x9An\xEC nahr\xE1na!"};
inline constexpr pair created{"User account successfully created!",
                              "U\x9Eivatelsk\xFD \xFA\xE8" "et \xFAsp\xEC\x9An\xEC vytvo\xF8" "en!"};
inline constexpr pair default_set{"User account %s has been set as default!",
                                  "U\x9Eivatelsk\xFD \xFA\xE8" "et %s byl nastaven jako defaultn\xED!"};
inline constexpr pair default_cancelled{"User account %s has been canceled as default!",
                                        "U\x9Eivatelsk\xFD \xFA\xE8" "et %s byl zru\x9A" "en jako defaultn\xED!"};

}  // namespace screens::login_texts
