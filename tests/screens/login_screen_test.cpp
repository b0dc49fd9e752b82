/*
 * Drives the login screen one frame at a time through the recording back end, then checks its
 * state variables, drawn texts and played sound slots. Each test starts after first_start(2) with
 * one frame already run on entry. key() spreads a press and its release over two calls of
 * login_screen, so input that acts on a press is seen exactly once. name_line redraws a single
 * frame and picks out the text drawn with the 100-high font, which is where the typed name and its
 * cursor appear. The tests cover name length, held keys, creating and loading accounts, the
 * default-account box, a corrupt accounts file and a full one.
 */
#include "screens/login_screen.h"

#include <gtest/gtest.h>

#include "core/screen_state.h"
#include "files/accounts.h"
#include "tests/screens/screen_fixture.h"

namespace {

using namespace screens;

class LoginScreenTest : public test_support::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        first_start(2);
        enter();
    }
    // Setting state_entered before the call makes login_screen run its entry path. Tests call this
    // again to begin a fresh visit.
    static void enter()
    {
        shell::game_state = shell::state_login;
        shell::state_entered = 1;
        login_screen();
    }
    // One press and release of a key, a frame each.
    static void key(int vk)
    {
        sys::record_window::set_key(vk, true);
        login_screen();
        sys::record_window::set_key(vk, false);
        login_screen();
    }
    // Each character is sent as its own key code, so names use upper-case letters and plain
    // digits. These match the codes the screen accepts.
    static void type(const char* keys)
    {
        for (const char* k = keys; *k; k++) key(*k);
    }
    static std::string name_line()
    {
        record::clear();
        login_screen();
        for (const std::string& t : texts())
            if (record::find("gfx.font_draw face=ZELFONT_01 height=100").find("text=" + t) != std::string::npos) return t;
        return "<none>";
    }
};

// Three letters and Return show the too-short message, and a fourth character clears it. At ten
// characters the underscore cursor goes away and an eleventh key is dropped. Backspace turns
// "ABC456789X" into "ABC456789_".
TEST_F(LoginScreenTest, TooShortUntilTheFifthCharacterAndTheEleventhKeyIsIgnored)
{
    type("ABC");
    key(sys::vk_return);
    EXPECT_EQ(login_too_short_shown, 1);
    EXPECT_EQ(texts().back(), "Username is too short! Insert min 5 characters.");
    type("4");
    EXPECT_EQ(login_too_short_shown, 0);
    EXPECT_EQ(name_line(), "ABC4_");
    // Keys between the digits and the letters, and lower-case codes, type nothing.
    for (int k : {0x3A, 0x3F, 0x40, 0x5B, 0x61}) key(k);
    EXPECT_EQ(name_line(), "ABC4_");
    type("56789X");
    EXPECT_EQ(username_length, 10);
    EXPECT_EQ(name_line(), "ABC456789X") << "no cursor at ten characters";
    type("Q");
    EXPECT_STREQ(username_input, "ABC456789X");
    key(sys::vk_back);
    EXPECT_EQ(name_line(), "ABC456789_");
}

// Two keys that go down in the same frame type in key-code order, '1' (0x31) before 'Z' (0x5A),
// and only once while held. Slot 8 plays once per character. Input stays latched until every
// watched key is up.
TEST_F(LoginScreenTest, KeysHeldTogetherTypeInKeyCodeOrderOncePerPress)
{
    sys::record_window::set_key('Z', true);
    sys::record_window::set_key('1', true);
    login_screen();
    login_screen();
    login_screen();
    EXPECT_STREQ(username_input, "1Z");
    EXPECT_EQ(plays(8), 2);
    sys::record_window::set_key('Z', false);
    login_screen();
    EXPECT_STREQ(username_input, "1Z") << "still latched while a watched key is down";
    sys::record_window::set_key('1', false);
    login_screen();
    key('2');
    EXPECT_STREQ(username_input, "1Z2");
}

