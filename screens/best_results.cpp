/*
 * Runs the best-results screen: each frame best_results_screen clears key_latch once escape,
 * return, left and right are all up, runs enter on the first frame of the state, draws either the
 * results or a notice, and leaves for the main menu on escape or a right click. load_results_page
 * walks every episode from 1 for as long as files::load_episode_stats succeeds, adds each one to
 * game_totals, and copies the ten episodes starting at results_page_first into page_stats. The
 * drawing code reads only page_stats and game_totals. Each draw_text or popup_line call draws the
 * text that the format or put just before it wrote into shell::text_buffer, so the two must stay
 * paired and in that order.
 */
#include "screens/best_results.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "audio/music.h"
#include "core/display.h"
#include "core/drawing_objects.h"
#include "core/fonts.h"
#include "core/formatters.h"
#include "core/picture_drawing.h"
#include "core/program_state.h"
#include "core/screen_state.h"
#include "core/text_drawing.h"
#include "files/accounts.h"
#include "files/settings.h"
#include "files/statistics.h"
#include "files/texture_cache.h"
#include "platform/gfx/gfx.h"
#include "platform/system/system.h"
#include "screens/screen_conventions.h"

namespace screens {

// Moves in steps of page_episodes through turn_page. enter does not reset it, so coming back to
// the screen shows the page last viewed.
int32_t results_page_first = 1;
results_page page_stats;
results_totals game_totals;
files::texture_slot detail_frame_picture;

namespace {

// Both paging paths stop here: from 999991 one step forward gives 1000001, and neither the mouse
// test (first < 1000000) nor the key test (first <= 999999) lets 1000001 go further.
constexpr int32_t last_page_first = 1000001;
constexpr int page_episodes = 10;
constexpr int columns = 5;
// columns * column_rows = 100 = results_page_levels, so entry j of page_stats sits in column j /
// 20 and row j % 20, and each column holds two episodes.
constexpr int column_rows = 20;

constexpr uint32_t green = 0xFF50DC50;
constexpr uint32_t dim_green = 0x5050DC50;
constexpr uint32_t yellow = 0xFFC8C814;
constexpr uint32_t dim_yellow = 0x50C8C814;
constexpr uint32_t light_red = 0xFFFF7676;
constexpr uint32_t notice_red = 0xFFFA5050;
constexpr uint32_t blue = 0xFF64B4FA;
constexpr uint32_t popup_colour = 0x82F0F078;

// One language's strings. hint_x places the two hint lines and differs per language. The popup
// arrays hold a title, five figure labels and a deaths line, in the order draw_popup uses them.
struct texts {
    const char* notice;
    const char* title;
    const char* episode;
    const char* previous;
    const char* next;
    const char* hint[2];
    int32_t hint_x;
    const char* totals[6];
    const char* level_popup[7];
    const char* episode_popup[7];
};

const texts english{
    "None of user accounts is active!",
    "Best results for account %s",
    "Episode %d:",
    "Prev. 10 episodes",
    "Next 10 episodes",
    {"Press ESC or right mouse button", "to return to the main menu."},
    1380,
    {"Total of all best steps/times in levels: %d/%s", "Total of all steps/times of first solution in levels: %d/%s",
     "Total of all steps/times to first solution of levels: %d/%s", "Total of all steps/times spent in the whole game: %d/%s",
     "Total distance walked virtually in the game: %s and %s.", "Total of all deaths \"reach\" in game ;-): %d"},
    {"Detailed statistics of level nr.: %d", "Steps/time of the first completion:", "Count of attempts to the first completion:",
     "Sum steps/time to the first completion:", "Sum of all steps/time spent in level:", "Count of all launches of this level:",
     "Count of deaths in level: %d"},
    {"Overall statistics of episode %d", "Sum of best steps/times:", "Sum steps/times of all first completion:",
     "Sum of attempts to the first completion:", "Sum steps/times to all first completion:",
     "Sum of all steps/times spent in episode:", "Count of deaths in episode: %d"},
};

// Has the same fields in the same order as english.
const texts czech{
    "\x8E\xE1" "dn\xFD u\x9Eivatelsk\xFD \xFA\xE8" "et nen\xED aktivn\xED!",
    "Nejlep\x9A\xED v\xFDsledky u\x9Eivatele %s",
    "Epizoda %d:",
    "P\xF8" "edchoz\xED" "ch 10 epizod",
    "Dal\x9A\xED" "ch 10 epizod",
    {"Stiskn\xECte ESC nebo prav\xE9 tla\xE8\xEDtko", "my\x9Ai pro n\xE1vrat do hlavn\xEDho menu."},
    1350,
    {"Sou\xE8" "et v\x9A" "ech nejlep\x9A\xED" "ch krok\xF9/\xE8" "as\xF9 level\xF9: %d/%s",
     "Sou\xE8" "et v\x9A" "ech krok\xF9/\xE8" "as\xF9 prvn\xED" "ch dokon\xE8" "en\xED level\xF9: %d/%s",
     "Sou\xE8" "et v\x9A" "ech krok\xF9/\xE8" "as\xF9 do prvn\xEDho dokon\xE8" "en\xED level\xF9: %d/%s",
     "Sou\xE8" "et ve\x9Aker\xFD" "ch krok\xF9/\xE8" "as\xF9 v cel\xE9 h\xF8" "e: %d/%s",
     "Celkem ve h\xF8" "e virtu\xE1ln\xEC nachozeno: %s a %s.",
     "Po\xE8" "et v\x9A" "ech \xFAmrt\xED \"dosa\x9E" "en\xFD" "ch\" ve h\xF8" "e ;-): %d"},
    {"Podrobn\xE1 statistika levelu \xE8.: %d", "Kroky/\xE8" "as prvn\xEDho \xFAsp\xEC\x9An\xE9ho dokon\xE8" "en\xED:",
     "Po\xE8" "et pokus\xF9 do prvn\xEDho dokon\xE8" "en\xED:", "Celkem krok\xF9/\xE8" "asu do prvn\xEDho dokon\xE8" "en\xED:",
     "Ve\x9Aker\xE9 kroky/\xE8" "as nachozen\xE9 v levelu:", "Po\xE8" "et v\x9A" "ech spu\x9At\xECn\xED levelu:",
     "Po\xE8" "et \xFAmrt\xED v levelu: %d"},
    {"Souhrnn\xE1 statistika epizody %d", "Sou\xE8" "et nejlep\x9A\xED" "ch krok\xF9/\xE8" "as\xF9:",
     "Kroky/\xE8" "as v\x9A" "ech prvn\xED" "ch dokon\xE8" "en\xED:",
     "Po\xE8" "et v\x9A" "ech pokus\xF9 do prvn\xED" "ch dokon\xE8" "en\xED:",
     "Kroky/\xE8" "as do v\x9A" "ech prvn\xED" "ch dokon\xE8" "en\xED:", "Ve\x9Aker\xE9 kroky/\xE8" "as nachozen\xE9 v epizod\xEC:",
     "Po\xE8" "et \xFAmrt\xED v epizod\xEC: %d"},
};

// Any value of files::language other than 1 gives english.
const texts& text() { return files::language == 1 ? czech : english; }

// The statistics of one level or of an episode's ten levels, as a pop-up shows them.
struct popup_figures {
    uint32_t best_steps;
    uint64_t best_time;
    uint32_t first_completion_steps;
    uint64_t first_completion_time;
    uint32_t launches_to_first_completion;
    uint32_t steps_to_first_completion;
    uint64_t time_to_first_completion;
    uint32_t total_steps;
    uint64_t total_time;
    uint32_t launches;
    uint32_t deaths;
};

// Entries first..first+count-1 summed. A level never completed counts its
// whole play as the play up to its first completion.
popup_figures figures_of(int first, int count)
{
    // The 32-bit step and count sums wrap. The times are added into 64-bit fields, so summing ten
    // 32-bit millisecond values cannot overflow them.
    popup_figures f{};
    const results_page& p = page_stats;
    for (int j = first; j < first + count; ++j) {
        f.best_steps += p.best_steps[j];
        f.best_time += p.best_time[j];
        f.first_completion_steps += p.first_completion_steps[j];
        f.first_completion_time += p.first_completion_time[j];
        f.launches_to_first_completion += p.launches_to_first_completion[j];
        // A level counts as completed when its time to first completion is nonzero. A level played
        // for 300 steps that was never completed adds 300 to steps_to_first_completion, because
        // its total_steps is used in place of its own field.
        bool completed = p.time_to_first_completion[j] != 0;
        f.steps_to_first_completion += completed ? p.steps_to_first_completion[j] : p.total_steps[j];
        f.time_to_first_completion += completed ? p.time_to_first_completion[j] : p.total_time[j];
        f.total_steps += p.total_steps[j];
        f.total_time += p.total_time[j];
        f.launches += p.launches[j];
        f.deaths += p.deaths[j];
    }
    return f;
}

// Reads the per-level arrays in files, which hold the episode that load_episode_stats loaded last,
// so it must run right after each successful load. Unlike figures_of, it adds a never-completed
// level's own steps_to_first_completion and time_to_first_completion, and it does not sum
// launches.
void add_episode_to_totals()
{
    results_totals& t = game_totals;
    for (int l = 0; l < files::levels_per_episode; ++l) {
        t.best_steps += files::best_steps_per_level[l];
        t.best_time += files::best_time_per_level[l];
        t.first_completion_steps += files::first_completion_steps[l];
        t.first_completion_time += files::first_completion_time[l];
        t.steps_to_first_completion += files::steps_to_first_completion[l];
        t.time_to_first_completion += files::time_to_first_completion[l];
        t.total_steps += files::total_steps[l];
        t.total_time += files::total_time[l];
        t.deaths += files::deaths_per_level[l];
    }
}

// k is the page index of the episode's level 0. load_results_page raises k by levels_per_episode
// for each episode it copies and copies at most page_episodes episodes.
void copy_episode_to_page(int k)
{
    results_page& p = page_stats;
    for (int l = 0; l < files::levels_per_episode; ++l) {
        p.best_steps[k + l] = files::best_steps_per_level[l];
        p.best_time[k + l] = files::best_time_per_level[l];
        p.steps_to_first_completion[k + l] = files::steps_to_first_completion[l];
        p.time_to_first_completion[k + l] = files::time_to_first_completion[l];
        p.launches_to_first_completion[k + l] = files::launches_to_first_completion[l];
        p.first_completion_steps[k + l] = files::first_completion_steps[l];
        p.first_completion_time[k + l] = files::first_completion_time[l];
        p.total_steps[k + l] = files::total_steps[l];
        p.total_time[k + l] = files::total_time[l];
        p.launches[k + l] = files::launches[l];
        p.deaths[k + l] = files::deaths_per_level[l];
    }
}

// Zeroes entries k to 99, so that slots past the last existing episode show as unplayed. Those
// slots get dim colours, and their popups are suppressed because total_time is 0. When no episode
// falls on the page, k is 0 and the whole page is cleared.
void clear_page_from(int k)
{
    results_page& p = page_stats;
    for (int j = k; j < results_page_levels; ++j) {
        p.best_steps[j] = p.best_time[j] = p.steps_to_first_completion[j] = 0;
        p.time_to_first_completion[j] = 0;
        p.launches_to_first_completion[j] = p.first_completion_steps[j] = p.first_completion_time[j] = 0;
        p.total_steps[j] = 0;
        p.total_time[j] = 0;
        p.launches[j] = p.deaths[j] = 0;
    }
}

template <typename... Args>
void format(const char* pattern, Args... args)
{
    // snprintf cuts any text longer than shell::text_buffer at the end of the buffer.
    snprintf(shell::text_buffer, sizeof shell::text_buffer, pattern, args...);
}

// Going through "%s" keeps any '%' in s from being read as a conversion.
void put(const char* s) { format("%s", s); }

// The extra 40 after row 9 leaves room for the column's second episode header. For example, r=0
// gives 120, r=9 gives 435, r=10 gives 510 and r=19 gives 825.
int32_t row_y(int r) { return 120 + 35 * r + 40 * (r / 10); }

// The best time in a column of the table: "(mm:ss.mmm)", hours in front
// from the first hour on.
void format_best_time(uint32_t ms)
{
    // For example, 3723456 ms gives 1 h, 62 % 60 = 2 min, 3 s and 456 ms, so "(1:02:03.456)". The
    // value 83456 ms gives "(01:23.456)".
    uint32_t hours = ms / 3600000, minutes = ms / 60000 % 60, seconds = ms / 1000 % 60, millis = ms % 1000;
    if (hours > 0)
        format("(%d:%.2d:%.2d.%.3d)", static_cast<int>(hours), static_cast<int>(minutes), static_cast<int>(seconds),
               static_cast<int>(millis));
    else
        format("(%.2d:%.2d.%.3d)", static_cast<int>(minutes), static_cast<int>(seconds), static_cast<int>(millis));
}

// Longer level numbers push the time column right and take a smaller font.
int32_t time_font_height()
{
    const int32_t first = results_page_first;
    // Level numbers are (first - 1) * 10 + j + 1. With first = 101, for example, they run from
    // 1001 to 2000, and the font is 24.
    return first > 100000 ? 18 : first > 10000 ? 20 : first > 1000 ? 22 : first > 100 ? 24 : 25;
}

int32_t time_shift(int j)
{
    // Adds 15 px for each digit past two in the page's level numbers. For example, first = 11
    // (levels 101 to 200) gives 15.
    int32_t shift = 0;
    for (int32_t limit : {10, 100, 1000, 10000, 100000})
        if (results_page_first > limit) shift += 15;
    // The page's last level number has one digit more on these pages.
    if (j == results_page_levels - 1)
        for (int32_t first : {1, 91, 991, 9991, 99991, 999991, 9999991})
            if (results_page_first == first) shift += 15;
    // For example, with first = 91 the levels run from 901 to 1000. Entry 99 gets 15 + 15 = 30,
    // because 1000 has four digits while the others have three.
    return shift;
}

uint32_t level_colour(int j)
{
    // Yellow means a best result exists, light red means the level was played but has no best, and
    // dim yellow means it was never played. Callers draw the dim case without a shadow.
    if (page_stats.best_steps[j] != 0) return yellow;
    if (page_stats.total_time[j] != 0) return light_red;
    return dim_yellow;
}

void draw_table()
{
    shell::create_main_font(30);
    // Two passes are made, so the font is recreated only twice: all level labels at size 30 first,
    // then all times at the page's time size.
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < column_rows; ++r) {
            const int j = column_rows * c + r;
            if (r % 10 == 0) {
                // The header's colour follows the play time of the episode's first level only. For
                // example, j = 20 (c = 1, r = 0) is that level for the page's third episode.
                bool played = page_stats.total_time[j] != 0;
                format(text().episode, static_cast<int>(results_page_first + j / 10));
                shell::draw_text(10 + 380 * c, 85 + 35 * r + 40 * (r / 10), shell::align_left, played ? green : dim_green,
                                 played ? 2 : 0);
            }
            uint32_t colour = level_colour(j);
            format("Lev.%.2d - %d", static_cast<int>((results_page_first - 1) * 10 + j + 1), static_cast<int>(page_stats.best_steps[j]));
            shell::draw_text(10 + 380 * c, row_y(r), shell::align_left, colour, colour == dim_yellow ? 0 : 2);
        }
    shell::create_main_font(time_font_height());
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < column_rows; ++r) {
            const int j = column_rows * c + r;
            uint32_t colour = level_colour(j);
            format_best_time(page_stats.best_time[j]);
            shell::draw_text(210 + 380 * c + time_shift(j), row_y(r) + 4, shell::align_left, colour, colour == dim_yellow ? 0 : 2);
        }
}

