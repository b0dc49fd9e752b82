// The screens' own texts on the sample pictures: the game, started on the
// generated data with its texts measured by the sample fonts, draws each
// screen in both languages with its texts at their longest. Every text and
// every small picture the game sets over a screen's picture must lie inside
// the room the generator left for it, on plain ground, and no text may run
// into one of those pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/current_level.h"
#include "core/fonts.h"
#include "core/level_phase.h"
#include "core/program_state.h"
#include "core/screen_state.h"
#include "files/accounts.h"
#include "files/episode_scan.h"
#include "files/help_text.h"
#include "files/settings.h"
#include "files/statistics.h"
#include "platform/gfx/font_faces.h"
#include "platform/gfx/gfx_record.h"
#include "platform/record/record_log.h"
#include "screens/book_screen.h"
#include "screens/book_text.h"
#include "screens/episode_select.h"
#include "screens/level_results.h"
#include "screens/login_screen.h"
#include "tests/support/game_fixture.h"
#include "tests/support/gl_game.h"
#include "tools/mkdata/text_room.h"

namespace fs = std::filesystem;

namespace {

using mkdata::rect;

// A screen: how the game is made to draw it, what of its drawing is the
// screen's picture, and the room that picture leaves.
struct screen_row {
    const char* name;
    // Draws the screen in the language in each of its states, calling
    // look_at_frame(state) after each frame.
    void (*show)(int language);
    // Whether a draw (its texture number and source) is the screen's picture;
    // every other draw but the pointer is the game's own.
    bool (*is_picture)(int texture, const gfx::rect& source);
    std::vector<rect> (*room)();
};

// Colours that vary by no more than this over a text lie on plain ground:
// a gentle gradient passes, a line, an edge or a figure does not.
constexpr int plain_spread = 24;

struct drawn_picture {
    int texture;
    gfx::rect source;
    float x, y;
    uint32_t argb;
};

// The draws since the log was last cleared, as the recording back end logged them.
std::vector<drawn_picture> drawn_pictures()
{
    std::vector<drawn_picture> out;
    for (const std::string& l : record::lines()) {
        drawn_picture d{};
        float cx, cy, m11, m12, m21, m22, dx, dy;
        unsigned argb;
        int sprite;
        if (std::sscanf(l.c_str(),
                        "gfx.draw sprite=%d tex=%d src=%d,%d,%d,%d centre=%g,%g pos=%g,%g colour=%X xf=%g,%g,%g,%g,%g,%g",
                        &sprite, &d.texture, &d.source.left, &d.source.top, &d.source.right, &d.source.bottom, &cx, &cy,
                        &d.x, &d.y, &argb, &m11, &m12, &m21, &m22, &dx, &dy) != 17)
            continue;
        EXPECT_TRUE(m11 == 1 && m22 == 1 && m12 == 0 && m21 == 0 && dx == 0 && dy == 0) << "a scaled draw: " << l;
        d.argb = argb;
        out.push_back(d);
    }
    return out;
}

// The screen's pictures as the player sees them under the texts: each draw
// blended over the last, tinted by its colour.
struct frame_picture {
    int width = 1920, height = 1080;
    std::vector<uint8_t> rgb = std::vector<uint8_t>(static_cast<size_t>(1920) * 1080 * 3, 0);
    std::string made_of;  // what it was composed from, to compose it once
};

void compose(frame_picture* f, const std::vector<drawn_picture>& pictures)
{
    std::string made_of;
    for (const drawn_picture& d : pictures) {
        char key[96];
        std::snprintf(key, sizeof key, "%d:%d,%d,%d,%d@%g,%g#%08X;", d.texture, d.source.left, d.source.top,
                      d.source.right, d.source.bottom, d.x, d.y, d.argb);
        made_of += key;
    }
    if (made_of == f->made_of) return;
    f->made_of = made_of;
    std::fill(f->rgb.begin(), f->rgb.end(), 0);
    for (const drawn_picture& d : pictures) {
        const gfx::texture* t = gfx::record_gfx::texture_by_id(d.texture);
        ASSERT_NE(t, nullptr) << "texture " << d.texture;
        const std::vector<uint8_t>& px = *gfx::record_gfx::texture_pixels(t);
        const gfx::texture_desc size = gfx::texture_level_desc(t);
        const float tint[4] = {float(d.argb >> 16 & 255) / 255, float(d.argb >> 8 & 255) / 255, float(d.argb & 255) / 255,
                               float(d.argb >> 24) / 255};
        for (int sy = d.source.top; sy < d.source.bottom; ++sy)
            for (int sx = d.source.left; sx < d.source.right; ++sx) {
                const int x = static_cast<int>(d.x) + sx - d.source.left, y = static_cast<int>(d.y) + sy - d.source.top;
                if (x < 0 || y < 0 || x >= f->width || y >= f->height || sx < 0 || sy < 0 || sx >= size.width ||
                    sy >= size.height)
                    continue;
                const uint8_t* s = &px[(static_cast<size_t>(sy) * size.width + sx) * 4];
                const float a = s[3] / 255.0f * tint[3];
                uint8_t* o = &f->rgb[(static_cast<size_t>(y) * f->width + x) * 3];
                for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(o[c] * (1 - a) + s[2 - c] * tint[c] * a + 0.5f);
            }
    }
}

bool inside(const rect& box, const rect& room)
{
    return box.left >= room.left && box.top >= room.top && box.right <= room.right && box.bottom <= room.bottom;
}

bool overlap(const rect& a, const rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Empty when the picture is plain under the box, else how it is not.
std::string marks_under(const frame_picture& f, const rect& box)
{
    int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, f.height); ++y)
        for (int x = std::max(box.left, 0); x < std::min(box.right, f.width); ++x)
            for (int c = 0; c < 3; ++c) {
                const int v = f.rgb[(static_cast<size_t>(y) * f.width + x) * 3 + c];
                low[c] = std::min(low[c], v);
                high[c] = std::max(high[c], v);
            }
    for (int c = 0; c < 3; ++c)
        if (high[c] - low[c] > plain_spread) {
            char why[96];
            std::snprintf(why, sizeof why, "the picture under it runs from (%d, %d, %d) to (%d, %d, %d)", low[0], low[1],
                          low[2], high[0], high[1], high[2]);
            return why;
        }
    return "";
}