// A name with no account opens the create prompt instead of logging in. While the prompt shows,
// Backspace closes it without erasing anything, and 'Y' creates the account and logs in with it.
TEST_F(LoginScreenTest, NewNameOffersAnAccountBackspaceKeepsTheNameYesCreatesIt)
{
    type("NEWBIE");
    key(sys::vk_return);
    EXPECT_EQ(login_create_prompt, 1);
    EXPECT_FALSE(files::logged_in);
    std::vector<std::string> shown = texts();
    ASSERT_GE(shown.size(), 4u);
    // The Yes line is third from the end of the drawn texts, which is why at least four texts are
    // required.
    EXPECT_EQ(shown[shown.size() - 3], "Yes - Press key \"Y\"");
    // Typing is closed while the prompt shows.
    type("Q");
    EXPECT_STREQ(username_input, "NEWBIE");
    key(sys::vk_back);
    EXPECT_EQ(login_create_prompt, 0);
    EXPECT_STREQ(username_input, "NEWBIE");
    key(sys::vk_return);
    EXPECT_EQ(login_create_prompt, 1);
    record::clear();
    key('Y');
    EXPECT_EQ(login_created_shown, 1);
    EXPECT_EQ(plays(34), 1);
    EXPECT_TRUE(files::logged_in);
    EXPECT_STREQ(files::current_username, "NEWBIE");
    EXPECT_EQ(files::account_count, 1);
    // The message stays for 75 frames, taking no input, then the menu comes.
    sys::record_window::set_key(sys::vk_escape, true);
    // The press and release of 'Y' were frames 1 and 2, so this loop brings the count to 75 frames
    // on the login state while Escape is held. The 76th frame enters the main menu.
    for (int f = 2; f < 75; f++) login_screen();
    EXPECT_EQ(shell::game_state, shell::state_login);
    login_screen();
    EXPECT_EQ(shell::game_state, shell::state_main_menu);
    EXPECT_EQ(shell::state_entered, 1u);
    sys::record_window::set_key(sys::vk_escape, false);
}

TEST_F(LoginScreenTest, CzechPromptTakesTheLetterA)
{
    // In Czech the prompt is answered with 'A'. The language is set back to 0 at the end of the
    // test.
    files::language = 1;
    type("NOVAK1");
    key(sys::vk_return);
    std::vector<std::string> shown = texts();
    EXPECT_EQ(shown[shown.size() - 4], "Vytvořit nový účet?");
    EXPECT_EQ(shown[shown.size() - 3], "Ano - Stiskni klávesu \"A\"");
    key('A');
    EXPECT_EQ(login_created_shown, 1);
    EXPECT_EQ(texts().back(), "Uživatelský účet úspěšně vytvořen!");
    files::language = 0;
}

TEST_F(LoginScreenTest, ExistingAccountIsLoaded)
{
    ASSERT_TRUE(create("OLDHAND"));
    // The account is created, then logged out and the screen entered again, so Return finds the
    // name on file and loads it.
    files::log_out();
    enter();
    type("OLDHAND");
    record::clear();
    key(sys::vk_return);
    EXPECT_EQ(login_loaded_shown, 1);
    EXPECT_EQ(login_create_prompt, 0);
    // Only Return's two frames are logged: slots 34 and 8 play once each, and no create prompt
    // appears. As after creation, the switch to the menu comes on the 76th frame.
    EXPECT_EQ(plays(34), 1);
    EXPECT_EQ(plays(8), 1);
    EXPECT_TRUE(files::logged_in);
    EXPECT_EQ(texts().back(), "User data successfully loaded!");
    for (int f = 1; f < 74; f++) login_screen();
    EXPECT_EQ(shell::game_state, shell::state_login);
    login_screen();
    EXPECT_EQ(shell::game_state, shell::state_main_menu);
}