void draw_totals()
{
    const texts& t = text();
    const results_totals& g = game_totals;
    shell::create_main_font(34);
    auto line = [](int32_t y) { shell::draw_text(10, y, shell::align_left, green, 2); };
    // The six lines are 34 px apart, from y = 870 to y = 1040.
    format(t.totals[0], static_cast<int32_t>(g.best_steps), shell::format_duration(g.best_time));
    line(870);
    format(t.totals[1], static_cast<int32_t>(g.first_completion_steps), shell::format_duration(g.first_completion_time));
    line(904);
    format(t.totals[2], static_cast<int32_t>(g.steps_to_first_completion), shell::format_duration(g.time_to_first_completion));
    line(938);
    format(t.totals[3], static_cast<int32_t>(g.total_steps), shell::format_duration(g.total_time));
    line(972);
    // For example, 12345 steps times 1.1 gives 13579.5, and adding 0.5 gives 13580, which prints
    // as 13 km and 580 m.
    uint64_t metres = distance_in_metres(g.total_steps);
    // The two formatters keep their results in buffers of their own.
    format(t.totals[4], shell::format_kilometres(static_cast<int32_t>(metres / 1000)),
           shell::format_metres(static_cast<int32_t>(metres % 1000)));
    line(1006);
    format(t.totals[5], static_cast<int32_t>(g.deaths));
    line(1040);
}