std::string box_text(const rect& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

const screen_row* current_row = nullptr;
int current_language = 0;
frame_picture picture;
int frames_looked_at = 0;
// What was reported in this language: a text drawn the same in many states
// is reported once, with the first of them.
std::set<std::string> reported;

void report(const std::string& where, const std::string& fault)
{
    if (reported.insert(fault).second) ADD_FAILURE() << where << fault;
}

// One frame of the current screen, as the dispatcher draws it.
void draw_frame()
{
    record::clear();
    gfx::record_gfx::clear_texts_drawn();
    test_support::gl_game::draw_frame();
}

// Checks what the frame just drawn set over its picture.
void look_at_frame(const std::string& state)
{
    ++frames_looked_at;
    const std::string where =
        std::string(current_row->name) + (current_language == 1 ? ", Czech" : ", English") + ", " + state + ": ";
    const int pointer = gfx::record_gfx::texture_id(screens::cursor_picture.texture);
    std::vector<drawn_picture> under, own;
    for (const drawn_picture& d : drawn_pictures()) {
        if (d.texture == pointer) continue;
        (current_row->is_picture(d.texture, d.source) ? under : own).push_back(d);
    }
    compose(&picture, under);
    const std::vector<rect> room = current_row->room();
    auto check = [&](const std::string& what, const rect& box) {
        if (std::none_of(room.begin(), room.end(), [&](const rect& r) { return inside(box, r); }))
            report(where, what + " at " + box_text(box) + " is not inside the room left for it");
        const std::string marks = marks_under(picture, box);
        if (!marks.empty()) report(where, what + " at " + box_text(box) + ": " + marks);
    };
    std::vector<rect> own_boxes;
    for (const drawn_picture& d : own) {
        const int x = static_cast<int>(d.x), y = static_cast<int>(d.y);
        own_boxes.push_back({x, y, x + d.source.right - d.source.left, y + d.source.bottom - d.source.top});
        check("the game's picture from " + box_text({d.source.left, d.source.top, d.source.right, d.source.bottom}),
              own_boxes.back());
    }
    const std::vector<gfx::record_gfx::text_drawn>& texts = gfx::record_gfx::texts_drawn();
    for (size_t i = 0; i < texts.size(); ++i) {
        const gfx::record_gfx::text_drawn& t = texts[i];
        if (t.box.right <= t.box.left) continue;  // an empty line
        rect box{t.box.left, t.box.top, t.box.right, t.box.bottom};
        // A shadow comes just before its text, a few units right and down:
        // the two are one text.
        if (i + 1 < texts.size() && texts[i + 1].text == t.text) {
            const gfx::rect& next = texts[i + 1].box;
            const int shift = box.left - next.left;
            if (shift > 0 && shift <= 3 && box.top - next.top == shift) {
                box = {next.left, next.top, box.right, box.bottom};
                ++i;
            }
        }
        check("\"" + t.text + "\"", box);
        for (const rect& o : own_boxes)
            if (overlap(box, o))
                report(where, "\"" + t.text + "\" at " + box_text(box) + " runs into the game's picture at " + box_text(o));
    }
}

// The widest name a player can type: ten of the widest digit or capital in
// the font of the typed name.
std::string widest_name()
{
    shell::create_main_font(100);
    gfx::font* f = shell::main_font;
    char16_t widest = u'W';
    int most = 0;
    for (char16_t c : std::u16string(u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
        const char16_t one[2] = {c, 0};
        const int w = gfx::font_measure(f, one, -1).right;
        if (w > most) {
            most = w;
            widest = c;
        }
    }
    return std::string(10, static_cast<char>(widest));
}

void log_in(const std::string& name)
{
    std::memset(files::login_name, ' ', 10);
    std::memcpy(files::login_name, name.data(), std::min<size_t>(name.size(), 10));
    files::login_name[10] = 0;
    if (!files::login_user()) files::create_user_files();
}

// --- the screens ---------------------------------------------------------------

void show_login(int)
{
    const std::string name = widest_name();
    log_in(name);
    shell::change_state(shell::state_login);
    draw_frame();
    look_at_frame("logged in, nothing typed");
    std::snprintf(screens::username_input, sizeof screens::username_input, "%s", name.c_str());
    for (int typed : {9, 10}) {
        screens::username_input[typed] = 0;
        screens::username_length = typed;
        draw_frame();
        look_at_frame(std::to_string(typed) + " characters typed");
    }
    uint8_t* messages[] = {&screens::login_too_short_shown, &screens::login_create_prompt, &screens::login_loaded_shown,
                           &screens::login_created_shown, &screens::login_default_changed_shown};
    for (uint8_t* flag : messages) {
        *flag = 1;
        draw_frame();
        look_at_frame("a message");
        if (flag == &screens::login_default_changed_shown) {
            // Set as default, then cancelled.
            files::save_default_user(files::is_default_user());
            draw_frame();
            look_at_frame("the other default message");
        }
        *flag = 0;
    }
    files::accounts_file_corrupt = 1;
    draw_frame();
    look_at_frame("the accounts file corrupt");
    files::accounts_file_corrupt = 0;
}

bool is_login_picture(int texture, const gfx::rect&)
{
    return texture == gfx::record_gfx::texture_id(screens::screen_background.texture);
}

std::vector<rect> login_room() { return {mkdata::text_room::login_panel}; }

// Both pages of episodes; on the first the first level of episode 1 and the
// whole of episode 2 are open, the rest locked.
void show_episode_select(int)
{
    files::account_progress = 21;
    shell::change_state(shell::state_episode_select);
    draw_frame();
    for (int first = 1; first <= files::episode_count; first += screens::episode_page_rows) {
        screens::episode_page_first = first;
        shell::change_state(shell::state_episode_select);
        draw_frame();
        look_at_frame("the page from episode " + std::to_string(first));
    }
}

bool is_episode_select_picture(int texture, const gfx::rect& source)
{
    if (texture == gfx::record_gfx::texture_id(screens::screen_background.texture)) return true;
    for (const files::texture_slot& banner : screens::episode_pictures)
        if (texture == gfx::record_gfx::texture_id(banner.texture) && source.top == 0) return true;
    return false;
}

std::vector<rect> episode_select_room()
{
    std::vector<rect> room = {mkdata::text_room::selection_top, mkdata::text_room::selection_bottom};
    for (int k = 0; k < screens::episode_page_rows; ++k)
        for (const rect& r : {mkdata::text_room::banner_caption, mkdata::text_room::banner_buttons})
            room.push_back({r.left + 20, r.top + 80 + 240 * k, r.right + 20, r.bottom + 80 + 240 * k});
    return room;
}

// Every spread of the book, read from the main menu with every chapter open.
void show_book(int)
{
    files::account_progress = files::total_levels;
    files::campaign_position = 1;
    screens::book_return_state = 2;
    screens::final_level_flag = 0;
    shell::change_state(shell::state_book);
    draw_frame();
    for (int spread = 0; spread < screens::max_book_spreads && (spread == 0 || screens::spread_starts[spread] != 0);
         ++spread) {
        screens::book_spread = spread;
        draw_frame();
        look_at_frame("spread " + std::to_string(spread));
    }
}

bool is_book_picture(int texture, const gfx::rect&)
{
    return texture == gfx::record_gfx::texture_id(screens::screen_background.texture) ||
           texture == gfx::record_gfx::texture_id(screens::book_picture_2.texture);
}

std::vector<rect> book_room() { return {mkdata::text_room::book_left_page, mkdata::text_room::book_right_page}; }

// Every level's title, with figures as long as a patient player makes them:
// thousands of steps, hours in a level, days in all its attempts.
void show_level_results(int)
{
    constexpr uint32_t hours = 9 * 3600000u + 59 * 60000u + 59999u;
    constexpr uint64_t days = 3 * 86400000ull + hours;
    for (int episode = 1; episode <= files::episode_count; ++episode) {
        files::load_help_titles(episode, episode % files::title_slots);
        for (int i = 0; i < 10; ++i) {
            level::selected_episode = level::level_episode = episode;
            level::level_index = i;
            frame::step_count = 9999;
            frame::time_ms = hours;
            files::first_completion_steps[i] = 9999;
            files::first_completion_time[i] = hours;
            files::steps_to_first_completion[i] = 99999;
            files::time_to_first_completion[i] = days;
            files::launches_to_first_completion[i] = 999;
            files::total_steps[i] = 99999;
            files::total_time[i] = days;
            files::launches[i] = 9999;
            // In turn a first completion, fewer steps, a better time and
            // nothing better; the last level's hint on every other one.
            const int kind = i % 4;
            frame::previous_best_steps = kind == 0 ? 0 : 9999;
            frame::previous_best_time = hours;
            files::best_steps_per_level[i] = kind == 1 ? 9998 : 9999;
            files::best_time_per_level[i] = kind == 2 ? hours - 1 : hours;
            screens::final_level_flag = i % 2;
            shell::change_state(shell::state_level_results);
            do draw_frame();
            while (screens::results_alpha < 255);
            look_at_frame("level " + std::to_string(i + 1) + " of episode " + std::to_string(episode));
        }
    }
    screens::final_level_flag = 0;
}

bool is_results_picture(int texture, const gfx::rect&)
{
    return texture == gfx::record_gfx::texture_id(screens::screen_background.texture);
}

std::vector<rect> results_room() { return {mkdata::text_room::results_panel}; }

void PrintTo(const screen_row& row, std::ostream* out) { *out << row.name; }

const screen_row screens_checked[] = {
    {"Login", show_login, is_login_picture, login_room},
    {"EpisodeSelection", show_episode_select, is_episode_select_picture, episode_select_room},
    {"Book", show_book, is_book_picture, book_room},
    {"LevelResults", show_level_results, is_results_picture, results_room},
};

// The game started once on a copy of the generated data, its fonts measured
// with the sample font files.
class ScreenTextRoom : public ::testing::TestWithParam<screen_row> {
protected:
    static void SetUpTestSuite()
    {
        home = fs::current_path();
        if (!fs::exists(fs::path(MKDATA_GENERATED) / "data")) {
            started = "run through ctest: needs the generated folder";
            return;
        }
        folder = fs::temp_directory_path() / ("tessmor-text-room-" + std::to_string(getpid()));
        // Started as the GL tests start it, here on the recording back ends.
        test_support::fresh_recorded_game(test_support::creep_clock);
        gfx::record_gfx::measure_with_font_files(true);
        shell::private_fonts_loaded = 0;  // an earlier test of this run may have loaded them unmeasured
        started = test_support::gl_game::start(MKDATA_GENERATED, folder);
        // The texts are measured with the sample fonts, not with a face
        // put in their place.
        for (const char* face : {"ZELFONT_01", "ZELFONT_02"}) {
            gfx::font_faces::atlas* a = gfx::font_faces::acquire(face, 40, 0, 400, gfx::font_antialiased);
            if (started.empty() && (!a || std::strcmp(gfx::font_faces::family_name(a), face) != 0))
                started = std::string("the sample data has no font ") + face;
            if (a) gfx::font_faces::release(a);
        }
        shell::mouse_x = shell::cursor_x = 1915;
        shell::mouse_y = shell::cursor_y = 1075;
    }
    static void TearDownTestSuite()
    {
        if (started.empty()) test_support::gl_game::stop();
        gfx::record_gfx::reset();
        sys::use_fake_clock(false);
        fs::current_path(home);
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
    }
    void SetUp() override { ASSERT_EQ(started, ""); }

    static inline fs::path home, folder;
    static inline std::string started;
};

TEST_P(ScreenTextRoom, EveryFixedTextLiesOnThePlainRoomLeftForIt)
{
    current_row = &GetParam();
    for (int language : {0, 1}) {
        current_language = language;
        files::language = static_cast<uint8_t>(language);
        frames_looked_at = 0;
        reported.clear();
        current_row->show(language);
        EXPECT_GT(frames_looked_at, 0);
        shell::change_state(shell::state_main_menu);
    }
    files::language = 0;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenTextRoom, ::testing::ValuesIn(screens_checked),
                         [](const ::testing::TestParamInfo<screen_row>& info) { return std::string(info.param.name); });

}  // namespace
