// Fuzz targets: the key file, the settings, the user files, the texts, the
// music marker and the shaders.
#include <unistd.h>

#include <cstring>
#include <string>

#include "audio/music.h"
#include "core/episode_env.h"
#include "files/accounts.h"
#include "files/codec.h"
#include "files/episode_scan.h"
#include "files/help_text.h"
#include "files/key_stream.h"
#include "files/settings.h"
#include "files/shader_file.h"
#include "files/statistics.h"
#include "files/user_fields.h"
#include "files/version_file.h"
#include "platform/gfx/shader_translate.h"
#include "platform/system/system.h"
#include "screens/book_text.h"
#include "shell/pixel_shaders.h"
#include "tests/fuzz/fuzz_targets.h"

namespace fuzz {

namespace {

// Every run stamps the files with this fixed value, which clear_user_files stores in
// files::install_stamp.
constexpr uint32_t install_stamp = 4242;
const char stats_path[] = "data\\episodes\\ep_0001\\udata.vkd";

// Fills the 10-byte login field with spaces, then copies at most 10 characters with no terminator:
// "FIRST1" becomes FIRST1 followed by four spaces.
void set_login_name(const char* name)
{
    std::memset(files::login_name, ' ', 10);
    std::memcpy(files::login_name, name, strnlen(name, 10));
}

// No user files, nobody logged in, no episodes: a new account then writes
// its record alone, so a run never grows the per-episode files.
void clear_user_files()
{
    // Removing the four files first means the list_accounts at the end finds no accounts file and
    // starts from nothing.
    for (const char* path : {files::accounts_path, files::default_user_path, files::version_path, stats_path})
        sys::remove_file(path);
    files::install_stamp = install_stamp;
    files::language = 0;
    files::log_out();
    files::accounts_file_corrupt = 0;
    files::episode_count = 0;
    // Ten levels is the bound the account checks hold campaign_position and account_progress to.
    files::total_levels = 10;
    files::list_accounts();
}

// The accounts file of two accounts, FIRST1 and SECOND2, made once by the
// game's own writers.
const bytes& two_accounts()
{
    // Built on the first call only; later calls return the same bytes. Building it clears the user
    // files, so callers clear and re-put after calling it.
    static bytes file;
    if (file.empty()) {
        clear_user_files();
        // The header is written first so each create_user_files appends its record after it.
        files::write_accounts_header();
        for (const char* name : {"FIRST1", "SECOND2"}) {
            set_login_name(name);
            files::create_user_files();
        }
        file = get_file(files::accounts_path);
        // Logs out so the last account created is not left logged in for the target that follows.
        files::log_out();
    }
    return file;
}

bool log_in(const char* name)
{
    set_login_name(name);
    return files::login_user();
}

// The first `count` bytes of a and b are the same.
bool same_prefix(const bytes& a, const bytes& b, size_t count)
{
    // False when either buffer is shorter than count, so a truncated file never passes as
    // unchanged.
    return a.size() >= count && b.size() >= count && std::memcmp(a.data(), b.data(), count) == 0;
}

}  // namespace

void log_in_first_account()
{
    // two_accounts comes before clear_user_files because its first call wipes the user files
    // itself.
    const bytes& accounts_file = two_accounts();
    clear_user_files();
    put_file(files::accounts_path, accounts_file);
    // The accounts must be listed before login_user can find FIRST1.
    files::list_accounts();
    log_in("FIRST1");
}

void key_file(const uint8_t* data, size_t size)
{
    put_file(files::key_file_path, data, size);
    // Acceptance must depend on the size alone: a file one byte under key_file_min_size is refused
    // and one at the minimum is taken, whatever its bytes.
    check(files::load_key_stream() == (size >= static_cast<size_t>(files::key_file_min_size)),
          "a key file was taken or refused against its size");
}

void settings(const uint8_t* data, size_t size)
{
    put_file(files::settings_path, data, size);
    files::load_settings();
    check(files::language <= 1 && files::jpg_quality >= 20 && files::jpg_quality <= 100 &&
              files::music_slider >= 0 && files::music_slider <= 180 && files::sound_slider >= 0 &&
              files::sound_slider <= 180 && files::sound_volume >= 0 && files::sound_volume <= 255,
          "a setting out of range after loading");
    // Taken before saving, so the comparison is against what was loaded, not against the input.
    const files::settings_record loaded = files::settings_to_record();
    check(files::save_settings(), "the settings could not be saved");
    const bytes saved = get_file(files::settings_path);
    // Saving overwrites only the record at the head. A 10-byte input gives a file exactly sizeof
    // loaded long, and an input 8 bytes longer than the record keeps those 8 bytes unchanged.
    check(saved.size() == std::max(size, sizeof loaded) &&
              std::memcmp(saved.data(), &loaded, sizeof loaded) == 0 &&
              (size <= sizeof loaded ||
               std::memcmp(saved.data() + sizeof loaded, data + sizeof loaded, size - sizeof loaded) == 0),
          "saving did not write the settings loaded, or lost the bytes after them");
}

void accounts(const uint8_t* data, size_t size)
{
    clear_user_files();
    // Kept so a refused creation can be compared with the file as given.
    const bytes before(data, data + size);
    put_file(files::accounts_path, before);
    files::list_accounts();
    check(files::account_count >= 0 && files::account_count <= files::max_accounts, "account count");
    files::accounts_file_mismatch();

    // Every listed account logs in by the name it holds.
    int fd = sys::file_open(files::accounts_path, sys::open_read);
    // Only the first three listed accounts are tried.
    for (int32_t i = 0; i < files::account_count && i < 3; ++i) {
        uint8_t name[10];
        // A name that cannot be read skips that account rather than failing the run.
        if (!files::read_field_at(fd, files::account_offsets[i], name)) continue;
        // The stored 10 bytes go in raw, exactly as login_user compares them.
        std::memcpy(files::login_name, name, 10);
        if (!files::login_user()) continue;
        check(files::campaign_position >= 1 && files::campaign_position <= files::total_levels &&
                  files::account_progress >= 0 && files::account_progress <= files::total_levels,
              "an account's level numbers out of range after login");
        check(files::user_index >= 0 && files::user_index < files::account_count &&
                  files::account_offset == files::account_offsets[files::user_index],
              "the logged-in record is not a listed one");
    }
    sys::file_close(fd);

    // A new account goes after the listed ones and changes none of them.
    const int32_t listed = files::account_count;
    // The bytes the listed accounts take up: with 2 listed, the header plus two records.
    const size_t kept = static_cast<size_t>(files::accounts_header_size) + files::account_record_size * listed;
    set_login_name("FUZZER9");
    const bool created = files::create_user_files();
    const bytes after = get_file(files::accounts_path);
    if (!created) {
        // A refusal must leave the file byte for byte as it was.
        check(after == before, "a refused account creation changed the accounts file");
        return;
    }
    check(listed < files::max_accounts && files::user_index == listed, "the new account's place");
    check(after.size() >= kept + files::account_record_size, "the new account's record is not whole");
    // Compared only when the input held a whole header, and only up to its own length when it was
    // shorter than the listed records claim.
    if (before.size() >= static_cast<size_t>(files::accounts_header_size))
        check(same_prefix(before, after, std::min(kept, before.size())), "account creation changed older records");
    // Writing 7, logging out and back in shows the new record is read from the file, not from
    // memory.
    files::save_account_number(files::campaign_position_field, 7);
    files::log_out();
    check(log_in("FUZZER9") && files::campaign_position == 7, "the new account's level number did not read back");
}

seed_list accounts_seeds() { return {two_accounts()}; }

void default_user(const uint8_t* data, size_t size)
{
    const bytes& accounts_file = two_accounts();
    clear_user_files();
    put_file(files::accounts_path, accounts_file);
    files::list_accounts();
    put_file(files::default_user_path, data, size);
    files::load_default_user();
    // An input that logs nobody in has nothing more to check.
    if (!files::logged_in) return;
    check(std::strcmp(files::current_username, "FIRST1") == 0 || std::strcmp(files::current_username, "SECOND2") == 0,
          "logged in as an account the file does not hold");
    // The save and reload must land on an account again.
    files::save_default_user(false);
    files::log_out();
    files::load_default_user();
    check(files::logged_in != 0, "the default account did not read back");
}

seed_list default_user_seeds()
{
    const bytes& accounts_file = two_accounts();
    clear_user_files();
    put_file(files::accounts_path, accounts_file);
    files::list_accounts();
    seed_list seeds;
    if (!log_in("SECOND2")) return seeds;
    // One seed for each value of the argument to save_default_user.
    for (bool clear : {false, true}) {
        files::save_default_user(clear);
        seeds.push_back(get_file(files::default_user_path));
    }
    return seeds;
}

void statistics(const uint8_t* data, size_t size)
{
    const bytes& accounts_file = two_accounts();
    clear_user_files();
    put_file(files::accounts_path, accounts_file);
    // Set before list_accounts and the login so the per-episode statistics of episode 1 are used.
    files::episode_count = 1;
    files::list_accounts();
    const bytes before(data, data + size);
    put_file(stats_path, before);
    check(log_in("SECOND2") && files::user_index == 1, "the second account did not log in");

    int fd = sys::file_open(stats_path, sys::open_read_write);
    // Grows the file to two accounts' fields, so the second account's bookings have room whatever
    // length the input had.
    files::extend_stats_file(fd, 2 * files::stats_fields_per_account);
    sys::file_close(fd);
    check(files::load_episode_stats(1), "statistics not loaded");
    // Booking on level 3 and resetting level 5 touches the second account's fields and level 5 of
    // every account.
    files::book_level_launch(1, 3);
    files::update_level_stats(1, 3, 10, 1000, true, true);
    files::reset_level_first_completion(1, 5);

    // The first account's fields that were there whole stay, but for level
    // 5, whose first completion was reset for every account.
    const bytes after = get_file(stats_path);
    // The input is read as 33-byte fields; only whole ones of the first account count. A 70-byte
    // input has 2 whole fields, and field f belongs to level f / stats_fields_per_record.
    const size_t whole = std::min<size_t>(before.size() / 33, files::stats_fields_per_account);
    for (size_t f = 0; f < whole; ++f) {
        if (f / files::stats_fields_per_record == 5) continue;
        check(same_prefix(bytes(before.begin() + 33 * f, before.begin() + 33 * f + 33),
                          bytes(after.begin() + 33 * f, after.begin() + 33 * f + 33), 33),
              "a field of another account changed");
    }
    check(after.size() >= 2 * files::stats_account_size, "the file was not extended to both accounts");
    // update_level_stats was given 10 steps for level 3, so that is the best read back.
    check(files::load_episode_stats(1) && files::best_steps_per_level[3] == 10, "the booked level did not read back");
}

seed_list statistics_seeds()
{
    const bytes& accounts_file = two_accounts();
    clear_user_files();
    put_file(files::accounts_path, accounts_file);
    files::episode_count = 1;
    files::list_accounts();
    // Here the file is created, since clear_user_files removed it; the target opens without
    // open_create because put_file has already written it.
    int fd = sys::file_open(stats_path, sys::open_read_write | sys::open_create);
    files::extend_stats_file(fd, 2 * files::stats_fields_per_account);
    sys::file_close(fd);
    log_in("FIRST1");
    files::load_episode_stats(1);
    files::update_level_stats(1, 0, 20, 3000, true, true);
    return {get_file(stats_path)};
}

void version_file(const uint8_t* data, size_t size)
{
    put_file(files::version_path, data, size);
    // The input's version is read and ignored; only the write-and-read-back round trip is checked.
    files::read_data_version();
    files::write_data_version(7);
    check(files::read_data_version() == 7, "the version did not read back");
}

seed_list version_seeds()
{
    // Written as 6 so a seed differs from the 7 the target writes.
    files::write_data_version(6);
    return {get_file(files::version_path)};
}

void help_text(const uint8_t* data, size_t size)
{
    put_file("data\\episodes\\ep_0001\\hne.vkd", data, size);
    files::language = 0;
    for (int level = 0; level < 10; ++level) {
        files::load_level_help(1, level);
        check(files::help_line_count >= 0 && files::help_line_count <= files::help_rows, "help line count");
        // Bounding strnlen by one more than the row width flags an unterminated row as too long
        // without reading further.
        for (int r = 0; r < files::help_line_count; ++r)
            check(strnlen(files::help_lines[r], files::help_row_chars + 1) <= files::help_row_chars, "help line length");
    }
    for (int slot = 0; slot < files::title_slots; ++slot) files::load_help_titles(1, slot);
    for (const auto& title : files::level_titles)
        check(strnlen(title, files::title_chars + 1) <= files::title_chars, "title length");
}

void book_text(const uint8_t* data, size_t size)
{
    put_file(screens::book_path_english, data, size);
    screens::load_book_text(0);
    screens::paginate_book();
    check(screens::book_chapter_count >= 0 && screens::book_chapter_count <= screens::max_book_chapters,
          "chapter count");
    // Every spread as the book screen reads it.
    for (int s = 0; s < screens::max_book_spreads && (s == 0 || screens::spread_starts[s] != 0); ++s) {
        screens::book_read_pos = screens::spread_starts[s];
        for (int line = 0; line < screens::book_spread_lines && screens::read_book_line(); ++line) {
            check(std::strlen(screens::book_line) <= screens::book_line_chars, "book line length");
            // Each line read also goes through the picture-line parse the screen uses.
            screens::book_picture_line_number(screens::book_line);
        }
    }
    screens::free_book_text();
}

void music_marker(const uint8_t* data, size_t size)
{
    const char* stored = "data\\sounds\\q00.vkm";
    // Removing the playable copy leaves the stored file as the only form of track 0 for the scan.
    sys::remove_file("data\\sounds\\q00.ogg");
    put_file(stored, data, size);
    files::music_track_count = 1;
    audio::scan_music_files();
    check(audio::unmark_music_file(0), "the track could not be made playable");
    check(sys::file_exists(audio::music_ogg_path(0)) && !sys::file_exists(stored), "the playable file");
    audio::mark_all_music_files();
    check(sys::file_exists(stored) && !sys::file_exists(audio::music_ogg_path(0)), "the track was not stored again");
    // The marker is all that changes.
    const bytes after = get_file(stored);
    const size_t marker = audio::music_marker_size;
    // Only the marker at the head is rewritten: a shorter input grows to music_marker_size, and
    // bytes past the marker stay as given.
    check(after.size() == std::max(size, marker) && std::memcmp(after.data(), audio::music_marker, marker) == 0 &&
              (size <= marker || std::memcmp(after.data() + marker, data + marker, size - marker) == 0),
          "the stored track changed beyond its marker");
}

void shader_file(const uint8_t* data, size_t size)
{
    put_file(files::shader_file_path, data, size);
    shell::load_pixel_shaders();
}

void shader_bytecode(const uint8_t* data, size_t size)
{
    // Start from the version token so most inputs get past the first check.
    std::vector<uint32_t> tokens(1 + size / 4);
    tokens[0] = 0xFFFF0200;
    if (size >= 4) std::memcpy(tokens.data() + 1, data, size / 4 * 4);
    const gfx::shader_translation t = gfx::translate_pixel_shader(tokens.data(), tokens.size());
    // Success and an empty error must go together.
    check(t.ok == t.error.empty(), "a refusal without a reason, or a reason with success");
}

seed_list shader_bytecode_seeds()
{
    put_file(files::shader_file_path, sample_file("data/opdata/sdata.vkd"));
    seed_list seeds;
    files::shader_file file;
    std::vector<uint32_t> tokens;
    if (!files::open_shader_file(&file)) return seeds;
    // Each record loses its first token, since the target prepends its own; a read failure or a
    // record of one token ends the list.
    while (files::read_shader_record(&file, &tokens) && tokens.size() > 1) {
        const auto* bytes_of = reinterpret_cast<const uint8_t*>(tokens.data() + 1);
        seeds.emplace_back(bytes_of, bytes_of + (tokens.size() - 1) * 4);
    }
    files::close_shader_file(&file);
    return seeds;
}

}  // namespace fuzz