// shadow is 2 on the results and 3 under the notice. The two lines sit at x = hint_x, to the right
// of the totals that share their heights.
void draw_hint(int32_t shadow)
{
    const texts& t = text();
    put(t.hint[0]);
    shell::draw_text(t.hint_x, 1000, shell::align_left, blue, shadow);
    put(t.hint[1]);
    shell::draw_text(t.hint_x, 1040, shell::align_left, blue, shadow);
}

void turn_page(int32_t by)
{
    play_click_sound();
    results_page_first += by;
    // Each turn rescans every episode from 1, so game_totals is recomputed as well as the page.
    load_results_page(results_page_first);
}

void handle_paging()
{
    // Both labels are drawn dim every frame. A hovered one is drawn again over it in yellow with a
    // heavier shadow.
    const texts& t = text();
    shell::create_main_font(35);
    put(t.previous);
    shell::draw_text(10, 10, shell::align_left, dim_yellow, 0);
    put(t.next);
    shell::draw_text(1650, 10, shell::align_left, dim_yellow, 0);
    if (shell::mouse_y < 50) {
        // Previous is neither highlighted nor clickable on the first page.
        if (shell::mouse_x < 350 && results_page_first > 1) {
            put(t.previous);
            shell::draw_text(10, 10, shell::align_left, yellow, 3);
            if (take_left_click()) turn_page(-page_episodes);
        }
        if (shell::mouse_x > 1620) {
            put(t.next);
            shell::draw_text(1650, 10, shell::align_left, yellow, 3);
            // Next is highlighted whenever the mouse is there, but take_left_click is called only
            // when the page can still turn.
            if (results_page_first < last_page_first - 1 && take_left_click()) turn_page(page_episodes);
        }
    }
    // key_latch blocks only the arrow keys here. It is set on every key turn, so holding an arrow
    // turns one page until all four keys are released.
    if (key_latch) return;
    if (sys::key_down(sys::vk_left) && results_page_first > 1) {
        key_latch = 1;
        turn_page(-page_episodes);
    } else if (sys::key_down(sys::vk_right) && results_page_first <= last_page_first - 2) {
        key_latch = 1;
        turn_page(page_episodes);
    }
}

