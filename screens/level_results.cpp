/*
 * Runs the results screen shown after a completed level, once a frame. level_results_screen fades
 * the screen in by 15 a frame and draws the background, the texts and the pointer at
 * results_alpha. It takes Enter, Esc or a mouse button only at full brightness. A press drops
 * results_alpha to 250, and the screen then fades out by 5 a frame until leave picks the next
 * campaign level or the main menu. results_to_menu forces the menu; Esc, the right button, or
 * Enter with final_level_flag set it. completion_record decides which record line draw_texts
 * shows.
 */
#include "screens/level_results.h"

#include <cstdio>

#include "audio/music.h"
#include "core/current_level.h"
#include "core/drawing_objects.h"
#include "core/fonts.h"
#include "core/formatters.h"
#include "core/level_phase.h"
#include "core/picture_drawing.h"
#include "core/program_state.h"
#include "core/screen_state.h"
#include "core/text_drawing.h"
#include "files/accounts.h"
#include "files/episode_scan.h"
#include "files/help_text.h"
#include "files/settings.h"
#include "files/statistics.h"
#include "files/texture_cache.h"
#include "platform/gfx/gfx.h"
#include "platform/system/system.h"
#include "screens/screen_conventions.h"

namespace screens {

int32_t results_alpha = 0;
uint8_t screen_fading_in = 0;
uint8_t results_to_menu = 0;

namespace {

struct rgb {
    uint32_t r, g, b;
};
constexpr rgb green{80, 220, 80};
constexpr rgb yellow{200, 200, 20};
constexpr rgb red{250, 80, 80};
constexpr rgb blue{100, 180, 250};

struct texts {
    const char* title;
    const char* completed;
    const char* not_improved;
    const char* previous_best;
    const char* current_best;
    const char* statistic;
    const char* first_completion;
    const char* to_first_completion;
    const char* all_steps;
    const char* first_ever;
    const char* new_steps;
    const char* new_time;
    const char* continue_hint;
    const char* menu_hint;
};

const texts english{
    "Results for level %d",
    "Level completed by %d steps at time %s",
    "Wasn't improved steps from the previous solution.",
    "The previous best solution was %d steps at time %s",
    "The current best solution is %d steps at time %s",
    "Statistic of this level:",
    "The first completion was %d steps at time %s",
    "Sum of all steps to the first completion was %d steps at time %s (%s)",
    "Sum of all steps spent in this level is %d steps at time %s (%s)",
    "First completion of this level!",
    "New best steps in this level!",
    "New best time in this level!",
    "Press ENTER or left mouse button to continue, ESC or right mouse button to return to the main menu",
    "Press ENTER or left mouse button or ESC or right mouse button to return to the main menu",
};

const texts czech{
    "V\xFDsledky levelu %d",
    "Level vy\xF8" "e\x9A" "en za %d krok\xF9 v \xE8" "ase %s",
    "Nebyly vylep\x9A" "eny kroky p\xF8" "edchoz\xEDho \xF8" "e\x9A" "en\xED.",
    "P\xF8" "edchoz\xED nejlep\x9A\xED \xF8" "e\x9A" "en\xED levelu bylo %d krok\xF9 v \xE8" "ase %s",
    "Sou\xE8" "asn\xE9 nejlep\x9A\xED \xF8" "e\x9A" "en\xED levelu je %d krok\xF9 v \xE8" "ase %s",
    "Statistika levelu:",
    "Prvn\xED \xF8" "e\x9A" "en\xED levelu bylo %d krok\xF9 v \xE8" "ase %s",
    "Do prvn\xEDho vy\xF8" "e\x9A" "en\xED nachozeno %d krok\xF9 v \xE8" "ase %s (%s)",
    "Celkem v levelu nachozeno %d krok\xF9 v \xE8" "ase %s (%s)",
    "Prvn\xED vy\xF8" "e\x9A" "en\xED levelu!",
    "Nov\xFD rekord krok\xF9 v levelu!",
    "Nov\xFD nejlep\x9A\xED \xE8" "as v levelu!",
    "Stiskn\xECt\xEC ENTER nebo lev\xE9 tla\xE8\xEDtko my\x9Ai pro pokra\xE8ov\xE1n\xED, ESC nebo prav\xE9 tla\xE8\xEDtko "
    "my\x9Ai pro n\xE1vrat do hlavn\xEDho menu hry",
    "Stiskn\xECt\xEC ENTER nebo lev\xE9 tla\xE8\xEDtko my\x9Ai nebo ESC nebo prav\xE9 tla\xE8\xEDtko my\x9Ai pro "
    "n\xE1vrat do hlavn\xEDho menu hry",
};

// Puts results_alpha in the top byte over the colour, so every text fades with the background; at
// alpha 128, green becomes 0x8050DC50.
uint32_t faded(rgb c) { return static_cast<uint32_t>(results_alpha) << 24 | c.r << 16 | c.g << 8 | c.b; }

// Rebuilds the main font at the given height and draws whatever was last written into
// shell::text_buffer, so each snprintf must come before its line call.
void line(int32_t height, int32_t x, int32_t y, int32_t align, rgb colour)
{
    shell::create_main_font(height);
    shell::draw_text(x, y, align, faded(colour), 3);
}

// The level's number in the whole campaign.
int32_t campaign_number(int32_t episode) { return (episode - 1) * 10 + level::level_index + 1; }

// True when the selected episode and level_index give the campaign's final number; for example,
// episode 3 at index 9 gives 30.
bool is_last_level() { return campaign_number(level::selected_episode) == files::total_levels; }

void draw_texts()
{
    // Language 1 picks the Czech texts and any other value picks English; the Czech statistics
    // block also starts further right (250 against 100).
    const texts& t = files::language == 1 ? czech : english;
    const int32_t i = level::level_index;
    char* out = shell::text_buffer;
    const size_t size = shell::text_buffer_size;
    const int32_t left = files::language == 1 ? 250 : 100;

    snprintf(out, size, t.title, campaign_number(level::level_episode));
    line(100, 0, 80, shell::align_centre, green);
    // Folds the episode into 0..title_slots-1 even when it is negative: were title_slots 4,
    // episode -1 gives (-1 + 4) % 4 = 3. The title is then found at that row times levels_per_slot
    // plus the level.
    int32_t row = ((level::level_episode % files::title_slots) + files::title_slots) % files::title_slots;
    snprintf(out, size, "%s", files::level_titles[row * files::levels_per_slot + i]);
    line(80, 0, 190, shell::align_centre, green);
    snprintf(out, size, t.completed, frame::step_count, shell::format_duration(frame::time_ms));
    line(70, 0, 350, shell::align_centre, yellow);

    const int32_t p = frame::previous_best_steps;
    const uint32_t q = frame::previous_best_time;
    // The account's best figures for the level are compared with the best held before this
    // completion.
    record_kind kind = completion_record(files::best_steps_per_level[i], files::best_time_per_level[i], p, q);
    const char* record = kind == record_kind::first_completion ? t.first_ever
                         : kind == record_kind::new_best_steps ? t.new_steps
                         : kind == record_kind::new_best_time  ? t.new_time
                                                               : t.not_improved;
    snprintf(out, size, "%s", record);
    // An unimproved result is drawn as a smaller line (height 50) than a record (70), placed 10
    // pixels lower.
    if (kind == record_kind::not_improved)
        line(50, 0, 470, shell::align_centre, red);
    else
        line(70, 0, 460, shell::align_centre, red);
    // A first completion has no earlier best to show. When nothing improved, the earlier best is
    // still the current one, so it is labelled current; after a record it is labelled previous.
    // Both cases print p and q.
    if (kind != record_kind::first_completion) {
        snprintf(out, size, kind == record_kind::not_improved ? t.current_best : t.previous_best, p,
                 shell::format_duration(q));
        line(50, 0, 570, shell::align_centre, yellow);
    }

    snprintf(out, size, "%s", t.statistic);
    line(50, left, 710, shell::align_left, green);
    // The statistics arrays are cast to int32_t to match the %d formats.
    snprintf(out, size, t.first_completion, static_cast<int32_t>(files::first_completion_steps[i]),
             shell::format_duration(files::first_completion_time[i]));
    line(40, left, 760, shell::align_left, yellow);
    snprintf(out, size, t.to_first_completion, static_cast<int32_t>(files::steps_to_first_completion[i]),
             shell::format_duration(files::time_to_first_completion[i]),
             shell::format_attempts(static_cast<int32_t>(files::launches_to_first_completion[i])));
    line(40, left, 800, shell::align_left, yellow);
    snprintf(out, size, t.all_steps, static_cast<int32_t>(files::total_steps[i]), shell::format_duration(files::total_time[i]),
             shell::format_launches(static_cast<int32_t>(files::launches[i])));
    line(40, left, 840, shell::align_left, yellow);

    // The continue hint appears only where Enter really leads on: take_input sends Enter to the
    // menu when final_level_flag is set, and leave goes to the menu on the campaign's last level.
    bool more = !final_level_flag && !is_last_level();
    snprintf(out, size, "%s", more ? t.continue_hint : t.menu_hint);
    line(30, 0, 1000, shell::align_centre, blue);
}

void enter_main_menu()
{
    menu_cover_alpha = 255;
    shell::change_state(shell::state_main_menu);
}

// The fade-out has ended: the next level of the campaign, or the menu.
void leave()
{
    // Esc, the right button, or the campaign's last level end in the menu instead of advancing.
    if (results_to_menu || is_last_level()) {
        enter_main_menu();
        return;
    }
    // The old position is kept so that an advance past the last episode can be undone. At index 9
    // of the last episode, the step gives index 0 of episode_count + 1; position, index 9 and last
    // episode are then restored and the menu opens.
    int32_t remembered = files::campaign_position;
    files::campaign_position += 1;
    level::level_index += 1;
    if (level::level_index == 10) {
        level::selected_episode += 1;
        level::level_index = 0;
    }
    if (level::selected_episode > files::episode_count) {
        files::campaign_position = remembered;
        level::level_index = 9;
        level::selected_episode = files::episode_count;
        enter_main_menu();
        return;
    }
    // Only a real advance is saved to the account before the next level starts.
    files::save_account_number(files::campaign_position_field, static_cast<uint32_t>(files::campaign_position));
    start_level(level::selected_episode, level::level_index);
}

void take_input()
{
    bool esc = sys::key_down(sys::vk_escape);
    bool enter = sys::key_down(sys::vk_return);
    // A press latches both key and mouse so it acts once. Because this Esc branch sets the latches
    // first, an Enter held in the same frame is ignored and the menu wins.
    if ((esc && !key_latch) || (shell::mouse_right_down && !mouse_latch)) {
        key_latch = 1;
        mouse_latch = 1;
        results_alpha = 250;
        results_to_menu = 1;
        audio::fade_music_to_silence(50);
    }
    if ((enter && !key_latch) || (shell::mouse_left_down && !mouse_latch)) {
        key_latch = 1;
        mouse_latch = 1;
        results_alpha = 250;
        // On the final level Enter also goes to the menu, with the music faded as for Esc.
        if (final_level_flag) {
            results_to_menu = 1;
            audio::fade_music_to_silence(50);
        }
    }
}

}  // namespace

// A previous_steps of 0 means no earlier completion. Fewer steps beat anything, and time counts
// only at equal steps. Example with a previous 42 steps at 10000: best 40 gives new_best_steps, 42
// at 9000 gives new_best_time, and 42 at 10000 or 45 gives not_improved.
record_kind completion_record(uint32_t best_steps, uint32_t best_time, int32_t previous_steps, uint32_t previous_time)
{
    if (previous_steps == 0) return record_kind::first_completion;
    uint32_t p = static_cast<uint32_t>(previous_steps);
    if (best_steps < p) return record_kind::new_best_steps;
    if (best_steps == p && best_time < previous_time) return record_kind::new_best_time;
    return record_kind::not_improved;
}

void level_results_screen()
{
    // Latches are released only once the inputs are up, so a key or button still held from the
    // previous screen cannot act here.
    if (!shell::mouse_left_down && !shell::mouse_right_down) mouse_latch = 0;
    if (!sys::key_down(sys::vk_escape) && !sys::key_down(sys::vk_return)) key_latch = 0;

    // On entry the episode's background is loaded, the fade starts from 0 and the menu flag is
    // cleared; a final level also requests music track 2.
    if (shell::state_entered) {
        shell::state_entered = 0;
        files::load_episode_texture(&screen_background, level::selected_episode, "bks.vkg");
        screen_fading_in = 1;
        results_to_menu = 0;
        results_alpha = 0;
        if (final_level_flag) audio::request_music(2);
    }
    if (screen_fading_in) {
        // From 0, steps of 15 reach 255 in 17 frames, so the first frame is already drawn at 15.
        results_alpha += 15;
        if (results_alpha >= 255) {
            results_alpha = 255;
            screen_fading_in = 0;
        }
    }

    gfx::sprite_begin(shell::main_sprite, gfx::sprite_alpha_blend);
    uint32_t shade = shell::tint(255, results_alpha);
    shell::draw_picture(screen_background, nullptr, 0, 0, shade);
    draw_texts();
    shell::draw_pointer(shade);
    gfx::sprite_end(shell::main_sprite);

    // Any alpha below 255 outside the fade-in means a press set 250. Steps of 5 reach 0 after 50
    // frames; leave then runs and the frame ends.
    if (results_alpha < 255 && !screen_fading_in) {
        results_alpha -= 5;
        if (results_alpha < 1) {
            leave();
            return;
        }
    }
    // Input is read only at full brightness, so presses during either fade are ignored.
    if (results_alpha == 255) take_input();
}

}  // namespace screens