TEST_F(LoginScreenTest, DefaultBoxTogglesTheDefaultAccountOnce)
{
    ASSERT_TRUE(create("CHAMP"));
    files::campaign_position = 7;
    enter();
    EXPECT_EQ(login_default_box, 1);
    // Entering the screen writes the campaign position 7 as ten digits at offset 66 (33 + 33) of
    // the accounts file.
    EXPECT_EQ(payload_at(read_file(files::accounts_path), 33 + 33), "0000000007") << "level saved at entry";
    // Source 1920,525,1953,558 is the empty box; 1860,525,1893,558 is the ticked one.
    EXPECT_EQ(draws_of("1920,525,1953,558"), 1) << "empty box";

    // A click outside the box is taken and does nothing.
    move_mouse(700, 330);
    press_left(true);
    login_screen();
    press_left(false);
    login_screen();
    EXPECT_EQ(login_default_changed_shown, 0);
    // After the release the latch is 0, so the click outside the box blocks nothing that follows.
    EXPECT_EQ(screens::mouse_latch, 0);

    move_mouse(625, 330);
    press_left(true);
    record::clear();
    login_screen();
    EXPECT_EQ(login_default_changed_shown, 1);
    EXPECT_TRUE(files::is_default_user());
    EXPECT_EQ(plays(1), 1);
    EXPECT_EQ(plays(34), 1);
    EXPECT_EQ(texts().back(), "User account CHAMP has been set as default!");
    // No 100-high name line is drawn in the frame that shows the change message.
    EXPECT_EQ(record::count("gfx.font_draw face=ZELFONT_01 height=100"), 0) << "no name line with this message";
    press_left(false);
    login_screen();
    press_left(true);
    login_screen();
    // A second press in the same visit leaves the default as it is.
    EXPECT_TRUE(files::is_default_user()) << "one change per visit";

    // Next visit: the box is ticked and a click cancels the default.
    press_left(false);
    enter();
    record::clear();
    login_screen();
    EXPECT_EQ(draws_of("1860,525,1893,558"), 1);
    press_left(true);
    login_screen();
    EXPECT_FALSE(files::is_default_user());
    EXPECT_EQ(texts().back(), "User account CHAMP has been canceled as default!");
}

TEST_F(LoginScreenTest, CorruptAccountsFileShowsOnlyItsTwoLinesAndLogsOut)
{
    ASSERT_TRUE(create("VICTIM"));
    files::install_stamp = 999;  // the file's header no longer matches
    record::clear();
    enter();
    EXPECT_EQ(files::accounts_file_corrupt, 1);
    EXPECT_FALSE(files::logged_in);
    EXPECT_EQ(texts(), (std::vector<std::string>{"User accounts file is corrupted!",
                                                 "To fix this problem, reinstall the game."}));
    type("ABCDE");
    key(sys::vk_return);
    EXPECT_EQ(username_length, 0);
    press_left(true);
    login_screen();
    EXPECT_EQ(shell::game_state, shell::state_login);
    shell::mouse_right_down = 1;
    login_screen();
    EXPECT_EQ(shell::game_state, shell::state_main_menu);
    EXPECT_EQ(screens::key_latch, 1);
    EXPECT_EQ(screens::mouse_latch, 1);
}

TEST_F(LoginScreenTest, RefusedCreationIsNoSuccess)
{
    // The accounts file holds its 100 accounts already.
    std::string bytes = read_file(files::accounts_path);
    // 33 + 99 * 100 bytes is the file size the screen treats as full.
    bytes.resize(33 + 99 * 100, 'x');
    write_file(files::accounts_path, bytes);
    type("ONEMORE");
    key(sys::vk_return);
    ASSERT_EQ(login_create_prompt, 1);
    record::clear();
    // Refused creation closes the prompt, plays slot 35 instead of 34, and stays on the login
    // state.
    key('Y');
    EXPECT_EQ(login_created_shown, 0);
    EXPECT_EQ(login_create_prompt, 0);
    EXPECT_FALSE(files::logged_in);
    EXPECT_EQ(plays(35), 1);
    EXPECT_EQ(plays(34), 0);
    EXPECT_EQ(shell::game_state, shell::state_login);
}

}  // namespace