void popup_line(int32_t x, int32_t y) { shell::draw_text_small(x, y, 0, popup_colour); }

// One figure of a pop-up: a count, or steps with their time.
struct popup_value {
    uint32_t count;
    uint64_t time;
    bool timed;
};

// The frame is drawn first so the text lies over it. The title and deaths lines are indented 15 px
// more than the five label lines, and each value sits 20 px below its label.
void draw_popup(int32_t x, int32_t y, const char* const (&lines)[7], int32_t number, const popup_figures& f, bool episode)
{
    shell::draw_picture(detail_frame_picture, nullptr, static_cast<float>(x), static_cast<float>(y), 0xFFFFFFFF);
    format(lines[0], static_cast<int>(number));
    popup_line(x + 60, y + 43);
    // A level pop-up ends with launches. An episode pop-up starts with the sum of best results
    // instead, and its label list is shifted to match.
    const popup_value level_values[5] = {{f.first_completion_steps, f.first_completion_time, true},
                                         {f.launches_to_first_completion, 0, false},
                                         {f.steps_to_first_completion, f.time_to_first_completion, true},
                                         {f.total_steps, f.total_time, true},
                                         {f.launches, 0, false}};
    const popup_value episode_values[5] = {{f.best_steps, f.best_time, true},
                                           {f.first_completion_steps, f.first_completion_time, true},
                                           {f.launches_to_first_completion, 0, false},
                                           {f.steps_to_first_completion, f.time_to_first_completion, true},
                                           {f.total_steps, f.total_time, true}};
    const popup_value* values = episode ? episode_values : level_values;
    for (int i = 0; i < 5; ++i) {
        put(lines[i + 1]);
        popup_line(x + 45, y + 65 + 40 * i);
        if (values[i].timed)
            format("%d / %s", static_cast<int32_t>(values[i].count), shell::format_duration(values[i].time));
        else
            format("%d", static_cast<int32_t>(values[i].count));
        popup_line(x + 45, y + 85 + 40 * i);
    }
    format(lines[6], static_cast<int32_t>(f.deaths));
    popup_line(x + 60, y + 265);
}

// The row of a column under the mouse: its band, with the rows at the
// episode headers reaching over them. -1 for none.
int row_under_mouse()
{
    const int32_t y = shell::mouse_y;
    for (int r = 0; r < column_rows; ++r) {
        // Each band covers row_y to row_y + 34, which touches the next row's band with no gap. Row
        // 0 reaches up over the first header (80 to 154). Row 9 ends at 489 and row 10 starts at
        // 490. For example, y = 480 gives row 9, and a y above 859 or below 80 gives -1.
        int32_t top = row_y(r), bottom = top + 34;
        if (r == 0) top -= 40;
        if (r == 10) top -= 20;
        if (r == 9) bottom += 20;
        if (top <= y && y <= bottom) return r;
    }
    return -1;
}

void show_popups()
{
    const int r = row_under_mouse();
    if (r < 0) return;
    const int32_t mx = shell::mouse_x, my = shell::mouse_y;
    for (int c = 0; c < columns; ++c) {
        // Bounds included: the shared edge of two columns belongs to both.
        if (mx < 380 * c + (c > 0 ? 10 : 0) || mx > 380 * c + 400 - (c < columns - 1 ? 10 : 0)) continue;
        // The pop-up goes 40 px right of the mouse, or to its left once that would pass 1373
        // (mouse x 1400 gives 849). Its top is clamped to 747.
        int32_t x = mx + 40;
        if (x > 1373) x = mx - 551;
        int32_t y = my + 30;
        if (y > 747) y = 747;
        gfx::font_release(shell::small_font);
        shell::small_font = gfx::font_create("ZELFONT_04", 20, 0, 400, gfx::font_antialiased);
        const int j = column_rows * c + r;
        // These bands are the two header rows of a column.
        if ((my >= 80 && my <= 120) || (my >= 470 && my <= 510)) {
            // The second header's band starts in row 9's: both mean the
            // column's second episode.
            const int episode = 2 * c + (my >= 470 ? 1 : 0);
            // Page entries 10 * episode to 10 * episode + 9 are that episode's ten levels, and the
            // title number is results_page_first + episode.
            popup_figures f = figures_of(10 * episode, 10);
            if (f.total_time != 0) draw_popup(x, y, text().episode_popup, results_page_first + episode, f, true);
        } else {
            popup_figures f = figures_of(j, 1);
            // Only levels or episodes with play time get a pop-up.
            if (f.total_time != 0)
                draw_popup(x, y, text().level_popup, (results_page_first - 1) * 10 + j + 1, f, false);
        }
    }
}

void draw_logged_in()
{
    shell::create_main_font(55);
    format(text().title, files::current_username);
    shell::draw_text(0, 10, shell::align_centre, green, 3);
    draw_table();
    draw_totals();
    draw_hint(2);
    handle_paging();
    // Pop-ups are drawn last so that they cover the table and the totals.
    if (files::account_activated) show_popups();
}

void draw_notice()
{
    shell::create_main_font(60);
    put(text().notice);
    shell::draw_text(0, 520, shell::align_centre, notice_red, 3);
    shell::create_main_font(35);
    draw_hint(3);
}

void enter()
{
    // Clearing the flag makes this run once per entry into the state. The page is loaded only with
    // an active login, from the remembered results_page_first.
    shell::state_entered = 0;
    files::load_texture(&screen_background, "data\\graphic\\best.vkg", -1);
    files::load_texture(&detail_frame_picture, "data\\graphic\\dframe.vkg", -1);
    if (files::logged_in) {
        audio::request_music(3);
        load_results_page(results_page_first);
    }
}

}  // namespace

uint64_t distance_in_metres(uint32_t steps)
{
    // 1.1 as a float, the product in double, the sum rounded to a float.
    const double metre_per_step = static_cast<double>(1.1f);
    // For example, 12345 steps gives 13579.5 plus 0.5, which rounds to the float 13580, and floor
    // leaves 13580.
    float sum = static_cast<float>(static_cast<double>(steps) * metre_per_step + 0.5);
    return static_cast<uint64_t>(std::floor(sum));
}

void load_results_page(int32_t first)
{
    game_totals = {};
    int k = 0;
    // Every existing episode adds to game_totals whatever the page. For example, with first = 11
    // and 14 episodes, episodes 11 to 14 fill entries 0 to 39 and the rest is cleared.
    for (int32_t e = 1; files::load_episode_stats(e); ++e) {
        add_episode_to_totals();
        if (first <= e && e < first + page_episodes) {
            copy_episode_to_page(k);
            k += files::levels_per_episode;
        }
    }
    clear_page_from(k);
}

void best_results_screen()
{
    release_mouse_latch();
    // Holding any of the four keys keeps the latch set, so a press that opened the screen cannot
    // also page or leave on it.
    if (!sys::key_down(sys::vk_escape) && !sys::key_down(sys::vk_return) && !sys::key_down(sys::vk_left) &&
        !sys::key_down(sys::vk_right))
        key_latch = 0;
    if (shell::state_entered) enter();

    gfx::sprite_begin(shell::main_sprite, gfx::sprite_alpha_blend);
    shell::draw_picture(screen_background, nullptr, 0, 0, 0xFFFFFFFF);
    if (files::logged_in)
        draw_logged_in();
    else
        draw_notice();
    shell::draw_pointer(0xFFFFFFFF);
    gfx::sprite_end(shell::main_sprite);

    // A held escape leaves only after the latch has been cleared by releasing all four keys. Both
    // latches are set so that the same press does not act on the main menu.
    if ((sys::key_down(sys::vk_escape) && !key_latch) || take_right_click()) {
        key_latch = 1;
        mouse_latch = 1;
        shell::change_state(shell::state_main_menu);
    }
}

}  // namespace screens
